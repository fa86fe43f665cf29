/*
 * Fixed answers for layered windows and desktop composition: the calls do nothing and report off,
 * failure or null. Only TaskbarWindow asks the system.
 */
#include "forms/layered_windows.h"

namespace qv::skin {

void LoadDwmApi() {}
bool IsDwmCompositionEnabled() { return false; }
HRESULT CallDwmSetWindowAttribute(HWND, DWORD, const void*, DWORD) { return E_NOTIMPL; }
void DisableDwmTransitions(HWND, bool) {}
void InvalidateIconicBitmaps(HWND) {}
void UpdateLayeredFromBitmap(HWND, TBitmap*, uint8_t, const POINT*) {}
bool SetLayeredMode(HWND, bool) { return false; }
TForm* MakeSnapshotForm(HWND) { return nullptr; }
void PaintFormToBitmap(TBitmap*, TsSkinProvider*) {}
// Found by window class; null when no such window exists, as when the shell is not running.
HWND TaskbarWindow() { return FindWindowA("Shell_TrayWnd", nullptr); }

}  // namespace qv::skin
