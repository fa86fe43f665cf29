// The theme library's SetWindowTheme, bound once at start-up (nil where the system has
// none): " ", " " switches visual styles off on a window, nil, nil back on.
#pragma once
#include <windows.h>

namespace qv::skin {

using TSetWindowThemeProc = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
TSetWindowThemeProc SetWindowThemeProc();

// Start-up and shut-down: binds SetWindowTheme by name, and lets the theme library go again.
void BindSetWindowTheme();
void ReleaseSetWindowTheme();

}  // namespace qv::skin
