#include "dib_file.h"

#include <cstring>

namespace qv::decor {

namespace {
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

std::optional<TDCRDIBLayout> DIBLayout(int32_t Width, int32_t Height, int Kind, int BitmapBitsPerPixel) {
  if (Width < 0 || Height < 0) return std::nullopt;
  int bits;
  switch (Kind) {
    case 0: bits = BitmapBitsPerPixel; break;
    case 2: bits = 1; break;
    case 16: bits = 4; break;
    case 256: bits = 8; break;
    case 65536: bits = 16; break;
    default: return std::nullopt;
  }
  if (bits == 16 || bits == 32) bits = 24;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return std::nullopt;
  TDCRDIBLayout l;
  l.Width = Width;
  l.Height = Height;
  l.BitCount = static_cast<uint16_t>(bits);
  const uint64_t row = ((static_cast<uint64_t>(Width) * bits + 31) / 32) * 4;
  const uint64_t image = row * static_cast<uint64_t>(Height);
  const uint64_t info = bits == 24 ? 40 : 40 + 4 * (uint64_t(1) << bits);
  const uint64_t file = 14 + info + image;
  if (file > 0x7FFFFFFFu) return std::nullopt;
  l.InfoSize = static_cast<uint32_t>(info);
  l.ImageSize = static_cast<uint32_t>(image);
  l.FileSize = static_cast<uint32_t>(file);
  l.BitsOffset = static_cast<uint32_t>(14 + info);
  return l;
}

void WriteDIBHeaders(const TDCRDIBLayout& l, uint8_t* d) {
  std::memset(d, 0, 54);
  Put16(d, 19778);  // "BM"
  Put32(d + 2, l.FileSize);
  Put32(d + 10, l.BitsOffset);
  uint8_t* h = d + 14;
  Put32(h, 40);
  Put32(h + 4, static_cast<uint32_t>(l.Width));
  Put32(h + 8, static_cast<uint32_t>(l.Height));
  Put16(h + 12, 1);
  Put16(h + 14, l.BitCount);
  // compression BI_RGB, image size, resolution and colour counts stay 0 as the writer
  // leaves them; GetDIBits fills the image size.
  Put32(h + 20, l.ImageSize);
}

}  // namespace qv::decor
