// Block-compressed streams: a 32-bit total, then blocks of a 32-bit size and that many
// bytes of codec output. Codec 0 is LZRW1/KH (input cut into blocks of 32781 bytes), codec 1
// zlib deflate (blocks of 32767 bytes). Every writer of the system uses codec 0. No windows.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "rtl/byte_io.h"

namespace qv::decor {

inline constexpr int kCodecLZRW = 0;
inline constexpr int kCodecZlib = 1;
inline constexpr size_t kLZRWWriterBlock = 0x800D;  // 32781
inline constexpr size_t kZlibWriterBlock = 0x7FFF;  // 32767
// Largest coded block a reader accepts and largest decoded block it produces.
inline constexpr size_t kMaxCodedBlock = 65536;
inline constexpr size_t kMaxDecodedBlock = 65535;
// Upper bound of any payload read from a stored list (decoded bytes).
inline constexpr size_t kMaxPayload = size_t(64) << 20;

// Appends the block-compressed form of data to out.
void CompressBlocks(std::span<const uint8_t> data, int codec, ByteWriter& out);
// Reads one block-compressed stream at the reader's position and appends the decoded bytes
// to out (at most maxOutput in all). Raises EReadError for a total or block size that is
// negative or larger than what is left, a damaged block, or output beyond the limit.
void DecompressBlocks(ByteReader& in, int codec, std::vector<uint8_t>& out, size_t maxOutput = kMaxPayload);
// The blocks themselves (the bytes after the total): what DecompressBlocks runs on once it
// has checked the total.
void DecodeBlocks(std::span<const uint8_t> blocks, int codec, std::vector<uint8_t>& out, size_t maxOutput);

// zlib deflate at level 9 of one block; the result is the coded bytes.
std::vector<uint8_t> ZBlockCompress(std::span<const uint8_t> data);
// zlib inflate of one block, producing at most maxOutput bytes; raises EReadError for
// damaged data, a stream that does not end, or more output than allowed.
std::vector<uint8_t> ZBlockDecompress(std::span<const uint8_t> data, size_t maxOutput = kMaxDecodedBlock);

}  // namespace qv::decor
