// The image list: one image strip an item, each image reached by its index.
#pragma once
#include <windows.h>

#include "gui/lists/dcr_custom_image_list.h"
#include "gui/lists/dcr_image_list_item.h"

namespace qv::decor {

class TDCRImageList : public TDCRCustomImageList {
  QV_CLASS(TDCRImageList)
 public:
  // Registers the item class, so that stored items can be read.
  explicit TDCRImageList(TComponent* AOwner);
  int ListKind() const override { return lkImageList; }
  TDCRListItem* NewItem() override;
  TDCRImageListItem* Image(int i) const { return static_cast<TDCRImageListItem*>(Items(i)); }
  TCanvas* ListCanvas(int List) override;
  RECT ImageRect(int List, int Index) override;
  int ImageDimension(int List, int Which) override;
  int ImageCountOf(int List) override;
  void CopyImage(int List, int Index, TBitmap* Bitmap) override;
  bool IsMasked(int List) override;
  HPALETTE ListPalette(int List) override;
  TColor TransparentColor(int List, int Index) override;
  TColor Pixel(POINT Pt, int List, int Index) override;
  void DrawAt(TCanvas* Canvas, int X, int Y, int List, int Index) override;
  void DrawInRect(TCanvas* Canvas, const RECT& Rect, RECT& Drawn, int List, int Index, uint32_t Flags) override;
  RECT DrawWithFlags(TCanvas* Canvas, const RECT& Rect, int List, int Index, HPALETTE Palette, uint32_t Extra,
                     uint32_t Flags) override;

 private:
  // Draws the image's part of the strip (with its mask part when masked) into Rect.
  RECT DrawPart(TCanvas* Canvas, const RECT& Rect, int List, int Index, TColor Color, HPALETTE Palette,
                uint32_t Extra, uint32_t Flags);
};

}  // namespace qv::decor
