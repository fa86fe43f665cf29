/*
 * Packs one block of bytes and unpacks it again. The compressor walks the input once, emitting
 * runs, back-references or literals, and gathers one bit per item in a command word placed in
 * front of its group. It falls back to a plain copy when the output outgrows the input. The
 * decompressor replays the same items and checks each against the bytes left in the block and in
 * the output before copying.
 */
#include "lzrw1kh.h"

#include <cstring>
#include <vector>

namespace qv::decor {

namespace {
constexpr size_t kHashSize = 4096;
// Marks a free hash slot. Blocks hold at most 65535 bytes, so positions end at 65534 and none can
// equal it.
constexpr uint16_t kEmpty = 0xFFFF;
constexpr size_t kMaxDistance = 4095;
constexpr size_t kMaxMatch = 18;
constexpr size_t kMinRun = 16;
constexpr size_t kMaxRun = 4095;

inline void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

inline unsigned Hash(const uint8_t* s) {
  const uint32_t k = ((((static_cast<uint32_t>(s[0]) << 4) ^ s[1]) << 4) ^ s[2]);
  return ((40543u * k) >> 4) & 0x0FFF;
}
}  // namespace

size_t LZRWCompress(const uint8_t* source, uint8_t* dest, size_t n) {
  if (n > kLZRWMaxBlock) n = kLZRWMaxBlock;
  uint16_t hash[kHashSize];
  std::memset(hash, 0xFF, sizeof hash);
  dest[0] = kLZRWCompressedFlag;
  size_t x = 0, y = 3, z = 1;
  uint16_t command = 0;
  int bits = 0;
  // y is at most n on entry, and one pass adds at most 2 bytes of command word and 4 of a run, so
  // writing ends by n + 6, the slack the caller provides.
  while (x < n && y <= n) {
    if (bits == 16) {
      Put16(dest + z, command);
      z = y;
      y += 2;
      bits = 0;
    }
    size_t run = 1;
    const size_t runLimit = (n - x < kMaxRun) ? n - x : kMaxRun;
    while (run < runLimit && source[x + run] == source[x]) ++run;
    if (run >= kMinRun) {
      const size_t v = run - kMinRun;
      // v is at most 4095 - 16 = 4079 (0x0FEF), so the item's first 12 bits are zero. The decoder
      // reads them as distance 0, which no back-reference has, and takes the item for a run.
      dest[y] = 0;
      dest[y + 1] = static_cast<uint8_t>(v >> 8);
      dest[y + 2] = static_cast<uint8_t>(v);
      dest[y + 3] = source[x];
      y += 4;
      x += run;
      command = static_cast<uint16_t>(command * 2 + 1);
    } else {
      // A match needs three bytes at x; the hash is only made where all three exist, so
      // nothing past the block is ever read.
      size_t matchSize = 0, matchPos = 0;
      if (x + 2 < n) {
        const unsigned h = Hash(source + x);
        const uint16_t p = hash[h];
        hash[h] = static_cast<uint16_t>(x);
        if (p != kEmpty && x - p <= kMaxDistance) {
          size_t size = 0;
          while (size < kMaxMatch && x + size < n && source[x + size] == source[p + size]) ++size;
          if (size >= 3) {
            matchSize = size;
            matchPos = p;
          }
        }
      }
      if (matchSize) {
        // The distance fills the upper 12 bits and the length less 3 the lower 4: 7 bytes from 5
        // back give 0x0054, read back as 5 and 4 + 3.
        Put16(dest + y, static_cast<uint16_t>(((x - matchPos) << 4) + (matchSize - 3)));
        y += 2;
        x += matchSize;
        command = static_cast<uint16_t>(command * 2 + 1);
      } else {
        dest[y++] = source[x++];
        command = static_cast<uint16_t>(command * 2);
      }
    }
    ++bits;
  }
  // Moves the first item's bit to the top, where the decoder tests it; a last word of three items
  // shifts by 13.
  command = static_cast<uint16_t>(command << (16 - bits));
  Put16(dest + z, command);
  if (y > n) {
    dest[0] = kLZRWStoredFlag;
    if (n) std::memcpy(dest + 1, source, n);
    y = n + 1;
  }
  return y;
}

long LZRWDecompress(const uint8_t* source, uint8_t* dest, size_t size, size_t capacity) {
  if (size == 0) return -1;
  if (source[0] == kLZRWStoredFlag) {
    if (size - 1 > capacity) return -1;
    if (size > 1) std::memcpy(dest, source + 1, size - 1);
    return static_cast<long>(size - 1);
  }
  if (size < 3) return -1;
  size_t x = 3, y = 0;
  unsigned command = (source[1] << 8) | source[2];
  int bits = 16;
  while (x < size) {
    if (bits == 0) {
      if (size - x < 2) return -1;
      command = (source[x] << 8) | source[x + 1];
      x += 2;
      bits = 16;
      // A command word may close the block when the last items ended a word exactly.
      if (x >= size) break;
    }
    if ((command & 0x8000) == 0) {
      if (y >= capacity) return -1;
      dest[y++] = source[x++];
    } else {
      if (size - x < 2) return -1;
      const size_t distance = (static_cast<size_t>(source[x]) << 4) | (source[x + 1] >> 4);
      if (distance == 0) {
        if (size - x < 4) return -1;
        const size_t length = (static_cast<size_t>(source[x + 1]) << 8) + source[x + 2] + kMinRun;
        // y never exceeds capacity, so the subtraction cannot wrap.
        if (length > capacity - y) return -1;
        std::memset(dest + y, source[x + 3], length);
        x += 4;
        y += length;
      } else {
        const size_t length = (source[x + 1] & 15u) + 3;
        if (distance > y || length > capacity - y) return -1;
        uint8_t* out = dest + y;
        const uint8_t* from = out - distance;
        if (distance >= length) {
          std::memcpy(out, from, length);
        } else {
          // Overlapping references repeat their pattern: copy forwards, byte by byte.
          for (size_t k = 0; k < length; ++k) out[k] = from[k];
        }
        x += 2;
        y += length;
      }
    }
    command = (command << 1) & 0xFFFF;
    --bits;
  }
  return static_cast<long>(y);
}

}  // namespace qv::decor
