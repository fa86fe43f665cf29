// Colour arithmetic of the painting layer: rounding, mixing, saturation and hue.
// Colours are platform colour values ($00BBGGRR), pixels are $AARRGGBB (see pixel_view.h).
#pragma once
#include <cstdint>

namespace qv::skin {

// Real to integer as the painting layer does it: nearest integer, halves to the even
// neighbour. NaN gives 0; values beyond the 32-bit range are clamped to it.
int32_t RoundEven(double v);
// Truncation toward zero with the same guards.
int32_t TruncGuarded(double v);
// A channel value rounded and limited to 0..255.
uint8_t RoundByte(double v);

// Per channel Round(X * c1 + (1 - X) * c2), limited to 0..255; the top byte is C1's.
uint32_t MixColors(uint32_t c1, uint32_t c2, double x);

// Amount 0 returns Value. Otherwise every low byte c becomes Round(c - (a - c) * Amount / 100)
// limited to 0..255, a the average of the three low bytes; the top byte is kept. The same
// formula serves colour-order and pixel-order values.
uint32_t ChangeSaturation(int32_t amount, uint32_t value);
inline uint32_t SaturateColor(uint32_t value, int32_t amount) { return ChangeSaturation(amount, value); }

// Turns the hue of a pixel (pixel order) by Offset degrees; grey pixels come back unchanged.
uint32_t ShiftHue(int32_t offset, uint32_t pixel);
// The same for a colour-order value; Offset 0 returns Value unchanged.
uint32_t ShiftHueColor(int32_t offset, uint32_t value);

}  // namespace qv::skin