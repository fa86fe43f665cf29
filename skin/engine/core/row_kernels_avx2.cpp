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

}  // namespace qv::skin
#endif
