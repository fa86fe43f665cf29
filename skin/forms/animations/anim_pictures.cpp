#include "forms/animations/anim_pictures.h"

#include "forms/border/border_form.h"
#include "forms/provider/skin_provider.h"
#include "gdi/bitmap32_gdi.h"

namespace qv::skin {

TacOwned<TBitmap> Copy32(TBitmap* Bmp) {
  if (!Bmp || Bmp->Empty()) return nullptr;
  TacOwned<TBitmap> c(NewBitmap32(Bmp->Width(), Bmp->Height()).release());
  BitBlt(c->Canvas()->Handle(), 0, 0, Bmp->Width(), Bmp->Height(), Bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
  return c;
}

void SetAllAlpha(TBitmap* Bmp) {
  const PixelView px = PixelViewOf(Bmp);
  if (px.Valid()) SetRectAlpha(px, px.Bounds(), 255, false);
}

TacFormPaintInfo PaintInfoOf(TsSkinProvider* P) {
  TacFormPaintInfo info;
  info.HasBorderForm = BorderWindowOf(P->BorderForm()) != nullptr;
  info.ClientOffsetX = P->ClientOffsetX();
  info.ClientOffsetY = P->ClientOffsetY();
  return info;
}

}  // namespace qv::skin
