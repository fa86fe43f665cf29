/*
 * Paints the form's control tree into a scratch bitmap, then copies the finished picture over the
 * caller's, whose size sets how much is captured.
 */
#include "forms/provider/form_picture.h"

#include <memory>

#include "core/bitmap32.h"
#include "forms/provider/skin_provider.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/control_tree.h"

namespace qv::skin {

void PaintFormToBitmap(TBitmap* Bmp, TsSkinProvider* Provider) {
  // An emptied cache (0 by 0) stays empty: nothing here sizes Bmp.
  if (!Bmp || !Provider || !Provider->OwnerForm() || Bmp->Width() <= 0 || Bmp->Height() <= 0) return;
  TCustomForm* form = Provider->OwnerForm();
  std::unique_ptr<TBitmap> tmp = NewBitmap32(Bmp->Width(), Bmp->Height());
  if (!tmp || tmp->Width() == 0) return;
  TacFormPaintInfo info;
  info.HasBorderForm = Provider->BorderForm() != nullptr;
  info.ClientOffsetX = Provider->ClientOffsetX();
  info.ClientOffsetY = Provider->ClientOffsetY();
  TCanvas* canvas = tmp->Canvas();
  HDC dc = canvas->Handle();
  canvas->Lock();
  const int saved = SaveDC(dc);
  PaintControlToBitmap(tmp.get(), form, 0, 0, &info);
  RestoreDC(dc, saved);
  canvas->Unlock();
  GdiFlush();
  BitBlt(Bmp->Canvas()->Handle(), 0, 0, tmp->Width(), tmp->Height(), dc, 0, 0, SRCCOPY);
  // GDI batches its calls, so the copy must land before alpha is written straight into the pixels.
  GdiFlush();
  // With a border window the copied alpha stays, as its layered update uses it.
  if (!info.HasBorderForm) SetRectAlpha(PixelViewOf(Bmp), PixRect{0, 0, Bmp->Width(), Bmp->Height()}, 255, false);
}

}  // namespace qv::skin
