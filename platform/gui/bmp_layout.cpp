/*
 * Works out the sizes and offsets of an uncompressed BMP file, then writes its fixed headers.
 * BmpLayout checks the dimensions and yields a layout or nothing; WriteBmpHeaders stores that
 * layout's numbers low byte first. Neither fills in the colour table or the pixels.
 */
#include "gui/bmp_layout.h"

#include <cstring>

namespace qv {

namespace {
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

std::optional<TBmpLayout> BmpLayout(int32_t Width, int32_t Height, int BitCount) {
  if (Width < 0 || Height < 0) return std::nullopt;
  if (BitCount != 1 && BitCount != 4 && BitCount != 8 && BitCount != 16 && BitCount != 24 && BitCount != 32)
    return std::nullopt;
  // Rows are padded to whole 32-bit units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
  // units, so 12 bytes.
  const uint64_t row = ((static_cast<uint64_t>(Width) * BitCount + 31) / 32) * 4;
  const uint64_t image = row * static_cast<uint64_t>(Height);
  const uint64_t colors = BitCount <= 8 ? uint64_t(1) << BitCount : 0;
  // At 8 bits there are 256 colours of 4 bytes, so info is 1064 and the pixels start at 1078.
  const uint64_t info = 40 + 4 * colors;
  const uint64_t file = 14 + info + image;
  // Even the largest Width and Height at 32 bits keep these sums below 2^64, so the test sees the
  // true size and the casts below lose nothing.
  if (file > 0x7FFFFFFFu) return std::nullopt;
  TBmpLayout l;
  l.Width = Width;
  l.Height = Height;
  l.BitCount = static_cast<uint16_t>(BitCount);
  l.Colors = static_cast<uint32_t>(colors);
  l.RowSize = static_cast<uint32_t>(row);
  l.InfoSize = static_cast<uint32_t>(info);
  l.ImageSize = static_cast<uint32_t>(image);
  l.FileSize = static_cast<uint32_t>(file);
  l.BitsOffset = static_cast<uint32_t>(14 + info);
  return l;
}

void WriteBmpHeaders(const TBmpLayout& l, uint8_t* d) {
  std::memset(d, 0, kBmpHeadersSize);
  Put16(d, 0x4D42);  // "BM"
  Put32(d + 2, l.FileSize);
  Put32(d + 10, l.BitsOffset);
  uint8_t* h = d + 14;
  Put32(h, 40);
  Put32(h + 4, static_cast<uint32_t>(l.Width));
  // A positive height in the header means that the rows are stored bottom up.
  Put32(h + 8, static_cast<uint32_t>(l.Height));
  Put16(h + 12, 1);
  Put16(h + 14, l.BitCount);
  // Compression (none), resolution and colour counts stay 0.
  Put32(h + 20, l.ImageSize);
}

}  // namespace qv
