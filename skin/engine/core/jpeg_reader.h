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

// Reads the header only; raises like DecodeJpeg.
JpegSize ReadJpegSize(const uint8_t* data, size_t size);
TacSkinImage DecodeJpeg(const uint8_t* data, size_t size);

} // namespace qv::skin
