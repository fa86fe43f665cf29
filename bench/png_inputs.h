// The PNG benchmarks' inputs (every colour type, and large RGBA and palette images, made
// by the tests' encoder) and libpng's decode of them to BGRA, shared by bench_png and
// bench_png_share.
#pragma once
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/skin_core/png_test_encoder.h"

namespace qv::bench {

using pngtest::Bytes;

struct Input {
  std::string name;
  Bytes png;
};

// Photo-like content: smooth gradients with a little noise, so that the encoder's
// filters and zlib see something close to real skin images.
inline pngtest::Image SmoothImage(uint32_t w, uint32_t h, int colorType, int depth, bool interlaced, bool noise = true) {
  pngtest::Image img = pngtest::MakeImage(w, h, colorType, depth, interlaced);
  const int ch = pngtest::Channels(colorType);
  const uint32_t maxValue = depth == 16 ? 65535u : (1u << depth) - 1;
  // The state starts at the same seed on every call, so each run encodes identical images and its
  // timings can be compared with earlier ones.
  uint32_t state = 99;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      for (int c = 0; c < ch; ++c) {
        state = state * 1103515245u + 12345u;
        // The ramps weight x by c + 1 and y by 3 - c, divided by 3 (w + h), so they stay below 1:
        // at x = y = 128 in a 256 x 256 image each colour is 1/3, or 85 of 255. Only four-channel
        // images reach c == 3, a checkerboard of 64-pixel squares at half and full alpha.
        const double base = (c == 3) ? 0.5 + 0.5 * ((x / 64 + y / 64) % 2) : double(x * (c + 1) + y * (3 - c % 3)) / (w + h) / 3.0;
        double v = base * maxValue + (noise ? double((state >> 16) % 5) * maxValue / 512.0 : 0.0);
        // Palette samples are indexes, so blocks of 4 x 4 pixels share one and the noise is
        // dropped. The last modulo keeps the index inside the depth's range: at x = 100, y = 0 the
        // 25 becomes 9 with 4 bits.
        if (colorType == 3) v = double((x / 4 + y / 4 * 3) % 256 % (maxValue + 1));
        // Noise on full alpha can exceed the range, up to 255 + 1.99 at 8 bits, hence the limit
        // before the cast.
        img.samples[(size_t(y) * w + x) * ch + c] = uint16_t(std::min<double>(v, maxValue));
      }
  return img;
}

// The list is encoded on the first call and kept until the program ends; call it before timing
// starts, or the encoding is timed too.
inline const std::vector<Input>& Inputs() {
  static const std::vector<Input> inputs = [] {
    std::vector<Input> list;
    auto add = [&list](const std::string& name, uint32_t w, uint32_t h, int type, int depth, bool interlaced,
                       bool noise = true) {
      list.push_back({name, pngtest::Encode(SmoothImage(w, h, type, depth, interlaced, noise))});
    };
    // The type numbers are PNG's own: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA.
    add("grey1_256", 256, 256, 0, 1, false);
    add("grey8_256", 256, 256, 0, 8, false);
    add("grey16_256", 256, 256, 0, 16, false);
    add("rgb8_256", 256, 256, 2, 8, false);
    add("rgb16_256", 256, 256, 2, 16, false);
    add("pal4_256", 256, 256, 3, 4, false);
    add("pal8_256", 256, 256, 3, 8, false);
    add("greyalpha8_256", 256, 256, 4, 8, false);
    add("rgba8_256", 256, 256, 6, 8, false);
    add("rgba16_256", 256, 256, 6, 16, false);
    add("rgba8_256_adam7", 256, 256, 6, 8, true);
    add("rgba8_1024", 1024, 1024, 6, 8, false);
    add("pal8_1024", 1024, 1024, 3, 8, false);
    add("rgb8_1024", 1024, 1024, 2, 8, false);
    add("rgba8_1024_flat", 1024, 1024, 6, 8, false, false); // interface graphics: smooth, no noise
    return list;
  }();
  return inputs;
}

// libpng, transformed to BGRA with 8-bit samples.
struct PngSource {
  const uint8_t* data;
  size_t size, pos;
};

inline void LibpngRead(png_structp png, png_bytep out, size_t n) {
  auto* s = static_cast<PngSource*>(png_get_io_ptr(png));
  // Comparing with what is left avoids an overflow in pos + n. png_error does not return; it jumps
  // to the setjmp in DecodeLibpng.
  if (n > s->size - s->pos) png_error(png, "short");
  std::memcpy(out, s->data + s->pos, n);
  s->pos += n;
}

// On success Out holds tightly packed rows, top row first; on false its contents are not a
// finished picture.
inline bool DecodeLibpng(const Bytes& in, std::vector<uint8_t>& out) {
  PngSource src{in.data(), in.size(), 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &src, LibpngRead);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  const int type = png_get_color_type(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  // Adds the fourth byte only where there is no alpha; together with the grey and palette
  // expansion, every input ends at the four bytes per pixel that the buffer below assumes.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Must follow all the png_set calls, since it fixes the row layout they produce.
  png_read_update_info(png, info);
  out.resize(size_t(w) * h * 4);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.data() + size_t(y) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace qv::bench
