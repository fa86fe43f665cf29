// Show and hide animations of skinned forms: a 32-bit picture of the form in a layered
// window whose constant alpha rises or falls in 12 ms frames, optionally zooming.
// AnimationInProgress (engine flags) is set while one runs.
#pragma once
#include <windows.h>

#include <cstdint>

#include "forms/animations/anim_frames.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/timers/threaded_timer.h"
#include "gui/controls/controls.h"

namespace qv::skin {

class TsSkinProvider;
class TacBorderForm;

// ---- shared by the form and dialog animations

// The window region of a border window taken off for an animation and given back (built
// anew) on every exit.
class TacRegionOff {
 public:
  explicit TacRegionOff(TacBorderForm* B);
  ~TacRegionOff() { Restore(); }
  TacRegionOff(const TacRegionOff&) = delete;
  TacRegionOff& operator=(const TacRegionOff&) = delete;
  void Restore();

 private:
  TacBorderForm* border_;
  HWND wnd_;
};

// The border window taken away from its border form: its own procedure back, re-parented
// to the border form's earlier parent. The caller owns it.
TForm* DetachBorderWindow(TacBorderForm* B);

// Animated first show of a skinned form.
void AnimShowForm(TsSkinProvider* Provider, uint16_t Time, uint8_t MaxAlpha, TacAnimType Mode);
// Hide animation with the manager's form-hide effect.
void AnimHideForm(TsSkinProvider* Provider);

// The hide animation: the timer that fades a layered window out after AnimHideForm has
// returned. Every form hide gets a timer of its own, which frees itself (and the window)
// at its end; dialog hides share the process-wide one.
class TacHideTimer : public TacThreadedTimer {
  QV_CLASS(TacHideTimer)
 public:
  explicit TacHideTimer(TComponent* AOwner);
  ~TacHideTimer() override;

  void Init();
  void ComposeFrame();
  void AdvanceZoom();
  // One frame; past the last one the window and both pictures are freed.
  void Tick(TObject* Sender);
  // The animation is over (or never started).
  bool Finished() const { return !Window; }

  TacOwned<TForm> Window;
  SIZE Size{};
  double ZoomDX = 0, ZoomDY = 0;
  double ZoomLeft = 0, ZoomTop = 0, ZoomRight = 0, ZoomBottom = 0;
  uint8_t MaxAlpha = 255;
  int32_t Counter = 0;
  int32_t FrameCount = 0;
  bool Zoom = false;
  double Alpha = 0;
  double AlphaStep = 0;
  TacOwned<TBitmap> Source;
  TacOwned<TBitmap> FrameBmp;
  // Frees itself when its animation ends (a form hide's own timer).
  bool FreeOnEnd = false;
  uint8_t ShownAlpha = 0;

 private:
  void Release();
};

// The process-wide hide timer (nil before the first hide or after it was forgotten).
TacHideTimer* HideTimer();
// Forgets the process-wide hide timer: the next hide gets a new one, the running one ends
// on its own.
void ForgetHideTimer();
// Takes ownership of Window and Bmp and fades Window out over Time ms (Time under one
// frame: both are freed at once).
void StartHideAnimation(TForm* Window, TBitmap* Bmp, uint16_t Time, TacAnimType Mode, uint8_t MaxAlpha);

}  // namespace qv::skin
