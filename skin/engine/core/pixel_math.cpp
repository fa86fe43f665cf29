/*
 * Does colour arithmetic on packed 32-bit values, one 8-bit channel at a time in floating point.
 * Mixing, saturation and hue shifts all finish through RoundByte, which clamps to 0..255, and
 * carry over the top byte of their (first) colour. No state is kept between calls.
 */
#include "core/pixel_math.h"

#include <algorithm>
#include <cmath>

#include "core/pixel_view.h"
#include "rtl/integer_math.h"

namespace qv::skin {

// Saturates at the int32 limits and maps NaN to 0, because casting a double outside the target
// range is undefined.
int32_t TruncGuarded(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

uint8_t RoundByte(double v) {
  const int32_t r = RoundHalfEven(v);
  return static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
}

// x weighs c1: 1 gives c1, 0 gives the channels of c2 under the top byte of c1.
uint32_t MixColors(uint32_t c1, uint32_t c2, double x) {
  uint32_t out = c1 & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
    out |= static_cast<uint32_t>(RoundByte(x * a + (1 - x) * b)) << shift;
  }
  return out;
}

// Moves each channel away from the average by amount percent: 90, 60, 30 with amount 50 become
// 105, 60, 15; -100 gives grey.
uint32_t ChangeSaturation(int32_t amount, uint32_t value) {
  if (amount == 0) return value;
  const int c[3] = {static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                    static_cast<int>((value >> 16) & 0xFF)};
  const double a = (c[0] + c[1] + c[2]) / 3.0;
  uint32_t out = value & 0xFF000000u;
  for (int i = 0; i < 3; ++i)
    out |= static_cast<uint32_t>(RoundByte(c[i] - (a - c[i]) * amount / 100.0)) << (8 * i);
  return out;
}

uint32_t ShiftHue(int32_t offset, uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double v = mx;
  const double s = mx == 0 ? 0.0 : static_cast<double>(mx - mn) / mx;
  // Greys have no hue; leaving here also keeps the division by mx - mn from hitting zero.
  if (s == 0) return pixel;
  const double k = 60.0 / (mx - mn);
  double h;
  if (r == mx)
    h = (g - b) * k;
  else if (g == mx)
    h = 120 + (b - r) * k;
  else
    h = 240 + (r - g) * k;
  if (h < 0) h += 360;
  int32_t hr = RoundHalfEven(static_cast<double>(offset) + h) % 360;
  // The remainder keeps the sign of a negative sum, so -30 becomes 330.
  if (hr < 0) hr += 360;
  const double hh = hr / 60.0;
  int i = static_cast<int>(hh);
  if (i > 5) i = 5;
  const double f = hh - i;
  auto lim = [](double x) { return x < 0 ? 0.0 : x > 255 ? 255.0 : x; };
  const double p = lim((1 - s) * v), q = lim((1 - s * f) * v), t = lim((1 - (1 - f) * s) * v);
  double rr, gg, bb;
  switch (i) {
    case 0: rr = v; gg = t; bb = p; break;
    case 1: rr = q; gg = v; bb = p; break;
    case 2: rr = p; gg = v; bb = t; break;
    case 3: rr = p; gg = q; bb = v; break;
    case 4: rr = t; gg = p; bb = v; break;
    default: rr = v; gg = p; bb = q; break;
  }
  return (pixel & 0xFF000000u) | (static_cast<uint32_t>(RoundByte(rr)) << 16) |
         (static_cast<uint32_t>(RoundByte(gg)) << 8) | RoundByte(bb);
}

uint32_t ShiftHueColor(int32_t offset, uint32_t value) {
  // ShiftHue rounds the hue to whole degrees, so even offset 0 could alter a colour there.
  if (offset == 0) return value;
  return ExchangeRedBlue(ShiftHue(offset, ExchangeRedBlue(value)));
}

}  // namespace qv::skin
