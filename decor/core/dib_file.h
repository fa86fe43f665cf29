// The layout of a BMP file image written at a chosen bit depth: headers, colour table and
// pixel rows, with every size computed in 64 bits and refused when it does not fit the
// file format's 32-bit fields. No windows.h.
#pragma once
#include <cstdint>
#include <optional>

namespace qv::decor {

struct TDCRDIBLayout {
  int32_t Width = 0, Height = 0;
  uint16_t BitCount = 0;
  uint32_t InfoSize = 0;   // info header plus colour table
  uint32_t ImageSize = 0;  // rows of 32-bit aligned pixels
  uint32_t FileSize = 0;   // 14 + InfoSize + ImageSize
  uint32_t BitsOffset = 0;
};

// Kind: 0 = the bitmap's own depth (planes x bits per pixel), 2 = 1 bit, 16 = 4 bits,
// 256 = 8 bits, 65536 = 16 bits; a depth of 16 or 32 is written as 24. Nothing for a kind
// or depth that is not one of these, a negative size, or a file larger than 2 GB.
std::optional<TDCRDIBLayout> DIBLayout(int32_t Width, int32_t Height, int Kind, int BitmapBitsPerPixel);

// Writes the 14-byte file header and the 40-byte info header (no colour table) for the
// layout into dest (54 bytes).
void WriteDIBHeaders(const TDCRDIBLayout& Layout, uint8_t* Dest);

}  // namespace qv::decor
