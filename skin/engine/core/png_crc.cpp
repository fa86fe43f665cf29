#include "core/png_crc.h"

#include <zlib.h>

#include <algorithm>

// The carry-less multiplication is chosen at run time: every x86-64 processor of the last
// fifteen years has it, but the instruction set does not promise it.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QV_CRC_CLMUL 1
#endif

namespace qv::skin {

namespace {

#ifdef QV_CRC_CLMUL
bool HasClmul() {
  static const bool has = __builtin_cpu_supports("pclmul");
  return has;
}

// 16 bytes carried `distance` ahead and added to the 16 bytes there: the product of each
// 64-bit half with its constant (a power of x modulo the CRC polynomial, bit-reversed as the
// CRC's bits are), the two products and the next bytes added (xor).
__attribute__((target("pclmul"))) inline __m128i Fold(__m128i x, __m128i constants, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, constants, 0x00), _mm_clmulepi64_si128(x, constants, 0x11)),
                       next);
}

// The CRC by folding (after Intel's paper "Fast CRC Computation for Generic Polynomials Using
// PCLMULQDQ Instruction"): four 16-byte lanes carried 64 bytes a step, then folded into one,
// and the 16 bytes left over then carry the whole message's remainder: their CRC from a zero
// state is the message's. zlib's crc32 takes those 16 bytes and the tail of fewer than 16.
// size is at least 64.
__attribute__((target("pclmul"))) uint32_t CrcByFolding(uint32_t crc, const uint8_t* data, size_t size) {
  auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const __m128i ahead64 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  const __m128i ahead16 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  // zlib's state is kept inverted; the inverted state added to the first bytes starts the sum.
  __m128i x0 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(int(~crc)));
  __m128i x1 = load(data + 16), x2 = load(data + 32), x3 = load(data + 48);
  data += 64;
  size -= 64;
  for (; size >= 64; data += 64, size -= 64) {
    x0 = Fold(x0, ahead64, load(data));
    x1 = Fold(x1, ahead64, load(data + 16));
    x2 = Fold(x2, ahead64, load(data + 32));
    x3 = Fold(x3, ahead64, load(data + 48));
  }
  x0 = Fold(Fold(Fold(x0, ahead16, x1), ahead16, x2), ahead16, x3);
  for (; size >= 16; data += 16, size -= 16) x0 = Fold(x0, ahead16, load(data));
  uint8_t last[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(last), x0);
  // From a zero state, which zlib's inverted state 0xFFFFFFFF is.
  return UpdateCrcByTable(UpdateCrcByTable(0xFFFFFFFFu, last, 16), data, size);
}
#endif

} // namespace

uint32_t UpdateCrcByTable(uint32_t crc, const uint8_t* data, size_t size) {
  if (!data) return 0;
  while (size > 0) {
    const uInt n = uInt(std::min<size_t>(size, 1u << 30));
    crc = uint32_t(crc32(crc, data, n));
    data += n;
    size -= n;
  }
  return crc;
}

uint32_t UpdateCrc(uint32_t crc, const uint8_t* data, size_t size) {
#ifdef QV_CRC_CLMUL
  if (data && size >= 64 && HasClmul()) return CrcByFolding(crc, data, size);
#endif
  return UpdateCrcByTable(crc, data, size);
}

} // namespace qv::skin
