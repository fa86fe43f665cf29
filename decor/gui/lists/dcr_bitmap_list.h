// The bitmap list: one bitmap an item, each a list of one image.
#pragma once
#include <windows.h>

#include "gui/lists/dcr_bitmap_list_item.h"
#include "gui/lists/dcr_custom_image_list.h"

namespace qv::decor {

class TDCRBitmapList : public TDCRCustomImageList {
  QV_CLASS(TDCRBitmapList)
 public:
  // Registers the item class, so that stored items can be read.
  explicit TDCRBitmapList(TComponent* AOwner);
  int ListKind() const override { return lkBitmapList; }
  TDCRListItem* NewItem() override;
  TDCRBitmapListItem* Bitmap(int i) const { return static_cast<TDCRBitmapListItem*>(Items(i)); }
  TCanvas* ListCanvas(int List) override;
  RECT ImageRect(int List, int Index) override;
  int ImageDimension(int List, int Which) override;
  int ImageCountOf(int List) override;
  // Any index names the item's one picture, when it has one.
  bool IsValidImage(int List, int Index) override;
  void CopyImage(int List, int Index, TBitmap* Bitmap) override;
  bool IsMasked(int) override { return false; }
  HPALETTE ListPalette(int List) override;
  TColor TransparentColor(int List, int Index) override;
  TColor Pixel(POINT Pt, int List, int Index) override;
  void DrawAt(TCanvas* Canvas, int X, int Y, int List, int Index) override;
  void DrawInRect(TCanvas* Canvas, const RECT& Rect, RECT& Drawn, int List, int Index, uint32_t Flags) override;
  RECT DrawWithFlags(TCanvas* Canvas, const RECT& Rect, int List, int Index, HPALETTE Palette, uint32_t Extra,
                     uint32_t Flags) override;
};

}  // namespace qv::decor
