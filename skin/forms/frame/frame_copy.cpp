/*
 * Works out the frame's strips around a client area and copies them, or one rectangle of the
 * cache, with BitBlt. FrameStrips only computes; CopyFrameStrips takes its result and skips the
 * empty strips.
 */
#include "forms/frame/frame_copy.h"

#include <algorithm>

#include "gui/graphics/graphics.h"

namespace qv::skin {

namespace {

bool Empty(const TacRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

}  // namespace

TacFrameStrips FrameStrips(int32_t Width, int32_t Height, const TacRect& Inner, int32_t FromY) {
  TacFrameStrips s;
  // With Inner.Top 30, a FromY of 40 is held to 30, which leaves the top band empty. The inner max
  // keeps the clamp's upper bound from falling below 0.
  const int32_t top = std::clamp<int32_t>(FromY, 0, std::max<int32_t>(Inner.Top, 0));
  s.Top = TacRect{0, top, Width, Inner.Top};
  if (Inner.Bottom > Inner.Top) {
    s.Left = TacRect{0, Inner.Top, Inner.Left, Inner.Bottom};
    s.Right = TacRect{Inner.Right, Inner.Top, Width, Inner.Bottom};
  }
  if (Inner.Bottom >= Inner.Top) s.Bottom = TacRect{0, Inner.Bottom, Width, Height};
  for (TacRect* r : {&s.Top, &s.Left, &s.Right, &s.Bottom})
    if (Empty(*r)) *r = TacRect{};
  return s;
}

void CopyFrameStrips(HDC Dst, HDC Src, const TacFrameStrips& Strips, int32_t SrcX, int32_t SrcY) {
  for (const TacRect* r : {&Strips.Top, &Strips.Left, &Strips.Right, &Strips.Bottom})
    if (!Empty(*r))
      BitBlt(Dst, r->Left, r->Top, RectWidth(*r), RectHeight(*r), Src, r->Left + SrcX, r->Top + SrcY, SRCCOPY);
}

void ShowCacheRect(HWND Wnd, TBitmap* Cache, const TacRect& R) {
  if (!Wnd || !Cache || !IsWindowVisible(Wnd)) return;
  // This DC starts at the window's corner, not the client's, so R needs no shift.
  if (HDC dc = GetWindowDC(Wnd)) {
    BitBlt(dc, R.Left, R.Top, RectWidth(R), RectHeight(R), Cache->Canvas()->Handle(), R.Left, R.Top, SRCCOPY);
    ReleaseDC(Wnd, dc);
  }
}

}  // namespace qv::skin
