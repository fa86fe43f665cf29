// The GDI side of the 32-bit picture routines: the class library's 32-bit bitmaps (and DIB
// sections) as pixel views, new bitmaps, and the picture painters on bitmaps (copies, the
// disabled look, resampling, the rounded tint). Fills on device contexts are in
// gdi/paint/dc_fills.h, the gradients in gdi/paint/gradient_fill.h, icon masks in gdi/pictures/icon_masks.h.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/bitmap32.h"
#include "core/gradient.h"
#include "core/pixel_view.h"
#include "core/resample.h"
#include "gui/controls/controls.h"
#include "gui/graphics/graphics.h"
#include "rtl/exceptions.h"

namespace qv::skin {

// A new 32-bit device-independent bitmap of Width x Height, every pixel white ($00FFFFFF).
// Sizes under 1 give an empty bitmap; sizes the class library refuses raise EOutOfResources.
std::unique_ptr<TBitmap> NewBitmap32(int32_t width, int32_t height);
// A new 32-bit bitmap of Bmp's size holding its pixels (copied by BitBlt); null for nil or an
// empty bitmap.
std::unique_ptr<TBitmap> CopyBitmap32(TBitmap* bmp);
// The pixels of a 32-bit DIB section (after GdiFlush); an empty view for anything else. Rows
// are ordered by the sign of the height GDI reports, which is not reliable for top-down
// sections: for the class library's bitmaps use the TBitmap overload.
PixelView PixelViewOf(HBITMAP bmp);
// The pixels of a 32-bit bitmap; an empty view for nil, empty or other formats.
PixelView PixelViewOf(TBitmap* bmp);
// What lies behind a control, as the pixel routines take it: Bmp's pixels (32-bit only),
// the offset of the parent's origin in it, whether it is ready, and the fill colour.
TacBgSource BgSourceOf(TBitmap* bmp, int32_t x, int32_t y, bool ready, uint32_t fillColor);

// The general painter of 32-bit pictures on bitmaps. Src is first made 32-bit (the bitmap
// itself changes); a Dst that is not 32-bit is left alone. Nothing for nil bitmaps.
void DrawBitmap32(const RECT& dstRect, const RECT& srcRect, TBitmap* dst, TBitmap* src, const TacBgSource& bg,
                  bool fillHoles, TColor blendColor, int32_t transparency, bool reflected);
// Per-pixel alpha copy of a 32-bit Src (nothing for nil or another format).
void DrawAlphaBitmap(const RECT& dstRect, const RECT& srcRect, TBitmap* dst, TBitmap* src, const TacBgSource& bg,
                     bool fillHoles);
// Src copied to (X, Y) of the 32-bit Dst with alpha 255, except the pixels equal to Key. A
// 32-bit source is compared on all 32 bits as it is; any other source is first made 24-bit
// (the bitmap itself changes) and compared on 24 bits.
void CopyBitmapKeyed(TBitmap* dst, TBitmap* src, int32_t x, int32_t y, TColor key);
// The disabled look (dkGrayed, dkBlended bits) on a 32-bit bitmap; without a ready background
// and fill colour the blend colour is GetControlColor(Control).
void PaintDisabledLook(TBitmap* bmp, uint8_t kind, TControl* control, const TacBgSource& bg, POINT offset);

// The bytes of a 24- or 32-bit DIB section; an empty view for anything else.
ByteImageView ByteViewOf(HBITMAP bmp);
// A new DIB section of Width x Height in Src's format (24 or 32 bits) holding Src resampled
// with the filter (0..6). Null for Height or Width 0, a source that is no 24/32-bit DIB
// section or a filter outside the table; raises Exception("Source bitmap is too small") for a
// source under 2 x 2.
HBITMAP ResampleBitmap(HBITMAP src, int32_t width, int32_t height, int32_t filter);

// Tints R of Bmp toward Color through a rounded mask with a soft edge of Steps grey levels;
// the inner shape keeps Percent * 255 div 100 / 256 of the image.
void TintRoundRect(TBitmap* bmp, const RECT& r, int32_t percent, uint32_t color, int32_t steps, int32_t radius);

}  // namespace qv::skin
