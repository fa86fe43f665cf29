// What the user sees of a window: its rectangle copied from the screen (GetDC(0) and one
// block transfer), so that a test checks the pixels on the display and not a cache or a
// printed copy.
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "core/skin_utils.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gui/forms/forms.h"

namespace qv::skin::test_screen {

// Lets every pending paint of the thread run.
inline void PumpPaints() {
  MSG msg;
  for (int round = 0; round < 3; ++round)
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  GdiFlush();
}

// The window's rectangle as it is on the screen now.
inline std::unique_ptr<TBitmap> ScreenShot(HWND Wnd) {
  RECT r{};
  GetWindowRect(Wnd, &r);
  std::unique_ptr<TBitmap> b = NewBitmap32(r.right - r.left, r.bottom - r.top);
  HDC screen = GetDC(nullptr);
  BitBlt(b->Canvas()->Handle(), 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  return b;
}

// Pixel (x, y) of a shot, as a platform colour.
inline COLORREF ShotPixel(TBitmap* Shot, int x, int y) {
  const uint32_t p = PixelViewOf(Shot).At(x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Repaints the window and its children at once and returns what the screen shows of it.
// A caption button's look on a screen shot: the rows above its middle, where the cursor is
// not drawn.
inline std::vector<COLORREF> UpperHalfOnScreen(TBitmap* Shot, const TacRect& R) {
  std::vector<COLORREF> px;
  for (int y = R.Top + 1; y < (R.Top + R.Bottom) / 2 - 2; ++y)
    for (int x = R.Left + 1; x < R.Right - 1; ++x) px.push_back(ShotPixel(Shot, x, y));
  return px;
}

inline std::unique_ptr<TBitmap> ShownNow(HWND Wnd) {
  RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpPaints();
  return ScreenShot(Wnd);
}

// Puts a form on the visible desktop, above everything else, without taking the focus.
inline void ShowOnScreen(TForm* Form, int Left = 40, int Top = 40) {
  Form->SetBounds(Left, Top, Form->Width(), Form->Height());
  SetWindowPos(Form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  PumpPaints();
}

}  // namespace qv::skin::test_screen
