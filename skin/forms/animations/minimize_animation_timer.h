// The timer that plays the minimise animation of a skinned form (minimize_animation.h starts
// it): a picture of the form shrinks and fades towards the application's taskbar button (or
// the taskbar's inner edge), and the restore plays the same path backwards. One timer per
// form, reused for every minimise.
#pragma once
#include <windows.h>

#include <cstdint>

#include "forms/animations/anim_frames.h"
#include "forms/animations/taskbar_target.h"
#include "forms/border/border_form.h"
#include "gdi/timers/threaded_timer.h"

namespace qv::skin {

class TsSkinProvider;

class TacMinTimer : public TacThreadedTimer {
  QV_CLASS(TacMinTimer)
 public:
  explicit TacMinTimer(TComponent* AOwner);
  // The provider's timer: prepared for a first run.
  TacMinTimer(TsSkinProvider* Provider, bool UseTickHandler);
  ~TacMinTimer() override;

  // Prepares a run (also when the timer is reused).
  void Init();
  // Target rectangle and per-tick values from the taskbar.
  void ComputeTarget();
  // The per-tick values towards R.
  void ApplyTarget(const RECT& R);
  void GetTargetRect(RECT& R);
  void TickHandler() override;
  // The rectangle of the picture now (rounded), and the picture put onto R.
  RECT CurrentRect() const;
  void SetCurrentRect(const RECT& R);
  // The work area changed while the timer exists: the target again, and the picture put
  // onto it.
  void WorkAreaChanged();

  // The provider's border window as it is now (nil without one). The timer keeps no
  // pointer to it: the provider frees and remakes its border window as it pleases.
  TacBorderForm* BorderForm() const;
  // The window that shows the picture: the border window's form when the run uses the
  // border window (looked up now, so it may be gone), else the timer's own snapshot form.
  TForm* AnimForm() const;
  // The snapshot form handed over to the caller (nil when the run shows in the border
  // window or has none).
  TForm* TakeSnapshotForm();
  // The run shows its picture in the border window rather than in a snapshot of its own.
  bool InBorderWindow = false;

  RECT StartRect{}, TargetRect{};
  double CurLeft = 0, CurTop = 0, CurRight = 0, CurBottom = 0;
  double DeltaX = 0, DeltaY = 0;
  int32_t StartCenterX = 0, TargetCenterX = 0, StartCenterY = 0, TargetCenterY = 0;
  double ShrinkX = 0, ShrinkY = 0;
  uint8_t EndAlpha = 255, MaxAlpha = 255, MinAlpha = 0, CurrentAlpha = 255;
  double AlphaStep = 0;
  int32_t TaskbarEdge = 0;
  TsSkinProvider* Provider = nullptr;
  HWND Wnd = nullptr;
  TacOwned<TBitmap> FrameBmp;
  TacOwned<TBitmap> WorkBmp;
  bool Minimized = false;
  int32_t StepCount = 0;

 private:
  void DrawStep();
  void EndMinimize();
  void EndRestore();
  void FreeSnapshotForm();
  TacOwned<TForm> snapshot_;  // the picture's window of a run without border window
};

}  // namespace qv::skin
