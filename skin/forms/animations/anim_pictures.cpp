/*
 * Adapts the engine's bitmap helpers to the animations' ownership: a new picture is released from
 * its first owner and passed to a TacOwned, which frees it through Free.
 */
#include "forms/animations/anim_pictures.h"

#include "forms/border/border_form.h"
#include "forms/provider/paint/form_picture.h"
#include "forms/provider/skin_provider.h"
#include "gdi/pictures/bitmap32_gdi.h"

namespace qv::skin {

TacOwned<TBitmap> Copy32(TBitmap* Bmp) {
  return TacOwned<TBitmap>(CopyBitmap32(Bmp).release());
}

void SetAlphaIn(TBitmap* Bmp, const PixRect& R) {
  const PixelView px = PixelViewOf(Bmp);
  // A bitmap without a valid pixel view is left unchanged.
  if (px.Valid()) SetRectAlpha(px, R, 255, false);
}

void SetAllAlpha(TBitmap* Bmp) {
  const PixelView px = PixelViewOf(Bmp);
  if (px.Valid()) SetRectAlpha(px, px.Bounds(), 255, false);
}

TacOwned<TBitmap> PaintFormPicture(TsSkinProvider* Provider, SIZE Size) {
  return TacOwned<TBitmap>(NewFormPicture(Provider, Size, BorderWindowOf(Provider->BorderForm()) != nullptr).release());
}

}  // namespace qv::skin
