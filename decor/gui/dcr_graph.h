// The graph routines of the decorative components on GDI: a palette from a colour list,
// preparing a bitmap, a transparency mask, and drawing a bitmap into a rectangle under a
// set of draw flags (see core/graph_math.h for the flag values and the placement rules).
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "core/graph_math.h"
#include "gui/graphics/graphics.h"

namespace qv::decor {

// A palette with one entry per colour (PC_NOCOLLAPSE); null for an empty list. The caller
// owns it.
HPALETTE PaletteFromColorList(const std::vector<uint32_t>& Colors);
// Sizes Bitmap to Rect and fills it with Color (not with clNone); nothing for a null bitmap
// or an empty rectangle.
void PrepareBitmap(qv::TBitmap* Bitmap, const RECT& Rect, qv::TColor Color);
// Copies the canvas area into Image and makes Mask a monochrome mask of TransparentColor
// (1 where the colour is); the transparent areas of Image become black. MaskPalette, when
// given, is selected into the mask's canvas before the mask is made; it stays selected
// there (the caller deselects it).
void MakeTransparentImage(qv::TCanvas* Canvas, const RECT& Rect, qv::TBitmap* Mask,
                          qv::TColor TransparentColor, qv::TBitmap* Image, HPALETTE MaskPalette = nullptr);

// Draws Bitmap into Rect on Canvas. Mask is the mask of the masked drawing (dbfMasked);
// Color the brush colour of the transparent drawing (dbfTransparent) or the transparent
// colour of the mask drawing (dbfTransparentMask); Palette is given to the made mask;
// Extra shifts the clip rectangle (low word x, high word y). Returns the placed rectangle
// (the first tile when tiling), or Rect when that is empty.
RECT DrawBitmapFlags(qv::TCanvas* Canvas, const RECT& Rect, qv::TBitmap* Bitmap, qv::TBitmap* Mask,
                     qv::TColor Color, HPALETTE Palette, uint32_t Extra, uint32_t Flags);

inline TDCRRect ToDCR(const RECT& r) {
  return TDCRRect{static_cast<int32_t>(r.left), static_cast<int32_t>(r.top), static_cast<int32_t>(r.right),
                  static_cast<int32_t>(r.bottom)};
}
inline RECT ToRECT(const TDCRRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }

}  // namespace qv::decor
