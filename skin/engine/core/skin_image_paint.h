// Painting skin images (TsMaskData) into 32-bit pictures: nine-part stretching over a
// rectangle, an unsliced frame at a point, the masked frames, the parent's picture in the
// transparent corners of a border and a border into a control's cache. A border over a whole
// window's picture with its region cut-outs is in skin_image_on_bitmap.h, the transparent
// runs of a border for window regions in skin_image_region_runs.h, the nine-part copy with
// two margin sets in bitmap_by_margins.h. The general copies they are made of are in
// pixel_blits.h. No windows.h.
//
// An image lies in its own picture (TsMaskData.Bmp) or in the skin's master bitmap; the
// painters take the loaded tables for the latter. Every width, count and step read from a
// skin is guarded: a zero or negative one makes its piece absent, never a loop or a write
// outside the destination. Where Windows stretches with COLORONCOLOR these painters use a
// nearest-neighbour stretch (StretchPixels).
#pragma once
#include <cstdint>

#include "core/bg_source.h"
#include "core/pixel_view.h"
#include "core/skin_records.h"

namespace qv::skin {

class TacSkinTables;

// The picture an image's rectangle R refers to: its own, else the master bitmap (empty
// when there is neither).
PixelView SkinImagePixels(const TacSkinTables& tables, const TsMaskData& image);

// The unsliced frame painter: both rectangles inclusive. Plain images copy keyed on
// $FF00FF; masked images blend every non-hole pixel whose mask is not 255 (mode 1 as is,
// other modes with the mask raised by 100) and grow the destination alpha.
void DrawMaskedFrame(PixRect dstRect, PixRect srcRect, const PixelView& dst, const PixelView& src, int32_t mode,
                     const TsMaskData& image);
// One masked texture frame (rectangles exclusive): non-hole pixels blend with the mask;
// holes take the background (pixels and FillColor $FF00FF) or FillColor (when not $FF00FF).
void PaintMaskedFrame(PixRect dstRect, PixRect srcRect, const PixelView& dst, const PixelView& src,
                      const TacBgSource& bg, const TsMaskData& image);

// The border widths of an image as the painters use them over a w x h area: negative ones
// count as 0, and where two opposite ones do not fit, half the excess is taken from each,
// the right (bottom) one one more when the size is odd.
struct SkinBorderWidths {
  int32_t l = 0, t = 0, r = 0, b = 0;
};
SkinBorderWidths BorderWidthsFor(const TsMaskData& image, int32_t w, int32_t h);

// State frame of a border image stretched over R in nine parts. Corners fill their holes
// from `bg` when fillCorners is set (bg's origin is R's point (0, 0) minus R's top-left:
// the background pixel for Bmp's (x, y) is (bg.X + x, bg.Y + y)).
// What that paint will cover: Cover (picture coordinates) is the area whose every pixel the
// border writes unchanged from its frame, so whatever is painted there before is never
// seen; empty when that is not known (a masked frame, a size met for the first time, ...).
// Made before the area below the border is painted and handed to the PaintSkinImageRect
// that follows with the same arguments, before the frame's pixels change.
struct SkinImageRectPlan {
  PixRect Cover{};
  const void* Layout = nullptr;  // the border's checked layout
  uint64_t Stamp = 0;
};
void PaintSkinImageRect(const PixelView& bmp, PixRect r, const TacBgSource& bg, const TacSkinTables& tables,
                        const TsMaskData& image, int32_t state, bool fillCorners,
                        const SkinImageRectPlan* plan = nullptr);
SkinImageRectPlan PlanSkinImageRect(const PixelView& bmp, PixRect r, const TacSkinTables& tables,
                                    const TsMaskData& image, int32_t state);
// R filled with the plain colour `color` (colour order, as FillBitmapRect32 takes it) and
// the border painted over it as PaintSkinImageRect paints it, each pixel written once from
// what was prepared for the border at R's size. False, with nothing painted, when nothing
// is prepared for it (then paint the colour and the border one after the other).
bool PaintSkinImageRectOverColour(const PixelView& bmp, PixRect r, const TacBgSource& bg, const TacSkinTables& tables,
                                  const TsMaskData& image, int32_t state, bool fillCorners, uint32_t color);
// State frame placed unsliced with its top-left at P (parts left of or above the picture
// skipped). Mode 1 paints normally, other modes half-transparently.
void PaintSkinImageAt(const PixelView& bmp, PixPoint p, int32_t state, int32_t mode, const TacSkinTables& tables,
                      const TsMaskData& image, const TacBgSource& bg);

// Puts the parent's picture into the four corner areas of a control's cache wherever the
// border image's frame has a hole. `parent` is the parent's answer already moved to the
// control (its pixel for cache point (x, y) is (X + x, Y + y)), or its colour in FillColor.
void CopyParentIntoBorderCorners(const PixelView& cache, const TacSkinTables& tables, const TsMaskData& border,
                                 int32_t state, const TacBgSource& parent);

// The border of a control painted into its cache over R: a masked border gets the parent's
// pixels (or `color` in its strips) first, then the image; an extra frame of `color`
// extraWidth wide. Returns false, painting nothing, without a valid border image (the
// glue then paints its strips into the device context). clientRect becomes the area inside.
bool PaintSkinBorderToCache(const PixelView& cache, PixRect r, int32_t extraWidth, const TacSkinTables& tables,
                            int32_t borderIndex, int32_t states, int32_t state, uint32_t color,
                            const TacBgSource& parent, PixRect& clientRect);

// CopyFromSourceWhereKey with the key taken from a skin image: the corner (hit-test code 13
// top-left, 14 top-right, 16 bottom-left, 17 bottom-right, others top-left) of image
// maskIndex in its own picture or the master bitmap; maskIndex -1: the destination pixel is
// its own key. Nothing for another index that names no image.
void CopyFromSourceWhereKey(const PixelView& dst, const PixelView& src, const PixRect& dstRect,
                            const PixRect& srcRect, const TacSkinTables& tables, int32_t maskIndex, int32_t corner);

}  // namespace qv::skin
