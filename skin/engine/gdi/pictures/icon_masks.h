// Icons made from pixels: a monochrome mask from a per-pixel test and an icon of a colour
// bitmap over such a mask.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv::skin {

// A monochrome bitmap of W x H, the bit set where Transparent(x, y) says so: an icon's mask.
template <class F>
HBITMAP MakeMask(int w, int h, F Transparent) {
  const size_t stride = size_t((w + 15) / 16) * 2;  // rows of monochrome bitmaps are word-aligned
  std::vector<uint8_t> bits(stride * size_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (Transparent(x, y)) bits[stride * size_t(y) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
  return CreateBitmap(w, h, 1, 1, bits.data());
}
// An icon of the colour bitmap Colour over Mask, which is deleted; nil for a nil Mask.
HICON IconOverMask(HBITMAP colour, HBITMAP mask);

}  // namespace qv::skin
