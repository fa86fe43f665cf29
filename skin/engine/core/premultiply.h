// Premultiplied alpha, the form the layered windows take: every colour channel times its
// pixel's alpha (c * a / 255, rounded), alpha kept, the exact hole colour ($00FF00FF) kept as
// it is. One rule for the whole picture pass (PremultiplyAlpha) and for the image decoders,
// which premultiply each row as they make it. No windows.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/pixel_view.h"

namespace qv::skin {

// One pixel (an exact hole is returned as it is).
constexpr uint32_t PremultipliedPixel(uint32_t p) {
  const uint32_t a = p >> 24;
  if (IsExactHole(p) || a == 255) return p;
  auto ch = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (ch((p >> 16) & 0xFF) << 16) | (ch((p >> 8) & 0xFF) << 8) | ch(p & 0xFF);
}

// Count pixels of 4 bytes from Source to Target (the same row or another one, either of any
// alignment), premultiplied; with SwapRedBlue the source has red and blue the other way round
// (bytes 0 and 2 exchanged on the way). Alpha is byte 3 of each pixel on both sides. Eight
// pixels a step where the processor has AVX2, then four (SSE2), then one (premultiply.cpp).
template <bool SwapRedBlue = false>
void PremultiplyPixels(void* targetRow, const void* sourceRow, size_t count);

// The same rows without premultiplying: count pixels of 4 bytes from Source to Target with
// bytes 0 and 2 exchanged (ExchangeRedBlue, pixel_view.h), the steps as above.
void ExchangeRedBluePixels(void* targetRow, const void* sourceRow, size_t count);

// A pixel of a picture without alpha of its own, as the skin uses it: alpha 255, but the hole
// colour ($FF00FF, whatever its alpha) becomes the exact hole (alpha 0).
constexpr uint32_t OpaquePixel(uint32_t p) {
  const uint32_t opaque = p | 0xFF000000u;
  return opaque == (kHoleColor | 0xFF000000u) ? kHoleColor : opaque;
}

// Count pixels made opaque in place (OpaquePixel): eight pixels a step where the processor
// has AVX2, then four (SSE2), then one (premultiply.cpp).
void MakePixelsOpaque(uint32_t* pixels, size_t count);

}  // namespace qv::skin
