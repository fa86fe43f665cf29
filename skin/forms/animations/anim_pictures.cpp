#include "forms/animations/anim_pictures.h"

#include "forms/border/border_form.h"
#include "forms/provider/skin_provider.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/control_tree.h"

namespace qv::skin {

TacOwned<TBitmap> Copy32(TBitmap* Bmp) {
  return TacOwned<TBitmap>(CopyBitmap32(Bmp).release());
}

void SetAlphaIn(TBitmap* Bmp, const PixRect& R) {
  const PixelView px = PixelViewOf(Bmp);
  if (px.Valid()) SetRectAlpha(px, R, 255, false);
}

void SetAllAlpha(TBitmap* Bmp) {
  const PixelView px = PixelViewOf(Bmp);
  if (px.Valid()) SetRectAlpha(px, px.Bounds(), 255, false);
}

TacOwned<TBitmap> PaintFormPicture(TsSkinProvider* Provider, TCustomForm* Form, SIZE Size) {
  TacOwned<TBitmap> picture(NewBitmap32(Size.cx, Size.cy).release());
  TacFormPaintInfo info;
  info.HasBorderForm = BorderWindowOf(Provider->BorderForm()) != nullptr;
  info.ClientOffsetX = Provider->ClientOffsetX();
  info.ClientOffsetY = Provider->ClientOffsetY();
  PaintControlToBitmap(picture.get(), Form, 0, 0, &info);
  return picture;
}

}  // namespace qv::skin
