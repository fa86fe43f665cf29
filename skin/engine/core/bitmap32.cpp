/*
 * Fills, recolours, blends and copies 32-bit pictures in place, through views that do not own
 * their pixels. The drawing routines test their views, limit the rectangles to the pictures and
 * then walk row by row; where views or sizes do not fit they return without changing a pixel. The
 * row helpers take vector steps first and finish with a scalar loop of the same formula, so a
 * change to one has to be made in both. TacFast32 and TacFastSum32 keep a binding between calls:
 * bind, set rectangles and weight, then fill or blend. Pixels hold blue in the low byte, colour
 * arguments red, hence the exchanges.
 */
#include "core/bitmap32.h"

#include <algorithm>
#include <cstring>

#include "core/pixel_math.h"
#include "core/premultiply.h"
#include "core/row_kernels.h"

namespace qv::skin {

#ifdef QV_AVX2
// The processor is asked once, on the first call, and the answer kept, so the row helpers can ask
// again for every row at little cost.
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

namespace {

// R limited to the picture; false when nothing is left.
bool ClipToView(const PixelView& v, const PixRect& r, int32_t& x0, int32_t& y0, int32_t& x1,
                int32_t& y1) {
  // An unusable view returns before the four limits are set, so callers may read them only after
  // true. The right and bottom limits are exclusive: x1 - x0 is the number of columns.
  if (!v.Valid()) return false;
  const PixRect c = r.ClippedTo(v.Bounds());
  x0 = c.Left;
  y0 = c.Top;
  x1 = c.Right;
  y1 = c.Bottom;
  return !c.Empty();
}

bool SameSize(const PixelView& a, const PixelView& b) {
  return a.Width == b.Width && a.Height == b.Height;
}

// The weight w counts in 256ths. With t = 200, d = 100 and w = 128 a channel becomes (25600 +
// 12800) shr 8 = 150. A source alpha of 255 used as w is one step short of full weight, so 255
// over 0 gives 254.
inline uint32_t BlendPixel(uint32_t target, uint32_t d, uint32_t w) {
  // ((t - d) * w + d * 256) shr 8 = (t * w + d * (256 - w)) shr 8 for the three colour bytes.
  return MixColorBytes(target, d, w) | (d & 0xFF000000u);
}

// True when two runs of n pixels share no byte (or are the very same pixels); the vector loops
// need that, a picture drawn onto a shifted copy of itself takes the pixel-by-pixel loop.
inline bool Disjoint(const uint32_t* p, const uint32_t* q, int32_t n) {
  return p == q || p + n <= q || q + n <= p;  // the same pixels: each lane reads its own
}

// Rows of the per-frame blends. Each gives exactly the result of its scalar formula; where the
// source and destination runs are apart, the vector bodies of row_kernels.h do whole steps
// first: eight pixels at a time with AVX2 (chosen at run time), then four with SSE2 (present
// on every x86-64 processor).

// Every byte: d := (d * w + s * (255 - w) + 127) shr 8.
void FadeRow(uint8_t* d, const uint8_t* s, size_t bytes, uint32_t w) {  // d and s apart
  // The count of bytes done passes from one loop to the next. Unlike the other row helpers this
  // one makes no Disjoint test: it relies on BlendRect to send only runs that share no byte.
  size_t i = 0;
#ifdef QV_AVX2
  if (HasAvx2()) i = FadeBytesAvx2(d, s, bytes, w);
#endif
#ifdef QV_SSE2
  i = FadeBytes<Lanes128>(d, s, bytes, w, i);
#endif
  for (; i < bytes; ++i) d[i] = FadeByte(d[i], s[i], w);
}

// Colour bytes: d := (w * a + (256 - w) * b) shr 8 (w <= 256); d's alpha kept.
void CrossFadeRow(uint32_t* d, const uint32_t* a, const uint32_t* b, int32_t n, uint32_t w) {
  int32_t x = 0;
#ifdef QV_SSE2
  // Only d is written, so it must be apart from a and from b, while a and b may overlap each
  // other. When the test fails x stays 0 and the scalar loop does the whole row.
  if (Disjoint(d, a, n) && Disjoint(d, b, n)) {
#ifdef QV_AVX2
    if (HasAvx2()) x = CrossFadePixelsAvx2(d, a, b, n, w);
#endif
    x = CrossFadePixels<Lanes128>(d, a, b, n, w, x);
  }
#endif
  for (; x < n; ++x) d[x] = MixColorBytes(a[x], b[x], w) | (d[x] & 0xFF000000u);
}

// One pixel of SourceAlphaRow.
template <bool kAlphaUnion>
uint32_t SourceAlphaPixel(uint32_t sp, uint32_t dp) {
  const uint32_t a = sp >> 24;
  if constexpr (!kAlphaUnion) return BlendPixel(sp, dp, a);
  const uint32_t da = dp >> 24;
  // Alpha union: the source covers its share of what the destination leaves open. With da = 128
  // and a = 128 this is 128 + 16256 / 255 = 191; da = 0 gives a, da = 255 stays 255, so the result
  // fits its byte.
  const uint32_t na = da + a * (255 - da) / 255;  // a = 0 keeps da
  return (BlendPixel(sp, dp, a) & 0x00FFFFFFu) | (na << 24);
}

// Colour blend with the source alpha of each pixel. kAlphaUnion: DrawAlphaBitmap without
// background (alpha union); otherwise DrawBitmap32's plain case (destination alpha kept).
template <bool kAlphaUnion>
void SourceAlphaRow(uint32_t* d, const uint32_t* s, int32_t n) {
  int32_t x = 0;
#ifdef QV_SSE2
  if (Disjoint(d, s, n)) {
#ifdef QV_AVX2
    if (HasAvx2()) x = SourceAlphaPixelsAvx2<kAlphaUnion>(d, s, n);
#endif
    x = SourceAlphaPixels<Lanes128, kAlphaUnion>(d, s, n, x);
  }
#endif
  for (; x < n; ++x) d[x] = SourceAlphaPixel<kAlphaUnion>(s[x], d[x]);
}

}  // namespace

void OverPremultipliedRow(uint32_t* d, const uint32_t* s, int32_t n) {
  int32_t x = 0;
#ifdef QV_SSE2
  if (Disjoint(d, s, n)) {
#ifdef QV_AVX2
    if (HasAvx2()) x = OverPixelsAvx2(d, s, n);
#endif
    x = OverPixels<Lanes128>(d, s, n, x);
    // The last one to three pixels: two, then one, through the low lanes.
    using L = Lanes128;
    // After the steps of four at most three pixels are left: of 7, four are done above, two here
    // and one below. The 8-byte load and store touch exactly two pixels, so nothing beyond the row
    // is read or written.
    if (x + 2 <= n) {
      const __m128i sv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + x));
      const __m128i dv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + x));
      const __m128i below = OverBelow<L>(L::Lo(sv), L::Lo(dv));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + x), L::AddSaturated8(sv, L::Pack(below, below)));
      x += 2;
    }
    if (x < n) {
      const __m128i sv = _mm_cvtsi32_si128(int32_t(s[x])), dv = _mm_cvtsi32_si128(int32_t(d[x]));
      const __m128i below = OverBelow<L>(L::Lo(sv), L::Lo(dv));
      d[x] = uint32_t(_mm_cvtsi128_si32(L::AddSaturated8(sv, L::Pack(below, below))));
      ++x;
    }
  }
#endif
  // Does the whole row when the runs overlap or QV_SSE2 is not defined; otherwise x already equals
  // n here.
  for (; x < n; ++x) d[x] = OverPixel(s[x], d[x]);
}

// ---- TacFast32 ----

bool TacFast32::BindBitmap(const PixelView& bmp) {
  // Width = 0 marks a refused picture. View keeps its former value in that case, which is why
  // FillRect tests Width before it uses View.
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

// GetPixel and SetPixel exchange red and blue against the picture's own order. FillRect does not:
// it takes a value already in the picture's order.
uint32_t TacFast32::GetPixel(int32_t x, int32_t y) const { return ExchangeRedBlue(View.At(x, y)); }

void TacFast32::SetPixel(int32_t x, int32_t y, uint32_t value) const {
  View.Set(x, y, ExchangeRedBlue(value));
}

// The caller's variable itself is made opaque, even when nothing is filled afterwards.
void TacFast32::FillRect(const PixRect& r, uint32_t& color) const {
  color |= 0xFF000000u;
  int32_t x0, y0, x1, y1;
  if (Width == 0 || !ClipToView(View, r, x0, y0, x1, y1)) return;
  for (int32_t y = y0; y < y1; ++y) std::fill(View.Row(y) + x0, View.Row(y) + x1, color);
}

// ---- TacFastSum32 ----

bool TacFastSum32::BindBitmaps(const PixelView& src, const PixelView& dst) {
  // Both pictures are tested before either is stored, so a refused pair leaves an earlier binding
  // in place; callers have to stop on false rather than go on to BlendRect.
  if (!src.Valid() || !dst.Valid() || src.Width < 2 || src.Height < 2 || dst.Width < 2 ||
      dst.Height < 2)
    return false;
  Src = src;
  Dst = dst;
  CommonWidth = std::min(src.Width, dst.Width);
  CommonHeight = std::min(src.Height, dst.Height);
  return true;
}

// The size comes from the destination rectangle. The source is lined up by its left and bottom
// edges only; SrcTop and SrcRight are not read here.
void TacFastSum32::BlendRect() const {
  if (!Src.Valid() || !Dst.Valid()) return;
  // Source column = x - DstLeft + SrcLeft, source row = y - DstBottom + SrcBottom.
  const int64_t dx = int64_t(SrcLeft) - DstLeft, dy = int64_t(SrcBottom) - DstBottom;
  // Source column 0 falls on destination column -dx, and the source ends before column Src.Width -
  // dx. With SrcLeft = 5, DstLeft = 0 and a source 20 wide, dx is 5 and destination column 14 is
  // the last one possible. Rows are limited in the same way.
  const int64_t x0 = std::max<int64_t>({DstLeft, 0, -dx});
  const int64_t x1 = std::min<int64_t>({DstRight, Dst.Width, Src.Width - dx});
  const int64_t y0 = std::max<int64_t>({DstTop, 0, -dy});
  const int64_t y1 = std::min<int64_t>({DstBottom, Dst.Height, Src.Height - dy});
  if (x0 >= x1 || y0 >= y1) return;
  const uint32_t w = DstWeight;
  const size_t bytes = size_t(x1 - x0) * 4;
  // Rows go from the bottom up, and overlapping bytes from the last to the first. When a part is
  // blended further down or to the right within the same picture, its source bytes are therefore
  // read before they are overwritten.
  for (int64_t y = y1 - 1; y >= y0; --y) {
    uint8_t* d = reinterpret_cast<uint8_t*>(Dst.Row(int32_t(y)) + x0);
    const uint8_t* s = reinterpret_cast<const uint8_t*>(Src.Row(int32_t(y + dy)) + (x0 + dx));
    if (d < s + bytes && s < d + bytes) {
      // The same picture with overlapping parts: keep the documented walking order.
      for (size_t i = bytes; i-- > 0;) d[i] = FadeByte(d[i], s[i], w);
    } else {
      FadeRow(d, s, bytes, w);
    }
  }
}

// ---- one picture ----

void FillBitmapRect32(const PixelView& bmp, const PixRect& r, uint32_t color) {
  // Going through TacFast32 means that a picture less than 2 pixels wide or high stays unfilled.
  // The exchanged colour needs a variable of its own because FillRect writes the opaque value
  // back.
  TacFast32 f;
  if (!f.BindBitmap(bmp)) return;
  uint32_t c = ExchangeRedBlue(color);
  f.FillRect(r, c);
}

void ClearPixels(const PixelView& bmp) {
  if (!bmp.Valid()) return;
  for (int32_t y = 0; y < bmp.Height; ++y) std::memset(bmp.Row(y), 0, static_cast<size_t>(bmp.Width) * 4);
}

// Stops at the first pixel that qualifies. With atLeast = 1 the question is whether anything is
// not fully transparent; with 0 the first pixel already answers true.
bool AnyPixelAlpha(const PixelView& bmp, uint8_t atLeast) {
  if (!bmp.Valid()) return false;
  for (int32_t y = 0; y < bmp.Height; ++y) {
    const uint32_t* row = bmp.Row(y);
    for (int32_t x = 0; x < bmp.Width; ++x)
      if ((row[x] >> 24) >= atLeast) return true;
  }
  return false;
}

void MakeOpaqueButHoles(const PixelView& bmp) {
  if (!bmp.Valid()) return;
  for (int32_t y = 0; y < bmp.Height; ++y) MakePixelsOpaque(bmp.Row(y), static_cast<size_t>(bmp.Width));
}

void FillBitmapFrame32(const PixelView& bmp, const PixRect& r, int32_t wl, int32_t wt, int32_t wr,
                       int32_t wb, uint32_t color) {
  // The four bands share no pixel as long as the widths fit into r: the top band has the full
  // width, the left one runs below it to the bottom, the bottom one starts after the left one, and
  // the right one fits between top and bottom. For a 10 by 10 rectangle with widths of 1 they hold
  // 10 + 9 + 9 + 8 = 36 pixels.
  const int32_t topIn = Clamp32(int64_t(r.Top) + wt), leftIn = Clamp32(int64_t(r.Left) + wl);
  const int32_t bottomIn = Clamp32(int64_t(r.Bottom) - wb), rightIn = Clamp32(int64_t(r.Right) - wr);
  FillBitmapRect32(bmp, {r.Left, r.Top, r.Right, topIn}, color);
  FillBitmapRect32(bmp, {r.Left, topIn, leftIn, r.Bottom}, color);
  FillBitmapRect32(bmp, {leftIn, bottomIn, r.Right, r.Bottom}, color);
  FillBitmapRect32(bmp, {rightIn, topIn, r.Right, bottomIn}, color);
}

void SetRectAlpha(const PixelView& bmp, const PixRect& r, uint8_t alpha, bool spareHoles) {
  int32_t x0, y0, x1, y1;
  if (!ClipToView(bmp, r, x0, y0, x1, y1)) return;
  // Only the top byte is replaced; the colour bytes are not rescaled to the new alpha.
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
  // Right and Bottom name the last column and row to change, unlike the exclusive edges FillRect
  // uses. PaintDisabledLook passes the full width and height, which this cuts back to the last
  // pixel.
  const int32_t x1 = std::min(r.Right, bmp.Width - 1), y1 = std::min(r.Bottom, bmp.Height - 1);
  // k is indexed like the bytes of a pixel, blue first, so the channels of color are taken in the
  // order 2, 1, 0.
  const double k[3] = {double(Ch(color, 2)), double(Ch(color, 1)), double(Ch(color, 0))};
  for (int32_t y = y0; y <= y1; ++y) {
    uint32_t* row = bmp.Row(y);
    for (int32_t x = x0; x <= x1; ++x) {
      uint32_t v = row[x] & 0xFF000000u;
      // percent is the share of the old colour that stays: with 40, a channel of 200 and a target
      // of 100 give 80 + 60 = 140.
      for (int i = 0; i < 3; ++i) v |= uint32_t(RoundByte(p * Ch(row[x], i) + (1 - p) * k[i])) << (8 * i);
      row[x] = v;
    }
  }
}

// x is the share of the old colour that stays, as a fraction: with 0.4, a channel of 200 and a
// target of 100 give 0.4 * 100 + 100 = 140. Unlike BlendRectToColor this passes over exact holes.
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
  const int k[3] = {int(Ch(color, 2)), int(Ch(color, 1)), int(Ch(color, 0))};
  for (int32_t y = 0; y < bmp.Height; ++y) {
    uint32_t* row = bmp.Row(y);
    const uint32_t* m = mask.Row(y);
    for (int32_t x = 0; x < bmp.Width; ++x) {
      uint32_t v = row[x] & 0xFF000000u;
      for (int i = 0; i < 3; ++i) {
        const int c = Ch(row[x], i), mm = Ch(m[x], i);
        // Each mask channel weighs its own colour channel: 0 gives the tint colour, higher values
        // keep more of the picture. With c = 200, k = 100 and mm = 128 the result is (12800 +
        // 25600) shr 8 = 150. The sum equals c * mm + k * (256 - mm), so it is not negative and
        // fits a byte after the shift.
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
      // The key is compared with the whole stored pixel, alpha included and in the picture's byte
      // order.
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
      // Pixels with three equal channels are grey and have no hue to shift or saturation to
      // change, so they keep their value, as exact holes do.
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

void PaintDisabledLook(const PixelView& bmp, uint8_t kind, const TacBgSource& bg, PixPoint offset,
                       const TacBlendFallback& fallback) {
  if (!bmp.Valid()) return;
  // The bits of kind are independent. Greying comes first, so with both set it is the grey picture
  // that is blended toward the background.
  if (kind & SetOf(dkGrayed)) GrayBitmap(bmp);
  if (kind & SetOf(dkBlended)) {
    PixRect r{0, 0, bmp.Width, bmp.Height};
    if (bg.HasPixels()) {
      const int64_t dx = int64_t(bg.X) + offset.X, dy = int64_t(bg.Y) + offset.Y;
      // The area of the background's picture that lies under bmp. BlendKeyedBitmap counts Right
      // and Bottom as inside, but that extra column and row fall beyond bmp and are dropped by its
      // destination test. The weight 0.4 keeps 40 percent of bmp.
      r = {Clamp32(r.Left + dx), Clamp32(r.Top + dy), Clamp32(r.Right + dx), Clamp32(r.Bottom + dy)};
      BlendKeyedBitmap(bmp, 0, 0, bg.Bmp, r, 0.4, kHoleColor);
    } else {
      // Nothing known behind and no colour of the control either: no blend toward the hole
      // colour.
      const uint32_t c = IsHoleColor(bg.FillColor) ? fallback.Color : bg.FillColor;
      if (IsHoleColor(c)) return;
      if (fallback.SpareHoles)
        BlendBitmapToColor(bmp, c, fallback.KeepPercent / 100.0);
      else
        BlendRectToColor(bmp, r, fallback.KeepPercent, c);
    }
  }
}

// ---- two pictures ----

void BlendBitmapsEqualSize(const PixelView& dst, const PixelView& src, uint8_t dstWeight) {
  if (!SameSize(dst, src)) return;
  TacFastSum32 f;
  if (!f.BindBitmaps(src, dst)) return;
  // dstWeight is the share of the picture already in dst: 255 leaves src no weight, 0 leaves dst
  // none.
  f.DstWeight = dstWeight;
  f.DstRight = f.SrcRight = dst.Width;
  f.DstBottom = f.SrcBottom = dst.Height;
  f.BlendRect();
}

void BlendBitmapPart(const PixelView& dst, const PixelView& src, uint8_t dstWeight, PixRect sr,
                     PixPoint pos) {
  if (!dst.Valid() || !src.Valid()) return;
  int64_t l = sr.Left, t = sr.Top, r = sr.Right, b = sr.Bottom, x = pos.X, y = pos.Y;
  // A negative start on one side is cut off and the other side moves along, so the pairing of
  // pixels holds. With x = -5 and l = 0 the copy starts at source column 5 and destination column
  // 0; with x = 4 and l = -3 it starts at 0 and 7.
  if (x < 0) { l -= x; x = 0; }
  if (y < 0) { t -= y; y = 0; }
  if (l < 0) { x -= l; l = 0; }
  if (t < 0) { y -= t; t = 0; }
  if (r <= l || b <= t || x >= dst.Width || y >= dst.Height || l >= src.Width || t >= src.Height)
    return;
  // The starts are inside both pictures by now, so limiting the ends leaves at least one pixel,
  // and the conversions to 32 bits below lose nothing.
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
  // Right and Bottom count as part of the source area here, so both limits are last indexes and
  // the loops run up to and including them.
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
      // All 32 bits are compared, so a pixel with the key's colour but another alpha is blended.
      if (sp == key) continue;
      uint32_t v = d[dx] & 0xFF000000u;
      for (int i = 0; i < 3; ++i) {
        const double sc = Ch(sp, i), dc = Ch(d[dx], i);
        // blend is the share of the destination that stays: with 0.4, sc = 200 and dc = 100 give
        // 200 - 40 = 160. The destination's alpha is kept.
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
      CrossFadeRow(d, pa, pb, dst.Width, uint32_t(w));
      continue;
    }
    for (int32_t x = 0; x < dst.Width; ++x) {
      uint32_t v = d[x] & 0xFF000000u;
      for (int i = 0; i < 3; ++i) {
        // With a mask, each of its channels replaces weight for that colour channel. A weight
        // counts in 256ths of a: 0 gives b, 256 gives a.
        const int32_t ww = pm ? Ch(pm[x], i) : w;
        const int32_t ac = Ch(pa[x], i), bc = Ch(pb[x], i);
        const int32_t r = (ww * (ac - bc) + bc * 256) >> 8;
        // The clamp matters for weights above 256, which go past a: w = 512 with ac = 200 and bc =
        // 100 gives 300, stored as 255.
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
  // k has a zero top byte. Without compare24 only pixels whose alpha is 0 can therefore match the
  // key; an opaque pixel of the same colour is copied.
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
  // The block's size comes from dr, and of sr only Left and Top are used. A dr with Right below
  // Left counts as width 0, so nothing is copied.
  const int64_t bw = std::min<int64_t>(std::max<int64_t>(int64_t(dr.Right) - dr.Left, 0), int64_t(src.Width) - sr.Left);
  const int64_t bh = std::min<int64_t>(std::max<int64_t>(int64_t(dr.Bottom) - dr.Top, 0), int64_t(src.Height) - sr.Top);
  // Offsets o of the block for which destination, source (and key) pixels all exist.
  int64_t x0 = std::max<int64_t>({0, -int64_t(dr.Left), -int64_t(sr.Left)});
  // Offsets count from the corner of the unclipped block. With dr.Left = -3 and sr.Left = 0 they
  // start at 3, so destination column 0 takes source column 3.
  int64_t x1 = std::min<int64_t>({bw, int64_t(dst.Width) - dr.Left, int64_t(src.Width) - sr.Left});
  int64_t y0 = std::max<int64_t>({0, -int64_t(dr.Top), -int64_t(sr.Top)});
  int64_t y1 = std::min<int64_t>({bh, int64_t(dst.Height) - dr.Top, int64_t(src.Height) - sr.Top});
  if (key) {
    x0 = std::max<int64_t>(x0, -int64_t(ko.X));
    x1 = std::min<int64_t>(x1, int64_t(key->Width) - ko.X);
    y0 = std::max<int64_t>(y0, -int64_t(ko.Y));
    y1 = std::min<int64_t>(y1, int64_t(key->Height) - ko.Y);
  }
  for (int64_t oy = y0; oy < y1; ++oy) {
    uint32_t* d = dst.Row(int32_t(dr.Top + oy));
    const uint32_t* s = src.Row(int32_t(sr.Top + oy));
    const uint32_t* k = key ? key->Row(int32_t(ko.Y + oy)) : nullptr;
    for (int64_t ox = x0; ox < x1; ++ox) {
      // Without a key picture the destination is its own key: its hole-coloured pixels are the
      // ones replaced.
      const uint32_t kp = k ? k[ko.X + ox] : d[dr.Left + ox];
      if (IsHoleColor(kp)) d[dr.Left + ox] = s[sr.Left + ox];
    }
  }
}

PixPoint MaskCornerOrigin(const PixRect& r, int32_t fw, int32_t fh, int32_t wr, int32_t wb,
                          int32_t corner) {
  // Where a corner piece of wr by wb begins so that it ends flush with the right or bottom edge of
  // an area fw by fh at r's corner: Left = 10, fw = 30 and wr = 8 give 32. Corners other than 14,
  // 16 and 17 get the top left.
  const int32_t right = Clamp32(int64_t(r.Left) + fw - wr), bottom = Clamp32(int64_t(r.Top) + fh - wb);
  switch (corner) {
    case 14: return {right, r.Top};
    case 16: return {r.Left, bottom};
    case 17: return {right, bottom};
    default: return {r.Left, r.Top};
  }
}

namespace {

// One row of a block over a ready background: exact holes take the background's pixel (only
// with fillHoles; the row ends where the background does, Bx/By being the background's
// coordinates of the row's first pixel), every other pixel becomes Blend(s, d).
template <class BlendFn>
void BlendRowOverBackground(uint32_t* d, const uint32_t* s, int32_t n, const TacBgSource& bg, int64_t bx, int64_t by,
                            bool fillHoles, BlendFn Blend) {
  const PixelView back = bg.Bmp;  // a copy: the pixel stores below cannot change it
  for (int32_t c = 0; c < n; ++c) {
    const uint32_t sp = s[c];
    if (IsExactHole(sp)) {
      if (!fillHoles) continue;
      if (bx + c < 0 || by < 0 || bx + c >= back.Width || by >= back.Height) break;
      d[c] = back.At(int32_t(bx + c), int32_t(by)) | 0xFF000000u;
      continue;
    }
    d[c] = Blend(sp, d[c]);
  }
}

}  // namespace

void DrawAlphaBitmap(PixRect dr, PixRect sr, const PixelView& dst, const PixelView& src,
                     const TacBgSource& bg, bool fillHoles) {
  PixBlock b;
  if (!ClipBlock(dr, sr, dst, src, b)) return;
  // Without background pixels, holes get no treatment of their own: SourceAlphaRow blends them by
  // their alpha like the rest. With a background, its coordinates are the origin plus the clipped
  // destination position, so bg.X = 20 and a block starting at column 5 read from column 25.
  const bool ready = bg.Ready && bg.Bmp.Valid();
  for (int32_t row = 0; row < b.h; ++row) {
    const uint32_t* s = src.Row(b.st + row) + b.sl;
    uint32_t* d = dst.Row(b.dt + row) + b.dl;
    if (!ready)
      SourceAlphaRow<true>(d, s, b.w);
    else
      BlendRowOverBackground(d, s, b.w, bg, int64_t(bg.X) + b.dl, int64_t(bg.Y) + b.dt + row, fillHoles,
                             SourceAlphaPixel<true>);
  }
}

void DrawBitmap32(PixRect dr, PixRect sr, const PixelView& dst, const PixelView& src,
                  const TacBgSource& bg, bool fillHoles, uint32_t blendColor, int32_t transparency,
                  bool reflected) {
  PixBlock b;
  if (!ClipBlock(dr, sr, dst, src, b)) return;
  const int32_t tr = std::clamp(transparency, 0, 100);
  const bool tinted = blendColor != kClNone;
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
  // Transparency takes its percentage off the source alpha: tr = 50 turns 255 into 127, and 100
  // leaves a weight of 0.
  auto weight = [tr](uint32_t a) { return tr == 0 ? a : uint32_t((100 - tr) * int32_t(a) / 100); };

  const auto blend = [&](uint32_t sp, uint32_t dp) {
    const uint32_t a = sp >> 24;
    const uint32_t v = BlendPixel(target(sp), dp, weight(a));
    // Over a background, a plain draw raises the destination's alpha to the source's where that is
    // higher; a tinted or partly transparent draw keeps the destination's alpha.
    return tr == 0 && !tinted ? (v & 0x00FFFFFFu) | (std::max(v >> 24, a) << 24) : v;
  };
  const bool ready = bg.Ready && bg.Bmp.Valid();
  for (int32_t row = 0; row < b.h; ++row) {
    const uint32_t* s = src.Row(b.st + row) + b.sl;
    uint32_t* d = dst.Row(b.dt + row) + b.dl;
    if (ready) {
      BlendRowOverBackground(d, s, b.w, bg, int64_t(bg.X) + b.dl, int64_t(bg.Y) + b.dt + row, fillHoles, blend);
    } else if (!tinted && tr == 0) {
      SourceAlphaRow<false>(d, s, b.w);
    } else {
      for (int32_t c = 0; c < b.w; ++c) d[c] = BlendPixel(target(s[c]), d[c], weight(s[c] >> 24));
    }
  }

  if (!reflected) return;
  const int32_t half = src.Height / 2;
  const int64_t n = std::min<int64_t>(int64_t(dst.Height) - dr.Bottom - 1, half - 1);
  // A source one row high makes half 0 and n negative, so this return also keeps the division
  // below from dividing by zero.
  if (n < 1) return;
  const uint8_t step = uint8_t(255 / half);
  uint8_t f = 255;
  // Destination rows go down while source rows go up, which mirrors the picture, and f fades it.
  // For a source 20 high, half is 10 and step 25, so with room below the nine rows use 255, 230
  // and so on down to 55.
  for (int64_t i = 1; i <= n; ++i, f = uint8_t(f - step)) {
    const int64_t dy = int64_t(dr.Bottom) + i, sy = int64_t(sr.Bottom) - 1 - i;
    if (dy < 0 || dy >= dst.Height || sy < 0 || sy >= src.Height) continue;
    const uint32_t* s = src.Row(int32_t(sy)) + b.sl;
    uint32_t* d = dst.Row(int32_t(dy)) + b.dl;
    for (int32_t c = 0; c < b.w; ++c) {
      const uint32_t sp = s[c];
      if (IsExactHole(sp)) continue;
      const int32_t a = int32_t(sp >> 24);
      // The reflection starts at a third of the normal weight: an alpha of 255 gives 85 at f = 255
      // and 18 at f = 55. With tr = 50 it starts at 12750 / 300 = 42.
      int32_t w = tr == 0 ? (a / 3) * f / 255 : ((100 - tr) * a / 300) * f / 255;
      if (w < 0) w = 0;
      d[c] = BlendPixel(target(sp), d[c], uint32_t(w));
    }
  }
}

}  // namespace qv::skin
