/*
 * Cuts a raw byte block into three strings at fixed offsets, once pointer, size and tag have
 * passed.
 */
#include "core/live_skin_block.h"

#include <cstring>

#include "rtl/byte_io.h"

namespace qv::skin {

namespace {
// The search stops at the field's end, so an unterminated field never runs into the next one.
std::string Field(const uint8_t* p, size_t size) {
  const void* zero = std::memchr(p, 0, size);
  size_t n = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) : size;
  return std::string(reinterpret_cast<const char*>(p), n);
}
}  // namespace

std::optional<TacLiveSkinBlock> ParseLiveSkinBlock(const void* data, size_t size) {
  if (!data || size < kLiveSkinBlockSize) return std::nullopt;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  const uint32_t tag = LoadLE32(p);
  if (tag != kLiveSkinTag) return std::nullopt;
  TacLiveSkinBlock b;
  // The fields start at bytes 4, 132 and 645; the last ends at 30646.
  b.SkinName = Field(p + 4, kLiveSkinNameSize);
  b.SkinDirectory = Field(p + 4 + kLiveSkinNameSize, kLiveSkinDirSize);
  b.SkinText = Field(p + 4 + kLiveSkinNameSize + kLiveSkinDirSize, kLiveSkinTextSize);
  return b;
}

}  // namespace qv::skin
