// Fuzz target: the LZRW1/KH block decoder and the block-compressed stream reader. Any input
// must decode within its buffers or be refused; whatever decodes must compress and decode
// back to itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "core/block_stream.h"
#include "core/lzrw1kh.h"
#include "rtl/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv;
  using namespace qv::decor;
  // The block alone, in a buffer of exactly its size.
  std::unique_ptr<uint8_t[]> block(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(block.get(), data, size);
  std::vector<uint8_t> out(kLZRWMaxBlock);
  const long n = LZRWDecompress(block.get(), out.data(), size, out.size());
  if (n > static_cast<long>(out.size())) __builtin_trap();
  if (n >= 0) {
    std::vector<uint8_t> coded(static_cast<size_t>(n) + kLZRWCompressSlack);
    const size_t c = LZRWCompress(out.data(), coded.data(), static_cast<size_t>(n));
    if (c > static_cast<size_t>(n) + 1) __builtin_trap();
    std::vector<uint8_t> again(static_cast<size_t>(n) + 1);
    if (LZRWDecompress(coded.data(), again.data(), c, again.size()) != n) __builtin_trap();
    if (std::memcmp(again.data(), out.data(), static_cast<size_t>(n)) != 0) __builtin_trap();
  }
  // The same bytes as a block-compressed stream, with a small output limit.
  try {
    ByteReader r(std::span<const uint8_t>(data, size));
    std::vector<uint8_t> decoded;
    DecompressBlocks(r, kCodecLZRW, decoded, 1 << 20);
    if (decoded.size() > (1u << 20)) __builtin_trap();
  } catch (const qv::EReadError&) {
  }
  return 0;
}
