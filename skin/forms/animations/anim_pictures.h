// The pictures the form animations show: a 32-bit copy of a bitmap, a picture made opaque
// and the picture of a skinned form painted as its frame painting lays it out.
#pragma once
#include "forms/animations/anim_frames.h"
#include "gdi/control_tree.h"

namespace qv::skin {

class TsSkinProvider;

// A 32-bit copy of Bmp (nil for nil or an empty one).
TacOwned<TBitmap> Copy32(TBitmap* Bmp);
// Every pixel of Bmp opaque.
void SetAllAlpha(TBitmap* Bmp);
// Where the provider's frame lays out its form (for PaintControlToBitmap).
TacFormPaintInfo PaintInfoOf(TsSkinProvider* P);

}  // namespace qv::skin
