/*
 * Wraps layered windows in small routines. The two user32 functions are bound at start-up, and the
 * picture calls narrow down to ShowLayeredDC, which alone calls UpdateLayeredWindow.
 * UpdateLayeredFromBitmap makes the window layered first and then goes through ShowBitmapLayered;
 * MakeSnapshotForm uses that chain to lay a picture of a window over the window itself.
 * BindLayeredWindowFunctions has to run before the rest, because until then the pointers are nil
 * and ShowLayeredDC returns False.
 */
#include "gdi/layered/layered_windows.h"

#include <algorithm>
#include <memory>

#include "core/bitmap32.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/pix_rect_win.h"
#include "rtl/system_function.h"
#include "gdi/layered/window_region_win.h"

namespace qv::skin {

namespace bound {
UpdateLayeredWindowProc UpdateLayeredWindow = nullptr;
SetLayeredWindowAttributesProc SetLayeredWindowAttributes = nullptr;
}  // namespace bound

namespace {
TSystemFunction<bound::UpdateLayeredWindowProc> g_updateLayeredWindow("user32.dll", "UpdateLayeredWindow");
TSystemFunction<bound::SetLayeredWindowAttributesProc> g_setLayeredWindowAttributes("user32.dll",
                                                                                     "SetLayeredWindowAttributes");
}  // namespace

void BindLayeredWindowFunctions() {
  // Only this pointer is tested, so after a failed lookup of UpdateLayeredWindow the next call
  // looks both names up again.
  if (bound::UpdateLayeredWindow) return;
  bound::UpdateLayeredWindow = g_updateLayeredWindow.Get();
  bound::SetLayeredWindowAttributes = g_setLayeredWindowAttributes.Get();
}

void UnbindLayeredWindowFunctions() {
  // The pointers are cleared first, so none is left to call through once the lookups are released.
  bound::UpdateLayeredWindow = nullptr;
  bound::SetLayeredWindowAttributes = nullptr;
  g_updateLayeredWindow.Release();
  g_setLayeredWindowAttributes.Release();
}

namespace {
// Layered windows are there when UpdateLayeredWindow was bound at start-up.
bool RealLayeredWindows() { return bound::UpdateLayeredWindow != nullptr; }
}  // namespace

// Returns a reference to the function pointer itself, so assigning to the result changes what
// LayeredWindowsAvailable answers from then on. ShowLayeredDC tests the bound pointer instead and
// is not affected.
TLayeredWindowsSource& LayeredWindowsSource() {
  static TLayeredWindowsSource source = RealLayeredWindows;
  return source;
}

bool LayeredWindowsAvailable() { return LayeredWindowsSource()(); }

bool WindowLayered(HWND Wnd) { return (GetWindowLongW(Wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

// ---------------------------------------------------------------- layered windows

void AddExStyle(HWND Wnd, LONG_PTR Bits) {
  const LONG_PTR ex = GetWindowLongPtrA(Wnd, GWL_EXSTYLE);
  if ((ex & Bits) != Bits) SetWindowLongPtrA(Wnd, GWL_EXSTYLE, ex | Bits);
}

void RemoveExStyle(HWND Wnd, LONG_PTR Bits) {
  const LONG_PTR ex = GetWindowLongPtrA(Wnd, GWL_EXSTYLE);
  // One set bit out of Bits is enough to cause a write here, while AddExStyle writes as soon as
  // one is missing.
  if (ex & Bits) SetWindowLongPtrA(Wnd, GWL_EXSTYLE, ex & ~Bits);
}

bool ShowLayeredDC(HWND Wnd, HDC Source, SIZE Size, const POINT* Pos, uint8_t Alpha) {
  if (!Wnd || !Source || Size.cx <= 0 || Size.cy <= 0 || !bound::UpdateLayeredWindow) return false;
  HDC screen = GetDC(nullptr);
  POINT dst = Pos ? *Pos : POINT{};
  POINT src{0, 0};
  // AC_SRC_ALPHA uses the alpha of each pixel, with the colours premultiplied by it, and scales it
  // by Alpha: a pixel of alpha 128 shown at Alpha 128 comes out at about 64.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, Alpha, AC_SRC_ALPHA};
  const BOOL ok = bound::UpdateLayeredWindow(Wnd, screen, Pos ? &dst : nullptr, &Size, Source, &src, kNoColorKey,
                                             &blend, ULW_ALPHA);
  ReleaseDC(nullptr, screen);
  return ok != FALSE;
}

bool ShowBitmapLayered(HWND Wnd, TBitmap* Bmp, uint8_t Alpha, const POINT* DstPoint) {
  if (!Bmp || Bmp->Width() <= 0 || Bmp->Height() <= 0) return false;
  return ShowLayeredDC(Wnd, Bmp->Canvas()->Handle(), SIZE{Bmp->Width(), Bmp->Height()}, DstPoint, Alpha);
}

void UpdateLayeredFromBitmap(HWND Wnd, TBitmap* Bmp, uint8_t Alpha, const POINT* DstPoint) {
  if (!Wnd || !IsWindow(Wnd)) return;
  // UpdateLayeredWindow fails on a window without WS_EX_LAYERED, so the style has to come before
  // the picture.
  AddExStyle(Wnd, WS_EX_LAYERED);
  std::unique_ptr<TBitmap> empty;
  if (!Bmp) {
    // Fully transparent at the window's size: a new bitmap's pixels are all 0, alpha too.
    RECT r{};
    GetWindowRect(Wnd, &r);
    // At least 1 x 1, because ShowBitmapLayered refuses an empty bitmap.
    empty = NewBitmap32(std::max<LONG>(RectWidth(r), 1), std::max<LONG>(RectHeight(r), 1));
    if (!empty || empty->Width() == 0) return;
    Bmp = empty.get();
  }
  ShowBitmapLayered(Wnd, Bmp, Alpha, DstPoint);
}

bool SetLayeredMode(HWND Wnd, bool Active) {
  if (!Wnd || !IsWindow(Wnd)) return false;
  if (Active && LayeredWindowsAvailable() && bound::SetLayeredWindowAttributes) {
    if (WindowLayered(Wnd)) return false;
    AddExStyle(Wnd, WS_EX_LAYERED);
    // Alpha 1 of 255 is all but invisible. After this call the system refuses UpdateLayeredWindow
    // for the window until WS_EX_LAYERED has been taken off and set again.
    bound::SetLayeredWindowAttributes(Wnd, kNoColorKey, 1, LWA_ALPHA);
    return true;
  }
  // Also reached with Active set when layered windows or SetLayeredWindowAttributes are missing.
  SetWindowLongW(Wnd, GWL_STYLE, GetWindowLongW(Wnd, GWL_STYLE) & ~WS_VISIBLE);
  RemoveExStyle(Wnd, WS_EX_LAYERED);
  return false;
}

TForm* MakeSnapshotForm(HWND Wnd) {
  if (!Wnd || !IsWindow(Wnd)) return nullptr;
  RECT r{};
  GetWindowRect(Wnd, &r);
  const int32_t w = RectWidth(r), h = RectHeight(r);
  if (w <= 0 || h <= 0) return nullptr;
  TForm* snap = Create<TForm>(nullptr);
  snap->SetTag(-98);
  snap->SetVisible(false);
  snap->SetBorderStyle(bsNone);
  snap->SetBounds(r.left, r.top, w, h);
  HWND sw = snap->Handle();
  AddExStyle(sw, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
  std::unique_ptr<TBitmap> bmp = NewBitmap32(w, h);
  if (bmp && bmp->Width() == w) {
    // The window DC covers frame and caption too, which matches the size taken from GetWindowRect.
    HDC dc = GetWindowDC(Wnd);
    BitBlt(bmp->Canvas()->Handle(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
    ReleaseDC(Wnd, dc);
    // GDI may still hold the BitBlt in its batch; it must be finished before the pixels are
    // touched in memory.
    GdiFlush();
    // BitBlt brings no usable alpha along, and pixels left at alpha 0 would not show as opaque, so
    // the whole picture is set to 255.
    SetRectAlpha(PixelViewOf(bmp.get()), PixRect{0, 0, w, h}, 255, false);
  }
  // The window's shape goes with its picture.
  if (HRGN rgn = CopyOfWindowRegion(Wnd)) HandWindowRegion(sw, rgn, false);
  const POINT at{r.left, r.top};
  // The picture is in place before the form is shown. Without a bitmap this makes the snapshot
  // fully transparent.
  UpdateLayeredFromBitmap(sw, bmp.get(), 255, &at);
  ShowQuietly(sw, HWND_TOP);
  return snap;
}

HWND TaskbarWindow() { return FindWindowA("Shell_TrayWnd", nullptr); }

namespace {
// With SWP_NOMOVE and SWP_NOSIZE the zeros passed as position and size are ignored.
constexpr UINT kQuietZOrderFlags =
    SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
}  // namespace

void SetZOrderQuietly(HWND Wnd, HWND InsertAfter) { SetWindowPos(Wnd, InsertAfter, 0, 0, 0, 0, kQuietZOrderFlags); }

void ShowQuietly(HWND Wnd, HWND InsertAfter) {
  SetWindowPos(Wnd, InsertAfter, 0, 0, 0, 0, kQuietZOrderFlags | SWP_SHOWWINDOW);
}

}  // namespace qv::skin
