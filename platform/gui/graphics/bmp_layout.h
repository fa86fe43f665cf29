// The layout of a BMP file: the 14-byte file header, the 40-byte info header, the colour
// table and the rows of pixels, each padded to 32 bits. Every size is computed in 64 bits
// and refused when the file would not fit the format's signed 32-bit sizes. The size fields
// of a file's headers are read here too. No windows.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace qv {

struct TBmpLayout {
  int32_t Width = 0, Height = 0;
  uint16_t BitCount = 0;
  uint32_t Colors = 0;      // colour table entries: 2, 16 or 256 up to 8 bits a pixel, else none
  uint32_t RowSize = 0;     // one row of pixels, padded to 32 bits
  uint32_t InfoSize = 0;    // info header plus colour table
  uint32_t ImageSize = 0;   // all rows
  uint32_t FileSize = 0;    // 14 + InfoSize + ImageSize
  uint32_t BitsOffset = 0;  // 14 + InfoSize
};

// The file and info headers together.
inline constexpr uint32_t kBmpHeadersSize = 54;

// The layout of a Width x Height picture of BitCount bits a pixel; nothing for a depth other
// than 1, 4, 8, 16, 24 or 32, a negative size, or a file larger than 2 GB.
std::optional<TBmpLayout> BmpLayout(int32_t Width, int32_t Height, int BitCount);

// Writes the file header and the info header (bottom-up rows, no compression; no colour
// table) for the layout into Dest (kBmpHeadersSize bytes).
void WriteBmpHeaders(const TBmpLayout& Layout, uint8_t* Dest);

// The fields of a BMP file's headers that give its sizes: the info header's own size (12 for
// the core header with 16-bit sizes, 40 and more for an info header with 32-bit ones) and the
// picture's width and height; the height without the sign that marks rows stored from the top.
struct TBmpSizeFields {
  uint32_t InfoSize = 0;
  int64_t Width = 0, Height = 0;
  bool TopDown = false;
};

// The file header and the info header as far as its height.
inline constexpr size_t kBmpSizeFieldsEnd = 26;

// Reads the fields from the first Size bytes of a BMP file; nothing when fewer than
// kBmpSizeFieldsEnd. Neither the signature nor the values are checked: each reader has its
// own limits.
std::optional<TBmpSizeFields> ReadBmpSizeFields(const uint8_t* File, size_t Size);

}  // namespace qv
