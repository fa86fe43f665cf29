/*
 * Turns gradient text into stops and paints them as bands of a 32-bit picture. Both painters pass
 * through Prepare, which clips the area, and then go by the Mode of the first stop. Vertical bands
 * hand each row and its colour to a callback that fills the row or mixes in a texture; a
 * horizontal gradient is computed once in the top row and carried down from there. Corner
 * gradients go to a painter kept in a process-wide atomic pointer.
 */
#include "core/gradient.h"

#include <algorithm>
#include <atomic>

#include "rtl/consts.h"
#include "rtl/exceptions.h"
#include "rtl/integer_math.h"
#include "rtl/number_text.h"
#include "core/pixel_math.h"
#include "core/skin_utils.h"

namespace qv::skin {

bool TryGradientInt(std::string_view f, int32_t& value) { return TryTextToInt(f, value); }

bool TryParseGradientData(std::string_view text, TsGradArray& stops, std::string* badField) {
  stops.clear();
  std::vector<std::string_view> fields;
  size_t start = 0;
  // With start == text.size() the loop runs once more, adds no field, and then start passes the
  // size and ends it.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  const size_t count = fields.size() / 5;
  stops.assign(count, TsGradStop{});
  // Only whole groups of five are converted: 12 fields give count 2, and the last two are not even
  // checked for being integers.
  for (size_t k = 0; k < count * 5; ++k) {
    int32_t v;
    if (!TryGradientInt(fields[k], v)) {
      if (badField) *badField = std::string(fields[k]);
      return false;
    }
    TsGradStop& s = stops[k / 5];
    switch (k % 5) {
      // Hexadecimal values from $80000000 up arrive as negative numbers, so they become 0 as well.
      case 0: s.Color1 = v < 0 ? 0 : uint32_t(v); break;
      case 1: s.Color2 = v < 0 ? 0 : uint32_t(v); break;
      case 2: s.Percent = uint8_t(std::clamp(v, 0, 100)); break;
      case 3: s.Mode = v; break;
      default: break;  // counted, not stored
    }
  }
  return true;
}

void ParseGradientData(std::string_view text, TsGradArray& stops) {
  std::string bad;
  if (!TryParseGradientData(text, stops, &bad)) {
    // The class library's conversion error, as its integer conversion raises it.
    throw EConvertError(ConvertErrorText(bad));
  }
}

namespace {

// Colour accumulators in single precision, as the painters interpolate.
struct Ramp {
  float r, g, b, dr, dg, db;
  Ramp(uint32_t c1, uint32_t c2, int64_t n) {
    r = float(c1 & 0xFF);
    g = float((c1 >> 8) & 0xFF);
    b = float((c1 >> 16) & 0xFF);
    // The divisor is the number of steps, not of rows: red from 0 to 255 with n = 5 rises by 51 a
    // step and reaches 255 on the sixth row. A count under 1 is taken as 1, which avoids a
    // division by zero.
    const float fn = float(n > 0 ? n : 1);
    dr = (float((c2 & 0xFF)) - r) / fn;
    dg = (float((c2 >> 8) & 0xFF) - g) / fn;
    db = (float((c2 >> 16) & 0xFF) - b) / fn;
  }
  uint32_t Pixel() const {
    // Stops keep red in the low byte, the picture keeps blue there, so the two change places.
    return 0xFF000000u | (uint32_t(RoundByte(r)) << 16) | (uint32_t(RoundByte(g)) << 8) | RoundByte(b);
  }
  void Step() { r += dr; g += dg; b += db; }
  // Rows above the picture are not visited one by one.
  void Skip(int64_t k) { r += dr * float(k); g += dg * float(k); b += db * float(k); }
};

inline uint32_t Solid(uint32_t c) { return 0xFF000000u | ExchangeRedBlue(c & 0x00FFFFFFu); }

// Common preparation: R limited to the picture; false when nothing is to be painted.
bool Prepare(const PixelView& bmp, PixRect& r, const TsGradArray& stops) {
  if (r.Empty() || stops.empty() || !bmp.Valid()) return false;
  // The painters write through row pointers without further checks and rely on r lying inside the
  // picture.
  r = r.ClippedTo(bmp.Bounds());
  return !r.Empty();
}

// Vertical bands: calls row(y, pixel) for every row of every band (rows may repeat where a
// band starts on the previous band's last row).
template <class RowFn>
void VerticalBands(const PixelView& bmp, const PixRect& r, const TsGradArray& stops, int64_t offset,
                   RowFn row) {
  const int64_t h = r.Height();
  const int64_t lastRow = std::min<int64_t>(r.Bottom, bmp.Height) - 1;
  int64_t s = r.Top + offset;
  for (size_t k = 0; k < stops.size(); ++k) {
    const TsGradStop& st = stops[k];
    const bool last = k + 1 == stops.size();
    // Percent is a share of the height counted from s, not a position: with h = 100, offset 0 and
    // s = 30, 20 per cent ends at row 50. The last stop ignores its Percent and runs to lastRow.
    int64_t e = last ? lastRow : std::min<int64_t>((h + offset) * st.Percent / 100 + s, lastRow);
    if (e - s <= 0) continue;
    const int64_t n = e - s;
    const int64_t first = std::max<int64_t>(s, 0);  // e <= lastRow < bmp.Height
    if (st.Color1 == st.Color2) {
      const uint32_t p = Solid(st.Color1);
      for (int64_t y = first; y <= e; ++y) row(int32_t(y), p);
    } else {
      Ramp ramp(st.Color1, st.Color2, n);
      // A negative offset can start a band above the picture. With s = -4 the ramp is advanced by
      // 4 steps, so row 0 gets the colour it would have had if all rows were drawn.
      if (first > s) ramp.Skip(first - s);
      for (int64_t y = first; y <= e; ++y, ramp.Step()) row(int32_t(y), ramp.Pixel());
    }
    // The next band begins on this band's last row and paints over it with its own first colour.
    s = e;
  }
}

// The horizontal gradient written into row R.Top.
void HorizontalRow(const PixelView& bmp, const PixRect& r, const TsGradArray& stops) {
  uint32_t* line = bmp.Row(r.Top);
  const int64_t lastCol = std::min<int64_t>(r.Right, bmp.Width) - 1;
  const double w = r.Width();
  int64_t c = r.Left;
  for (size_t k = 0; k < stops.size(); ++k) {
    const TsGradStop& st = stops[k];
    const bool last = k + 1 == stops.size();
    // The start column is added before rounding, and halves go to the even column: w = 50 and
    // Percent 25 give 12 for c = 0, but 14 for c = 1.
    const int64_t end = last ? lastCol : std::min<int64_t>(RoundHalfEven(st.Percent * (w / 100) + c), lastCol);
    if (end - c <= 0) continue;
    Ramp ramp(st.Color1, st.Color2, end - c);
    for (int64_t x = c; x <= end; ++x, ramp.Step()) line[x] = ramp.Pixel();
    c = end;
  }
}

inline uint32_t Mix(uint32_t p, uint32_t x, uint32_t w) { return 0xFF000000u | MixColorBytes(x, p, w); }

std::atomic<CornerGradientPainter> cornerPainter{nullptr};

}  // namespace

void SetCornerGradientPainter(CornerGradientPainter painter) { cornerPainter.store(painter); }

bool PaintGradient(const PixelView& bmp, PixRect r, const TsGradArray& stops, int32_t offset) {
  if (!Prepare(bmp, r, stops)) return false;
  const int32_t mode = stops[0].Mode;
  if (mode == 0) {
    VerticalBands(bmp, r, stops, offset, [&](int32_t y, uint32_t p) {
      std::fill(bmp.Row(y) + r.Left, bmp.Row(y) + r.Right, p);
    });
    return true;
  }
  if (mode == 1) {
    HorizontalRow(bmp, r, stops);
    for (int32_t y = r.Top + 1; y < r.Bottom; ++y)
      std::copy(bmp.Row(r.Top) + r.Left, bmp.Row(r.Top) + r.Right, bmp.Row(y) + r.Left);
    return true;
  }
  if (mode == 2) {
    // Loaded once, so the pointer tested for null is the one called, even if another thread
    // removes the painter in between.
    const CornerGradientPainter corners = cornerPainter.load();
    return corners && corners(bmp, r, stops);
  }
  return false;
}

void PaintGradientTexture(const PixelView& bmp, PixRect r, const TsGradArray& stops,
                          const PixelView& tex, PixRect tr, uint8_t weight) {
  if (!Prepare(bmp, r, stops) || !tex.Valid()) return;
  if (tr.Empty()) tr = tex.Bounds();
  // texel adds these corners to a remainder that is never negative, so negative ones would read
  // outside the texture.
  if (tr.Left < 0 || tr.Top < 0) return;
  int64_t tw = std::max<int64_t>(int64_t(tr.Right) - tr.Left, 0);
  int64_t th = std::max<int64_t>(int64_t(tr.Bottom) - tr.Top, 0);
  // An area reaching the texture's edge gets a period one short of it: a whole texture 64 rows
  // high repeats every 63 rows. A texture one pixel high or wide leaves a period of 0 and paints
  // nothing.
  if (tr.Top + th >= tex.Height) th = int64_t(tex.Height) - tr.Top - 1;
  if (tr.Left + tw >= tex.Width) tw = int64_t(tex.Width) - tr.Left - 1;
  if (tw <= 0 || th <= 0) return;  // no period to tile with
  const uint32_t w = weight;
  // Tiling counts from the picture's origin, not from r, so neighbouring areas painted with the
  // same texture rectangle line up.
  auto texel = [&](int32_t x, int32_t y) {
    return tex.At(int32_t(x % tw) + tr.Left, int32_t(y % th) + tr.Top);
  };
  const int32_t mode = stops[0].Mode;
  if (mode == 0) {
    VerticalBands(bmp, r, stops, 0, [&](int32_t y, uint32_t p) {
      uint32_t* line = bmp.Row(y);
      for (int32_t x = r.Left; x < r.Right; ++x) line[x] = Mix(p, texel(x, y), w);
    });
  } else if (mode == 1) {
    HorizontalRow(bmp, r, stops);
    const int64_t b = std::min<int64_t>(th, r.Height());
    const uint32_t* top = bmp.Row(r.Top);
    for (int64_t y = r.Top + 1; y < r.Top + b; ++y) {
      uint32_t* line = bmp.Row(int32_t(y));
      for (int32_t x = r.Left; x < r.Right; ++x) line[x] = Mix(top[x], texel(x, int32_t(y)), w);
    }
    // The top row is mixed last because the rows above are built from its plain colours; mixed
    // earlier, it would bring its texture into them.
    uint32_t* line = bmp.Row(r.Top);
    for (int32_t x = r.Left; x < r.Right; ++x) line[x] = Mix(line[x], texel(x, r.Top), w);
    // The first B - 1 rows repeat down to the bottom of R (at least one row per period).
    const int64_t period = std::max<int64_t>(b - 1, 1);
    // For an area 40 rows high and b = 16 the period is 15: rows 0 to 14 are copied to 15 to 29,
    // then to 30 to 39, which also replaces the row 15 mixed above.
    for (int64_t t = r.Top + period; t < r.Bottom; t += period)
      for (int64_t i = 0; i < period && t + i < r.Bottom; ++i)
        std::copy(bmp.Row(int32_t(r.Top + i)) + r.Left, bmp.Row(int32_t(r.Top + i)) + r.Right,
                  bmp.Row(int32_t(t + i)) + r.Left);
  }
}

}  // namespace qv::skin
