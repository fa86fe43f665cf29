// The skin engine's one owned picture: the skin's images, what the image decoders produce
// and the scratch pictures of the pixel routines. No windows.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/pixel_view.h"

namespace qv::skin {

// An owned top-down 32-bit picture in pixel order ($AARRGGBB, alpha straight): rows packed
// one after the other (row step Width * 4), new pixels white unless a fill is given.
// On Windows the painters draw into DIB sections; this picture feeds them and the tests.
struct TacSkinImage {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;  // Width * Height, row after row

  TacSkinImage() = default;
  TacSkinImage(int32_t width, int32_t height, uint32_t fill = kNewPixel) { Resize(width, height, fill); }

  // Negative sizes count as 0; a picture with no pixels is 0 x 0. Every pixel becomes `fill`.
  void Resize(int32_t width, int32_t height, uint32_t fill = kNewPixel) {
    Width = width > 0 ? width : 0;
    Height = height > 0 ? height : 0;
    if (Width == 0 || Height == 0) Width = Height = 0;
    Pixels.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), fill);
  }
  // True when the picture has no pixels.
  bool Empty() const { return Width <= 0 || Height <= 0; }

  // Unchecked access; keep 0 <= x < Width, 0 <= y < Height.
  uint32_t* Row(int32_t y) { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width); }
  const uint32_t* Row(int32_t y) const {
    return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width);
  }
  uint32_t& At(int32_t x, int32_t y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
  uint32_t At(int32_t x, int32_t y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
  // Address of row 1 minus address of row 0, in bytes.
  ptrdiff_t RowStep() const { return static_cast<ptrdiff_t>(Width) * 4; }

  // The pixel routines' view of this picture (empty when it has no pixels or the pixel
  // count does not match the size).
  PixelView View() {
    if (Empty() || Pixels.size() != static_cast<size_t>(Width) * static_cast<size_t>(Height)) return {};
    return {reinterpret_cast<uint8_t*>(Pixels.data()), RowStep(), Width, Height};
  }
  // A view for reading only: PixelView has no read-only form, so the routines given this
  // view must not write through it.
  PixelView View() const { return const_cast<TacSkinImage*>(this)->View(); }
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
