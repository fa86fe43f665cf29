// Window-level routines of skinned forms: the layered-window functions bound from user32,
// layered-window updates from a 32-bit bitmap, the snapshot form that keeps a form's picture
// on screen while the form itself changes below it (the composition functions they ask are
// in gdi/layered/dwm_composition.h), and the quiet moves in the z-order that keep such a window and
// its form together.
#pragma once
#include <windows.h>

#include <cstdint>

#include "gdi/layered/dwm_composition.h"  // the composition functions the form routines use
#include "gui/forms/forms.h"
#include "gui/graphics/graphics.h"

namespace qv::skin {

// The layered-window functions, bound by name from user32 at start-up (nil when missing).
namespace bound {
using UpdateLayeredWindowProc = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
using SetLayeredWindowAttributesProc = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
extern UpdateLayeredWindowProc UpdateLayeredWindow;
extern SetLayeredWindowAttributesProc SetLayeredWindowAttributes;
}  // namespace bound
// Start-up: loads "user32.dll" and looks both names up, unless already bound. The library
// handle is kept until UnbindLayeredWindowFunctions.
void BindLayeredWindowFunctions();
void UnbindLayeredWindowFunctions();
// Whether layered windows can be made: UpdateLayeredWindow was bound at start-up (the one
// flag every caller reads), nothing else. Tests replace the source.
using TLayeredWindowsSource = bool (*)();
TLayeredWindowsSource& LayeredWindowsSource();
bool LayeredWindowsAvailable();

// clNone: the colour key of a layered window that keys no colour.
inline constexpr COLORREF kNoColorKey = 0x1FFFFFFF;

// Extended-style bits added to or taken from a window (nothing written when nothing changes).
void AddExStyle(HWND Wnd, LONG_PTR Bits);
void RemoveExStyle(HWND Wnd, LONG_PTR Bits);

// The system's layered update: the 32-bit picture with alpha held by Source (Size pixels)
// shown in the layered window Wnd at constant alpha Alpha, at Pos (nil: where the window
// is). False when the system refused, layered windows are missing or there is no picture.
bool ShowLayeredDC(HWND Wnd, HDC Source, SIZE Size, const POINT* Pos, uint8_t Alpha);

// Shows the 32-bit bitmap in Wnd (made layered when it is not) at constant alpha Alpha,
// at DstPoint (nil: where the window is). A nil Bmp shows nothing: every pixel of the window
// fully transparent.
void UpdateLayeredFromBitmap(HWND Wnd, TBitmap* Bmp, uint8_t Alpha, const POINT* DstPoint);
// The 32-bit bitmap shown in the layered window Wnd (which must be layered) at DstPoint
// (nil: where it is); False when the system refused or the bitmap is empty.
bool ShowBitmapLayered(HWND Wnd, TBitmap* Bmp, uint8_t Alpha, const POINT* DstPoint);
// The window has WS_EX_LAYERED.
bool WindowLayered(HWND Wnd);
// Active: makes the window layered and practically invisible (True), unless it is layered
// already (False). Not Active: takes WS_VISIBLE and WS_EX_LAYERED off (False).
bool SetLayeredMode(HWND Wnd, bool Active);
// A layered, non-activating copy of the window's pixels shown over it (owned by the caller).
TForm* MakeSnapshotForm(HWND Wnd);
// The taskbar window (0 when there is none).
HWND TaskbarWindow();
// Wnd placed behind InsertAfter (or HWND_TOP, HWND_TOPMOST...) in the z-order and nothing
// else: not moved, sized, activated or redrawn, its owner left in place and no
// WM_WINDOWPOSCHANGING sent.
void SetZOrderQuietly(HWND Wnd, HWND InsertAfter);
// The same, and the window shown where it is.
void ShowQuietly(HWND Wnd, HWND InsertAfter);

}  // namespace qv::skin
