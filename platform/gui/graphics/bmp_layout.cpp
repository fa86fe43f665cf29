/*
 * Works out the sizes and offsets of an uncompressed BMP file, writes its first 54 bytes from
 * them, and reads the size fields back out of a file's raw bytes. WriteBmpHeaders copies the
 * layout's numbers unchecked, so they should come from BmpLayout, which refuses bad input.
 * ReadBmpSizeFields needs no layout, and no state is kept between calls.
 */
#include "gui/graphics/bmp_layout.h"

#include <cstring>

#include "rtl/byte_io.h"

namespace qv {

std::optional<TBmpLayout> BmpLayout(int32_t Width, int32_t Height, int BitCount) {
  if (Width < 0 || Height < 0) return std::nullopt;
  if (BitCount != 1 && BitCount != 4 && BitCount != 8 && BitCount != 16 && BitCount != 24 && BitCount != 32)
    return std::nullopt;
  // Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) /
  // 32 = 3 words, so 12 bytes.
  const uint64_t row = ((static_cast<uint64_t>(Width) * BitCount + 31) / 32) * 4;
  const uint64_t image = row * static_cast<uint64_t>(Height);
  const uint64_t colors = BitCount <= 8 ? uint64_t(1) << BitCount : 0;
  const uint64_t info = 40 + 4 * colors;
  const uint64_t file = 14 + info + image;
  // Even the largest width and height at 32 bits a pixel stay below 2^64, so the sum cannot have
  // wrapped before this test.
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
  StoreLE16(d, 0x4D42);  // "BM"
  StoreLE32(d + 2, l.FileSize);
  StoreLE32(d + 10, l.BitsOffset);
  uint8_t* h = d + 14;
  StoreLE32(h, 40);
  StoreLE32(h + 4, static_cast<uint32_t>(l.Width));
  StoreLE32(h + 8, static_cast<uint32_t>(l.Height));
  StoreLE16(h + 12, 1);
  StoreLE16(h + 14, l.BitCount);
  // Compression (none), resolution and colour counts stay 0.
  StoreLE32(h + 20, l.ImageSize);
}

std::optional<TBmpSizeFields> ReadBmpSizeFields(const uint8_t* File, size_t Size) {
  if (!File || Size < kBmpSizeFieldsEnd) return std::nullopt;
  const uint8_t* h = File + 14;
  TBmpSizeFields f;
  f.InfoSize = LoadLE32(h);
  if (f.InfoSize == 12) {  // the core header: unsigned 16-bit sizes, rows from the bottom
    f.Width = LoadLE16(h + 4);
    f.Height = LoadLE16(h + 6);
  } else {
    f.Width = static_cast<int32_t>(LoadLE32(h + 4));
    // Widened to 64 bits before the sign is dropped, as -2147483648 has no positive counterpart in
    // 32 bits.
    const int64_t height = static_cast<int32_t>(LoadLE32(h + 8));
    f.TopDown = height < 0;
    f.Height = f.TopDown ? -height : height;
  }
  return f;
}

}  // namespace qv
