// The GDI side of the 32-bit picture routines: the class library's 32-bit bitmaps (and DIB
// sections) as pixel views, the picture painters on bitmaps, solid fills and border copies on
// device contexts, clip exclusion, the rounded tint, and gradients that need the system's
// GradientFill (bound by name from msimg32.dll; InitSkinEngine binds it).
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/bitmap32.h"
#include "core/gradient.h"
#include "core/pixel_view.h"
#include "core/resample.h"
#include "gui/controls.h"
#include "gui/graphics.h"
#include "rtl/exceptions.h"

namespace qv::skin {

// A new 32-bit device-independent bitmap of Width x Height, every pixel white ($00FFFFFF).
// Sizes under 1 give an empty bitmap; sizes the class library refuses raise EOutOfResources.
std::unique_ptr<TBitmap> NewBitmap32(int32_t width, int32_t height);
// A new bitmap with Bmp's width, height and pixel format (nothing copied); null for nil.
std::unique_ptr<TBitmap> NewBitmapLike(TBitmap* bmp);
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

// A monochrome bitmap of W x H, the bit set where Transparent(x, y) says so: an icon's mask.
template <class F>
HBITMAP MakeMask(int w, int h, F Transparent) {
  const size_t stride = size_t((w + 15) / 16) * 2;  // rows of monochrome bitmaps are word-aligned
  std::vector<uint8_t> bits(stride * size_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (Transparent(x, y)) bits[stride * size_t(y) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
  return CreateBitmap(w, h, 1, 1, bits.data());
}
// An icon of the colour bitmap Colour over Mask, which is deleted; nil for a nil Mask.
HICON IconOverMask(HBITMAP colour, HBITMAP mask);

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
// Takes the bounds of every visible graphic (windowless) child of Parent, shifted by the
// offset, out of the DC's clip region.
void ExcludeGraphicControls(HDC dc, TWinControl* parent, void* unused, int32_t offsetX, int32_t offsetY);

// A platform colour value with system colours ($800000xx) resolved through GetSysColor.
uint32_t ResolveColor(uint32_t color);

// Solid fills with a brush of the resolved colour; the DC's brush and state are restored.
void PaintSolidRect(HDC dc, const RECT& r, uint32_t color);
// Top, left, bottom and right strips of the given widths inside R.
void PaintSolidFrame(HDC dc, const RECT& r, int32_t wl, int32_t wt, int32_t wr, int32_t wb, uint32_t color);
// Four SRCCOPY strips of width B around (X, Y, Width, Height), read at the same offsets from
// (SrcX, SrcY).
void CopyBorderStrips(HDC dst, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t srcX,
                      int32_t srcY, int32_t borderWidth);

// The system's GradientFill, bound by name (null while unbound or missing).
namespace bound {
using GradientFillProc = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);
extern GradientFillProc GradientFill;
}  // namespace bound
// Loads "msimg32.dll" and looks up "GradientFill"; true when bound. Unbind releases the library.
bool BindGradientFill();
void UnbindGradientFill();

// Gradients on a 32-bit bitmap: vertical and horizontal through the pixel painters, the
// corner mode (2) through GradientFill (nothing when it is not bound).
void PaintGradient(TBitmap* bmp, const RECT& r, const TsGradArray& stops, int32_t offset = 0);
// Four triangles between the corners and the centre of R, coloured by the first five stops.
bool PaintGradientCorners(HDC dc, const RECT& r, const TsGradArray& stops);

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