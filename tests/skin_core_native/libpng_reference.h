/*
 * Turns a PNG in memory into 0xAARRGGBB pixels or an error text, for comparison with another
 * reader. Decode drives libpng over a Source cursor: ReadFn feeds it bytes, while ErrorFn stores
 * the message and jumps back to the setjmp in Decode, which frees libpng's structs and returns a
 * failed Result. libpng is not asked to correct gamma; FindGamma walks the same bytes separately,
 * and GammaTable builds the tables Decode applies to palette entries and samples.
 */
#pragma once
// libpng 1.6 as a reference for the skin engine's PNG reader: libpng inflates,
// unfilters and de-interlaces; the samples are then mapped to 32-bit pixels with the
// reader's documented rules (grey spread over 0..255, 16-bit samples divided by 257,
// grey-with-alpha and indexed images opaque, gAMA through the 2.2 display table).
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/picture.h"

namespace pngref {

struct Result {
  bool ok = false;
  std::string error;
  qv::skin::TacSkinImage image;
};

namespace detail {

// Borrows the caller's bytes. ReadFn keeps pos <= size, so the subtraction in its check cannot
// wrap.
struct Source {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

inline void ReadFn(png_structp png, png_bytep out, size_t n) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  if (n > s->size - s->pos) png_error(png, "read past end");
  std::memcpy(out, s->data + s->pos, n);
  s->pos += n;
}

// libpng requires an error handler not to return, so this one leaves by longjmp once the text is
// copied.
inline void ErrorFn(png_structp png, png_const_charp msg) {
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  *text = msg;
  png_longjmp(png, 1);
}

inline void WarningFn(png_structp, png_const_charp) {}

inline uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The gAMA values in force for the palette (before the last PLTE) and for the pixels
// (before the first IDAT), walking the chunk list as the reader does.
inline void FindGamma(const uint8_t* data, size_t size, int64_t& forPalette, int64_t& forPixels) {
  // -1 means no gAMA was in force, which differs from a stored value of 0.
  forPalette = forPixels = -1;
  int64_t current = -1;
  size_t pos = 8;
  while (pos + 8 <= size) {
    const uint32_t len = Be32(data + pos);
    const uint8_t* type = data + pos + 4;
    auto is = [type](const char* n) {
      // Masking with 0xDF clears the case bit, so chunk names match in either case.
      for (int i = 0; i < 4; ++i)
        if ((type[i] & 0xDF) != (uint8_t(n[i]) & 0xDF)) return false;
      return true;
    };
    // Compared this way round, a huge length cannot overflow; the loop condition keeps the right
    // side from going below zero.
    if (len > size - pos - 8) break;
    if (is("IDAT")) break;
    if (is("gAMA") && len == 4) current = Be32(data + pos + 8);
    // A gAMA after this PLTE changes the value for pixels only.
    if (is("PLTE")) forPalette = current;
    pos += size_t(len) + 12;
  }
  forPixels = current;
}

inline void GammaTable(int64_t value, uint8_t table[256]) {
  float fileGamma = float(double(value) / 100000.0);
  // Catches 0 as well as the -1 for no gAMA, since Decode builds both tables regardless and then
  // ignores the unused one.
  if (!(fileGamma > 0)) fileGamma = 1.0f;
  const double exponent = 1.0 / (double(fileGamma) * double(2.2f));
  for (int i = 0; i < 256; ++i) {
    // A gAMA of 100000 gives the exponent 1 / 2.2, so 128 becomes 186; 45455 gives nearly 1 and
    // leaves values as they are.
    double v = std::nearbyint(std::pow(i / 255.0, exponent) * 255.0);
    table[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

} // namespace detail

inline Result Decode(const uint8_t* data, size_t size) {
  Result r;
  detail::Source src{data, size, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r.error, detail::ErrorFn, detail::WarningFn);
  png_infop info = png_create_info_struct(png);
  // Declared before setjmp, so an error jump does not skip their destructors.
  std::vector<uint8_t> pixels;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    r.ok = false;
    return r;
  }
  png_set_read_fn(png, &src, detail::ReadFn);
  png_set_user_limits(png, 16384, 16384);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
  if (uint64_t(w) * h > qv::skin::kMaxImagePixels) png_error(png, "too many pixels");
  // Packing spreads small samples to one per byte without scaling them; to8 does the scaling
  // later.
  if (depth < 8) png_set_packing(png);
  png_set_interlace_handling(png);
  // The row size is valid only after this call, as packing changes it.
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  pixels.resize(rowBytes * h);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + rowBytes * y;
  png_read_image(png, rows.data());
  // Reads the chunks after the pixels too, so an error there also rejects the image.
  png_read_end(png, nullptr);

  png_colorp plte = nullptr;
  int paletteSize = 0;
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_get_PLTE(png, info, &plte, &paletteSize);

  int64_t gammaPalette, gammaPixels;
  detail::FindGamma(data, size, gammaPalette, gammaPixels);
  uint8_t tablePal[256], tablePix[256];
  detail::GammaTable(gammaPalette, tablePal);
  detail::GammaTable(gammaPixels, tablePix);
  const uint8_t* gp = gammaPalette >= 0 ? tablePal : nullptr;
  const uint8_t* gx = gammaPixels >= 0 ? tablePix : nullptr;

  uint32_t lut[256];
  for (int i = 0; i < 256; ++i) {
    if (i < paletteSize) {
      uint32_t R = plte[i].red, G = plte[i].green, B = plte[i].blue;
      if (gp) { R = gp[R]; G = gp[G]; B = gp[B]; }
      lut[i] = 0xFF000000u | R << 16 | G << 8 | B;
    } else {
      // An index past the end of the palette becomes opaque black. For other colour types
      // paletteSize is 0 and the table goes unused.
      lut[i] = 0xFF000000u;
    }
  }
  const int channels = png_get_channels(png, info);
  const int bytes = depth == 16 ? 2 : 1;
  auto sample = [&](const uint8_t* p) -> uint32_t { return bytes == 2 ? (uint32_t(p[0]) << 8 | p[1]) : p[0]; };
  // A 4-bit 9 becomes 9 * 255 / 15 = 153; a 16-bit 32768 becomes 32768 / 257 = 127, rounded down.
  auto to8 = [&](uint32_t v) -> uint32_t { return depth == 16 ? v / 257 : v * 255 / ((1u << depth) - 1); };
  auto g = [&](uint32_t v) -> uint32_t { return gx ? gx[v] : v; };

  r.image.Width = int(w);
  r.image.Height = int(h);
  r.image.Pixels.resize(size_t(w) * h);
  for (png_uint_32 y = 0; y < h; ++y) {
    const uint8_t* p = rows[y];
    uint32_t* out = r.image.Row(int(y));
    for (png_uint_32 x = 0; x < w; ++x, p += size_t(channels) * bytes) {
      uint32_t a = 255, R, G, B;
      switch (colorType) {
      case PNG_COLOR_TYPE_GRAY:
      case PNG_COLOR_TYPE_GRAY_ALPHA:
        // For grey with alpha, the second sample is stepped over and a stays 255.
        R = G = B = g(to8(sample(p)));
        break;
      case PNG_COLOR_TYPE_PALETTE:
        // The table already holds gamma and alpha, so the shared packing below is skipped.
        out[x] = lut[p[0]];
        continue;
      case PNG_COLOR_TYPE_RGB_ALPHA:
        // Alpha is scaled to 8 bits but never goes through the gamma table.
        a = to8(sample(p + 3 * bytes));
        [[fallthrough]];
      default:
        R = g(to8(sample(p)));
        G = g(to8(sample(p + bytes)));
        B = g(to8(sample(p + 2 * bytes)));
        break;
      }
      out[x] = a << 24 | R << 16 | G << 8 | B;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  r.ok = true;
  return r;
}

} // namespace pngref
