// The pictures the form animations show: a 32-bit copy of a bitmap, a picture made opaque
// and the picture of a skinned form painted as its frame painting lays it out.
#pragma once
#include <windows.h>

#include "core/pixel_view.h"
#include "forms/animations/anim_frames.h"

namespace qv::skin {

class TsSkinProvider;

// A 32-bit copy of Bmp (nil for nil or an empty one).
TacOwned<TBitmap> Copy32(TBitmap* Bmp);
// Every pixel of Bmp opaque, or those of R.
void SetAllAlpha(TBitmap* Bmp);
void SetAlphaIn(TBitmap* Bmp, const PixRect& R);
// A new 32-bit picture of Size with the provider's form painted into it as its frame lays the
// form out (NewFormPicture), as the border window shows it when the border has its window.
TacOwned<TBitmap> PaintFormPicture(TsSkinProvider* Provider, SIZE Size);

}  // namespace qv::skin
