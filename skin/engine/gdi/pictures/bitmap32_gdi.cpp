/*
 * Lets the pixel routines work on TBitmap objects and GDI bitmap handles. A bitmap is first turned
 * into a view, which is the address of its top row, a signed step to the next row and the size;
 * the drawing functions then pass views on to the routines that do the work. A view owns nothing
 * and points into the bitmap's memory, so format changes come before it is taken. Bitmaps that
 * cannot be viewed give an invalid view, which the drawing functions check for. Where GDI has
 * drawn, its queue is flushed before pixels are read directly.
 */
#include "engine/gdi/pictures/bitmap32_gdi.h"

#include <algorithm>

#include "core/pixel_math.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/paint/pix_rect_win.h"
#include "gui/graphics/dib_header.h"
#include "rtl/integer_math.h"

namespace qv::skin {

std::unique_ptr<TBitmap> NewBitmap32(int32_t width, int32_t height) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf32bit);
  // Negative sizes become 0; PixelViewOf then answers with an invalid view.
  bmp->SetSize(std::max(0, width), std::max(0, height));
  return bmp;
}

std::unique_ptr<TBitmap> CopyBitmap32(TBitmap* bmp) {
  if (!bmp || bmp->Empty()) return nullptr;
  std::unique_ptr<TBitmap> copy = NewBitmap32(bmp->Width(), bmp->Height());
  // The blit converts, so the source may have any pixel format.
  BitBlt(copy->Canvas()->Handle(), 0, 0, bmp->Width(), bmp->Height(), bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
  return copy;
}

PixelView PixelViewOf(TBitmap* bmp) {
  if (!bmp || bmp->PixelFormat() != pf32bit || bmp->Empty() || !bmp->Handle()) return {};
  // The class library knows its rows; a bitmap adopted through SetHandle without row
  // access falls back to what the DIB section says.
  try {
    auto* first = static_cast<uint8_t*>(bmp->ScanLine(0));
    // Measured between two rows, the step carries its own sign, negative when rows are stored from
    // the bottom up. A single row has no neighbour to measure against.
    const ptrdiff_t step = bmp->Height() > 1 ? static_cast<uint8_t*>(bmp->ScanLine(1)) - first : bmp->RowStep();
    return {first, step, bmp->Width(), bmp->Height()};
  } catch (const Exception&) {
    return PixelViewOf(bmp->Handle());
  }
}

TacBgSource BgSourceOf(TBitmap* bmp, int32_t x, int32_t y, bool ready, uint32_t fillColor) {
  TacBgSource bg;
  bg.Bmp = PixelViewOf(bmp);
  bg.X = x;
  bg.Y = y;
  bg.Ready = ready && bg.Bmp.Valid();  // a ready answer without pixels counts as not ready
  bg.FillColor = fillColor;
  return bg;
}

void DrawBitmap32(const RECT& dstRect, const RECT& srcRect, TBitmap* dst, TBitmap* src, const TacBgSource& bg,
                  bool fillHoles, TColor blendColor, int32_t transparency, bool reflected) {
  if (!src || !dst) return;
  // Converts the caller's source in place, and it stays 32-bit. The target is not converted:
  // unless it is 32-bit already, nothing is drawn.
  src->SetPixelFormat(pf32bit);
  const PixelView d = PixelViewOf(dst), s = PixelViewOf(src);
  if (!d.Valid() || !s.Valid()) return;
  DrawBitmap32(ToPixRect(dstRect), ToPixRect(srcRect), d, s, bg, fillHoles, uint32_t(blendColor), transparency, reflected);
}

// Unlike DrawBitmap32 this converts neither bitmap, so both must already be 32-bit.
void DrawAlphaBitmap(const RECT& dstRect, const RECT& srcRect, TBitmap* dst, TBitmap* src, const TacBgSource& bg,
                     bool fillHoles) {
  const PixelView d = PixelViewOf(dst), s = PixelViewOf(src);
  if (!d.Valid() || !s.Valid()) return;
  DrawAlphaBitmap(ToPixRect(dstRect), ToPixRect(srcRect), d, s, bg, fillHoles);
}

void CopyBitmapKeyed(TBitmap* dst, TBitmap* src, int32_t x, int32_t y, TColor key) {
  if (!dst || !src || src->Empty()) return;
  const PixelView d = PixelViewOf(dst);
  if (!d.Valid()) return;
  if (src->PixelFormat() == pf32bit) {
    CopyBitmapKeyed(d, PixelViewOf(src), x, y, uint32_t(key), false);
    return;
  }
  // Changes the caller's source, which stays 24-bit afterwards.
  src->SetPixelFormat(pf24bit);
  // The 24-bit pixels read through a 32-bit copy; only their low 24 bits are compared.
  std::unique_ptr<TBitmap> wide = NewBitmap32(src->Width(), src->Height());
  BitBlt(wide->Canvas()->Handle(), 0, 0, src->Width(), src->Height(), src->Canvas()->Handle(), 0, 0, SRCCOPY);
  CopyBitmapKeyed(d, PixelViewOf(wide.get()), x, y, uint32_t(key), true);
}

void PaintDisabledLook(TBitmap* bmp, uint8_t kind, TControl* control, const TacBgSource& bg, POINT offset) {
  const PixelView v = PixelViewOf(bmp);
  if (!v.Valid()) return;
  // The control is asked for its colour only for a blended look whose background has neither
  // pixels nor a real fill colour.
  uint32_t controlColor = kHoleColor;
  if ((kind & SetOf(dkBlended)) && !bg.HasPixels() && IsHoleColor(bg.FillColor))
    controlColor = GetControlColor(control);
  PaintDisabledLook(v, kind, bg, PixPoint{int32_t(offset.x), int32_t(offset.y)}, controlColor);
}

PixelView PixelViewOf(HBITMAP bmp) {
  DIBSECTION ds = {};
  // GetObject fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
  // returns a smaller size, and there are no pixels to point at.
  if (!bmp || GetObject(bmp, sizeof ds, &ds) != sizeof ds) return {};
  if (ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits) return {};
  // GDI may still hold queued drawing, which must reach the memory before it is read.
  GdiFlush();
  const int32_t w = ds.dsBm.bmWidth, h = std::abs(ds.dsBmih.biHeight);
  const ptrdiff_t stride = ds.dsBm.bmWidthBytes;
  auto* bits = static_cast<uint8_t*>(ds.dsBm.bmBits);
  // The top row lies last in memory: with 4 rows of 40 bytes the view starts at byte 120 and steps
  // by -40.
  if (ds.dsBmih.biHeight > 0) return {bits + stride * (h - 1), -stride, w, h};  // bottom-up
  return {bits, stride, w, h};
}

ByteImageView ByteViewOf(HBITMAP bmp) {
  DIBSECTION ds = {};
  if (!bmp || GetObject(bmp, sizeof ds, &ds) != sizeof ds) return {};
  const int32_t bpp = ds.dsBm.bmBitsPixel / 8;
  if ((bpp != 3 && bpp != 4) || !ds.dsBm.bmBits) return {};
  GdiFlush();
  const int32_t w = ds.dsBm.bmWidth, h = std::abs(ds.dsBmih.biHeight);
  // Taken from the bitmap and not computed from the width, since rows are padded to 4 bytes: 10
  // pixels of 3 bytes take 32 bytes, not 30.
  const ptrdiff_t stride = ds.dsBm.bmWidthBytes;
  auto* bits = static_cast<uint8_t*>(ds.dsBm.bmBits);
  if (ds.dsBmih.biHeight > 0) return {bits + stride * (h - 1), -stride, w, h, bpp};
  return {bits, stride, w, h, bpp};
}

// Returns a new bitmap of the source's depth, which the caller must delete. Bad arguments or an
// unreadable source give null, but a source under 2 pixels either way raises.
HBITMAP ResampleBitmap(HBITMAP src, int32_t width, int32_t height, int32_t filter) {
  if (height <= 0 || filter < rfBox || filter > rfMitchell) return nullptr;
  const ByteImageView s = ByteViewOf(src);
  if (!s.Valid()) return nullptr;
  if (s.Width < 2 || s.Height < 2) throw Exception("Source bitmap is too small");
  if (width <= 0) return nullptr;
  // The product is formed in 64 bits so it cannot overflow; 2^29 pixels of 4 bytes are already 2
  // GiB.
  if (int64_t(width) * height > (int64_t(1) << 29)) return nullptr;
  BITMAPINFO bi = {};
  bi.bmiHeader = DibInfoHeader(width, height, s.BytesPerPixel * 8);
  void* bits = nullptr;
  HBITMAP dst = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dst) return nullptr;
  try {
    ResampleBitmap(s, ByteViewOf(dst), filter);
  } catch (...) {
    DeleteObject(dst);
    throw;
  }
  return dst;
}

// Tints a copy of the rectangle through a grey mask built from nested round rectangles, then
// copies it back. The sizes are computed in 64 bits, so extreme coordinates cannot overflow.
void TintRoundRect(TBitmap* bmp, const RECT& r, int32_t percent, uint32_t color, int32_t steps, int32_t radius) {
  const int64_t w64 = int64_t(r.right) - r.left, h64 = int64_t(r.bottom) - r.top;
  if (!bmp || bmp->Empty() || w64 <= 0 || h64 <= 0 || w64 > INT32_MAX || h64 > INT32_MAX) return;
  const int32_t w = int32_t(w64), h = int32_t(h64);
  std::unique_ptr<TBitmap> image = NewBitmap32(w, h), mask = NewBitmap32(w, h);
  // Insets beyond half the size would turn the rectangles inside out: 20 by 10 with 8 steps is cut
  // to 5.
  steps = std::max(0, std::min({w / 2, h / 2, steps}));
  radius = std::max(0, std::min({w / 2, h / 2, radius}));
  const int32_t p = std::clamp(percent, 0, 100) * 255 / 100;
  BitBlt(image->Canvas()->Handle(), 0, 0, w, h, bmp->Canvas()->Handle(), r.left, r.top, SRCCOPY);
  {
    const HDC dc = mask->Canvas()->Handle();
    const int saved = SaveDC(dc);
    SelectObject(dc, GetStockObject(NULL_PEN));
    // The grey falls evenly from white to p. With percent 50, p is 127; with 3 steps k is 32, so
    // the loop paints 255, 223, 191 and 159, and the fill after it 127.
    const double k = (255.0 - p) / (steps + 1);
    uint32_t grey = 0xFFFFFF;
    for (int32_t i = 0; i <= steps; ++i) {
      const HBRUSH brush = CreateSolidBrush(grey);
      const HGDIOBJ old = SelectObject(dc, brush);
      RoundRect(dc, i, i, w - i, h - i, radius, radius);
      // A brush must be out of the DC before it can be deleted.
      SelectObject(dc, old);
      DeleteObject(brush);
      const uint32_t level = std::min<uint32_t>(uint32_t(RoundHalfEven((steps - i) * k) + p), 255);
      grey = level | (level << 8) | (level << 16);
    }
    const HBRUSH brush = CreateSolidBrush(grey);
    const HGDIOBJ old = SelectObject(dc, brush);
    RoundRect(dc, steps, steps, w - steps, h - steps, steps, steps);
    SelectObject(dc, old);
    DeleteObject(brush);
    RestoreDC(dc, saved);
    // TintByMask reads the pixels directly, so the drawing above must be finished.
    GdiFlush();
  }
  TintByMask(PixelViewOf(image.get()), PixelViewOf(mask.get()), ResolveColor(color));
  BitBlt(bmp->Canvas()->Handle(), r.left, r.top, w, h, image->Canvas()->Handle(), 0, 0, SRCCOPY);
  GdiFlush();
}

}  // namespace qv::skin
