/*
 * Holds the pointer to SetWindowTheme between BindSetWindowTheme and ReleaseSetWindowTheme;
 * outside that span callers get null and must test for it.
 */
#include "gdi/system/window_theme.h"

#include "rtl/system_function.h"

namespace qv::skin {

namespace {
TSystemFunction<TSetWindowThemeProc> setWindowThemeBinding("UXTHEME", "SetWindowTheme");
TSetWindowThemeProc setWindowTheme = nullptr;
}  // namespace

TSetWindowThemeProc SetWindowThemeProc() { return setWindowTheme; }

void BindSetWindowTheme() { setWindowTheme = setWindowThemeBinding.Get(); }

void ReleaseSetWindowTheme() {
  // Cleared first, so that SetWindowThemeProc hands out no pointer into a released library.
  setWindowTheme = nullptr;
  setWindowThemeBinding.Release();
}

}  // namespace qv::skin
