#include "forms/form_animations.h"

namespace qv::skin {

void AnimShowForm(TsSkinProvider*, uint16_t, uint8_t, TacAnimType) {}
void AnimHideForm(TsSkinProvider*) {}
void AnimSkinChange(TControl*, uint16_t, uint8_t, TacAnimType) {}
void CaptureFormArea(TControl*) {}

}  // namespace qv::skin
