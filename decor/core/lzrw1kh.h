// The LZRW1/KH block codec of the decorative set's container streams. One block of at most
// 65535 input bytes becomes either a stored block ($80, then the bytes) or a compressed
// block ($40, then 16-bit command words, high byte first, each announcing up to 16 items:
// literal bytes, back-references of 3 .. 18 bytes up to 4095 bytes back, and runs of
// 16 .. 4095 equal bytes). No windows.h.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qv::decor {

inline constexpr uint8_t kLZRWCompressedFlag = 0x40;
inline constexpr uint8_t kLZRWStoredFlag = 0x80;
inline constexpr size_t kLZRWMaxBlock = 65535;
// Room the compressor needs beyond the input: a stored block is input + 1 bytes, a
// compressed one may run up to 6 bytes past the input size before it gives up.
inline constexpr size_t kLZRWCompressSlack = 6;

// Compresses n (<= kLZRWMaxBlock) bytes of source into dest, which must hold
// n + kLZRWCompressSlack bytes. The result is the size of the block written (n + 1 when
// the block is stored because it would not shrink).
size_t LZRWCompress(const uint8_t* source, uint8_t* dest, size_t n);

// Decodes one block of `size` bytes into dest, which holds `capacity` bytes. The result is
// the number of bytes decoded, or -1 for a damaged block: an item that runs past the
// block, a back-reference before the start of the output, or output beyond capacity.
// Never reads outside the block nor writes outside dest.
long LZRWDecompress(const uint8_t* source, uint8_t* dest, size_t size, size_t capacity);

}  // namespace qv::decor
