// The minimise and restore animations of skinned forms and the blend of a form while it is
// dragged.
#include "forms/animations/minimize_restore_blend.h"

#include "forms/border/border_form.h"
#include "forms/provider/form_picture.h"
#include "gdi/layered_windows.h"
#include "forms/animations/form_animations.h"
#include "forms/animations/anim_pictures.h"
#include "forms/animations/min_timer.h"
#include "forms/animations/move_blend.h"
#include "forms/provider/skin_provider.h"
#include "gdi/skin_effects.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/common_data.h"
#include "gdi/skin_manager.h"

namespace qv::skin {

// ---------------------------------------------------------------- minimise and restore

void StartMinimizeAnimation(TsSkinProvider* Provider) {
  // The provider's own fields carry the state here: StateFlags gives the direction, AnimTimer
  // holds the single timer and AnimPending marks the run.
  if (!Provider || !Provider->OwnerForm()) return;
  HWND wnd = TWinControl::HandleIfAllocated(Provider->OwnerForm());
  if (!wnd) return;
  // Whether or not the animation runs, the taskbar's thumbnails of the form are out of date.
  struct Thumbnails {
    HWND Wnd;
    ~Thumbnails() { InvalidateIconicBitmaps(Wnd); }
  } thumbnails{wnd};
  TsSkinManager* m = Provider->SkinManager();
  // A second request during a running minimise is ignored, which keeps the timer from being
  // prepared again halfway.
  if (!m || !m->AnimEffects()->Minimizing()->Active() || (Provider->StateFlags & kMinimizing)) return;
  // The two direction flags exclude each other: setting one clears the other.
  Provider->StateFlags = (Provider->StateFlags & ~kRestoring) | kMinimizing;
  Provider->AnimPending = true;
  auto* timer = dynamic_cast<TacMinTimer*>(Provider->AnimTimer);
  if (Provider->AnimTimer && !timer) FreeAndNil(Provider->AnimTimer);
  if (timer) {
    // Init keeps the position and alpha of an interrupted run and measures the form only when it
    // is fully opaque.
    timer->Init();
  } else {
    timer = Create<TacMinTimer>(Provider, true);
    Provider->AnimTimer = timer;
  }
  // False when a restore is being turned round; FrameBmp then still holds the picture of the whole
  // form.
  if (timer->CurrentAlpha >= timer->MaxAlpha && !timer->Enabled()) {
    TacBorderForm* border = BorderWithWindow(Provider->BorderForm());
    if (border) {
      border->UpdateBorderWindow(true, 255);
      timer->FrameBmp = Copy32(Provider->SkinData()->CacheBmp.get());
      border->HoldShown();
      SetWindowPos(BorderWindowOf(border), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
      SetWindowRgn(BorderWindowOf(border), nullptr, FALSE);
    } else if (TBitmap* cache = Provider->SkinData()->CacheBmp.get(); cache && !cache->Empty()) {
      // The bitmap takes the cache's size and content first. PaintFormToBitmap returns without
      // drawing if it cannot allocate, and the cache's picture then remains.
      timer->FrameBmp.reset(NewBitmap32(cache->Width(), cache->Height()).release());
      BitBlt(timer->FrameBmp->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
             SRCCOPY);
      PaintFormToBitmap(timer->FrameBmp.get(), Provider);
    }
    // Guarantees a bitmap object, even an empty one; the timer skips drawing from an empty
    // picture.
    if (!timer->FrameBmp) timer->FrameBmp.reset(Create<TBitmap>());
  }
  // The form stays in place but invisible while its picture moves.
  SetWindowAlpha(wnd, 0);
  timer->SetEnabled(true);
}

// False leaves the form untouched, so the caller still has to show it itself.
bool StartRestoreAnimation(TsSkinProvider* Provider) {
  if (!Provider) return false;
  auto* timer = dynamic_cast<TacMinTimer*>(Provider->AnimTimer);
  TsSkinManager* m = Provider->SkinManager();
  if (!timer || !m || !m->AnimEffects()->Minimizing()->Active() || (Provider->StateFlags & kRestoring))
    return false;
  HWND wnd = TWinControl::HandleIfAllocated(Provider->OwnerForm());
  Provider->StateFlags = (Provider->StateFlags & ~kMinimizing) | kRestoring;
  Provider->AnimPending = true;
  TacBorderForm* border = BorderWithWindow(Provider->BorderForm());
  if (border) {
    border->HoldShown();
    SetWindowPos(BorderWindowOf(border), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
    // The real form is transparent before the timer starts, so only the picture is seen growing.
    if (wnd) SetWindowAlpha(wnd, 0);
    timer->SetEnabled(true);
    Provider->FormActive = true;
    // Marks the background as outdated so that PaintAll, called next, renders it anew.
    Provider->SkinData()->BgDirty = true;
    Provider->PaintAll();
    SetWindowRgn(BorderWindowOf(border), nullptr, FALSE);
  } else {
    if (wnd) SetWindowAlpha(wnd, 0);
    timer->SetEnabled(true);
  }
  return true;
}

void FreeAnimationObjects(TsSkinProvider* Provider) {
  if (!Provider) return;
  if (TacThreadedTimer* t = Provider->AnimTimer) {
    // The field is cleared before the object is freed, so code run by the destruction finds no
    // stale pointer.
    Provider->AnimTimer = nullptr;
    Free(t);
  }
  if (TForm* s = Provider->SnapshotForm) {
    Provider->SnapshotForm = nullptr;
    Free(s);
  }
}

// ---------------------------------------------------------------- blend on moving

void TsSkinProvider::StartBlendOnMoving() {
  // Runs the whole drag: it sets up the blend, enters the move loop and returns only once the loop
  // is over.
  TsSkinManager* m = SkinManager();
  // The flag keeps a second blend from starting inside the first.
  if ((StateFlags & kBlendOnMoving) || !m || !m->AnimEffects()->BlendOnMoving()->Active()) return;
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (!wnd) return;
  StateFlags |= kBlendOnMoving;
  TacBlendOnMoving* blend = m->AnimEffects()->BlendOnMoving();
  TacBorderForm* border = BorderWithWindow(BorderForm());
  // Where blending is not allowed the target is 255: the drag takes the same path but the window
  // stays opaque.
  const uint8_t target = allowBlendOnMoving_ ? blend->BlendValue() : 255;
  TacThreadedTimer* old = AnimTimer;
  // The field is emptied while the old timer is handed to NewMoveTimer and is filled again with
  // the result.
  AnimTimer = nullptr;
  TacMoveTimer* timer = NewMoveTimer(old, this, wnd, border, this, target, BlendOnMovingStep(blend->Time(), target));
  AnimTimer = timer;
  HWND bw = nullptr;
  if (border) {
    border->UpdateBorderWindow(false, 255);
    // The border window is the one that moves: no update puts it back over the form.
    border->HoldShown();
    bw = BorderWindowOf(border);
    // Places the form directly behind its border window in the z-order without moving or
    // activating it.
    SetWindowPos(wnd, bw, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  const HWND moving = BeginMoveBlend(timer, wnd, bw, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // The system's move loop; the blend ends with it, whatever happens inside.
  // The form (and this provider with it) may be freed inside the loop: the stop then
  // touches nothing.
  struct Stop {
    TsSkinProvider* P;
    std::shared_ptr<bool> Alive;
    ~Stop() {
      // Reads the shared flag before touching P. The second test skips the stop if the blend has
      // already been ended inside the loop.
      if (*Alive && (P->StateFlags & kBlendOnMoving)) P->StopBlendOnMoving();
    }
  } stop{this, alive_};
  // SendMessage returns only after the loop has finished, so the destructor of stop runs after the
  // drag.
  SendMessageA(moving, WM_SYSCOMMAND, 0xF012, 0);
}

// Brings the real form to where the drag ended, makes it opaque again and frees the move timer.
// Works with or without a border window.
void TsSkinProvider::StopBlendOnMoving() {
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  // A timer of another kind yields null here and is left alone.
  auto* timer = dynamic_cast<TacMoveTimer*>(AnimTimer);
  TacBorderForm* border = BorderWithWindow(BorderForm());
  if (timer) timer->SetEnabled(false);
  if (border && wnd) {
    HWND bw = BorderWindowOf(border);
    // Back to full opacity at the present place, since no position is passed.
    UpdateLayeredFromBitmap(bw, skinData_->CacheBmp.get(), 255, nullptr);
    RECT b{};
    GetWindowRect(bw, &b);
    const TacFrameLayout l = FrameLayout();
    const RECT shadow = border->ShadowMargins();
    // Derives the form's corner from the border window's. With b.left 100, a skin frame of 8, a
    // shadow of 10 and a FrameWidth of 4, x is 100 + 8 + 10 - 4 = 114.
    const int32_t x = b.left + SkinFrameWidth(border) + shadow.left - l.FrameWidth;
    const int32_t y = b.top + (ZoomedSkinCaption ? l.FrameWidth + shadow.top + TitleHeightExtra(border) : border->OwnerTop());
    SetWindowPos(wnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    StateFlags &= ~kBlendOnMoving;
    RemoveExStyle(wnd, WS_EX_LAYERED);
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    // Releases the hold taken at the start; the update after it can then place the border window
    // with the form again.
    border->ForgetShown();
    border->UpdateBorderWindow(true, 255);
  } else {
    // The snapshot covers the form while it loses the layered style and repaints, and goes once
    // the form is drawn.
    TacOwned<TForm> snapshot(wnd ? MakeSnapshotForm(wnd) : nullptr);
    if (wnd) {
      RemoveExStyle(wnd, WS_EX_LAYERED);
      UpdateWindow(wnd);
      RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    }
    snapshot.reset();
    StateFlags &= ~kBlendOnMoving;
  }
  if (timer) {
    timer->CurrentAlpha = 255;
    // Detached before it is freed, so AnimTimer never refers to a destroyed timer.
    AnimTimer = nullptr;
    Free(timer);
  }
}

}  // namespace qv::skin
