// The skin change of a form seen on the screen: its picture under the old skin passes
// over into the one under the new skin, in the form's layered border window, in a layered
// window of its own, or (without layered windows, or for a control) as a cross-fade on an
// output window over it. AnimationInProgress (engine flags) is set while it runs.
#pragma once
#include <cstdint>

#include "gdi/manager/skin_effects.h"
#include "gui/controls/controls.h"

namespace qv::skin {

// Transition of a form from its picture under the old skin to the new one.
void AnimSkinChange(TControl* Form, uint16_t Time, uint8_t MaxAlpha, TacAnimType Mode);
// Keeps the form's on-screen picture for AnimSkinChange.
void CaptureFormArea(TControl* Form);

}  // namespace qv::skin
