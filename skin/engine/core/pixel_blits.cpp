#include "core/pixel_blits.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/pixel_math.h"

namespace qv::skin {

void CopyPixels(const PixelView& dst, int32_t dx, int32_t dy, const PixelView& src, int32_t sx, int32_t sy,
                int32_t w, int32_t h) {
  if (!dst.Valid() || !src.Valid()) return;
  PixBlock b;
  if (!ClipBlock({dx, dy, Clamp32(int64_t(dx) + w), Clamp32(int64_t(dy) + h)},
                 {sx, sy, Clamp32(int64_t(sx) + w), Clamp32(int64_t(sy) + h)}, dst, src, b))
    return;
  for (int64_t row = 0; row < b.h; ++row)
    std::memmove(dst.Row(int32_t(b.dt + row)) + b.dl, src.Row(int32_t(b.st + row)) + b.sl, size_t(b.w) * 4);
}

void StretchPixels(const PixelView& dst, PixRect dr, const PixelView& src, PixRect sr) {
  if (!dst.Valid() || !src.Valid() || dr.Empty() || sr.Empty()) return;
  const int64_t dw = int64_t(dr.Right) - dr.Left, dh = int64_t(dr.Bottom) - dr.Top;
  const int64_t sw = int64_t(sr.Right) - sr.Left, sh = int64_t(sr.Bottom) - sr.Top;
  const PixRect c = dr.ClippedTo(dst.Bounds());
  if (c.Empty()) return;
  const int64_t x0 = c.Left, x1 = c.Right, y0 = c.Top, y1 = c.Bottom;
  // The source column of every destination column, worked out once (-1 outside the source).
  thread_local std::vector<int32_t> map;
  const int64_t n = x1 - x0;
  map.resize(size_t(n));
  int32_t* const mp = map.data();
  // sr.Left + (x - dr.Left) * sw div dw without dividing per column: a 32.32 fixed-point
  // step rounded up gives the exact quotient while (x - dr.Left) * dw stays below 2^32.
  // The columns never decrease, so the first and the last tell whether all lie inside.
  const int64_t off = x0 - dr.Left;
  if ((off + n) * dw < (int64_t(1) << 32) && sw < (int64_t(1) << 31)) {
    const uint64_t step = ((uint64_t(sw) << 32) + uint64_t(dw) - 1) / uint64_t(dw);
    const int64_t left = sr.Left;
    for (int64_t i = 0; i < n; ++i)
      mp[i] = int32_t(std::clamp<int64_t>(left + int64_t((uint64_t(off + i) * step) >> 32), -1, INT32_MAX));
  } else {
    for (int64_t i = 0; i < n; ++i)
      mp[i] = int32_t(std::clamp<int64_t>(sr.Left + (off + i) * sw / dw, -1, INT32_MAX));
  }
  const bool allInside = mp[0] >= 0 && mp[n - 1] < src.Width;
  if (!allInside)
    for (int64_t i = 0; i < n; ++i)
      if (mp[i] < 0 || mp[i] >= src.Width) mp[i] = -1;
  const bool straight = allInside && sw == dw;  // one to one across: plain row copies
  // Enlarging: every source pixel covers a run of columns (start, length, source column).
  struct Run {
    int32_t start, length, col;
  };
  thread_local std::vector<Run> runs;
  runs.clear();
  const bool enlarging = allInside && sw < dw;
  if (enlarging) {
    for (int64_t i = 0; i < n;) {
      int64_t j = i + 1;
      while (j < n && mp[j] == mp[i]) ++j;
      runs.push_back({int32_t(i), int32_t(j - i), mp[i]});
      i = j;
    }
  }
  int64_t lastSy = -1;
  const uint32_t* lastRow = nullptr;
  for (int64_t y = y0; y < y1; ++y) {
    const int64_t syy = sr.Top + (y - dr.Top) * sh / dh;
    if (syy < 0 || syy >= src.Height) continue;
    uint32_t* d = dst.Row(int32_t(y));
    if (allInside && syy == lastSy && lastRow) {
      std::memcpy(d + x0, lastRow + x0, size_t(x1 - x0) * 4);  // the same source row again
    } else {
      const uint32_t* s = src.Row(int32_t(syy));
      if (straight) {
        std::memmove(d + x0, s + map[0], size_t(x1 - x0) * 4);
      } else {
        const int32_t* m = mp;
        uint32_t* out = d + x0;
        if (enlarging) {
          for (const Run& run : runs) FillRun(out + run.start, run.length, s[run.col]);
        } else if (allInside) {
          for (int64_t i = 0; i < n; ++i) out[i] = s[m[i]];
        } else {
          for (int64_t i = 0; i < n; ++i)
            if (m[i] >= 0) out[i] = s[m[i]];
        }
      }
    }
    lastSy = syy;
    lastRow = d;
  }
}

void CopyImageOverMask(PixRect dstRect, PixRect srcRect, const PixelView& dst, const PixelView& src,
                       int32_t maskRows, const TacBgSource& bg, bool fillHoles) {
  if (!dst.Valid() || !src.Valid()) return;
  PixBlock b;
  if (!ClipBlock(dstRect, srcRect, dst, src, b, maskRows)) return;
  const bool ready = bg.HasPixels();
  const uint32_t fill = ExchangeRedBlue(bg.FillColor);
  ForMaskedBlock(dst, src, b, maskRows, [&](uint32_t& d, uint32_t sp, uint32_t m, int64_t c, int64_t y) {
    if (ready && fillHoles) {
      d |= 0xFF000000u;
      if (IsExactHole(sp)) return BgPixelAt(bg, b.dl + c, y, d);
    } else if (IsExactHole(sp) && !ready) {
      if (fillHoles) d = fill;
      return true;
    }
    d = MaskBlend(d, sp, m);
    return true;
  });
}

namespace {

// Walks SrcRect of Src (right and bottom inclusive, clamped to Src) drawn with its top-left
// at (X, Y): visit(d, s, dx, dy) with the destination pixel and the source pixel wherever the
// destination lies inside Dst; a visit that returns false ends the row. A destination column
// right of Dst ends the row; one left of it is passed over, or with leftEndsRow ends it too.
template <class Visit>
void ForBlockPixels(const PixelView& dst, const PixelView& src, int32_t x, int32_t y, PixRect sr, bool leftEndsRow,
                    Visit visit) {
  if (!dst.Valid() || !src.Valid()) return;
  const int64_t l = std::max<int64_t>(sr.Left, 0), t = std::max<int64_t>(sr.Top, 0);
  const int64_t r = std::min<int64_t>(sr.Right, src.Width - 1), b = std::min<int64_t>(sr.Bottom, src.Height - 1);
  for (int64_t sy = t; sy <= b; ++sy) {
    const int64_t dy = int64_t(y) + (sy - t);
    if (dy < 0) continue;
    if (dy >= dst.Height) break;
    const uint32_t* s = src.Row(int32_t(sy));
    uint32_t* d = dst.Row(int32_t(dy));
    for (int64_t sx = l; sx <= r; ++sx) {
      const int64_t dx = int64_t(x) + (sx - l);
      if (dx < 0) {
        if (leftEndsRow) break;
        continue;
      }
      if (dx >= dst.Width) break;
      if (!visit(d[dx], s[sx], dx, dy)) break;
    }
  }
}

// Visits the source pixels of SrcRect (right and bottom inclusive, clamped to Src) that differ
// from Key (a colour, compared with alpha 0) with their destination pixel from (X, Y) on; a
// destination column outside Dst ends the row.
template <class Put>
void ForKeyedPixels(const PixelView& dst, const PixelView& src, int32_t x, int32_t y, PixRect sr, uint32_t key,
                    Put put, bool leftEndsRow = false) {
  const uint32_t k = ExchangeRedBlue(key) & 0x00FFFFFFu;
  ForBlockPixels(dst, src, x, y, sr, leftEndsRow, [&](uint32_t& d, uint32_t p, int64_t, int64_t) {
    if (p != k) put(d, p);
    return true;
  });
}

}  // namespace

void CopyImageKeyed(const PixelView& dst, const PixelView& src, int32_t x, int32_t y, PixRect sr, uint32_t key,
                    const TacBgSource& bg, bool fillHoles) {
  const bool ready = bg.HasPixels();
  const bool ontoBg = ready && SameMemory(dst, bg.Bmp);
  const uint32_t fill = ExchangeRedBlue(bg.FillColor) | 0xFF000000u;
  ForBlockPixels(dst, src, x, y, sr, false, [&](uint32_t& d, uint32_t sp, int64_t dx, int64_t dy) {
    const bool hole = sp == key;
    if (ready && fillHoles) {
      if (!hole) {
        d = sp | 0xFF000000u;
      } else if (!ontoBg && !BgPixelAt(bg, dx, dy, d)) {
        return false;
      }
    } else if (ready) {
      if (!hole) d = sp;
    } else {
      d = hole ? fill : sp;
    }
    return true;
  });
}

void CopyImageKeyedColor(const PixelView& dst, const PixelView& src, int32_t x, int32_t y, PixRect sr,
                         uint32_t key) {
  // Any destination column outside the picture ends the row, also one left of it.
  ForKeyedPixels(dst, src, x, y, sr, key, [](uint32_t& d, uint32_t p) { d = p; }, true);
}

// A keyed copy of an image that carries premultiplied alpha (a PNG): clear pixels leave the
// destination alone, partly covered pixels are laid over it, opaque ones copied. A pixel that
// cannot be premultiplied (colour above its alpha: a picture without alpha data) is copied as
// it is, so such pictures keep the plain keyed copy.
void CopyImageKeyedOver(const PixelView& dst, const PixelView& src, int32_t x, int32_t y, PixRect sr,
                        uint32_t key) {
  ForKeyedPixels(dst, src, x, y, sr, key, [](uint32_t& d, uint32_t p) {
    const uint32_t a = p >> 24;
    const bool premultiplied = Ch(p, 0) <= a && Ch(p, 1) <= a && Ch(p, 2) <= a;
    if (a == 255 || !premultiplied) {
      d = p;
    } else if (a != 0) {
      d = OverPixelTruncated(p, d);
    }
  });
}

void CopyByteChannel(const PixelView& bmp32, const ByteImageView& bmp8, int32_t channel, bool toBmp8) {
  if (!bmp32.Valid() || !bmp8.FirstRow || bmp8.BytesPerPixel != 1 || channel < 0 || channel > 3) return;
  const int32_t w = std::min(bmp32.Width, bmp8.Width), h = std::min(bmp32.Height, bmp8.Height);
  const int shift = 8 * channel;
  for (int32_t y = 0; y < h; ++y) {
    uint32_t* p = bmp32.Row(y);
    uint8_t* b = bmp8.Row(y);
    for (int32_t x = 0; x < w; ++x)
      if (toBmp8)
        b[x] = uint8_t(p[x] >> shift);
      else
        p[x] = (p[x] & ~(0xFFu << shift)) | (uint32_t(b[x]) << shift);
  }
}

}  // namespace qv::skin
