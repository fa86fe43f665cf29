#pragma once
// A decoded picture as plain 32-bit pixels: rows top-down, no padding, each pixel
// $AARRGGBB read as one value (bytes B, G, R, A in memory), alpha not premultiplied.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv::skin {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels; // width * height values

  uint32_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
  const uint32_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
  uint32_t at(int x, int y) const { return row(y)[x]; }
  // Row step in bytes, for building a pixel view over this buffer.
  ptrdiff_t rowStep() const { return static_cast<ptrdiff_t>(width) * 4; }
  bool empty() const { return width <= 0 || height <= 0; }
};

// Limits for decoded pictures: every side and the pixel count are capped so that a
// hostile header cannot ask for a huge allocation.
inline constexpr uint32_t kMaxImageSide = 16384;
inline constexpr uint64_t kMaxImagePixels = uint64_t(1) << 26; // 64 M pixels, 256 MB at 32 bits

inline bool ImageSizeAllowed(uint64_t width, uint64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

} // namespace qv::skin
