// The bitmap files the decorative set writes: the depth a writing kind asks for, laid out as
// a BMP file by the class library (sizes checked there). No windows.h.
#pragma once
#include <cstdint>
#include <optional>

#include "gui/graphics/bmp_layout.h"

namespace qv::decor {

// Kind: 0 = the bitmap's own depth (planes x bits per pixel), 2 = 1 bit, 16 = 4 bits,
// 256 = 8 bits, 65536 = 16 bits; a depth of 16 or 32 is written as 24. Nothing for a kind
// or depth that is not one of these, a negative size, or a file larger than 2 GB.
std::optional<TBmpLayout> DIBLayout(int32_t Width, int32_t Height, int Kind, int BitmapBitsPerPixel);

}  // namespace qv::decor
