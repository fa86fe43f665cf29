// The system's desktop-composition functions, bound by name from its composition library on
// first use; on a system before version 6 composition is off and nothing is loaded.
#pragma once
#include <windows.h>

namespace qv::skin {

// Composition (bound by name from the system's composition library on first use).
void LoadDwmApi();
bool IsDwmCompositionEnabled();
HRESULT CallDwmSetWindowAttribute(HWND Wnd, DWORD Attribute, const void* Value, DWORD Size);
void DisableDwmTransitions(HWND Wnd, bool Value);
void InvalidateIconicBitmaps(HWND Wnd);
// Whether the composition library is loaded; tests forget it to ask again.
bool DwmApiLoaded();
void ResetDwmApiForTests();
// Loads the composition library (the system's by default; tests put in another).
using TDwmLoader = HMODULE (*)();
TDwmLoader& DwmLoader();

}  // namespace qv::skin
