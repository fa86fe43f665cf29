/*
 * Runs the one-pixel rules of premultiply.h over whole rows. In each function the index passes
 * from the AVX2 body to the SSE2 body and then to the scalar loop, each resuming where the last
 * one stopped. All steps must therefore give the same result for a pixel, or a row would change
 * along its length.
 */
#include "core/premultiply.h"

#include <cstring>

#include "core/row_kernels.h"

namespace qv::skin {

template <bool SwapRedBlue>
void PremultiplyPixels(void* targetRow, const void* sourceRow, size_t count) {
  auto* target = static_cast<uint8_t*>(targetRow);
  const auto* source = static_cast<const uint8_t*>(sourceRow);
  size_t i = 0;
#ifdef QV_AVX2
  if (HasAvx2()) i = PremultiplyPixelsAvx2<SwapRedBlue>(target, source, count);
#endif
#ifdef QV_SSE2
  i = PremultiplyPixels<Lanes128, SwapRedBlue>(target, source, count, i);
#endif
  // After the SSE2 body at most three pixels are left; without vector bodies this loop does the
  // whole row. The memcpy calls allow rows of any alignment.
  for (; i < count; ++i) {
    uint32_t p;
    std::memcpy(&p, source + 4 * i, 4);
    p = PremultipliedPixel(SwapRedBlue ? ExchangeRedBlue(p) : p);
    std::memcpy(target + 4 * i, &p, 4);
  }
}

// The template body is visible only here, so other files link to these two instantiations.
template void PremultiplyPixels<false>(void* targetRow, const void* sourceRow, size_t count);
template void PremultiplyPixels<true>(void* targetRow, const void* sourceRow, size_t count);

void ExchangeRedBluePixels(void* targetRow, const void* sourceRow, size_t count) {
  auto* target = static_cast<uint8_t*>(targetRow);
  const auto* source = static_cast<const uint8_t*>(sourceRow);
  size_t i = 0;
#ifdef QV_AVX2
  if (HasAvx2()) i = ExchangeRedBluePixelsAvx2(target, source, count);
#endif
#ifdef QV_SSE2
  i = ExchangeRedBluePixels<Lanes128>(target, source, count, i);
#endif
  for (; i < count; ++i) {
    uint32_t p;
    std::memcpy(&p, source + 4 * i, 4);
    p = ExchangeRedBlue(p);
    std::memcpy(target + 4 * i, &p, 4);
  }
}

void MakePixelsOpaque(uint32_t* pixels, size_t count) {
  size_t i = 0;
#ifdef QV_AVX2
  if (HasAvx2()) i = OpaquePixelsAvx2(pixels, count);
#endif
#ifdef QV_SSE2
  i = OpaquePixels<Lanes128>(pixels, count, i);
#endif
  for (; i < count; ++i) pixels[i] = OpaquePixel(pixels[i]);
}

}  // namespace qv::skin
