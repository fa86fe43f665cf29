/*
 * Answers the image list interface for a list whose items hold one bitmap each, so the image index
 * is ignored throughout. The queries check the item number first and then go through the item's
 * Picture(), which may fill an empty bitmap from the list's source. A number out of range gives a
 * neutral result, such as a null canvas, an empty rectangle or white, and no error. Drawing also
 * needs a picture that is not empty and ends in DrawBitmapFlags.
 */
#include "gui/lists/dcr_bitmap_list.h"

#include "classes/publish.h"
#include "gui/dcr_graph.h"

namespace qv::decor {

QV_BEGIN_CLASS(TDCRBitmapList, TDCRCustomImageList)
  p.Str("About", &TDCRBitmapList::About, &TDCRBitmapList::SetAbout);
  p.Enum("DefaultPixelFormat", kPixelFormatNames, &TDCRBitmapList::DefaultPixelFormat,
         &TDCRBitmapList::SetDefaultPixelFormat);
QV_END_CLASS

TDCRBitmapList::TDCRBitmapList(TComponent* AOwner) : TDCRCustomImageList(AOwner) {
  RegisterComponentClass(TDCRBitmapListItem::StaticClass());
}
TDCRListItem* TDCRBitmapList::NewItem() { return qv::Create<TDCRBitmapListItem>(this); }

TCanvas* TDCRBitmapList::ListCanvas(int List) { return InRange(List) ? Bitmap(List)->Picture()->Canvas() : nullptr; }

RECT TDCRBitmapList::ImageRect(int List, int) {
  if (!InRange(List)) return RECT{0, 0, 0, 0};
  return RECT{0, 0, Bitmap(List)->Picture()->Width(), Bitmap(List)->Picture()->Height()};
}

// Which selects the width with 0 and the height with 1; other values give 0.
int TDCRBitmapList::ImageDimension(int List, int Which) {
  if (!InRange(List)) return 0;
  if (Which == 0) return Bitmap(List)->Picture()->Width();
  if (Which == 1) return Bitmap(List)->Picture()->Height();
  return 0;
}

// Asking for the count can itself load the picture, so an item that starts empty may still answer
// 1.
int TDCRBitmapList::ImageCountOf(int List) { return InRange(List) && !Bitmap(List)->Picture()->Empty() ? 1 : 0; }

bool TDCRBitmapList::IsValidImage(int List, int) { return InRange(List) && !Bitmap(List)->Picture()->Empty(); }

void TDCRBitmapList::CopyImage(int List, int, TBitmap* B) {
  if (InRange(List) && B) B->Assign(Bitmap(List)->Picture());
}

HPALETTE TDCRBitmapList::ListPalette(int List) { return InRange(List) ? Bitmap(List)->Picture()->Palette() : nullptr; }

TColor TDCRBitmapList::TransparentColor(int List, int) {
  return InRange(List) ? Bitmap(List)->Picture()->TransparentColor() : TColor(0xFFFFFF);
}

TColor TDCRBitmapList::Pixel(POINT Pt, int List, int) {
  if (!IsValidImage(List, 0)) return 0xFFFFFF;
  return static_cast<TColor>(Bitmap(List)->Picture()->Canvas()->Pixel(Pt.x, Pt.y));
}

void TDCRBitmapList::DrawAt(TCanvas* Canvas, int X, int Y, int List, int) {
  if (!Canvas || !IsValidImage(List, 0)) return;
  TBitmap* b = Bitmap(List)->Picture();
  // The target has the bitmap's own size: 16 by 16 at X 10, Y 20 gives {10, 20, 26, 36}. Unlike
  // the two methods below, it passes clNone and not the bitmap's transparent colour.
  DrawBitmapFlags(Canvas, RECT{X, Y, X + b->Width(), Y + b->Height()}, b, nullptr, clNone, nullptr, 0, 0);
}

void TDCRBitmapList::DrawInRect(TCanvas* Canvas, const RECT& Rect, RECT& Drawn, int List, int, uint32_t Flags) {
  // Set before the test, so the caller gets a defined rectangle even when nothing is drawn.
  Drawn = Rect;
  if (!Canvas || !IsValidImage(List, 0)) return;
  TBitmap* b = Bitmap(List)->Picture();
  Drawn = DrawBitmapFlags(Canvas, Rect, b, nullptr, b->TransparentColor(), nullptr, 0, Flags);
}

RECT TDCRBitmapList::DrawWithFlags(TCanvas* Canvas, const RECT& Rect, int List, int, HPALETTE Palette, uint32_t Extra,
                                   uint32_t Flags) {
  if (!Canvas || !IsValidImage(List, 0)) return Rect;
  TBitmap* b = Bitmap(List)->Picture();
  return DrawBitmapFlags(Canvas, Rect, b, nullptr, b->TransparentColor(), Palette, Extra, Flags);
}

}  // namespace qv::decor
