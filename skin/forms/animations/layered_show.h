// The show of a window's picture in a layered window, as the form and the dialog show
// animations and the skin change run it: the layered window placed over the window it
// shows, the frames' stepping, in which the picture fades (and with atAero zooms) in, and
// the whole sequence from the first frame to the last.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>

#include "forms/animations/anim_frames.h"
#include "gdi/manager/skin_effects.h"

namespace qv::skin {

// Where the window that shows the frames lies in the z-order.
enum class TacLayeredPlace {
  // Right above the window it shows (the form's and the dialog's show).
  OverWindow,
  // At the top of the shown window's band, over every other window of it (the skin change).
  TopOfBand,
};

// The window that shows an animation's frames placed over Wnd at Place in the z-order (a
// topmost Wnd's frames go to the top of the topmost band either way), at Pos with Size,
// layered and not activated.
void PlaceLayeredOver(HWND Layered, HWND Wnd, POINT Pos, SIZE Size, TacLayeredPlace Place);

// Frame stepping of the show animations: the picture fades in (and with atAero zooms from a
// W/8 inset to full size) in N + 1 frames 12 ms apart. The alpha step is MaxAlpha / N, or
// MaxAlpha / (N + 1) with ExtraStep (dialogs), so a dialog's last frame is the first at
// full alpha.
class TacShowFrames {
 public:
  TacShowFrames(TBitmap* Picture, int32_t N, uint8_t MaxAlpha, TacAnimType Mode, bool ExtraStep = false);
  TBitmap* Frame() const { return frame_.get(); }
  // The frame at the current alpha and rectangle.
  void Compose();
  uint8_t Alpha() const;
  uint8_t MaxAlpha() const { return max_; }
  double RawAlpha() const { return a_; }
  // The N + 1 frames; Show gets each composed frame's alpha.
  void Run(const std::function<void(uint8_t)>& Show);
  // The whole picture.
  void Final();

 private:
  TBitmap* pic_;
  TacOwned<TBitmap> frame_;
  int32_t n_, w_ = 0, h_ = 0;
  uint8_t max_;
  bool zoom_;
  bool copied_ = false;
  double step_ = 0, a_ = 0;
  double l_ = 0, t_ = 0, r_ = 0, b_ = 0, dx_ = 0, dy_ = 0;
};

// The show of Frames' picture in the layered window Layered over Wnd: Layered placed at
// Place over Wnd at Pos with the picture's size, the first frame shown in it, the window
// shown (not activated, not drawn by the system), the stepped frames and, last, the whole
// picture at MaxAlpha at Pos. The caller gives the window itself its look back afterwards.
void RunLayeredShow(TacShowFrames& Frames, HWND Layered, HWND Wnd, POINT Pos, TacLayeredPlace Place);

}  // namespace qv::skin
