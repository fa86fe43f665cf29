#include "core/png_filters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/sse2.h"

namespace qv::skin {

namespace {

inline uint8_t Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return uint8_t(a);
  return uint8_t(pb <= pc ? b : c);
}

#ifdef QV_SSE2
// The row filters of pixels of 3, 4, 6 or 8 bytes, one pixel at a time in the low lanes of
// a vector (the left neighbour is the pixel just made, so pixels cannot go side by side).
template <size_t Bpp>
inline __m128i LoadPixel(const uint8_t* p) {
  if constexpr (Bpp <= 4) {
    uint32_t v = 0;
    std::memcpy(&v, p, Bpp);
    return _mm_cvtsi32_si128(int(v));
  } else {
    uint64_t v = 0;
    std::memcpy(&v, p, Bpp);
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v));
  }
}
template <size_t Bpp>
inline void StorePixel(uint8_t* p, __m128i x) {
  if constexpr (Bpp <= 4) {
    const uint32_t v = uint32_t(_mm_cvtsi128_si32(x));
    std::memcpy(p, &v, Bpp);
  } else {
    uint64_t v;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&v), x);
    std::memcpy(p, &v, Bpp);
  }
}

// Byte masks: 16 bytes of $FF then 16 zero bytes (from 16 - n on: the low n bytes of a
// vector; from 16: none); and the top four bytes of a vector.
alignas(16) constexpr uint8_t kOnesThenZeros[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
alignas(16) constexpr uint8_t kTopFour[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};

// Byte shifts by a count known when compiling (the instructions take immediates only).
inline __m128i ShiftUp(__m128i x, size_t n) {
  switch (n) {
    case 1: return _mm_slli_si128(x, 1);
    case 2: return _mm_slli_si128(x, 2);
    case 3: return _mm_slli_si128(x, 3);
    case 4: return _mm_slli_si128(x, 4);
    case 6: return _mm_slli_si128(x, 6);
    case 8: return _mm_slli_si128(x, 8);
    default: return _mm_slli_si128(x, 12);
  }
}
inline __m128i ShiftDown(__m128i x, size_t n) {
  switch (n) {
    case 6: return _mm_srli_si128(x, 6);
    case 14: return _mm_srli_si128(x, 14);
    case 15: return _mm_srli_si128(x, 15);
    case 8: return _mm_srli_si128(x, 8);
    case 9: return _mm_srli_si128(x, 9);
    default: return _mm_srli_si128(x, 12);
  }
}

// Paeth in 16-bit lanes; the same choice as Paeth() including its tie order. Pixels follow
// one another (the left neighbour is the pixel just made), so the time per pixel is the chain
// of steps from one pixel's result to the next's. The chain is kept short by asking the
// question the other way round: with d = above - upperLeft (known before the left neighbour
// is) and t = left - upperLeft, the predictor is upperLeft plus t, d or 0, chosen by where t
// lies against bounds made from d alone (checked for every byte triple by the tests):
//   left           unless min(d, -2d) < t < max(d, -2d), else
//   above (+d)     when t > k for d >= 0, when t <= k for d < 0, with k = (nonNeg - d) >> 1
//                  (nonNeg: -1 where d >= 0, else 0; the shift rounds towards minus infinity),
//   upper-left     otherwise.
// So the chain is one subtraction, three compares, four logic steps and the sum, which is
// taken in 16-bit lanes and cut to bytes by a mask (no pack and unpack on the chain).
template <size_t Bpp>
void UndoPaethSse2(uint8_t* row, size_t count, const uint8_t* previous) {
  const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi16(0xFF), minusOne = _mm_set1_epi16(-1);
  __m128i a = zero, c = zero; // left and upper-left, 16-bit lanes
  for (size_t i = 0; i + Bpp <= count; i += Bpp) {
    // What the left neighbour does not change.
    const __m128i b = _mm_unpacklo_epi8(LoadPixel<Bpp>(previous + i), zero);
    const __m128i xc = _mm_add_epi16(_mm_unpacklo_epi8(LoadPixel<Bpp>(row + i), zero), c);
    const __m128i d = _mm_sub_epi16(b, c);
    const __m128i minus2d = _mm_sub_epi16(zero, _mm_add_epi16(d, d));
    const __m128i lower = _mm_min_epi16(d, minus2d), upper = _mm_max_epi16(d, minus2d);
    const __m128i nonNeg = _mm_cmpgt_epi16(d, minusOne);
    const __m128i k = _mm_srai_epi16(_mm_sub_epi16(nonNeg, d), 1);
    // The chain.
    const __m128i t = _mm_sub_epi16(a, c);
    const __m128i inner = _mm_and_si128(_mm_cmpgt_epi16(t, lower), _mm_cmpgt_epi16(upper, t));
    const __m128i towardsAbove = _mm_andnot_si128(_mm_xor_si128(_mm_cmpgt_epi16(t, k), nonNeg), d);
    const __m128i step = _mm_or_si128(_mm_and_si128(inner, towardsAbove), _mm_andnot_si128(inner, t));
    a = _mm_and_si128(_mm_add_epi16(xc, step), low);
    StorePixel<Bpp>(row + i, _mm_packus_epi16(a, a));
    c = b;
  }
}

// Sub of pixels that divide a vector's span (16 bytes, or 12 for 3- and 6-byte pixels): the
// running sum within the span by shifted adds, then the sum carried from the spans before,
// which grows by the span's own last pixel (so the carry is the only step from span to span).
template <size_t Bpp>
void UndoSubSpansSse2(uint8_t* row, size_t count) {
  constexpr size_t kSpan = 16 % Bpp == 0 ? 16 : 12;
  const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSpan == 16 ? kOnesThenZeros + 16 : kTopFour));
  const __m128i lastMask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kOnesThenZeros + 16 - Bpp));
  __m128i carry = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= count; i += kSpan) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    __m128i sum = x;
    for (size_t shift = Bpp; shift < kSpan; shift *= 2) sum = _mm_add_epi8(sum, ShiftUp(sum, shift));
    // The span's last pixel in every pixel place.
    __m128i last = _mm_and_si128(ShiftDown(sum, kSpan - Bpp), lastMask);
    for (size_t shift = Bpp; shift < kSpan; shift *= 2) last = _mm_or_si128(last, ShiftUp(last, shift));
    const __m128i out = _mm_add_epi8(sum, carry);
    // Bytes past the span keep what they held.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i),
                     _mm_or_si128(_mm_andnot_si128(keep, out), _mm_and_si128(keep, x)));
    carry = _mm_add_epi8(carry, last);
  }
  for (i = std::max(i, Bpp); i < count; ++i) row[i] = uint8_t(row[i] + row[i - Bpp]);
}

// Average: each pixel plus (left + up) div 2. The byte average of the instruction rounds up;
// on the complements it rounds down: (a + b) div 2 = not avg_up(not a, not b). So the row is
// made in complements, where the step from one pixel to the next is two instructions:
// not(x + (a + b) div 2) = avg_up(not a, not b) - x.
template <size_t Bpp>
void UndoAverageSse2(uint8_t* row, size_t count, const uint8_t* previous) {
  const __m128i ones = _mm_set1_epi8(-1);
  __m128i notA = ones; // the complement of the left neighbour, 0 left of the row
  for (size_t i = 0; i + Bpp <= count; i += Bpp) {
    const __m128i notB = _mm_xor_si128(LoadPixel<Bpp>(previous + i), ones);
    notA = _mm_sub_epi8(_mm_avg_epu8(notA, notB), LoadPixel<Bpp>(row + i));
    StorePixel<Bpp>(row + i, _mm_xor_si128(notA, ones));
  }
}

// The vector filters for a pixel size they handle; false leaves the row to the byte loops.
bool UndoFilterSse2(uint8_t type, uint8_t* row, size_t count, size_t bpp, const uint8_t* previous) {
  if (type < 1 || type == 2 || type > 4 || count % bpp != 0) return false;
  auto run = [&](auto size) {
    constexpr size_t n = decltype(size)::value;
    if (type == 1) UndoSubSpansSse2<n>(row, count);
    else if (type == 3) UndoAverageSse2<n>(row, count, previous);
    else UndoPaethSse2<n>(row, count, previous);
    return true;
  };
  if (bpp == 1 && type != 1) return false;  // one byte a step: the byte loops are as quick
  switch (bpp) {
    case 1: return run(std::integral_constant<size_t, 1>{});
    case 2: return run(std::integral_constant<size_t, 2>{});
    case 3: return run(std::integral_constant<size_t, 3>{});
    case 4: return run(std::integral_constant<size_t, 4>{});
    case 6: return run(std::integral_constant<size_t, 6>{});
    case 8: return run(std::integral_constant<size_t, 8>{});
    default: return false;
  }
}
#endif

} // namespace

void UndoPngFilterBytes(uint8_t type, uint8_t* row, size_t count, size_t bpp, const uint8_t* previous) {
  switch (type) {
  case 1: // Sub
    for (size_t i = bpp; i < count; ++i) row[i] = uint8_t(row[i] + row[i - bpp]);
    break;
  case 2: // Up
    for (size_t i = 0; i < count; ++i) row[i] = uint8_t(row[i] + previous[i]);
    break;
  case 3: { // Average
    const size_t head = std::min(bpp, count);
    for (size_t i = 0; i < head; ++i) row[i] = uint8_t(row[i] + (previous[i] >> 1));
    for (size_t i = bpp; i < count; ++i) row[i] = uint8_t(row[i] + ((unsigned(row[i - bpp]) + previous[i]) >> 1));
    break;
  }
  case 4: { // Paeth
    const size_t head = std::min(bpp, count);
    for (size_t i = 0; i < head; ++i) row[i] = uint8_t(row[i] + previous[i]);
    for (size_t i = bpp; i < count; ++i)
      row[i] = uint8_t(row[i] + Paeth(row[i - bpp], previous[i], previous[i - bpp]));
    break;
  }
  default: // None and unknown types
    break;
  }
}

void UndoPngFilter(uint8_t type, uint8_t* row, size_t count, size_t bpp, const uint8_t* previous) {
#ifdef QV_SSE2
  if (UndoFilterSse2(type, row, count, bpp, previous)) return;
#endif
  UndoPngFilterBytes(type, row, count, bpp, previous);
}

uint8_t PaethPredict(uint8_t left, uint8_t above, uint8_t upperLeft) { return Paeth(left, above, upperLeft); }

} // namespace qv::skin
