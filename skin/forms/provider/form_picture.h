// The picture of a skinned form: the whole form, frame and children, painted into a bitmap
// (the hide effect, the minimise animation, the border window and the skin change show it).
#pragma once
#include "gui/graphics.h"

namespace qv::skin {

class TsSkinProvider;

// The whole form with its children into Bmp at (0, 0) (alpha 255 without border window).
void PaintFormToBitmap(TBitmap* Bmp, TsSkinProvider* Provider);

}  // namespace qv::skin
