/*
 * Steps a window's picture into view through a layered window. RunLayeredShow places that window,
 * shows a first frame and lets TacShowFrames::Run compose and hand over the rest, one alpha at a
 * time. All frames are drawn into a single bitmap, so each must be shown before the next is
 * composed. The calls block until the show is over.
 */
#include "forms/animations/layered_show.h"

#include <algorithm>

#include "core/pixel_math.h"
#include "rtl/integer_math.h"
#include "gdi/pictures/bitmap32_gdi.h"

namespace qv::skin {

void PlaceLayeredOver(HWND Layered, HWND Wnd, POINT Pos, SIZE Size, TacLayeredPlace Place) {
  const bool topmost = (GetWindowLongPtrA(Wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  HWND above = topmost                                ? HWND_TOPMOST
               : Place == TacLayeredPlace::TopOfBand ? HWND_TOP
                                                     : GetWindow(Wnd, GW_HWNDPREV);
  // With no window above Wnd, or with Layered already there, there is nothing to insert behind, so
  // the top is used.
  if (!above || above == Layered) above = HWND_TOP;
  SetWindowPos(Layered, above, Pos.x, Pos.y, Size.cx, Size.cy, SWP_NOACTIVATE | SWP_NOREDRAW);
  AddExStyle(Layered, WS_EX_LAYERED | WS_EX_NOACTIVATE);
}

TacShowFrames::TacShowFrames(TBitmap* Picture, int32_t N, uint8_t MaxAlpha, TacAnimType Mode, bool ExtraStep)
    : pic_(Picture), n_(N), max_(MaxAlpha), zoom_(Mode == atAero) {
  w_ = pic_->Width();
  h_ = pic_->Height();
  frame_.reset(NewBitmap32(w_, h_).release());
  ClearPixels(PixelViewOf(frame_.get()));
  const int32_t steps = ExtraStep ? n_ + 1 : n_;
  // For MaxAlpha 255 and N 10 the step is 25.5, or about 23.2 with ExtraStep. With N 0 the alpha
  // starts at its maximum and no division takes place.
  step_ = n_ > 0 ? max_ / static_cast<double>(steps) : max_;
  a_ = n_ > 0 ? 0 : max_;
  if (zoom_ && n_ > 0) {
    // An 800 pixel wide picture with N 10 starts from 100 to 700 and grows 10 pixels a side per
    // frame, so the last frame of Run reaches 0 to 800.
    l_ = w_ / 8.0;
    t_ = h_ / 8.0;
    r_ = w_ - w_ / 8.0;
    b_ = h_ - h_ / 8.0;
    dx_ = w_ / (8.0 * n_);
    dy_ = h_ / (8.0 * n_);
  } else if (zoom_) {
    // No step to grow by: the picture is shown at full size from the first frame.
    l_ = t_ = -1;
  }
}

// Without zoom the picture is copied once, since only the alpha changes. With zoom the frame is
// not cleared between calls, which relies on the rectangle growing from call to call.
void TacShowFrames::Compose() {
  HDC dst = frame_->Canvas()->Handle();
  HDC src = pic_->Canvas()->Handle();
  if (!zoom_) {
    if (!copied_) BitBlt(dst, 0, 0, w_, h_, src, 0, 0, SRCCOPY);
    copied_ = true;
  } else if (l_ >= 0 && t_ >= 0) {
    // This mode drops pixels instead of combining them, so the colour and alpha bytes are not
    // mixed.
    const int old = SetStretchBltMode(dst, COLORONCOLOR);
    StretchBlt(dst, RoundHalfEven(l_), RoundHalfEven(t_), RoundHalfEven(r_ - l_), RoundHalfEven(b_ - t_), src, 0, 0, w_, h_,
               SRCCOPY);
    SetStretchBltMode(dst, old);
  } else {
    BitBlt(dst, 0, 0, w_, h_, src, 0, 0, SRCCOPY);
  }
}

uint8_t TacShowFrames::Alpha() const { return RoundByte(a_); }

// The alpha rises before each frame is composed, so the first one here is already visible. No wait
// follows the last frame: N 10 gives 11 frames and 10 waits.
void TacShowFrames::Run(const std::function<void(uint8_t)>& Show) {
  for (int32_t i = 0; i <= n_; ++i) {
    a_ = std::min<double>(max_, a_ + step_);
    Compose();
    Show(Alpha());
    l_ -= dx_;
    t_ -= dy_;
    r_ += dx_;
    b_ += dy_;
    if (i < n_) AnimWait(kAnimFrameInterval);
  }
}

void TacShowFrames::Final() {
  BitBlt(frame_->Canvas()->Handle(), 0, 0, w_, h_, pic_->Canvas()->Handle(), 0, 0, SRCCOPY);
  a_ = max_;
}

// The first frame is put into the window before ShowWindow, so the window never appears with older
// contents. For N above 0 that frame has alpha 0.
void RunLayeredShow(TacShowFrames& Frames, HWND Layered, HWND Wnd, POINT Pos, TacLayeredPlace Place) {
  TBitmap* frame = Frames.Frame();
  PlaceLayeredOver(Layered, Wnd, Pos, SIZE{frame->Width(), frame->Height()}, Place);
  Frames.Compose();
  ShowLayeredBitmap(Layered, frame, Frames.Alpha(), nullptr);
  ShowWindow(Layered, SW_SHOWNOACTIVATE);
  SetWindowPos(Layered, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOSENDCHANGING | SWP_NOOWNERZORDER | SWP_NOCOPYBITS |
                   SWP_NOACTIVATE | SWP_NOREDRAW);
  Frames.Run([&](uint8_t a) { ShowLayeredBitmap(Layered, frame, a, nullptr); });
  Frames.Final();
  ShowLayeredBitmap(Layered, frame, Frames.MaxAlpha(), &Pos);
}

}  // namespace qv::skin
