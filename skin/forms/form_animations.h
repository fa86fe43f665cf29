// Show, hide and skin-change animations of skinned forms: a 32-bit picture of the form in
// a layered window whose constant alpha rises or falls in 12 ms frames, optionally zooming.
// AnimationInProgress (engine flags) is set while one runs.
#pragma once
#include <windows.h>

#include <cstdint>

#include "gdi/skin_effects.h"
#include "gui/controls.h"

namespace qv::skin {

class TsSkinProvider;

// Animated first show of a skinned form.
void AnimShowForm(TsSkinProvider* Provider, uint16_t Time, uint8_t MaxAlpha, TacAnimType Mode);
// Hide animation with the manager's form-hide effect.
void AnimHideForm(TsSkinProvider* Provider);
// Transition of a form from its picture under the old skin to the new one.
void AnimSkinChange(TControl* Form, uint16_t Time, uint8_t MaxAlpha, TacAnimType Mode);
// The minimise animation towards the taskbar and its reverse (False: none started).
void StartMinimizeAnimation(TsSkinProvider* Provider);
bool StartRestoreAnimation(TsSkinProvider* Provider);
// Keeps the form's on-screen picture for AnimSkinChange.
void CaptureFormArea(TControl* Form);

}  // namespace qv::skin
