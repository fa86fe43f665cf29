#pragma once
// JPEG pictures of skins, decoded through libjpeg into plain 32-bit pixels (alpha 255).
// A damaged or oversized JPEG raises GraphicError; libjpeg never ends the process.
#include <cstddef>
#include <cstdint>

#include "core/picture.h"
#include "core/graphic_error.h"

namespace qv::skin {

struct JpegSize {
  int width = 0;
  int height = 0;
};

// A JPEG stream begins with the start-of-image marker and the next marker's $FF.
inline bool HasJpegSignature(const uint8_t* data, size_t size) {
  return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// The frame size by the markers alone (nothing decoded, nothing checked); false when no
// frame header comes first.
bool JpegStatedSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height);

// Reads the header only; raises like DecodeJpeg.
JpegSize ReadJpegSize(const uint8_t* data, size_t size);
TacSkinImage DecodeJpeg(const uint8_t* data, size_t size);

} // namespace qv::skin
