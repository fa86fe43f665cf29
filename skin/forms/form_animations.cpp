/*
 * Each animation entry point here does nothing, and StartRestoreAnimation returns false, telling
 * its caller that no animation was started.
 */
#include "forms/form_animations.h"

#include "forms/skin_provider.h"

namespace qv::skin {

void AnimShowForm(TsSkinProvider*, uint16_t, uint8_t, TacAnimType) {}
void AnimHideForm(TsSkinProvider*) {}
void AnimSkinChange(TControl*, uint16_t, uint8_t, TacAnimType) {}
void CaptureFormArea(TControl*) {}
void StartMinimizeAnimation(TsSkinProvider*) {}
bool StartRestoreAnimation(TsSkinProvider*) { return false; }

void TsSkinProvider::StartBlendOnMoving() {}
void TsSkinProvider::StopBlendOnMoving() {}

}  // namespace qv::skin
