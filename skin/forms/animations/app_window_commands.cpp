// The application window's commands with the main form's animations: minimise and restore
// from the taskbar, and its going while the application terminates.
#include "forms/animations/app_window_commands.h"

#include "forms/animations/form_animations.h"
#include "forms/animations/minimize_animation.h"
#include "forms/animations/minimize_animation_timer.h"
#include "forms/border/border_form.h"
#include "forms/provider/effects/form_effect_calls.h"
#include "forms/provider/skin_provider.h"
#include "gdi/common_data/common_data.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/manager/skin_change_freeze.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/control_tree.h"
#include "gdi/messages/skinned_forms.h"
#include "gdi/system/system_animation.h"

namespace qv::skin {

bool AnimateAppMinimizeCommand(TsSkinManager* Manager, WPARAM Command) {
  if (!Manager || !Application) return false;
  TCustomForm* main = Application->MainForm();
  HWND wnd = TWinControl::HandleIfAllocated(main);
  auto* provider = wnd ? dynamic_cast<TsSkinProvider*>(QueryProvider(main)) : nullptr;
  if (Command == SC_MINIMIZE) {
    // Only a main form whose provider draws the frame has an animation to play; otherwise the
    // command goes on to the application window's own handling.
    if (!Manager->AnimEffects()->Minimizing()->Active() || AppMinimizedSource()()) return false;
    if (!provider || !provider->DrawsNonClient()) return false;
    StartMinimizeAnimation(provider);
    if (IsDwmCompositionEnabled()) return false;
    TacSystemAnimationOff off;
    Application->Minimize();
    return true;
  }
  if (Command != SC_RESTORE || !main) return false;
  if (provider && (provider->AnimationState().StateFlags() & kHiddenByEffect)) {
    // Hidden by the hide effect: back without any animation. The picture the hide left is
    // not the form's any more; the border window shows the form again at its next update.
    provider->AnimationState().EndHiddenByEffect();
    TacBorderForm* border = provider->BorderForm();
    if (!border && Manager->ExtendedBorders() && provider->AllowExtBorders() && provider->SkinData()) {
      provider->SkinData()->CacheBmp.reset();
      provider->SkinData()->BgDirty = true;
    }
    if (border) border->ForgetShown();
    {
      TacSystemAnimationOff off;
      Application->Restore();
    }
    if (IsDwmCompositionEnabled()) RedrawWindow(wnd, nullptr, nullptr, kRedrawAll & ~RDW_UPDATENOW);
    return false;
  }
  if (!Manager->AnimEffects()->Minimizing()->Active() || (provider && !provider->DrawsNonClient())) return false;
  if (wnd && !(provider && StartRestoreAnimation(provider))) {
    auto* timer = provider ? dynamic_cast<TacMinTimer*>(provider->AnimationState().AnimTimer()) : nullptr;
    TacOwned<TForm> snapshot(timer ? timer->TakeSnapshotForm() : nullptr);
    if (snapshot && snapshot->HandleAllocated()) {
      SetWindowPos(wnd, snapshot->Handle(), 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_SHOWWINDOW | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
      RedrawWindow(wnd, nullptr, nullptr, kRedrawAll);
      snapshot.reset();
    } else {
      ShowWindow(wnd, SW_RESTORE);
      RedrawWindow(wnd, nullptr, nullptr, kRedrawAll);
    }
  }
  if (IsDwmCompositionEnabled()) return false;
  TacSystemAnimationOff off;
  Application->Restore();
  return true;
}

// The application window goes while the application terminates: the main form's hide
// animation runs here, to its end (its frames come in place of the timer's).
void AnimateAppWindowHidden(TsSkinManager* Manager) {
  if (!Manager || !LayeredWindowsAvailable() || !Application || !Application->Terminated()) return;
  TacFormHide* hide = Manager->AnimEffects()->FormHide();
  if (!hide->Active() || hide->Time() == 0 || AppMinimizedSource()()) return;
  TCustomForm* main = Application->MainForm();
  HWND wnd = TWinControl::HandleIfAllocated(main);
  if (!wnd || !IsWindowVisible(wnd)) return;
  auto* provider = dynamic_cast<TsSkinProvider*>(QueryProvider(main));
  if (!provider || !provider->DrawsNonClient() || !provider->AnimationState().EnterHideEffect()) return;
  if (IsDwmCompositionEnabled()) SetLayeredMode(wnd, true);
  ForgetHideTimer();
  if (FormEffectCalls().HideForm) FormEffectCalls().HideForm(provider);
}

}  // namespace qv::skin
