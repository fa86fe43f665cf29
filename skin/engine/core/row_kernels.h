// The vector bodies of the per-frame blend rows (bitmap32.cpp): one body per blend, written
// over a lane set, so that SSE2 (four pixels a step, every x86-64 processor) and AVX2 (eight
// pixels a step, row_kernels_avx2.cpp) run the same arithmetic. Each body starts at byte or
// pixel `i`, does whole steps only and returns where it stopped; the caller finishes the row. Each gives
// exactly the result of its scalar formula in bitmap32.cpp.
//
// Everything here has internal linkage: row_kernels_avx2.cpp builds it with other
// instructions, and the linker must never share one copy between the two files.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/pixel_view.h"

#include "core/sse2.h"
// AVX2 is chosen at run time (bitmap32.cpp); only its file builds with AVX2 instructions.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QV_AVX2 1
#endif
#if defined(QV_AVX2) && defined(__AVX2__)
#include <immintrin.h>
#endif

namespace qv::skin {

#ifdef QV_AVX2
// True where the processor has AVX2 (asked once; bitmap32.cpp).
bool HasAvx2();
// The AVX2 bodies from the row's start (row_kernels_avx2.cpp); call them only where the
// processor has AVX2.
size_t FadeBytesAvx2(uint8_t* d, const uint8_t* s, size_t bytes, uint32_t w);
int32_t CrossFadePixelsAvx2(uint32_t* d, const uint32_t* a, const uint32_t* b, int32_t n, uint32_t w);
template <bool kAlphaUnion>
int32_t SourceAlphaPixelsAvx2(uint32_t* d, const uint32_t* s, int32_t n);
int32_t OverPixelsAvx2(uint32_t* d, const uint32_t* s, int32_t n);
// True when `rows` rows of `bytes` bytes (at least 32) at a and at b, each a row step apart,
// hold the same bytes.
bool SameRowsAvx2(const uint8_t* a, ptrdiff_t aStep, const uint8_t* b, ptrdiff_t bStep, size_t bytes, int32_t rows);
template <bool kSwapRedBlue>
size_t PremultiplyPixelsAvx2(uint8_t* d, const uint8_t* s, size_t count);
size_t ExchangeRedBluePixelsAvx2(uint8_t* d, const uint8_t* s, size_t count);
// Pixels of 3 bytes in red, green, blue order made opaque 32-bit pixels (blue in byte 0),
// four a step; it reads 16 bytes for each 12, so it stops where fewer than 16 are left.
size_t RgbToBgra32Avx2(uint32_t* d, const uint8_t* s, size_t count);
size_t OpaquePixelsAvx2(uint32_t* p, size_t count);
#endif

namespace {

// A lane set: one register of pixels and the operations the bodies use. Lo/Hi widen the
// low/high bytes of each 128-bit half to 16-bit lanes, Pack narrows them back (saturating).
#ifdef QV_SSE2
struct Lanes128 {
  using V = __m128i;
  static constexpr int32_t kPixels = 4;
  static V Load(const void* p) { return _mm_loadu_si128(static_cast<const V*>(p)); }
  static void Store(void* p, V v) { _mm_storeu_si128(static_cast<V*>(p), v); }
  static V Set16(uint32_t v) { return _mm_set1_epi16(short(v)); }
  static V Set32(uint32_t v) { return _mm_set1_epi32(int(v)); }
  static V Set64(uint64_t v) { return _mm_set1_epi64x(int64_t(v)); }
  static V Lo(V v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
  static V Hi(V v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
  static V Pack(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
  static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
  static V MulHigh16(V a, V b) { return _mm_mulhi_epu16(a, b); }
  static V Shr16(V a, int k) { return _mm_srli_epi16(a, k); }
  static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
  static V Sub32(V a, V b) { return _mm_sub_epi32(a, b); }
  static V Shr32(V a, int k) { return _mm_srli_epi32(a, k); }
  static V Shl32(V a, int k) { return _mm_slli_epi32(a, k); }
  static V AddSaturated8(V a, V b) { return _mm_adds_epu8(a, b); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V Equal32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
  static bool AllSet(V mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
  static V Select(V mask, V ones, V zeros) {  // bits of `ones` where mask is set
    return _mm_or_si128(_mm_and_si128(mask, ones), _mm_andnot_si128(mask, zeros));
  }
  static V SpreadAlpha(V v16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v16, 0xFF), 0xFF); }
  static V ExchangeRedBlue(V v) {  // bytes 0 and 2 of every pixel
    const V rb = _mm_and_si128(v, Set32(0x00FF00FFu));
    return _mm_or_si128(_mm_andnot_si128(Set32(0x00FF00FFu), v), _mm_or_si128(Shr32(rb, 16), Shl32(rb, 16)));
  }
};
#endif

#if defined(QV_AVX2) && defined(__AVX2__)
struct Lanes256 {
  using V = __m256i;
  static constexpr int32_t kPixels = 8;
  static V Load(const void* p) { return _mm256_loadu_si256(static_cast<const V*>(p)); }
  static void Store(void* p, V v) { _mm256_storeu_si256(static_cast<V*>(p), v); }
  static V Set16(uint32_t v) { return _mm256_set1_epi16(short(v)); }
  static V Set32(uint32_t v) { return _mm256_set1_epi32(int(v)); }
  static V Set64(uint64_t v) { return _mm256_set1_epi64x(int64_t(v)); }
  static V Lo(V v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
  static V Hi(V v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
  static V Pack(V lo, V hi) { return _mm256_packus_epi16(lo, hi); }
  static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
  static V MulHigh16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
  static V Shr16(V a, int k) { return _mm256_srli_epi16(a, k); }
  static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
  static V Sub32(V a, V b) { return _mm256_sub_epi32(a, b); }
  static V Shr32(V a, int k) { return _mm256_srli_epi32(a, k); }
  static V Shl32(V a, int k) { return _mm256_slli_epi32(a, k); }
  static V AddSaturated8(V a, V b) { return _mm256_adds_epu8(a, b); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V Equal32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
  static bool AllSet(V mask) { return _mm256_movemask_epi8(mask) == -1; }
  static V Select(V mask, V ones, V zeros) {
    return _mm256_or_si256(_mm256_and_si256(mask, ones), _mm256_andnot_si256(mask, zeros));
  }
  static V SpreadAlpha(V v16) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v16, 0xFF), 0xFF); }
  static V ExchangeRedBlue(V v) {  // bytes 0 and 2 of every pixel
    return _mm256_shuffle_epi8(v, _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15,  //
                                                   2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15));
  }
};
#endif

// Widened lanes p * w + q * iw (every product and the sum below 65536).
template <class L>
typename L::V Weighted(typename L::V p, typename L::V q, typename L::V w, typename L::V iw) {
  return L::Add16(L::Mul16(p, w), L::Mul16(q, iw));
}

// Every byte: d := (d * w + s * (255 - w) + 127) shr 8.
template <class L>
size_t FadeBytes(uint8_t* d, const uint8_t* s, size_t bytes, uint32_t w, size_t i) {
  using V = typename L::V;
  const V vw = L::Set16(w), viw = L::Set16(255 - w), half = L::Set16(127);
  const auto mix = [&](V d16, V s16) { return L::Shr16(L::Add16(Weighted<L>(d16, s16, vw, viw), half), 8); };
  constexpr size_t kBytes = size_t(L::kPixels) * 4;
  for (; i + kBytes <= bytes; i += kBytes) {
    const V dv = L::Load(d + i), sv = L::Load(s + i);
    L::Store(d + i, L::Pack(mix(L::Lo(dv), L::Lo(sv)), mix(L::Hi(dv), L::Hi(sv))));
  }
  return i;
}

// Colour bytes: d := (w * a + (256 - w) * b) shr 8 (w <= 256); d's alpha kept.
template <class L>
int32_t CrossFadePixels(uint32_t* d, const uint32_t* a, const uint32_t* b, int32_t n, uint32_t w, int32_t x) {
  using V = typename L::V;
  const V vw = L::Set16(w), viw = L::Set16(256 - w), alpha = L::Set32(0xFF000000u);
  const auto mix = [&](V a16, V b16) { return L::Shr16(Weighted<L>(a16, b16, vw, viw), 8); };
  for (; x + L::kPixels <= n; x += L::kPixels) {
    const V av = L::Load(a + x), bv = L::Load(b + x), dv = L::Load(d + x);
    L::Store(d + x, L::Select(alpha, dv, L::Pack(mix(L::Lo(av), L::Lo(bv)), mix(L::Hi(av), L::Hi(bv)))));
  }
  return x;
}

// Colour bytes: (s * a + d * (256 - a)) shr 8 with a the source alpha of each pixel. The alpha
// byte: with kAlphaUnion dA + a * (255 - dA) div 255 (DrawAlphaBitmap), else d's (DrawBitmap32).
template <class L, bool kAlphaUnion>
int32_t SourceAlphaPixels(uint32_t* d, const uint32_t* s, int32_t n, int32_t x) {
  using V = typename L::V;
  const V alpha = L::Set32(0xFF000000u), full = L::Set16(256);
  const auto mix = [&](V s16, V d16) {
    const V a = L::SpreadAlpha(s16);
    return L::Shr16(Weighted<L>(s16, d16, a, L::Sub16(full, a)), 8);
  };
  for (; x + L::kPixels <= n; x += L::kPixels) {
    const V sv = L::Load(s + x), dv = L::Load(d + x);
    V top = dv;
    if constexpr (kAlphaUnion) {
      // Per 32-bit lane, both alphas moved to the low byte; t div 255 = (t + 1 + t shr 8) shr 8
      // for 0 <= t <= 65025, and t fits the low 16 bits of its lane.
      const V a = L::Shr32(sv, 24), da = L::Shr32(dv, 24);
      const V t = L::Mul16(a, L::Sub32(L::Set32(255), da));
      const V q = L::Shr32(L::Add32(L::Add32(t, L::Set32(1)), L::Shr32(t, 8)), 8);
      top = L::Shl32(L::Add32(da, q), 24);
    }
    L::Store(d + x, L::Select(alpha, top, L::Pack(mix(L::Lo(sv), L::Lo(dv)), mix(L::Hi(sv), L::Hi(dv)))));
  }
  return x;
}

// Premultiplied over, the part below the source in widened lanes:
// (d * (255 - sA) + 127) div 255.
template <class L>
typename L::V OverBelow(typename L::V s16, typename L::V d16) {
  const typename L::V t =
      L::Add16(L::Mul16(d16, L::Sub16(L::Set16(255), L::SpreadAlpha(s16))), L::Set16(127));
  return L::Shr16(L::MulHigh16(t, L::Set16(0x8081)), 7);  // t div 255 for every 16-bit t
}

// Every byte: min(s + (d * (255 - sA) + 127) div 255, 255).
template <class L>
int32_t OverPixels(uint32_t* d, const uint32_t* s, int32_t n, int32_t x) {
  using V = typename L::V;
  for (; x + L::kPixels <= n; x += L::kPixels) {
    const V sv = L::Load(s + x), dv = L::Load(d + x);
    const V below = L::Pack(OverBelow<L>(L::Lo(sv), L::Lo(dv)), OverBelow<L>(L::Hi(sv), L::Hi(dv)));
    L::Store(d + x, L::AddSaturated8(sv, below));
  }
  return x;
}

// Premultiplied pixels (the rule of one: PremultipliedPixel, premultiply.h): every colour byte
// (c * a + 127) div 255 with a its pixel's alpha, alpha kept, the exact hole colour kept;
// with kSwapRedBlue bytes 0 and 2 of the source exchanged first. Pixels of 4 bytes, from
// s to d (the same row or apart), either of any alignment.
template <class L, bool kSwapRedBlue>
size_t PremultiplyPixels(uint8_t* d, const uint8_t* s, size_t count, size_t i) {
  using V = typename L::V;
  const V alpha = L::Set32(0xFF000000u), hole = L::Set32(kHoleColor);
  // The widened alpha lane's factor is 255 ((a * 255 + 127) div 255 = a), the colour lanes' a.
  const V alphaFactor = L::Set64(0x00FF000000000000ull);
  const V half = L::Set16(127), by255 = L::Set16(0x8081);
  const auto times = [&](V c16) {  // (c * f + 127) div 255 for every 16-bit value below 65536
    const V x = L::Add16(L::Mul16(c16, L::Or(L::SpreadAlpha(c16), alphaFactor)), half);
    return L::Shr16(L::MulHigh16(x, by255), 7);
  };
  for (; i + L::kPixels <= count; i += L::kPixels) {
    V px = L::Load(s + 4 * i);
    if constexpr (kSwapRedBlue) px = L::ExchangeRedBlue(px);
    if (L::AllSet(L::Equal32(L::And(px, alpha), alpha))) {  // runs of opaque pixels stay as they are
      if (kSwapRedBlue || d != s) L::Store(d + 4 * i, px);
      continue;
    }
    // An exact hole has alpha 0 and comes out 0 before it is put back.
    const V made = L::Pack(times(L::Lo(px)), times(L::Hi(px)));
    L::Store(d + 4 * i, L::Or(made, L::And(L::Equal32(px, hole), px)));
  }
  return i;
}

// Pixels copied with bytes 0 and 2 exchanged (ExchangeRedBlue, pixel_view.h): the straight
// counterpart of PremultiplyPixels<L, true>.
template <class L>
size_t ExchangeRedBluePixels(uint8_t* d, const uint8_t* s, size_t count, size_t i) {
  for (; i + L::kPixels <= count; i += L::kPixels) L::Store(d + 4 * i, L::ExchangeRedBlue(L::Load(s + 4 * i)));
  return i;
}

// Opaque pixels (the rule of one: OpaquePixel, premultiply.h): alpha 255 on every pixel but
// the hole colour, which becomes the exact hole (alpha 0). In place.
template <class L>
size_t OpaquePixels(uint32_t* p, size_t count, size_t i) {
  using V = typename L::V;
  // With alpha 255 set, every pixel of the hole colour is one value.
  const V alpha = L::Set32(0xFF000000u), opaqueHole = L::Set32(kHoleColor | 0xFF000000u), hole = L::Set32(kHoleColor);
  for (; i + L::kPixels <= count; i += L::kPixels) {
    const V px = L::Or(L::Load(p + i), alpha);
    L::Store(p + i, L::Select(L::Equal32(px, opaqueHole), hole, px));
  }
  return i;
}

}  // namespace
}  // namespace qv::skin
