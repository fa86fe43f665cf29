// The hook tables of the form animations, filled in one place: the skin engine's
// (FormAnimationHooks: the skin change of a form, the application window's minimise and
// restore commands and its going while the application terminates, app_window_commands.cpp)
// and the skin provider's (FormEffectCalls: show and hide, minimise and restore, caption
// buttons).
#include "forms/animations/animation_hook_tables.h"

#include "forms/animations/app_window_commands.h"
#include "forms/animations/button_animation.h"
#include "forms/animations/form_animations.h"
#include "forms/animations/minimize_animation.h"
#include "forms/animations/minimize_animation_timer.h"
#include "forms/animations/move_blend.h"
#include "forms/animations/skin_change_animation.h"
#include "forms/provider/effects/form_effect_calls.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/skinned_forms.h"

namespace qv::skin {

namespace {

void AnimateSkinChangeHook(TCustomForm* Form, uint16_t Time, uint8_t MaxAlpha, int Mode) {
  AnimSkinChange(Form, Time, MaxAlpha, static_cast<TacAnimType>(Mode));
}

bool MinimizedByAnimationCall(TsSkinProvider* Provider) {
  auto* timer = dynamic_cast<TacMinTimer*>(Provider->AnimationState().AnimTimer());
  return timer && timer->Minimized;
}

void WorkAreaChangedCall(TsSkinProvider* Provider) {
  if (auto* timer = dynamic_cast<TacMinTimer*>(Provider->AnimationState().AnimTimer())) timer->WorkAreaChanged();
}

}  // namespace

TacFormEffectCalls& FormEffectCalls() {
  static TacFormEffectCalls calls = [] {
    TacFormEffectCalls c;
    c.ShowForm = &AnimShowForm;
    c.HideForm = &AnimHideForm;
    c.ForgetHideTimer = &ForgetHideTimer;
    c.MinimizedByAnimation = &MinimizedByAnimationCall;
    c.StartRestoreAnimation = &StartRestoreAnimation;
    c.WorkAreaChanged = &WorkAreaChangedCall;
    c.FreeAnimationObjects = &FreeAnimationObjects;
    c.BlendOnMoving = &BlendFormOnMoving;
    c.FadeTitleButton = &StartTitleButtonAnimation;  // the provider's overload
    return c;
  }();
  return calls;
}

void InstallFormAnimationHooks() {
  FormAnimationHooks().AnimateSkinChange = &AnimateSkinChangeHook;
  FormAnimationHooks().AppMinimizeCommand = &AnimateAppMinimizeCommand;
  FormAnimationHooks().AppWindowHidden = &AnimateAppWindowHidden;
}

}  // namespace qv::skin
