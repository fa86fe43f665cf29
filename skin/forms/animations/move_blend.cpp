/*
 * Fades a form while the system drags it and restores it afterwards. BlendFormOnMoving marks the
 * blend in the provider's animation state, installs a new timer there and picks the window to
 * move. DragWhileBlending then blocks in the move loop while the timer's ticks lower the alpha.
 * When the loop ends, StopFormBlend halts the timer, brings the form back opaque and frees the
 * timer. The flag kBlendOnMoving links start and end: it stops a second start and tells whether an
 * end is still due.
 */
#include "forms/animations/move_blend.h"
#include "gdi/messages/control_tree.h"

#include "forms/animations/anim_frames.h"
#include "forms/border/border_form.h"
#include "forms/frame/frame_geometry.h"
#include "forms/frame/frame_hit_test.h"
#include "forms/provider/skin_provider.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/forms.h"

namespace qv::skin {

// ---------------------------------------------------------------- the steps

TacMoveTimer* NewMoveTimer(TacThreadedTimer* Old, TComponent* Owner, HWND Wnd, TacBorderForm* Border,
                           TsSkinProvider* Provider, uint8_t Target, uint8_t Step) {
  // Old must already be out of the state that held it, as BlendFormOnMoving does with
  // TakeAnimTimer, or that state would keep a pointer to a freed timer.
  if (Old) Free(Old);
  auto* timer = Create<TacMoveTimer>(Owner);
  timer->Aim(Wnd, Border, Provider, Target, Step);
  return timer;
}

HWND BeginMoveBlend(TacMoveTimer* Timer, HWND Wnd, HWND BorderWnd, UINT RedrawFlags) {
  if (BorderWnd) {
    UpdateLayeredFromBitmap(Wnd, nullptr, 0, nullptr);
    Timer->SetEnabled(true);
    return BorderWnd;
  }
  TacOwned<TForm> snapshot(MakeSnapshotForm(Wnd));
  SetWindowAlpha(Wnd, 255);
  RedrawWindow(Wnd, nullptr, nullptr, RedrawFlags);
  snapshot.reset();
  Timer->SetEnabled(true);
  return Wnd;
}

void DragWhileBlending(HWND Moving, const std::shared_ptr<const bool>& Alive,
                       const std::function<void()>& StopIfBlending) {
  // The stop sits in a destructor so that it also runs when an exception leaves the move loop. A
  // null Alive counts as an owner that is gone.
  struct Stop {
    const std::shared_ptr<const bool>& Alive;
    const std::function<void()>& Run;
    ~Stop() {
      if (Alive && *Alive) Run();
    }
  } stop{Alive, StopIfBlending};
  SendMessageA(Moving, WM_SYSCOMMAND, kScDragMove, 0);
}

void ReturnFromBorderWindow(HWND Wnd, HWND BorderWnd, TBitmap* Cache, POINT Offset,
                            const std::function<void()>& BlendEnded) {
  UpdateLayeredFromBitmap(BorderWnd, Cache, 255, nullptr);
  RECT b{};
  GetWindowRect(BorderWnd, &b);
  // With the border window at (100, 50) and Offset (8, 30), the form lands at (108, 80). The user
  // dragged the border window, so the form's own position is stale until here.
  SetWindowPos(Wnd, nullptr, b.left + Offset.x, b.top + Offset.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  BlendEnded();
  RemoveExStyle(Wnd, WS_EX_LAYERED);
}

void UnlayerUnderSnapshot(HWND Wnd) {
  if (!Wnd || !IsWindow(Wnd)) return;
  TacOwned<TForm> snapshot(MakeSnapshotForm(Wnd));
  RemoveExStyle(Wnd, WS_EX_LAYERED);
  RedrawWindow(Wnd, nullptr, nullptr, kRedrawAll);
}

void HaltMoveTimer(TacMoveTimer* Timer) {
  if (Timer) Timer->SetEnabled(false);
}

void FreeMoveTimer(TacMoveTimer* Timer) {
  if (!Timer) return;
  Timer->CurrentAlpha = 255;
  Free(Timer);
}

// ---------------------------------------------------------------- a skinned form's blend

namespace {

void StopFormBlend(TsSkinProvider* Provider) {
  HWND wnd = TWinControl::HandleIfAllocated(Provider->OwnerForm());
  auto* timer = dynamic_cast<TacMoveTimer*>(Provider->AnimationState().AnimTimer());
  TacBorderForm* border = BorderWithWindow(Provider->BorderForm());
  HaltMoveTimer(timer);
  if (border && wnd) {
    ReturnFromBorderWindow(wnd, BorderWindowOf(border), Provider->SkinData()->CacheBmp.get(), border->OwnerPlace(),
                           [Provider] { Provider->AnimationState().EndBlendOnMoving(); });
    RedrawWindow(wnd, nullptr, nullptr, kRedrawAll);
    border->ForgetShown();
    border->UpdateBorderWindow(true, 255);
  } else {
    // Repainted while the flag still holds the frame's picture.
    UnlayerUnderSnapshot(wnd);
    Provider->AnimationState().EndBlendOnMoving();
  }
  if (timer) {
    // Taken out of the state first, so that the state holds no pointer to the freed timer.
    Provider->AnimationState().TakeAnimTimer();
    FreeMoveTimer(timer);
  }
}

}  // namespace

void BlendFormOnMoving(TsSkinProvider* Provider) {
  TsSkinManager* m = Provider->SkinManager();
  if ((Provider->AnimationState().StateFlags() & kBlendOnMoving) || !m || !m->AnimEffects()->BlendOnMoving()->Active()) return;
  HWND wnd = TWinControl::HandleIfAllocated(Provider->OwnerForm());
  if (!wnd) return;
  // The flag goes up before UpdateBorderWindow below, which then repaints the whole form into the
  // cache, client area included. The border window needs that picture because the form itself
  // turns transparent.
  Provider->AnimationState().BeginBlendOnMoving();
  TacBlendOnMoving* blend = m->AnimEffects()->BlendOnMoving();
  TacBorderForm* border = BorderWithWindow(Provider->BorderForm());
  const uint8_t target = Provider->AllowBlendOnMoving() ? blend->BlendValue() : 255;
  TacThreadedTimer* old = Provider->AnimationState().TakeAnimTimer();
  // For a Time of 120 and a target of 155, the way of 100 is spread over 10 ticks, a step of 10. A
  // target of 255 gives step 0 and the window stays opaque.
  TacMoveTimer* timer =
      NewMoveTimer(old, Provider, wnd, border, Provider, target, BlendOnMovingStep(blend->Time(), target));
  Provider->AnimationState().SetAnimTimer(timer);
  HWND bw = nullptr;
  if (border) {
    border->UpdateBorderWindow(false, 255);
    // The border window is the one that moves: no update puts it back over the form.
    border->HoldShown();
    bw = BorderWindowOf(border);
    SetWindowPos(wnd, bw, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  const HWND moving = BeginMoveBlend(timer, wnd, bw, kRedrawAll);
  // The form (and the provider with it) may be freed inside the loop: the stop then
  // touches nothing.
  DragWhileBlending(moving, Provider->AliveFlag(), [Provider] {
    if (Provider->AnimationState().StateFlags() & kBlendOnMoving) StopFormBlend(Provider);
  });
}

}  // namespace qv::skin
