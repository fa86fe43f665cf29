// The pixel side of glowing and alpha-keeping text: the Gaussian blur of an 8-bit mask, the
// glow laid through such a mask, and text colour laid through a black-on-white text picture
// without losing the picture's alpha channel. No windows.h.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/pixel_view.h"

namespace qv::skin {

// An 8-bit plane (one byte a pixel), rows addressed through a signed step.
struct BytePlane {
  uint8_t* FirstRow = nullptr;
  ptrdiff_t RowStep = 0;
  int32_t Width = 0, Height = 0;
  bool Valid() const { return FirstRow && Width > 0 && Height > 0; }
  uint8_t* Row(int32_t y) const { return FirstRow + static_cast<ptrdiff_t>(y) * RowStep; }
};

// Weights -100..100 of the Gaussian of size S, normalised twice (see GaussianRadius).
struct GaussianKernel {
  int32_t Radius = 1;
  std::array<float, 201> W{};  // W[i + 100]
};
// The kernel for glow size S: w(i) = exp(-(i/S)^2 / 2), normalised; the radius is where
// the tail (summed from 100 down) reaches 1/510, at least 1. Sizes below 1 count as 1.
GaussianKernel MakeGaussianKernel(int32_t size);
// Rows then columns, edge pixels repeated; each result truncated and limited to 0..255.
void BlurPlane(const BytePlane& plane, int32_t size);

// The glow through Mask laid into Dst at (X, Y): for each mask value m below 255 the Dst
// pixel's channels go toward the glow colour (colour order $00BBGGRR) by (255 - m) / 255 and
// its alpha grows by (255 - m) * (255 - a) div 255. Clipped to Dst.
void LayGlowThroughMask(const PixelView& dst, int32_t x, int32_t y, const BytePlane& mask, uint32_t glowColor);

// Text colour laid through a black-on-white text picture Text (same size as the written
// area) into Dst at (X, Y): every text pixel that is not white sets the Dst pixel's channels
// to ((d - k) * t + k * 256) shr 8 (Strong) or ((d - k) * t div 2 + k * 256) shr 8, t the text
// pixel's channel and k the colour's; the written pixel gets alpha 255. White text pixels
// leave Dst untouched, alpha included. Negative X or Y skips those columns or rows.
void LayTextColor(const PixelView& dst, int32_t x, int32_t y, const PixelView& text, uint32_t color, bool strong);

}  // namespace qv::skin
