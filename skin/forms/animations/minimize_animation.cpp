// The minimise and restore animations of skinned forms.
#include "forms/animations/minimize_animation.h"

#include "forms/border/border_form.h"
#include "forms/provider/paint/form_picture.h"
#include "gdi/layered/layered_windows.h"
#include "forms/animations/form_animations.h"
#include "forms/animations/anim_pictures.h"
#include "forms/animations/minimize_animation_timer.h"
#include "forms/provider/skin_provider.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/common_data/common_data.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

// Prepares or reuses the provider's timer, takes the picture, makes the form transparent and lets
// the timer run. Returns at once; the steps are played by TacMinTimer::TickHandler.
void StartMinimizeAnimation(TsSkinProvider* Provider) {
  if (!Provider || !Provider->OwnerForm()) return;
  HWND wnd = TWinControl::HandleIfAllocated(Provider->OwnerForm());
  if (!wnd) return;
  // Whether or not the animation runs, the taskbar's thumbnails of the form are out of date.
  struct Thumbnails {
    HWND Wnd;
    // As a destructor this covers the early return below as well as the normal end.
    ~Thumbnails() { InvalidateIconicBitmaps(Wnd); }
  } thumbnails{wnd};
  TsSkinManager* m = Provider->SkinManager();
  if (!m || !m->AnimEffects()->Minimizing()->Active() || (Provider->AnimationState().StateFlags() & kMinimizing)) return;
  Provider->AnimationState().StartMinimizeState(kMinimizing);
  auto* timer = dynamic_cast<TacMinTimer*>(Provider->AnimationState().AnimTimer());
  // The provider has one timer slot, so a timer of another kind is taken out and freed before a
  // TacMinTimer goes in.
  if (Provider->AnimationState().AnimTimer() && !timer) Free(Provider->AnimationState().TakeAnimTimer());
  if (timer) {
    timer->Init();
  } else {
    timer = Create<TacMinTimer>(Provider, true);
    Provider->AnimationState().SetAnimTimer(timer);
  }
  // A new picture is taken only from a fully shown form with an idle timer. If a restore is
  // interrupted at alpha 120, say, the earlier picture is kept and the run turns round from there.
  if (timer->CurrentAlpha >= timer->MaxAlpha && !timer->Enabled()) {
    TacBorderForm* border = BorderWithWindow(Provider->BorderForm());
    if (border) {
      border->UpdateBorderWindow(true, 255);
      timer->FrameBmp = Copy32(Provider->SkinData()->CacheBmp.get());
      border->HoldShown();
      SetWindowPos(BorderWindowOf(border), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
      SetWindowRgn(BorderWindowOf(border), nullptr, FALSE);
    } else if (TBitmap* cache = Provider->SkinData()->CacheBmp.get(); cache && !cache->Empty()) {
      timer->FrameBmp = Copy32(cache);
      // The copy of the cache gives the bitmap its size; the painted form then replaces its
      // content.
      PaintFormToBitmap(timer->FrameBmp.get(), Provider);
    }
    if (!timer->FrameBmp) timer->FrameBmp.reset(Create<TBitmap>());
  }
  // Must follow the picture taking above and the snapshot made in Init, which both need the form
  // as it looked.
  SetWindowAlpha(wnd, 0);
  timer->SetEnabled(true);
}

// Needs the timer left by an earlier minimise, since that holds the picture and the path to play
// backwards.
bool StartRestoreAnimation(TsSkinProvider* Provider) {
  if (!Provider) return false;
  auto* timer = dynamic_cast<TacMinTimer*>(Provider->AnimationState().AnimTimer());
  TsSkinManager* m = Provider->SkinManager();
  if (!timer || !m || !m->AnimEffects()->Minimizing()->Active() || (Provider->AnimationState().StateFlags() & kRestoring))
    return false;
  HWND wnd = TWinControl::HandleIfAllocated(Provider->OwnerForm());
  // TickHandler reads its direction from the state flags, so the state changes before the timer is
  // enabled.
  Provider->AnimationState().StartMinimizeState(kRestoring);
  TacBorderForm* border = BorderWithWindow(Provider->BorderForm());
  if (border) {
    border->HoldShown();
    SetWindowPos(BorderWindowOf(border), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
    if (wnd) SetWindowAlpha(wnd, 0);
    timer->SetEnabled(true);
    Provider->AnimationState().ShowActive();
    Provider->SkinData()->BgDirty = true;
    Provider->Painting().PaintAll();
    SetWindowRgn(BorderWindowOf(border), nullptr, FALSE);
  } else {
    if (wnd) SetWindowAlpha(wnd, 0);
    timer->SetEnabled(true);
  }
  return true;
}

void FreeAnimationObjects(TsSkinProvider* Provider) {
  if (!Provider) return;
  // Taking the pointer out first means the provider no longer refers to the timer while it is
  // destroyed.
  if (TacThreadedTimer* t = Provider->AnimationState().TakeAnimTimer()) Free(t);
  if (TForm* s = Provider->AnimationState().TakeSnapshotForm()) Free(s);
}

}  // namespace qv::skin
