#include "core/bitmap32.h"

#include <algorithm>
#include <cstring>

#include "core/pixel_math.h"

namespace qv {
namespace {

// R limited to the picture; false when nothing is left.
bool ClipToView(const PixelView& v, const PixRect& r, int32_t& x0, int32_t& y0, int32_t& x1,
                int32_t& y1) {
  if (!v.Valid()) return false;
  x0 = std::max<int32_t>(r.Left, 0);
  y0 = std::max<int32_t>(r.Top, 0);
  x1 = std::min<int32_t>(r.Right, v.Width);
  y1 = std::min<int32_t>(r.Bottom, v.Height);
  return x0 < x1 && y0 < y1;
}

inline int Ch(uint32_t v, int i) { return static_cast<int>((v >> (8 * i)) & 0xFF); }

bool SameSize(const PixelView& a, const PixelView& b) {
  return a.Width == b.Width && a.Height == b.Height;
}

// The block that DrawAlphaBitmap and DrawBitmap32 copy: the smaller size of both rectangles,
// moved right/down past negative edges, limited to both pictures.
struct Block {
  int32_t dl, dt, sl, st, w, h;
};
bool ClipBlock(const PixRect& dr, const PixRect& sr, const PixelView& dst, const PixelView& src,
               Block& b) {
  if (!dst.Valid() || !src.Valid()) return false;
  int64_t w = std::min<int64_t>(int64_t(dr.Right) - dr.Left, int64_t(sr.Right) - sr.Left);
  int64_t h = std::min<int64_t>(int64_t(dr.Bottom) - dr.Top, int64_t(sr.Bottom) - sr.Top);
  int64_t dl = dr.Left, sl = sr.Left, dt = dr.Top, st = sr.Top;
  if (const int64_t m = std::min(dl, sl); m < 0) { dl -= m; sl -= m; w += m; }
  if (const int64_t m = std::min(dt, st); m < 0) { dt -= m; st -= m; h += m; }
  w = std::min({w, dst.Width - dl, src.Width - sl});
  h = std::min({h, dst.Height - dt, src.Height - st});
  if (w <= 0 || h <= 0) return false;
  b = {int32_t(dl), int32_t(dt), int32_t(sl), int32_t(st), int32_t(w), int32_t(h)};
  return true;
}

inline uint32_t BlendPixel(uint32_t target, uint32_t d, uint32_t w) {
  // ((t - d) * w + d * 256) shr 8 = (t * w + d * (256 - w)) shr 8 for the three colour bytes.
  const uint32_t iw = 256 - w;
  const uint32_t rb = ((target & 0x00FF00FFu) * w + (d & 0x00FF00FFu) * iw) >> 8;
  const uint32_t g = ((target & 0x0000FF00u) * w + (d & 0x0000FF00u) * iw) >> 8;
  return (rb & 0x00FF00FFu) | (g & 0x0000FF00u) | (d & 0xFF000000u);
}

}  // namespace

// ---- TacFast32 ----

bool TacFast32::BindBitmap(const PixelView& bmp) {
  if (!bmp.Valid() || bmp.Width < 2 || bmp.Height < 2) {
    Width = 0;
    return false;
  }
  View = bmp;
  Width = bmp.Width;
  Height = bmp.Height;
  FirstRow = bmp.FirstRow;
  RowStep = bmp.RowStep;
  return true;
}

uint32_t TacFast32::GetPixel(int32_t x, int32_t y) const { return ExchangeRedBlue(View.At(x, y)); }

void TacFast32::SetPixel(int32_t x, int32_t y, uint32_t value) const {
  View.Set(x, y, ExchangeRedBlue(value));
}

void TacFast32::FillRect(const PixRect& r, uint32_t& color) const {
  color |= 0xFF000000u;
  int32_t x0, y0, x1, y1;
  if (Width == 0 || !ClipToView(View, r, x0, y0, x1, y1)) return;
  for (int32_t y = y0; y < y1; ++y) std::fill(View.Row(y) + x0, View.Row(y) + x1, color);
}

// ---- TacFastSum32 ----

bool TacFastSum32::BindBitmaps(const PixelView& src, const PixelView& dst) {
  if (!src.Valid() || !dst.Valid() || src.Width < 2 || src.Height < 2 || dst.Width < 2 ||
      dst.Height < 2)
    return false;
  Src = src;
  Dst = dst;
  CommonWidth = std::min(src.Width, dst.Width);
  CommonHeight = std::min(src.Height, dst.Height);
  return true;
}

void TacFastSum32::BlendRect() const {
  if (!Src.Valid() || !Dst.Valid()) return;
  // Source column = x - DstLeft + SrcLeft, source row = y - DstBottom + SrcBottom.
  const int64_t dx = int64_t(SrcLeft) - DstLeft, dy = int64_t(SrcBottom) - DstBottom;
  const int64_t x0 = std::max<int64_t>({DstLeft, 0, -dx});
  const int64_t x1 = std::min<int64_t>({DstRight, Dst.Width, Src.Width - dx});
  const int64_t y0 = std::max<int64_t>({DstTop, 0, -dy});
  const int64_t y1 = std::min<int64_t>({DstBottom, Dst.Height, Src.Height - dy});
  if (x0 >= x1 || y0 >= y1) return;
  const uint32_t w = DstWeight, iw = 255 - w;
  const size_t bytes = size_t(x1 - x0) * 4;
  for (int64_t y = y1 - 1; y >= y0; --y) {
    uint8_t* d = reinterpret_cast<uint8_t*>(Dst.Row(int32_t(y)) + x0);
    const uint8_t* s = reinterpret_cast<const uint8_t*>(Src.Row(int32_t(y + dy)) + (x0 + dx));
    if (d < s + bytes && s < d + bytes) {
      // The same picture with overlapping parts: keep the documented walking order.
      for (size_t i = bytes; i-- > 0;) d[i] = uint8_t((d[i] * w + s[i] * iw + 127) >> 8);
    } else {
      uint8_t* __restrict dd = d;
      const uint8_t* __restrict ss = s;
      for (size_t i = 0; i < bytes; ++i) dd[i] = uint8_t((dd[i] * w + ss[i] * iw + 127) >> 8);
    }
  }
}

// ---- one picture ----

void FillBitmapRect32(const PixelView& bmp, const PixRect& r, uint32_t color) {
  TacFast32 f;
  if (!f.BindBitmap(bmp)) return;
  uint32_t c = ExchangeRedBlue(color);
  f.FillRect(r, c);
}

void FillBitmapFrame32(const PixelView& bmp, const PixRect& r, int32_t wl, int32_t wt, int32_t wr,
                       int32_t wb, uint32_t color) {
  FillBitmapRect32(bmp, {r.Left, r.Top, r.Right, r.Top + wt}, color);
  FillBitmapRect32(bmp, {r.Left, r.Top + wt, r.Left + wl, r.Bottom}, color);
  FillBitmapRect32(bmp, {r.Left + wl, r.Bottom - wb, r.Right, r.Bottom}, color);
  FillBitmapRect32(bmp, {r.Right - wr, r.Top + wt, r.Right, r.Bottom - wb}, color);
}

void SetRectAlpha(const PixelView& bmp, const PixRect& r, uint8_t alpha, bool spareHoles) {
  int32_t x0, y0, x1, y1;
  if (!ClipToView(bmp, r, x0, y0, x1, y1)) return;
  const uint32_t a = uint32_t(alpha) << 24;
  for (int32_t y = y0; y < y1; ++y) {
    uint32_t* row = bmp.Row(y);
    for (int32_t x = x0; x < x1; ++x)
      if (!(spareHoles && IsExactHole(row[x]))) row[x] = (row[x] & 0x00FFFFFFu) | a;
  }
}

void BlendRectToColor(const PixelView& bmp, PixRect r, uint8_t percent, uint32_t color) {
  if (!bmp.Valid()) return;
  const double p = percent / 100.0;
  const int32_t x0 = std::max(r.Left, 0), y0 = std::max(r.Top, 0);
  const int32_t x1 = std::min(r.Right, bmp.Width - 1), y1 = std::min(r.Bottom, bmp.Height - 1);
  const double k[3] = {double(Ch(color, 2)), double(Ch(color, 1)), double(Ch(color, 0))};
  for (int32_t y = y0; y <= y1; ++y) {
    uint32_t* row = bmp.Row(y);
    for (int32_t x = x0; x <= x1; ++x) {
      uint32_t v = row[x] & 0xFF000000u;
      for (int i = 0; i < 3; ++i) v |= uint32_t(RoundByte(p * Ch(row[x], i) + (1 - p) * k[i])) << (8 * i);
      row[x] = v;
    }
  }
}

void BlendBitmapToColor(const PixelView& bmp, uint32_t color, double x) {
  if (!bmp.Valid()) return;
  const double k[3] = {double(Ch(color, 2)), double(Ch(color, 1)), double(Ch(color, 0))};
  for (int32_t y = 0; y < bmp.Height; ++y) {
    uint32_t* row = bmp.Row(y);
    for (int32_t c = 0; c < bmp.Width; ++c) {
      if (IsExactHole(row[c])) continue;
      uint32_t v = row[c] & 0xFF000000u;
      for (int i = 0; i < 3; ++i) v |= uint32_t(RoundByte(x * (Ch(row[c], i) - k[i]) + k[i])) << (8 * i);
      row[c] = v;
    }
  }
}

void TintByMask(const PixelView& bmp, const PixelView& mask, uint32_t color) {
  if (!bmp.Valid() || !mask.Valid() || !SameSize(bmp, mask)) return;
  const int k[3] = {Ch(color, 2), Ch(color, 1), Ch(color, 0)};
  for (int32_t y = 0; y < bmp.Height; ++y) {
    uint32_t* row = bmp.Row(y);
    const uint32_t* m = mask.Row(y);
    for (int32_t x = 0; x < bmp.Width; ++x) {
      uint32_t v = row[x] & 0xFF000000u;
      for (int i = 0; i < 3; ++i) {
        const int c = Ch(row[x], i), mm = Ch(m[x], i);
        v |= uint32_t(((c - k[i]) * mm + k[i] * 256) >> 8) << (8 * i);
      }
      row[x] = v;
    }
  }
}

static void Gray(const PixelView& bmp, bool keyed, uint32_t key) {
  if (!bmp.Valid()) return;
  for (int32_t y = 0; y < bmp.Height; ++y) {
    uint32_t* row = bmp.Row(y);
    for (int32_t x = 0; x < bmp.Width; ++x) {
      const uint32_t p = row[x];
      if (keyed && p == key) continue;
      const uint32_t g = uint32_t(Ch(p, 0) + Ch(p, 1) + Ch(p, 2)) / 3;
      row[x] = (p & 0xFF000000u) | (g << 16) | (g << 8) | g;
    }
  }
}
void GrayBitmap(const PixelView& bmp) { Gray(bmp, false, 0); }
void GrayBitmapKeyed(const PixelView& bmp, uint32_t key) { Gray(bmp, true, key); }

template <class F>
static void ForColouredPixels(const PixelView& bmp, F f) {
  if (!bmp.Valid()) return;
  for (int32_t y = 0; y < bmp.Height; ++y) {
    uint32_t* row = bmp.Row(y);
    for (int32_t x = 0; x < bmp.Width; ++x) {
      const uint32_t p = row[x];
      if (IsExactHole(p) || (Ch(p, 0) == Ch(p, 1) && Ch(p, 1) == Ch(p, 2))) continue;
      row[x] = f(p);
    }
  }
}
void ApplyHueOffset(const PixelView& bmp, int32_t offset) {
  if (offset == 0) return;  // ShiftHue by 0 returns every pixel unchanged
  ForColouredPixels(bmp, [offset](uint32_t p) { return ShiftHue(offset, p); });
}
void ApplySaturation(const PixelView& bmp, int32_t amount) {
  if (amount == 0) return;
  ForColouredPixels(bmp, [amount](uint32_t p) { return ChangeSaturation(amount, p); });
}

void PaintDisabledLook(const PixelView& bmp, uint8_t kind, const BgPixels& bg, PixPoint offset,
                       uint32_t controlColor) {
  if (!bmp.Valid()) return;
  if (kind & dkGrayed) GrayBitmap(bmp);
  if (kind & dkBlended) {
    PixRect r{0, 0, bmp.Width, bmp.Height};
    if (bg.Ready && bg.Bmp.Valid()) {
      const int32_t dx = bg.X + offset.X, dy = bg.Y + offset.Y;
      r = {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
      BlendKeyedBitmap(bmp, 0, 0, bg.Bmp, r, 0.4, kHoleColor);
    } else {
      const uint32_t c = bg.FillColor == kHoleColor ? controlColor : bg.FillColor;
      BlendRectToColor(bmp, r, 50, c);
    }
  }
}

// ---- two pictures ----

void BlendBitmapsEqualSize(const PixelView& dst, const PixelView& src, uint8_t dstWeight) {
  if (!SameSize(dst, src)) return;
  TacFastSum32 f;
  if (!f.BindBitmaps(src, dst)) return;
  f.DstWeight = dstWeight;
  f.DstRight = f.SrcRight = dst.Width;
  f.DstBottom = f.SrcBottom = dst.Height;
  f.BlendRect();
}

void BlendBitmapPart(const PixelView& dst, const PixelView& src, uint8_t dstWeight, PixRect sr,
                     PixPoint pos) {
  if (!dst.Valid() || !src.Valid()) return;
  int64_t l = sr.Left, t = sr.Top, r = sr.Right, b = sr.Bottom, x = pos.X, y = pos.Y;
  if (x < 0) { l -= x; x = 0; }
  if (y < 0) { t -= y; y = 0; }
  if (l < 0) { x -= l; l = 0; }
  if (t < 0) { y -= t; t = 0; }
  if (r <= l || b <= t || x >= dst.Width || y >= dst.Height || l >= src.Width || t >= src.Height)
    return;
  r = std::min<int64_t>(r, src.Width);
  b = std::min<int64_t>(b, src.Height);
  r = std::min<int64_t>(r, l + (dst.Width - x));
  b = std::min<int64_t>(b, t + (dst.Height - y));
  TacFastSum32 f;
  if (!f.BindBitmaps(src, dst)) return;
  f.DstWeight = dstWeight;
  f.SrcLeft = int32_t(l); f.SrcTop = int32_t(t); f.SrcRight = int32_t(r); f.SrcBottom = int32_t(b);
  f.DstLeft = int32_t(x); f.DstTop = int32_t(y);
  f.DstRight = int32_t(x + (r - l)); f.DstBottom = int32_t(y + (b - t));
  f.BlendRect();
}

void BlendKeyedBitmap(const PixelView& dst, int32_t x, int32_t y, const PixelView& src, PixRect sr,
                      double blend, uint32_t key) {
  if (!dst.Valid() || !src.Valid()) return;
  int64_t l = sr.Left, t = sr.Top, dx0 = x, dy0 = y;
  if (t < 0) { dy0 -= t; t = 0; }
  if (l < 0) { dx0 -= l; l = 0; }
  const int64_t r = std::min<int64_t>(sr.Right, src.Width - 1);
  const int64_t b = std::min<int64_t>(sr.Bottom, src.Height - 1);
  for (int64_t sy = t; sy <= b; ++sy) {
    const int64_t dy = dy0 + (sy - t);
    if (dy > dst.Height - 1) break;
    if (dy < 0) continue;
    const uint32_t* s = src.Row(int32_t(sy));
    uint32_t* d = dst.Row(int32_t(dy));
    for (int64_t sx = l; sx <= r; ++sx) {
      const int64_t dx = dx0 + (sx - l);
      if (dx > dst.Width - 1 || dx < 0) break;
      const uint32_t sp = s[sx];
      if (sp == key) continue;
      uint32_t v = d[dx] & 0xFF000000u;
      for (int i = 0; i < 3; ++i) {
        const double sc = Ch(sp, i), dc = Ch(d[dx], i);
        v |= uint32_t(RoundByte(sc - (sc - dc) * blend)) << (8 * i);
      }
      d[dx] = v;
    }
  }
}

void CrossFadeBitmaps(const PixelView& dst, const PixelView& a, const PixelView& b,
                      const PixelView* mask, uint16_t weight) {
  if (!dst.Valid() || !a.Valid() || !b.Valid() || !SameSize(a, b) || !SameSize(dst, a)) return;
  if (mask && (!mask->Valid() || !SameSize(*mask, a))) return;
  const int32_t w = weight;
  for (int32_t y = 0; y < dst.Height; ++y) {
    uint32_t* d = dst.Row(y);
    const uint32_t* pa = a.Row(y);
    const uint32_t* pb = b.Row(y);
    const uint32_t* pm = mask ? mask->Row(y) : nullptr;
    if (!pm && w <= 256) {
      // Common case: one weight, no clamping needed (w * (a - b) + b * 256 stays in 0..65535).
      for (int32_t x = 0; x < dst.Width; ++x) {
        const uint32_t av = pa[x], bv = pb[x], dv = d[x];
        const uint32_t iw = 256 - uint32_t(w);
        const uint32_t rb = ((av & 0x00FF00FFu) * uint32_t(w) + (bv & 0x00FF00FFu) * iw) >> 8;
        const uint32_t g = ((av & 0x0000FF00u) * uint32_t(w) + (bv & 0x0000FF00u) * iw) >> 8;
        d[x] = (rb & 0x00FF00FFu) | (g & 0x0000FF00u) | (dv & 0xFF000000u);
      }
      continue;
    }
    for (int32_t x = 0; x < dst.Width; ++x) {
      uint32_t v = d[x] & 0xFF000000u;
      for (int i = 0; i < 3; ++i) {
        const int32_t ww = pm ? Ch(pm[x], i) : w;
        const int32_t ac = Ch(pa[x], i), bc = Ch(pb[x], i);
        const int32_t r = (ww * (ac - bc) + bc * 256) >> 8;
        v |= uint32_t(std::clamp(r, 0, 255)) << (8 * i);
      }
      d[x] = v;
    }
  }
}

void CopyBitmapKeyed(const PixelView& dst, const PixelView& src, int32_t x, int32_t y, uint32_t key,
                     bool compare24) {
  if (!dst.Valid() || !src.Valid()) return;
  const uint32_t k = ExchangeRedBlue(key) & 0x00FFFFFFu;
  const uint32_t cmpMask = compare24 ? 0x00FFFFFFu : 0xFFFFFFFFu;
  const int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(dst.Height - 1, int64_t(y) + src.Height - 1);
  const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(dst.Width - 1, int64_t(x) + src.Width - 1);
  for (int64_t dy = y0; dy <= y1; ++dy) {
    const uint32_t* s = src.Row(int32_t(dy - y));
    uint32_t* d = dst.Row(int32_t(dy));
    for (int64_t dx = x0; dx <= x1; ++dx) {
      const uint32_t p = s[dx - x];
      if ((p & cmpMask) != k) d[dx] = p | 0xFF000000u;
    }
  }
}

void CopyFromSourceWhereKey(const PixelView& dst, const PixelView& src, const PixRect& dr,
                            const PixRect& sr, const PixelView* key, PixPoint ko) {
  if (!dst.Valid() || !src.Valid() || (key && !key->Valid())) return;
  const int64_t bw = std::min<int64_t>(std::max<int64_t>(int64_t(dr.Right) - dr.Left, 0), int64_t(src.Width) - sr.Left);
  const int64_t bh = std::min<int64_t>(std::max<int64_t>(int64_t(dr.Bottom) - dr.Top, 0), int64_t(src.Height) - sr.Top);
  auto inside = [](const PixelView& v, int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < v.Width && y < v.Height;
  };
  for (int64_t oy = 0; oy < bh; ++oy)
    for (int64_t ox = 0; ox < bw; ++ox) {
      const int64_t dx = dr.Left + ox, dy = dr.Top + oy, sx = sr.Left + ox, sy = sr.Top + oy;
      if (!inside(dst, dx, dy) || !inside(src, sx, sy)) continue;
      uint32_t kp;
      if (key) {
        const int64_t kx = ko.X + ox, ky = ko.Y + oy;
        if (!inside(*key, kx, ky)) continue;
        kp = key->At(int32_t(kx), int32_t(ky));
      } else {
        kp = dst.At(int32_t(dx), int32_t(dy));
      }
      if (IsHoleColor(kp)) dst.Set(int32_t(dx), int32_t(dy), src.At(int32_t(sx), int32_t(sy)));
    }
}

PixPoint MaskCornerOrigin(const PixRect& r, int32_t fw, int32_t fh, int32_t wr, int32_t wb,
                          int32_t corner) {
  switch (corner) {
    case 14: return {r.Left + fw - wr, r.Top};
    case 16: return {r.Left, r.Top + fh - wb};
    case 17: return {r.Left + fw - wr, r.Top + fh - wb};
    default: return {r.Left, r.Top};
  }
}

void DrawAlphaBitmap(PixRect dr, PixRect sr, const PixelView& dst, const PixelView& src,
                     const BgPixels& bg, bool fillHoles) {
  Block b;
  if (!ClipBlock(dr, sr, dst, src, b)) return;
  const bool ready = bg.Ready && bg.Bmp.Valid();
  for (int32_t row = 0; row < b.h; ++row) {
    const uint32_t* __restrict s = src.Row(b.st + row) + b.sl;
    uint32_t* __restrict d = dst.Row(b.dt + row) + b.dl;
    if (!ready) {
      for (int32_t c = 0; c < b.w; ++c) {
        const uint32_t sp = s[c], dp = d[c], a = sp >> 24, da = dp >> 24;
        const uint32_t na = da + a * (255 - da) / 255;  // a = 0 keeps da
        d[c] = (BlendPixel(sp, dp, a) & 0x00FFFFFFu) | (na << 24);
      }
      continue;
    }
    const int64_t by = int64_t(bg.Y) + b.dt + row;
    for (int32_t c = 0; c < b.w; ++c) {
      const uint32_t sp = s[c];
      if (IsExactHole(sp)) {
        if (!fillHoles) continue;
        const int64_t bx = int64_t(bg.X) + b.dl + c;
        if (bx < 0 || by < 0 || bx >= bg.Bmp.Width || by >= bg.Bmp.Height) break;
        d[c] = bg.Bmp.At(int32_t(bx), int32_t(by)) | 0xFF000000u;
        continue;
      }
      const uint32_t dp = d[c], a = sp >> 24, da = dp >> 24;
      const uint32_t na = da + a * (255 - da) / 255;
      d[c] = (BlendPixel(sp, dp, a) & 0x00FFFFFFu) | (na << 24);
    }
  }
}

void DrawBitmap32(PixRect dr, PixRect sr, const PixelView& dst, const PixelView& src,
                  const BgPixels& bg, bool fillHoles, uint32_t blendColor, int32_t transparency,
                  bool reflected) {
  Block b;
  if (!ClipBlock(dr, sr, dst, src, b)) return;
  const int32_t tr = std::clamp(transparency, 0, 100);
  const bool tinted = blendColor != kClNone;
  const bool ready = bg.Ready && bg.Bmp.Valid();
  // Tinted target per grey level: min(Round(g * k / 255), 255) with k each channel of the
  // blend colour (red from the low byte).
  uint32_t tint[256] = {};
  if (tinted)
    for (int g = 0; g < 256; ++g)
      tint[g] = (uint32_t(RoundByte(g * double(Ch(blendColor, 0)) / 255)) << 16) |
                (uint32_t(RoundByte(g * double(Ch(blendColor, 1)) / 255)) << 8) |
                RoundByte(g * double(Ch(blendColor, 2)) / 255);
  auto target = [&](uint32_t sp) {
    return tinted ? tint[(Ch(sp, 0) + Ch(sp, 1) + Ch(sp, 2)) / 3] : sp;
  };
  auto weight = [tr](uint32_t a) { return tr == 0 ? a : uint32_t((100 - tr) * int32_t(a) / 100); };

  for (int32_t row = 0; row < b.h; ++row) {
    const uint32_t* __restrict s = src.Row(b.st + row) + b.sl;
    uint32_t* __restrict d = dst.Row(b.dt + row) + b.dl;
    if (!ready) {
      if (!tinted && tr == 0) {
        for (int32_t c = 0; c < b.w; ++c) d[c] = BlendPixel(s[c], d[c], s[c] >> 24);
      } else {
        for (int32_t c = 0; c < b.w; ++c) d[c] = BlendPixel(target(s[c]), d[c], weight(s[c] >> 24));
      }
      continue;
    }
    const int64_t by = int64_t(bg.Y) + b.dt + row;
    for (int32_t c = 0; c < b.w; ++c) {
      const uint32_t sp = s[c];
      if (IsExactHole(sp)) {
        if (!fillHoles) continue;
        const int64_t bx = int64_t(bg.X) + b.dl + c;
        if (bx < 0 || by < 0 || bx >= bg.Bmp.Width || by >= bg.Bmp.Height) break;
        d[c] = bg.Bmp.At(int32_t(bx), int32_t(by)) | 0xFF000000u;
        continue;
      }
      const uint32_t a = sp >> 24;
      uint32_t v = BlendPixel(target(sp), d[c], weight(a));
      if (tr == 0 && !tinted) v = (v & 0x00FFFFFFu) | (std::max(v >> 24, a) << 24);
      d[c] = v;
    }
  }

  if (!reflected) return;
  const int32_t half = src.Height / 2;
  const int64_t n = std::min<int64_t>(int64_t(dst.Height) - dr.Bottom - 1, half - 1);
  if (n < 1) return;
  const uint8_t step = uint8_t(255 / half);
  uint8_t f = 255;
  for (int64_t i = 1; i <= n; ++i, f = uint8_t(f - step)) {
    const int64_t dy = int64_t(dr.Bottom) + i, sy = int64_t(sr.Bottom) - 1 - i;
    if (dy < 0 || dy >= dst.Height || sy < 0 || sy >= src.Height) continue;
    const uint32_t* s = src.Row(int32_t(sy)) + b.sl;
    uint32_t* d = dst.Row(int32_t(dy)) + b.dl;
    for (int32_t c = 0; c < b.w; ++c) {
      const uint32_t sp = s[c];
      if (IsExactHole(sp)) continue;
      const int32_t a = int32_t(sp >> 24);
      int32_t w = tr == 0 ? (a / 3) * f / 255 : ((100 - tr) * a / 300) * f / 255;
      if (w < 0) w = 0;
      d[c] = BlendPixel(target(sp), d[c], uint32_t(w));
    }
  }
}

}  // namespace qv
