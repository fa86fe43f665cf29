// The picture of a skinned form: the whole form, frame and children, painted into a bitmap
// (the hide effect, the minimise animation, the border window and the skin change show it).
#pragma once
#include <windows.h>

#include <memory>

#include "gui/graphics/graphics.h"

namespace qv::skin {

class TsSkinProvider;

// A new 32-bit picture of Size with the provider's form and its children painted into it
// where the frame lays them out (nil when it cannot be made). HasBorderWindow: the form is
// painted as the layered border window shows it.
std::unique_ptr<TBitmap> NewFormPicture(TsSkinProvider* Provider, SIZE Size, bool HasBorderWindow);

// The whole form with its children into Bmp at (0, 0) (alpha 255 without border window).
// Bmp may be the provider's own frame cache: the form is painted aside first.
void PaintFormToBitmap(TBitmap* Bmp, TsSkinProvider* Provider);

}  // namespace qv::skin
