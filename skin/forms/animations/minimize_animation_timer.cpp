/*
 * Plays a form's picture shrinking and fading towards the taskbar, and the same path back. Init
 * measures the form, ApplyTarget turns the distance into fixed amounts per tick, and TickHandler
 * adds or subtracts them until the alpha reaches its limit. The alpha, not the position, therefore
 * ends a run. DrawStep shows each intermediate picture in the border window or in a snapshot form,
 * while EndMinimize and EndRestore settle the real window. Init has to run before the timer is
 * enabled, and the provider's state flags choose the direction.
 */
#include "forms/animations/minimize_animation_timer.h"

#include <algorithm>
#include <cmath>

#include "classes/publish.h"
#include "gdi/paint/pix_rect_win.h"
#include "rtl/flag_scope.h"
#include "forms/border/border_form.h"
#include "gdi/layered/layered_windows.h"
#include "forms/provider/skin_provider.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/system/system_animation.h"
#include "rtl/integer_math.h"

namespace qv::skin {

namespace {

}  // namespace

// ---------------------------------------------------------------- TacMinTimer

QV_SIMPLE_CLASS(TacMinTimer, TacThreadedTimer)

TacMinTimer::TacMinTimer(TComponent* AOwner) : TacThreadedTimer(AOwner) {}

TacMinTimer::TacMinTimer(TsSkinProvider* P, bool UseTickHandler) : TacThreadedTimer(P, UseTickHandler) {
  Init();
  FrameBmp.reset(Create<TBitmap>());
}

TacMinTimer::~TacMinTimer() {
  // A form closed while minimised leaves its snapshot here: it goes with the timer. The
  // border window is the provider's and is never freed here.
  FreeSnapshotForm();
}

void TacMinTimer::FreeSnapshotForm() { snapshot_.reset(); }

TacBorderForm* TacMinTimer::BorderForm() const {
  return BorderWithWindow(Provider ? Provider->BorderForm() : nullptr);
}

TForm* TacMinTimer::AnimForm() const {
  if (InBorderWindow) {
    TacBorderForm* b = BorderForm();
    return b ? b->BorderWnd : nullptr;
  }
  return snapshot_.get();
}

TForm* TacMinTimer::TakeSnapshotForm() { return InBorderWindow ? nullptr : snapshot_.release(); }

// The start depends on where the last run stopped. A finished minimise starts at the target, a
// fully shown form is measured afresh, and anything between keeps its rectangle and alpha so that
// an interrupted run continues without a jump.
void TacMinTimer::Init() {
  SetInterval(kAnimFrameInterval);
  Provider = dynamic_cast<TsSkinProvider*>(Controlled());
  TacBorderForm* border = BorderForm();
  MaxAlpha = 255;
  TsSkinManager* m = Provider ? Provider->SkinManager() : nullptr;
  const uint16_t time = m ? m->AnimEffects()->Minimizing()->Time() : 0;
  // A time under one frame still plays one step (it shows the end at once).
  StepCount = std::max<int32_t>(1, time / static_cast<int32_t>(kAnimFrameInterval));
  EndAlpha = 255;
  // The handle is fetched only while Wnd is null; later runs keep it.
  if (!Wnd && Provider && Provider->OwnerForm() && Provider->OwnerForm()->HandleAllocated()) {
    Wnd = Provider->OwnerForm()->Handle();
    CurrentAlpha = 255;
  }
  if (CurrentAlpha == 0 && Minimized) {
    SetCurrentRect(TargetRect);
  } else if (CurrentAlpha >= MaxAlpha) {
    if (border)
      GetWindowRect(border->Handle(), &StartRect);
    else if (Wnd)
      GetWindowRect(Wnd, &StartRect);
    StartCenterX = StartRect.left + RectWidth(StartRect) / 2;
    StartCenterY = StartRect.top + RectHeight(StartRect) / 2;
    ComputeTarget();
    SetCurrentRect(StartRect);
  }
  // Divides by one less than StepCount. With 6 steps the alpha drops by 255 / 5 = 51 and is 0 on
  // the fifth tick; with a single step it drops by 255 and the run ends at once.
  AlphaStep = (MaxAlpha - MinAlpha) / static_cast<double>(std::max<int32_t>(1, StepCount - 1));
  const int32_t w = RectWidth(StartRect), h = RectHeight(StartRect);
  // The work bitmap has the size of the form at the start and keeps it through the run; only the
  // picture inside it shrinks.
  if (!WorkBmp) WorkBmp.reset(NewBitmap32(std::max(w, 0), std::max(h, 0)).release());
  else if (WorkBmp->Width() != w || WorkBmp->Height() != h)
    WorkBmp->SetSize(std::max(w, 0), std::max(h, 0));
  // A snapshot left by an earlier run goes in either case: the border window takes its
  // place, or a new snapshot of the form now does.
  FreeSnapshotForm();
  InBorderWindow = border != nullptr;
  if (!border && Wnd && IsWindow(Wnd)) {
    // The snapshot copies the form from the screen, so Init must run while the form is still
    // visible.
    snapshot_.reset(MakeSnapshotForm(Wnd));
    if (snapshot_ && snapshot_->HandleAllocated()) SetWindowRgn(snapshot_->Handle(), nullptr, FALSE);
  }
}

// Leaves R empty when there is no taskbar. The button's rectangle is tried only with composition
// off; equal left and right edges mean it was not found, and the taskbar's edge is used instead.
void TacMinTimer::GetTargetRect(RECT& R) {
  R = RECT{};
  HWND taskbar = TaskbarWindow();
  if (!taskbar) return;
  if (!IsDwmCompositionEnabled()) {
    FindTaskbarButtonRect(R);
    if (R.left != R.right) return;
  }
  RECT t{};
  GetWindowRect(taskbar, &t);
  TaskbarEdge = TaskbarEdgeOf(t);
  R = TaskbarEdgeTarget(t, TaskbarEdge, StartCenterX, StartCenterY);
}

void TacMinTimer::ComputeTarget() {
  RECT r{};
  GetTargetRect(r);
  ApplyTarget(r);
}

// Splits the way into a shift of the centre and a shrink of each side. Going from 0..800 to
// 1000..1100 in 10 steps gives DeltaX 65 and ShrinkX 35: the left edge moves 100 per tick and the
// right edge 30, which lands on 1000 and 1100.
void TacMinTimer::ApplyTarget(const RECT& R) {
  TargetRect = R;
  TargetCenterX = R.left + RectWidth(R) / 2;
  TargetCenterY = R.top + RectHeight(R) / 2;
  const double steps = std::max<int32_t>(1, StepCount);
  DeltaX = (TargetCenterX - StartCenterX) / steps;
  DeltaY = (TargetCenterY - StartCenterY) / steps;
  ShrinkX = (RectWidth(StartRect) - RectWidth(R)) / (2 * steps);
  ShrinkY = (RectHeight(StartRect) - RectHeight(R)) / (2 * steps);
  MinAlpha = 0;
}

// Puts the picture straight onto the new target, so a following restore starts from there.
void TacMinTimer::WorkAreaChanged() {
  ComputeTarget();
  SetCurrentRect(TargetRect);
}

void TacMinTimer::SetCurrentRect(const RECT& R) {
  CurLeft = R.left;
  CurTop = R.top;
  CurRight = R.right;
  CurBottom = R.bottom;
}

// Rounding happens only on the way out; the stored edges keep their fractions, so no error builds
// up over the ticks.
RECT TacMinTimer::CurrentRect() const {
  return RECT{RoundHalfEven(CurLeft), RoundHalfEven(CurTop), RoundHalfEven(CurRight), RoundHalfEven(CurBottom)};
}

void TacMinTimer::TickHandler() {
  // A tick that arrives while another is still being handled is dropped.
  if (Busy) return;
  Busy = true;
  // The end of a run shows the form, whose handlers may free this timer.
  const auto alive = AliveToken();
  ScopeExit reset([this, alive] {
    // The token outlives the timer, so Busy is written only if the object still exists.
    if (*alive) Busy = false;
  });
  const uint32_t flags = Provider ? Provider->AnimationState().StateFlags() : 0;
  // A request for the opposite direction flips the run here, from the present rectangle and alpha.
  if (!Minimized && (flags & kRestoring)) Minimized = true;
  else if (Minimized && (flags & kMinimizing)) Minimized = false;
  if (!Minimized) {
    // The shrinking picture would leave its former edges behind. On the way back it grows over the
    // previous one, so nothing is cleared there.
    if (WorkBmp && !WorkBmp->Empty())
      ClearPixels(PixelViewOf(WorkBmp.get()));
    CurLeft += DeltaX + ShrinkX;
    CurRight += DeltaX - ShrinkX;
    CurTop += DeltaY + ShrinkY;
    CurBottom += DeltaY - ShrinkY;
    // Limited before the cast, since a negative value would wrap round to a high alpha.
    CurrentAlpha = static_cast<uint8_t>(std::max(RoundHalfEven(CurrentAlpha - AlphaStep), 0));
    if (CurrentAlpha > 0)
      DrawStep();
    else
      EndMinimize();
  } else {
    // Takes back exactly what a minimise tick added, edge by edge.
    CurLeft -= DeltaX + ShrinkX;
    CurRight = CurRight - DeltaX + ShrinkX;
    CurTop -= DeltaY + ShrinkY;
    CurBottom = CurBottom - DeltaY + ShrinkY;
    CurrentAlpha = static_cast<uint8_t>(std::min(RoundHalfEven(CurrentAlpha + AlphaStep), 255));
    if (CurrentAlpha < MaxAlpha)
      DrawStep();
    else
      EndRestore();
  }
}

void TacMinTimer::DrawStep() {
  if (!WorkBmp || WorkBmp->Empty()) return;
  const double w = std::max(CurRight - CurLeft, 0.0), h = std::max(CurBottom - CurTop, 0.0);
  const int32_t ww = WorkBmp->Width(), wh = WorkBmp->Height();
  if (FrameBmp && !FrameBmp->Empty() && w >= 1 && h >= 1) {
    HDC dst = WorkBmp->Canvas()->Handle();
    // Centres the picture in the work bitmap: 600 wide in 800 leaves 100 on the left.
    StretchBlt(dst, RoundHalfEven(ww - w) / 2, RoundHalfEven(wh - h) / 2, RoundHalfEven(w), RoundHalfEven(h),
               FrameBmp->Canvas()->Handle(), 0, 0, FrameBmp->Width(), FrameBmp->Height(), SRCCOPY);
  }
  TForm* anim = AnimForm();
  if (!anim || !anim->HandleAllocated()) return;
  // Places the window so that the centred picture falls on the current rectangle. With CurLeft
  // 200, w 600 and ww 800 the window goes to 100, and the margin of 100 inside it brings the
  // picture to 200.
  const POINT pos{RoundHalfEven(w / 2 + CurLeft) - ww / 2, RoundHalfEven(h / 2 + CurTop) - wh / 2};
  ShowLayeredBitmap(anim->Handle(), WorkBmp.get(), CurrentAlpha, &pos);
  ShowQuietly(anim->Handle(), TaskbarWindow() ? TaskbarWindow() : HWND_TOP);
}

void TacMinTimer::EndMinimize() {
  SetEnabled(false);
  if (Provider) {
    Provider->Commands().SetHotButton(0, true);
    Provider->AnimationState().EndMinimizeState(kMinimizing);
  }
  if (Wnd && IsWindow(Wnd)) RemoveExStyle(Wnd, WS_EX_LAYERED);
  if (TForm* anim = AnimForm(); anim && anim->HandleAllocated()) ShowWindow(anim->Handle(), SW_HIDE);
  // Ends the hold that StartMinimizeAnimation placed on the border window.
  if (InBorderWindow)
    if (TacBorderForm* border = BorderForm()) border->ForgetShown();
  Minimized = true;
}

// Shows the full picture at the old place first, then the real form, and removes the picture last,
// so the form appears without a gap.
void TacMinTimer::EndRestore() {
  SetEnabled(false);
  TForm* anim = AnimForm();
  HWND animWnd = TWinControl::HandleIfAllocated(anim);
  if (animWnd && FrameBmp && !FrameBmp->Empty()) {
    const POINT pos{StartRect.left, StartRect.top};
    ShowLayeredBitmap(animWnd, FrameBmp.get(), EndAlpha, &pos);
  }
  const HWND wnd = Wnd;
  const bool alive = wnd && IsWindow(wnd);
  // The show runs the form's handlers, which may free the provider and with it this timer.
  const auto timerAlive = AliveToken();
  const std::shared_ptr<bool> providerAlive = Provider ? Provider->AliveFlag() : nullptr;
  if (alive) {
    // Keeps the system's own window animation out of this one while the form is shown.
    TacSystemAnimationOff noAnimation;
    ShowWindow(wnd, IsZoomed(wnd) ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
  }
  // The window is made whole again whatever went: it is not left see-through.
  auto finishWindow = [wnd] {
    if (!IsWindow(wnd)) return;
    RemoveExStyle(wnd, WS_EX_LAYERED);
    SetWindowRgn(wnd, nullptr, FALSE);
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  };
  if (!*timerAlive || (providerAlive && !*providerAlive)) {
    // Nothing of the timer or the provider is touched any more; the snapshot goes with
    // the timer, a border window with the provider.
    if (alive) finishWindow();
    return;
  }
  // The show may have changed the provider's border window: look it up again.
  anim = AnimForm();
  animWnd = TWinControl::HandleIfAllocated(anim);
  if (animWnd) SetZOrderQuietly(animWnd, HWND_TOP);
  if (alive) RemoveExStyle(wnd, WS_EX_LAYERED);
  if (Provider) {
    Provider->AnimationState().EndMinimizeState(kRestoring);
  }
  // The hold has to end before the border window is updated further down.
  if (InBorderWindow)
    if (TacBorderForm* border = BorderForm()) border->ForgetShown();
  if (alive) finishWindow();
  Minimized = false;
  if (InBorderWindow) {
    if (TacBorderForm* border = BorderForm()) border->UpdateBorderWindow(true, 255);
    InBorderWindow = false;  // the border window stays: it is the provider's
  } else {
    // The form comes in front of the snapshot before the snapshot is freed.
    if (animWnd && alive) SetZOrderQuietly(animWnd, wnd);
    FreeSnapshotForm();
  }
  // SW_SHOWNOACTIVATE does not move the focus, so it is set explicitly.
  if (alive) SetFocus(wnd);
}

}  // namespace qv::skin
