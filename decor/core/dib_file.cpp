/*
 * Turns a writing kind into a bit depth and lets BmpLayout work out the file.
 */
#include "dib_file.h"

namespace qv::decor {

std::optional<TBmpLayout> DIBLayout(int32_t Width, int32_t Height, int Kind, int BitmapBitsPerPixel) {
  int bits;
  switch (Kind) {
    case 0: bits = BitmapBitsPerPixel; break;
    case 2: bits = 1; break;
    case 16: bits = 4; break;
    case 256: bits = 8; break;
    case 65536: bits = 16; break;
    default: return std::nullopt;
  }
  // Comes before the check, which accepts 24 but neither 16 nor 32.
  if (bits == 16 || bits == 32) bits = 24;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return std::nullopt;
  return BmpLayout(Width, Height, bits);
}

}  // namespace qv::decor
