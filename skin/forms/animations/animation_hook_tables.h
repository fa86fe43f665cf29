// The two hook tables by which the lower layers start the form animations, filled here:
// the skin engine's (FormAnimationHooks, skinned_forms.h: the application's minimise and
// restore commands, the application window going while the application terminates, and a
// skin change) and the skin provider's (FormEffectCalls, form_effect_calls.h: the show, hide,
// minimise, caption-button and moving animations).
#pragma once

namespace qv::skin {

// Fills the animation hooks of the skinned-form list (called at start-up).
void InstallFormAnimationHooks();

}  // namespace qv::skin
