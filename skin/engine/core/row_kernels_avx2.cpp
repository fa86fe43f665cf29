// The per-frame blend rows eight pixels a step: the bodies of row_kernels.h over AVX2 lanes.
// This file alone builds with AVX2 instructions (skin/CMakeLists.txt); bitmap32.cpp calls it
// only where the processor has AVX2.
#include "core/row_kernels.h"

#ifdef QV_AVX2
#ifndef __AVX2__
#error "row_kernels_avx2.cpp needs -mavx2 (skin/CMakeLists.txt)"
#endif

namespace qv::skin {

size_t FadeBytesAvx2(uint8_t* d, const uint8_t* s, size_t bytes, uint32_t w) {
  return FadeBytes<Lanes256>(d, s, bytes, w, 0);
}

int32_t CrossFadePixelsAvx2(uint32_t* d, const uint32_t* a, const uint32_t* b, int32_t n, uint32_t w) {
  return CrossFadePixels<Lanes256>(d, a, b, n, w, 0);
}

template <bool kAlphaUnion>
int32_t SourceAlphaPixelsAvx2(uint32_t* d, const uint32_t* s, int32_t n) {
  return SourceAlphaPixels<Lanes256, kAlphaUnion>(d, s, n, 0);
}
template int32_t SourceAlphaPixelsAvx2<true>(uint32_t* d, const uint32_t* s, int32_t n);
template int32_t SourceAlphaPixelsAvx2<false>(uint32_t* d, const uint32_t* s, int32_t n);

int32_t OverPixelsAvx2(uint32_t* d, const uint32_t* s, int32_t n) { return OverPixels<Lanes256>(d, s, n, 0); }

template <bool kSwapRedBlue>
size_t PremultiplyPixelsAvx2(uint8_t* d, const uint8_t* s, size_t count) {
  return PremultiplyPixels<Lanes256, kSwapRedBlue>(d, s, count, 0);
}
template size_t PremultiplyPixelsAvx2<false>(uint8_t* d, const uint8_t* s, size_t count);
template size_t PremultiplyPixelsAvx2<true>(uint8_t* d, const uint8_t* s, size_t count);

size_t ExchangeRedBluePixelsAvx2(uint8_t* d, const uint8_t* s, size_t count) {
  return ExchangeRedBluePixels<Lanes256>(d, s, count, 0);
}

size_t RgbToBgra32Avx2(uint32_t* d, const uint8_t* s, size_t count) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  size_t i = 0;
  for (; i + 6 <= count; i += 4) {  // 3 * i + 16 bytes inside the row's 3 * count
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_shuffle_epi8(px, order), alpha));
  }
  return i;
}

size_t OpaquePixelsAvx2(uint32_t* p, size_t count) { return OpaquePixels<Lanes256>(p, count, 0); }

bool SameRowsAvx2(const uint8_t* a, ptrdiff_t aStep, const uint8_t* b, ptrdiff_t bStep, size_t bytes, int32_t rows) {
  // Every difference gathered by or; a row's last 32 bytes read again where its length is
  // not a multiple of 32.
  const size_t whole = bytes & ~size_t(31), last = bytes - 32;
  auto differ = [](const uint8_t* p, const uint8_t* q) {
    return _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)));
  };
  __m256i diff = _mm256_setzero_si256();
  for (int32_t r = 0; r < rows; ++r, a += aStep, b += bStep) {
    for (size_t i = 0; i < whole; i += 32) diff = _mm256_or_si256(diff, differ(a + i, b + i));
    if (whole != bytes) diff = _mm256_or_si256(diff, differ(a + last, b + last));
  }
  return _mm256_testz_si256(diff, diff) != 0;
}

}  // namespace qv::skin
#endif
