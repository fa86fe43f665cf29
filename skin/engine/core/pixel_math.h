// Colour arithmetic of the painting layer: rounding, mixing, a premultiplied pixel laid over
// another, weighting by a mask, saturation and hue.
// Colours are platform colour values ($00BBGGRR), pixels are $AARRGGBB (see pixel_view.h).
#pragma once
#include <algorithm>
#include <cstdint>

#include "core/pixel_view.h"

namespace qv::skin {

// Reals are rounded to integers by RoundHalfEven (rtl/integer_math.h).
// Truncation toward zero: NaN gives 0; values beyond the 32-bit range are clamped to it.
int32_t TruncGuarded(double v);
// A 64-bit coordinate limited to the 32-bit range.
inline int32_t Clamp32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v); }
// A channel value rounded and limited to 0..255.
uint8_t RoundByte(double v);

// Per channel Round(X * c1 + (1 - X) * c2), limited to 0..255; the top byte is C1's.
uint32_t MixColors(uint32_t c1, uint32_t c2, double x);

// The three colour bytes of A weighted W against B weighted 256 - W (W 0..256), each
// (a * W + b * (256 - W)) shr 8; the result's top byte is 0.
constexpr uint32_t MixColorBytes(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t iw = 256 - w;
  const uint32_t rb = ((a & 0x00FF00FFu) * w + (b & 0x00FF00FFu) * iw) >> 8;
  const uint32_t g = ((a & 0x0000FF00u) * w + (b & 0x0000FF00u) * iw) >> 8;
  return (rb & 0x00FF00FFu) | (g & 0x0000FF00u);
}
// A premultiplied pixel S laid over B, every byte (alpha included):
// c := min(s + (b * (255 - sA) + 127) div 255, 255).
inline uint32_t OverPixel(uint32_t s, uint32_t b) {
  const uint32_t k = 255 - (s >> 24);
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::min<uint32_t>(Ch(s, i) + (Ch(b, i) * k + 127) / 255, 255) << (8 * i);
  return v;
}
// The same with B's share truncated: c := min(s + b * (255 - sA) div 255, 255). It gives one
// less than OverPixel wherever b * (255 - sA) mod 255 is 128 or more. The unsliced frames of
// images in their own pictures (PaintSkinImageAt: check boxes, caption buttons, arrows) have
// always been laid over their background so, and keep that look.
inline uint32_t OverPixelTruncated(uint32_t s, uint32_t b) {
  const uint32_t k = 255 - (s >> 24);
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::min<uint32_t>(Ch(s, i) + Ch(b, i) * k / 255, 255) << (8 * i);
  return v;
}

// One byte faded: (d * W + s * (255 - W) + 127) shr 8 (W 0..255). The total weight is 255 but
// the division 256, so a byte 255 kept whole (W 255) or copied whole (W 0) comes out as 254.
constexpr uint8_t FadeByte(uint32_t d, uint32_t s, uint32_t w) { return uint8_t((d * w + s * (255 - w) + 127) >> 8); }

// d := ((d - s) * m + s * 256) shr 8 on the three colour channels, alpha kept.
inline uint32_t MaskBlend(uint32_t d, uint32_t s, uint32_t m) {
  uint32_t v = d & 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    const int32_t dc = int32_t(Ch(d, i)), sc = int32_t(Ch(s, i)), mc = int32_t(Ch(m, i));
    int32_t c = ((dc - sc) * mc + sc * 256) >> 8;
    c = c < 0 ? 0 : c > 255 ? 255 : c;
    v |= uint32_t(c) << (8 * i);
  }
  return v;
}

// Amount 0 returns Value. Otherwise every low byte c becomes Round(c - (a - c) * Amount / 100)
// limited to 0..255, a the average of the three low bytes; the top byte is kept. The same
// formula serves colour-order and pixel-order values.
uint32_t ChangeSaturation(int32_t amount, uint32_t value);
inline uint32_t SaturateColor(uint32_t value, int32_t amount) { return ChangeSaturation(amount, value); }

// Turns the hue of a pixel (pixel order) by Offset degrees; grey pixels come back unchanged.
uint32_t ShiftHue(int32_t offset, uint32_t pixel);
// The same for a colour-order value; Offset 0 returns Value unchanged.
uint32_t ShiftHueColor(int32_t offset, uint32_t value);
// A colour-order value with its hue turned, then its saturation changed (each step left out
// when its amount is 0), as a skinned control's own hue offset and saturation show it.
inline uint32_t ShiftHueSaturation(uint32_t value, int32_t hueOffset, int32_t saturation) {
  if (hueOffset != 0) value = ShiftHueColor(hueOffset, value);
  if (saturation != 0) value = SaturateColor(value, saturation);
  return value;
}

}  // namespace qv::skin