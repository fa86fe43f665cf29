/*
 * Builds whole PNG files in memory from an Image of plain samples. Encode passes the image through
 * FilteredData, which packs and filters it row by row, then Deflate, then EncodeCompressed, which
 * adds the signature and the chunks. EncodeCompressed can also be called directly with compressed
 * bytes that a test has altered, and the chunks around them still get matching lengths and CRCs.
 * Header values are written as given, so a test can ask for combinations that the format forbids.
 * No state is kept between calls.
 */
#pragma once
// A tiny PNG writer for tests: every colour type, bit depth, filter and Adam7, with
// chunks to add, split or damage. Pixels come as samples (one value per channel).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

namespace pngtest {

using Bytes = std::vector<uint8_t>;

// Samples per pixel for a PNG colour type. Palette images have one, the index. Unknown types count
// as one, so a test can put such a type in the header and still size its samples.
inline int Channels(int colorType) {
  switch (colorType) {
  case 0: return 1;
  case 2: return 3;
  case 3: return 1;
  case 4: return 2;
  case 6: return 4;
  default: return 1;
  }
}

// Most significant byte first, the order PNG uses for its integers: 0x01020304 becomes 01 02 03
// 04.
inline void Put32(Bytes& out, uint32_t v) {
  out.push_back(uint8_t(v >> 24));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

inline Bytes Be16(std::initializer_list<uint16_t> values) {
  Bytes b;
  for (uint16_t v : values) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
  }
  return b;
}

inline Bytes Be32(uint32_t v) {
  Bytes b;
  Put32(b, v);
  return b;
}

// One chunk: length, type, data, CRC over type and data.
inline Bytes Chunk(const std::string& type, const Bytes& data) {
  Bytes out;
  Put32(out, uint32_t(data.size()));
  // Exactly four characters are copied here and hashed below, so the type must have at least four.
  out.insert(out.end(), type.begin(), type.begin() + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC starts at the type and leaves out the length field.
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
  // An empty vector may give a null pointer, for which zlib's crc32 returns its start value and
  // would lose the type's CRC.
  if (!data.empty()) crc = crc32(crc, data.data(), uInt(data.size()));
  Put32(out, uint32_t(crc));
  return out;
}

inline Bytes Signature() { return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}; }

// The 13 header bytes: two 4-byte sizes and five single bytes, to which the int arguments are
// narrowed without a range check.
inline Bytes IhdrData(uint32_t w, uint32_t h, int depth, int colorType, int compression = 0, int filter = 0,
                      int interlace = 0) {
  Bytes d;
  Put32(d, w);
  Put32(d, h);
  d.push_back(uint8_t(depth));
  d.push_back(uint8_t(colorType));
  d.push_back(uint8_t(compression));
  d.push_back(uint8_t(filter));
  d.push_back(uint8_t(interlace));
  return d;
}

struct Image {
  uint32_t width = 1, height = 1;
  int colorType = 6, depth = 8;
  bool interlaced = false;
  std::vector<uint16_t> samples; // width * height * Channels(colorType)
  // Rows follow each other and channels are interleaved. At width 4 with three channels, x 2, y 1,
  // c 1 is sample (4 + 2) * 3 + 1 = 19.
  uint16_t sample(uint32_t x, uint32_t y, int c) const {
    return samples[(size_t(y) * width + x) * size_t(Channels(colorType)) + size_t(c)];
  }
};

// Deterministic content: gradients with noise so that every filter has work to do.
inline Image MakeImage(uint32_t w, uint32_t h, int colorType, int depth, bool interlaced, uint32_t seed = 1,
                       int paletteSize = 256) {
  Image img;
  img.width = w;
  img.height = h;
  img.colorType = colorType;
  img.depth = depth;
  img.interlaced = interlaced;
  const int ch = Channels(colorType);
  uint32_t maxValue = (depth == 16) ? 65535u : ((1u << depth) - 1);
  // Indexes must stay inside the palette: 10 entries at depth 8 limit the samples to 0..9.
  if (colorType == 3) maxValue = std::min<uint32_t>(maxValue, uint32_t(paletteSize - 1));
  img.samples.resize(size_t(w) * h * ch);
  uint32_t state = seed * 2654435761u + 12345;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      for (int c = 0; c < ch; ++c) {
        // Unsigned arithmetic wraps at 32 bits, so a seed gives the same picture on every
        // platform.
        state = state * 1103515245u + 12345u;
        const uint32_t noise = (state >> 16) & 0x7FFF;
        // The factor fits the gradient to the depth: 4 at depth 8, 1024 at depth 16. Noise is
        // added only where it divides by 7.
        uint32_t v = (x * 37 + y * 11 + uint32_t(c) * 71) * (maxValue / 64 + 1) + ((noise % 7 == 0) ? noise : 0);
        // The remainder keeps the sample in range: 74 * 4 = 296 at depth 8 becomes 40.
        img.samples[(size_t(y) * w + x) * ch + c] = uint16_t(v % (maxValue + 1));
      }
  return img;
}

// Packs the samples of row y from column x0 on, every step-th pixel, so the same code serves whole
// rows and Adam7 passes.
inline void PackRow(const Image& img, uint32_t y, uint32_t x0, uint32_t step, Bytes& row) {
  row.clear();
  const int ch = Channels(img.colorType);
  uint32_t acc = 0;
  int bits = 0;
  for (uint32_t x = x0; x < img.width; x += step)
    for (int c = 0; c < ch; ++c) {
      const uint16_t v = img.sample(x, y, c);
      if (img.depth == 16) {
        row.push_back(uint8_t(v >> 8));
        row.push_back(uint8_t(v));
      } else if (img.depth == 8) {
        row.push_back(uint8_t(v));
      } else {
        // The leftmost pixel ends up in the highest bits. A sample wider than the depth would
        // spill into its neighbour.
        acc = (acc << img.depth) | v;
        bits += img.depth;
        if (bits == 8) {
          row.push_back(uint8_t(acc));
          acc = 0;
          bits = 0;
        }
      }
    }
  // A partly filled last byte is aligned to the left: the 1-bit samples 1, 0, 1 give 5 << 5 =
  // 0xA0.
  if (bits > 0) row.push_back(uint8_t(acc << (8 - bits)));
}

inline uint8_t PaethRef(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  // Ties go to a, then b, then c, and a decoder must use the same order. With a 6, b 12, c 10, p
  // is 8 and the distances are 2, 4, 2, so a wins.
  if (pa <= pb && pa <= pc) return uint8_t(a);
  if (pb <= pc) return uint8_t(b);
  return uint8_t(c);
}

// Writes the type byte, then each byte minus its prediction. An empty prev stands for a row of
// zeros; otherwise it must be as long as raw.
inline void FilterRow(int type, const Bytes& raw, const Bytes& prev, size_t bpp, Bytes& out) {
  out.assign(1, uint8_t(type));
  for (size_t i = 0; i < raw.size(); ++i) {
    const int a = i >= bpp ? raw[i - bpp] : 0;
    const int b = prev.empty() ? 0 : prev[i];
    const int c = (i >= bpp && !prev.empty()) ? prev[i - bpp] : 0;
    int pred = 0;
    switch (type) {
    case 1: pred = a; break;
    case 2: pred = b; break;
    case 3: pred = (a + b) / 2; break;
    case 4: pred = PaethRef(a, b, c); break;
    // Type 0 and unknown types leave the bytes as they are, though the type byte is still written.
    default: pred = 0; break;
    }
    // The difference wraps modulo 256: 5 - 10 is stored as 251.
    out.push_back(uint8_t(raw[i] - pred));
  }
}

// The filtered image data before compression. filter < 0 cycles through all five.
inline Bytes FilteredData(const Image& img, int filter = -1) {
  const int ch = Channels(img.colorType);
  // The left neighbour is a whole pixel away, but at least one byte: 1 at depth 1, 8 for four
  // 16-bit channels.
  const size_t bpp = std::max<size_t>(1, size_t(ch) * img.depth / 8);
  Bytes all, raw, prev, out;
  struct Pass { uint32_t x0, dx, y0, dy; };
  const Pass passes[7] = {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4}, {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};
  const Pass whole{0, 1, 0, 1};
  const int passCount = img.interlaced ? 7 : 1;
  int rowIndex = 0;
  for (int p = 0; p < passCount; ++p) {
    const Pass& ps = img.interlaced ? passes[p] : whole;
    // A pass without columns must not even write filter bytes. At width 4 the second pass,
    // starting at x 4, is skipped.
    if (ps.x0 >= img.width) continue;
    // Each pass is filtered as a picture of its own, so its first row has no row above.
    prev.clear();
    for (uint32_t y = ps.y0; y < img.height; y += ps.dy) {
      PackRow(img, y, ps.x0, ps.dx, raw);
      // The count runs on across passes, so that short passes do not all start with filter 0.
      const int type = filter < 0 ? (rowIndex++ % 5) : filter;
      FilterRow(type, raw, prev, bpp, out);
      all.insert(all.end(), out.begin(), out.end());
      // Prediction uses the unfiltered bytes of the row above.
      prev = raw;
    }
  }
  return all;
}

inline Bytes Deflate(const Bytes& data, int level = 6) {
  uLongf size = compressBound(uLong(data.size()));
  Bytes out(size);
  compress2(out.data(), &size, data.data(), uLong(data.size()), level);
  // compress2 has replaced the upper bound in size by the real length.
  out.resize(size);
  return out;
}

struct Options {
  int filter = -1;
  int idatPieces = 1;
  Bytes palette;                                     // PLTE data for indexed images
  std::vector<std::pair<std::string, Bytes>> before; // chunks after IHDR (and PLTE)
  std::vector<std::pair<std::string, Bytes>> after;  // chunks after the image data
  std::string idatType = "IDAT";
};

// A palette of n entries with distinct colours.
inline Bytes MakePalette(int n) {
  Bytes p;
  for (int i = 0; i < n; ++i) {
    p.push_back(uint8_t(i * 7 + 3));
    // This byte differs for each i up to 255, which keeps up to 256 entries distinct.
    p.push_back(uint8_t(255 - i));
    p.push_back(uint8_t(i * 13 + 100));
  }
  return p;
}

inline Bytes EncodeCompressed(const Image& img, const Bytes& compressed, const Options& o = {}) {
  Bytes png = Signature();
  auto append = [&png](const Bytes& b) { png.insert(png.end(), b.begin(), b.end()); };
  append(Chunk("IHDR", IhdrData(img.width, img.height, img.depth, img.colorType, 0, 0, img.interlaced ? 1 : 0)));
  // Chunks that the format wants before the palette go first.
  auto early = [](const std::string& t) { return t == "gAMA" || t == "cHRM" || t == "sRGB" || t == "iCCP" || t == "sBIT"; };
  for (const auto& c : o.before)
    if (early(c.first)) append(Chunk(c.first, c.second));
  // The default palette covers each index of the depth, such as 16 entries at depth 4, and stops
  // at 256.
  if (img.colorType == 3) append(Chunk("PLTE", o.palette.empty() ? MakePalette(1 << std::min(img.depth, 8)) : o.palette));
  for (const auto& c : o.before)
    if (!early(c.first)) append(Chunk(c.first, c.second));
  const size_t pieces = size_t(std::max(1, o.idatPieces));
  // Rounded up so that the pieces cover all bytes: 10 bytes in 4 pieces are split 3, 3, 3, 1.
  const size_t step = (compressed.size() + pieces - 1) / pieces;
  for (size_t i = 0; i < pieces; ++i) {
    // Both ends are limited because late pieces can start past the data: 5 bytes in 4 pieces give
    // 2, 2, 1 and an empty chunk.
    const size_t b = std::min(compressed.size(), i * step), e = std::min(compressed.size(), (i + 1) * step);
    append(Chunk(o.idatType, Bytes(compressed.begin() + long(b), compressed.begin() + long(e))));
  }
  for (const auto& c : o.after) append(Chunk(c.first, c.second));
  append(Chunk("IEND", {}));
  return png;
}

inline Bytes Encode(const Image& img, const Options& o = {}) {
  return EncodeCompressed(img, Deflate(FilteredData(img, o.filter)), o);
}

// The valid colour type and depth combinations.
inline std::vector<std::pair<int, int>> AllFormats() {
  return {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1}, {3, 2}, {3, 4}, {3, 8},
          {4, 8}, {4, 16}, {6, 8}, {6, 16}};
}

} // namespace pngtest
