// The system's desktop-composition functions, bound by name from its composition library on
// first use (a system before version 6 has none): whether composition is on, a window
// attribute, the transitions switch and the iconic bitmaps.
#include "gdi/layered/dwm_composition.h"

#include "rtl/os_version.h"
#include "rtl/system_library.h"

namespace qv::skin {

namespace {

constexpr DWORD kTransitionsForceDisabled = 3;  // DWMWA_TRANSITIONS_FORCEDISABLED

using DwmSetWindowAttributeProc = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
using DwmIsCompositionEnabledProc = HRESULT(WINAPI*)(BOOL*);
using DwmInvalidateIconicBitmapsProc = HRESULT(WINAPI*)(HWND);

HMODULE LoadThroughDwmLoader(const char*) { return DwmLoader() ? DwmLoader()() : nullptr; }

// Held by one user from the first attempt until the reset or the module's end.
TSystemLibrary g_dwm("DWMAPI.DLL", nullptr, &LoadThroughDwmLoader);
DwmSetWindowAttributeProc g_setAttribute = nullptr;
DwmIsCompositionEnabledProc g_isCompositionEnabled = nullptr;
DwmInvalidateIconicBitmapsProc g_invalidateIconic = nullptr;

bool VistaOrLater() { return OSVersionSource()().Major >= 6; }

template <class Proc>
Proc Bind(Proc& Slot, const char* Name) {
  if (!Slot) Slot = reinterpret_cast<Proc>(g_dwm.Address(Name));
  return Slot;
}

// The module unloads the composition library it loaded.
struct TDwmUnload {
  ~TDwmUnload() { g_dwm.RemoveUser(); }
} g_dwmUnload;

}  // namespace

// ---------------------------------------------------------------- composition

namespace {
HMODULE LoadSystemDwmApi() { return LoadLibraryA("DWMAPI.DLL"); }
}  // namespace

TDwmLoader& DwmLoader() {
  static TDwmLoader loader = &LoadSystemDwmApi;
  return loader;
}

void LoadDwmApi() {
  // One attempt per process: a system without the library is not asked again.
  if (g_dwm.Users() == 0) g_dwm.AddUser();
}

bool IsDwmCompositionEnabled() {
  if (!VistaOrLater()) return false;
  LoadDwmApi();
  if (!Bind(g_isCompositionEnabled, "DwmIsCompositionEnabled")) return false;
  BOOL on = FALSE;
  return g_isCompositionEnabled(&on) == S_OK && on;
}

HRESULT CallDwmSetWindowAttribute(HWND Wnd, DWORD Attribute, const void* Value, DWORD Size) {
  if (!VistaOrLater()) return E_NOTIMPL;  // the library exists from version 6 on only
  LoadDwmApi();
  if (!Bind(g_setAttribute, "DwmSetWindowAttribute")) return E_NOTIMPL;
  return g_setAttribute(Wnd, Attribute, Value, Size);
}

void DisableDwmTransitions(HWND Wnd, bool Value) {
  if (!Wnd || !IsDwmCompositionEnabled()) return;
  const BOOL v = Value ? TRUE : FALSE;
  CallDwmSetWindowAttribute(Wnd, kTransitionsForceDisabled, &v, sizeof(v));
}

void InvalidateIconicBitmaps(HWND Wnd) {
  // Only when the library is loaded already: this call alone never loads it.
  if (!Wnd || !VistaOrLater() || !g_dwm.Held()) return;
  if (Bind(g_invalidateIconic, "DwmInvalidateIconicBitmaps")) g_invalidateIconic(Wnd);
}

void ResetDwmApiForTests() {
  g_dwm.RemoveUser();
  g_setAttribute = nullptr;
  g_isCompositionEnabled = nullptr;
  g_invalidateIconic = nullptr;
}

bool DwmApiLoaded() { return g_dwm.Held(); }

}  // namespace qv::skin
