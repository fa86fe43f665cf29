/*
 * Paints a provider's form into a new 32-bit picture, which the caller owns, or by way of such a
 * picture into a bitmap the caller already has.
 */
#include "forms/provider/paint/form_picture.h"

#include "core/bitmap32.h"
#include "forms/provider/skin_provider.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/messages/control_tree.h"

namespace qv::skin {

// Null without a provider or form; a picture of width 0 comes back unpainted, so callers test for
// both.
std::unique_ptr<TBitmap> NewFormPicture(TsSkinProvider* Provider, SIZE Size, bool HasBorderWindow) {
  if (!Provider || !Provider->OwnerForm()) return nullptr;
  std::unique_ptr<TBitmap> picture = NewBitmap32(Size.cx, Size.cy);
  if (!picture || picture->Width() == 0) return picture;
  TacFormPaintInfo info;
  info.HasBorderForm = HasBorderWindow;
  info.ClientOffsetX = Provider->ClientOffsetX();
  info.ClientOffsetY = Provider->ClientOffsetY();
  TCanvas* canvas = picture->Canvas();
  HDC dc = canvas->Handle();
  canvas->Lock();
  // Clip, origin or selected objects changed by the painting are undone before the canvas is
  // unlocked.
  const int saved = SaveDC(dc);
  PaintControlToBitmap(picture.get(), Provider->OwnerForm(), 0, 0, &info);
  RestoreDC(dc, saved);
  canvas->Unlock();
  GdiFlush();
  return picture;
}

void PaintFormToBitmap(TBitmap* Bmp, TsSkinProvider* Provider) {
  if (!Bmp || !Provider || !Provider->OwnerForm() || Bmp->Width() <= 0 || Bmp->Height() <= 0) return;
  const bool border = Provider->BorderForm() != nullptr;
  std::unique_ptr<TBitmap> tmp = NewFormPicture(Provider, SIZE{Bmp->Width(), Bmp->Height()}, border);
  if (!tmp || tmp->Width() == 0) return;
  BitBlt(Bmp->Canvas()->Handle(), 0, 0, tmp->Width(), tmp->Height(), tmp->Canvas()->Handle(), 0, 0, SRCCOPY);
  // GDI batches its calls: the copy must be finished before the pixels are reached directly below.
  GdiFlush();
  // Only without a border window is the whole bitmap given alpha 255; otherwise the alpha stays as
  // the copy left it.
  if (!border) SetRectAlpha(PixelViewOf(Bmp), PixRect{0, 0, Bmp->Width(), Bmp->Height()}, 255, false);
}

}  // namespace qv::skin
