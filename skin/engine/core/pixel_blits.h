// General copies between 32-bit pictures: plain and nearest-neighbour stretched block
// copies, copies over an alpha mask that lies below the image, keyed copies (pixels of one
// value are holes: left out, or filled from a background or its colour), a keyed copy laid
// over the destination, and one byte channel of a picture to an 8-bit picture and back.
// Every copy is clipped to both pictures. No windows.h.
#pragma once
#include <cstdint>

#include "core/bg_source.h"
#include "core/pixel_view.h"
#include "core/resample.h"

#include "core/sse2.h"

namespace qv::skin {

// Nearest-neighbour stretch of SrcRect of Src over DstRect of Dst (both right- and
// bottom-exclusive), clipped to both pictures; source column sx + (i * sw) div dw.
void StretchPixels(const PixelView& dst, PixRect dstRect, const PixelView& src, PixRect srcRect);
// Plain copy of a w x h block, clipped to both pictures.
void CopyPixels(const PixelView& dst, int32_t dx, int32_t dy, const PixelView& src, int32_t sx, int32_t sy,
                int32_t w, int32_t h);

// One piece of an image over a mask that lies `maskRows` rows below it. The block is the
// smaller of both rectangles, clipped to both pictures (mask rows included). Per channel:
// d := ((d - s) * m + s * 256) shr 8. Exact holes: with a background that has pixels and
// fillHoles they take the background pixel at (bg.X + DstRect.Left + column, ...) and every
// pixel of the block gets alpha 255; with pixels but without fillHoles they blend like the
// others; without pixels and with fillHoles they become FillColor; otherwise they are skipped.
void CopyImageOverMask(PixRect dstRect, PixRect srcRect, const PixelView& dst, const PixelView& src,
                       int32_t maskRows, const TacBgSource& bg, bool fillHoles);
// Walks block B of Dst and of Src whose mask lies `maskRows` rows below every source row:
// visit(d, s, m, c, y) with the destination pixel, the source and mask pixels, the block's
// column c and the destination row y. A visit that returns false ends the row.
template <class Visit>
void ForMaskedBlock(const PixelView& dst, const PixelView& src, const PixBlock& b, int32_t maskRows, Visit visit) {
  for (int64_t row = 0; row < b.h; ++row) {
    uint32_t* d = dst.Row(int32_t(b.dt + row)) + b.dl;
    const uint32_t* s = src.Row(int32_t(b.st + row)) + b.sl;
    const uint32_t* m = src.Row(int32_t(b.st + row + maskRows)) + b.sl;
    for (int64_t c = 0; c < b.w; ++c)
      if (!visit(d[c], s[c], m[c], c, b.dt + row)) break;
  }
}
// One plain piece: SrcRect (right and bottom inclusive) drawn at (x, y); pixels equal to
// `key` (pixel order, whole value) are holes. With fillHoles and a background with pixels,
// holes take the background (or, when Dst is that picture, stay) and written pixels get
// alpha 255; a background with pixels but no fillHoles skips holes; a background without
// pixels turns holes into FillColor (alpha 255).
void CopyImageKeyed(const PixelView& dst, const PixelView& src, int32_t x, int32_t y, PixRect srcRect,
                    uint32_t key, const TacBgSource& bg, bool fillHoles);
// SrcRect (inclusive) at (x, y); pixels other than `key` (colour order, compared as a pixel
// with alpha 0) are copied unchanged. A destination column outside Dst, on either side, ends
// the row.
void CopyImageKeyedColor(const PixelView& dst, const PixelView& src, int32_t x, int32_t y, PixRect srcRect,
                         uint32_t key);
// The keyed copy of an image with premultiplied alpha, laid over the destination with the
// destination's share truncated (OverPixelTruncated); opaque pixels and pixels whose colour
// exceeds their alpha (a picture without alpha data) are copied, clear ones leave it.
void CopyImageKeyedOver(const PixelView& dst, const PixelView& src, int32_t x, int32_t y, PixRect srcRect,
                        uint32_t key);

// Copies byte `channel` (0..3) of every pixel of a 32-bit picture into an 8-bit picture of
// the same size (toBmp8), or back; bmp8 has one byte a pixel (BytesPerPixel 1). Only the
// common part of both sizes is touched.
void CopyByteChannel(const PixelView& bmp32, const ByteImageView& bmp8, int32_t channel, bool toBmp8);

// n pixels of one value.
inline void FillRun(uint32_t* p, int64_t n, uint32_t v) {
#ifdef QV_SSE2
  if (n >= 4) {
    const __m128i x = _mm_set1_epi32(int32_t(v));
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), x);
    if (i < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 4), x);
    return;
  }
#endif
  for (int64_t i = 0; i < n; ++i) p[i] = v;
}

}  // namespace qv::skin
