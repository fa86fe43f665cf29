/*
 * Answers the multi-list interface from image strips: a list index picks an item, and the entry
 * for an image index gives the x offset within that item's strip. Calls whose indexes do not fit
 * return a fallback value or do nothing. DrawInRect and DrawWithFlags both go through DrawPart,
 * which cuts out the image and hands it to DrawBitmapFlags, while DrawAt leaves the drawing to the
 * item.
 */
#include "gui/lists/dcr_image_list.h"

#include "classes/publish.h"
#include "gui/dcr_graph.h"

namespace qv::decor {

QV_BEGIN_CLASS(TDCRImageList, TDCRCustomImageList)
  p.Str("About", &TDCRImageList::About, &TDCRImageList::SetAbout);
  p.Enum("DefaultPixelFormat", kPixelFormatNames, &TDCRImageList::DefaultPixelFormat,
         &TDCRImageList::SetDefaultPixelFormat);
QV_END_CLASS

TDCRImageList::TDCRImageList(TComponent* AOwner) : TDCRCustomImageList(AOwner) {
  RegisterComponentClass(TDCRImageListItem::StaticClass());
}
TDCRListItem* TDCRImageList::NewItem() { return qv::Create<TDCRImageListItem>(this); }

TCanvas* TDCRImageList::ListCanvas(int List) { return InRange(List) ? Image(List)->Strip()->Canvas() : nullptr; }

RECT TDCRImageList::ImageRect(int List, int Index) {
  if (!IsValidImage(List, Index)) return RECT{0, 0, 0, 0};
  // With images of 16 by 16, index 2 has offset 32 and gives the rectangle 32, 0, 48, 16.
  const int x = Image(List)->Entry(Index).X;
  return RECT{x, 0, x + Image(List)->Width(), Image(List)->Height()};
}

int TDCRImageList::ImageDimension(int List, int Which) {
  if (!InRange(List)) return 0;
  if (Which == 0) return Image(List)->Width();
  if (Which == 1) return Image(List)->Height();
  return 0;
}

int TDCRImageList::ImageCountOf(int List) { return InRange(List) ? Image(List)->ImageCount() : -1; }

void TDCRImageList::CopyImage(int List, int Index, TBitmap* B) {
  if (InRange(List)) Image(List)->CopyImage(Index, B);
}

bool TDCRImageList::IsMasked(int List) { return InRange(List) && Image(List)->Masked(); }

HPALETTE TDCRImageList::ListPalette(int List) { return InRange(List) ? Image(List)->Strip()->Palette() : nullptr; }

TColor TDCRImageList::TransparentColor(int List, int Index) {
  if (!IsValidImage(List, Index)) return 0xFFFFFF;
  TDCRImageListItem* item = Image(List);
  // For a 16 by 16 image at offset 32 this reads pixel (32, 15) of the strip.
  return static_cast<TColor>(item->Strip()->Canvas()->Pixel(item->Entry(Index).X, item->Height() - 1));
}

TColor TDCRImageList::Pixel(POINT Pt, int List, int Index) {
  if (!IsValidImage(List, Index)) return 0xFFFFFF;
  TDCRImageListItem* item = Image(List);
  // Pt counts from the image's own top-left corner: x 3 in an image at offset 32 reads strip
  // column 35.
  return static_cast<TColor>(item->Strip()->Canvas()->Pixel(item->Entry(Index).X + Pt.x, Pt.y));
}

void TDCRImageList::DrawAt(TCanvas* Canvas, int X, int Y, int List, int Index) {
  if (InRange(List)) Image(List)->DrawImage(Canvas, X, Y, Index);
}

// Does not check Canvas or the indexes, so callers must do so first. Color matters for an unmasked
// image alone.
RECT TDCRImageList::DrawPart(TCanvas* Canvas, const RECT& Rect, int List, int Index, TColor Color, HPALETTE Palette,
                             uint32_t Extra, uint32_t Flags) {
  TDCRImageListItem* item = Image(List);
  TBitmap image, mask;
  item->CopyImage(Index, &image);
  if (item->Masked()) {
    mask.SetPixelFormat(pf1bit);
    mask.SetSize(item->Width(), item->Height());
    // The mask is cut at the same offset as the image, so that the two line up.
    BitBlt(mask.Canvas()->Handle(), 0, 0, item->Width(), item->Height(), item->MaskStrip()->Canvas()->Handle(),
           item->Entry(Index).X, 0, SRCCOPY);
    return DrawBitmapFlags(Canvas, Rect, &image, &mask, clNone, Palette, Extra, Flags | dbfMasked);
  }
  return DrawBitmapFlags(Canvas, Rect, &image, nullptr, Color, Palette, Extra, Flags);
}

void TDCRImageList::DrawInRect(TCanvas* Canvas, const RECT& Rect, RECT& Drawn, int List, int Index, uint32_t Flags) {
  // Set before the checks, so the caller gets a defined rectangle even when nothing is drawn.
  Drawn = Rect;
  if (!Canvas || !IsValidImage(List, Index)) return;
  // An unmasked image is keyed on its bottom-left pixel, as a palette-relative colour.
  const TColor key = static_cast<TColor>(static_cast<uint32_t>(TransparentColor(List, Index)) | 0x2000000u);
  Drawn = DrawPart(Canvas, Rect, List, Index, key, nullptr, 0, Flags);
}

RECT TDCRImageList::DrawWithFlags(TCanvas* Canvas, const RECT& Rect, int List, int Index, HPALETTE Palette,
                                  uint32_t Extra, uint32_t Flags) {
  if (!Canvas || !IsValidImage(List, Index)) return Rect;
  // The key is the pixel's colour as read, without the palette-relative bit that DrawInRect adds.
  return DrawPart(Canvas, Rect, List, Index, TransparentColor(List, Index), Palette, Extra, Flags);
}

}  // namespace qv::decor
