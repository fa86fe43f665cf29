// Premultiplied alpha, the form the layered windows take: every colour channel times its
// pixel's alpha (c * a / 255, rounded), alpha kept, the exact hole colour ($00FF00FF) kept as
// it is. One rule for the whole picture pass (PremultiplyAlpha) and for the image decoders,
// which premultiply each row as they make it. No windows.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/pixel_view.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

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
// (bytes 0 and 2 exchanged on the way). Alpha is byte 3 of each pixel on both sides.
template <bool SwapRedBlue = false>
inline void PremultiplyPixels(void* targetRow, const void* sourceRow, size_t count) {
  auto* target = static_cast<uint8_t*>(targetRow);
  const auto* source = static_cast<const uint8_t*>(sourceRow);
  size_t i = 0;
#if defined(__SSE2__) || defined(_M_X64)
  // Four pixels at a time in 16-bit lanes: c * a + 127 fits, and for x up to 255 * 255 + 127
  // x / 255 == (x + 1 + (x >> 8)) >> 8. Alpha itself and the exact hole colour are kept.
  const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
  const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u)), hole = _mm_set1_epi32(int(kHoleColor));
  const __m128i redBlue = _mm_set1_epi32(0x00FF00FF);
  auto times = [&](__m128i c) {  // two pixels' channels times their alpha, rounded / 255
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(c, a), bias);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
  for (; i + 4 <= count; i += 4) {
    __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * i));
    if constexpr (SwapRedBlue) {
      const __m128i rb = _mm_and_si128(px, redBlue);
      px = _mm_or_si128(_mm_andnot_si128(redBlue, px), _mm_or_si128(_mm_srli_epi32(rb, 16), _mm_slli_epi32(rb, 16)));
    }
    const __m128i alpha = _mm_and_si128(px, alphaMask);
    __m128i out = px;  // runs of opaque pixels stay as they are
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) != 0xFFFF) {
      const __m128i isHole = _mm_cmpeq_epi32(px, hole);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) {
        out = _mm_and_si128(isHole, px);  // alpha 0: 0 but for exact holes
      } else {
        const __m128i q = _mm_packus_epi16(times(_mm_unpacklo_epi8(px, zero)), times(_mm_unpackhi_epi8(px, zero)));
        const __m128i withAlpha = _mm_or_si128(_mm_andnot_si128(alphaMask, q), alpha);
        out = _mm_or_si128(_mm_and_si128(isHole, px), _mm_andnot_si128(isHole, withAlpha));
      }
    } else if (!SwapRedBlue && target == source) {
      continue;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 4 * i), out);
  }
#endif
  for (; i < count; ++i) {
    uint32_t p;
    std::memcpy(&p, source + 4 * i, 4);
    p = PremultipliedPixel(SwapRedBlue ? ExchangeRedBlue(p) : p);
    std::memcpy(target + 4 * i, &p, 4);
  }
}

}  // namespace qv::skin
