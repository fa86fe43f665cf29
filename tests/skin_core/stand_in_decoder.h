// A small stand-in image decoder for the skin data tests and benchmarks: uncompressed
// 24/32-bit BMP, 8-bit RGB/RGBA non-interlaced PNG (zlib inflate and the five row
// filters), and JPEG files by their frame header only (the picture is filled grey). The
// programs use the engine's real decoders; this one lets the loader be tested on its own.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/skin_loader.h"
#include "core/skin_utils.h"

namespace qv::skin::test {

// Throws unless all four bytes lie inside the buffer. The top byte is widened to unsigned before
// the shift, because a promoted int shifted by 24 could reach the sign bit.
inline uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  if (at + 4 > b.size()) throw std::runtime_error("short image");
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
inline uint32_t Be32(std::span<const uint8_t> b, size_t at) {
  if (at + 4 > b.size()) throw std::runtime_error("short image");
  return static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// The 54 bytes asked for cover the 14-byte file header and the 40-byte info header, so the depth
// bytes at 28 and 29 can be read without a further check.
inline TacDecodedImage DecodeBmp(std::span<const uint8_t> b) {
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') throw std::runtime_error("not a BMP");
  uint32_t off = Le32(b, 10);
  int32_t w = static_cast<int32_t>(Le32(b, 18)), h = static_cast<int32_t>(Le32(b, 22));
  int bpp = b[28] | b[29] << 8;
  if (Le32(b, 30) != 0 && Le32(b, 30) != 3) throw std::runtime_error("compressed BMP");
  if (bpp != 24 && bpp != 32) throw std::runtime_error("BMP depth");
  // A negative height marks rows stored from the top down; a positive one means the bottom row
  // comes first.
  bool topDown = h < 0;
  if (topDown) h = -h;
  // The product is taken in 64 bits so that a large width and height cannot wrap past the limit of
  // 16,777,216 pixels.
  if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > (1 << 24)) throw std::runtime_error("BMP size");
  // BMP rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, and (15 +
  // 3) & ~3 gives 16.
  size_t stride = (static_cast<size_t>(w) * (bpp / 8) + 3) & ~size_t(3);
  if (off + stride * h > b.size()) throw std::runtime_error("short BMP");
  auto img = std::make_shared<TacSkinImage>();
  img->Width = w;
  img->Height = h;
  img->Pixels.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = b.data() + off + stride * (topDown ? y : h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row + x * (bpp / 8);
      // 24-bit pixels get alpha 0, not 255, and the flag returned with the image is then false.
      uint32_t a = bpp == 32 ? p[3] : 0;
      img->At(x, y) = a << 24 | p[2] << 16 | p[1] << 8 | p[0];
    }
  }
  return {img, bpp == 32};
}

// Chunks are gathered first, then the joined data is inflated and unfiltered row by row. Chunk
// CRCs are skipped, not checked.
inline TacDecodedImage DecodePng(std::span<const uint8_t> b) {
  static const uint8_t sig[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
  if (b.size() < 8 || std::memcmp(b.data(), sig, 8) != 0) throw std::runtime_error("not a PNG");
  size_t pos = 8;
  int32_t w = 0, h = 0, type = 0;
  std::vector<uint8_t> idat;
  while (pos + 8 <= b.size()) {
    uint32_t len = Be32(b, pos);
    std::string kind(reinterpret_cast<const char*>(b.data() + pos + 4), 4);
    // The 12 bytes around the data are length, type and CRC, four each.
    if (pos + 12 + static_cast<size_t>(len) > b.size()) throw std::runtime_error("short PNG");
    const uint8_t* d = b.data() + pos + 8;
    if (kind == "IHDR") {
      w = static_cast<int32_t>(Be32(b, pos + 8));
      h = static_cast<int32_t>(Be32(b, pos + 12));
      if (d[8] != 8 || (d[9] != 2 && d[9] != 6) || d[12] != 0) throw std::runtime_error("PNG kind");
      type = d[9];
    } else if (kind == "IDAT") {
      // The zlib stream may be cut at any byte between IDAT chunks, so the pieces must be joined
      // before inflating.
      idat.insert(idat.end(), d, d + len);
    } else if (kind == "IEND") {
      break;
    }
    pos += 12 + len;
  }
  // Without an IHDR both sizes are still 0, so that case ends here too.
  if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > (1 << 24)) throw std::runtime_error("PNG size");
  int bpp = type == 6 ? 4 : 3;
  size_t stride = static_cast<size_t>(w) * bpp;
  // Each row has one filter byte in front: 2x2 RGB has a stride of 6 and needs (6 + 1) * 2 = 14
  // bytes.
  std::vector<uint8_t> raw((stride + 1) * h);
  uLongf rawLen = raw.size();
  // Data that inflates to more than the buffer fails in zlib; data that inflates to less is caught
  // by the length comparison.
  if (uncompress(raw.data(), &rawLen, idat.data(), idat.size()) != Z_OK || rawLen != raw.size())
    throw std::runtime_error("PNG data");
  // The first row has no row above it, and the filters count missing neighbours as 0.
  std::vector<uint8_t> prev(stride, 0), cur(stride);
  auto img = std::make_shared<TacSkinImage>();
  img->Width = w;
  img->Height = h;
  img->Pixels.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* r = raw.data() + (stride + 1) * y;
    uint8_t f = r[0];
    for (size_t i = 0; i < stride; ++i) {
      // Neighbours are taken a whole pixel back, so red is predicted from red; the first pixel of
      // a row has 0 on its left.
      int a = i >= static_cast<size_t>(bpp) ? cur[i - bpp] : 0, up = prev[i],
          c = i >= static_cast<size_t>(bpp) ? prev[i - bpp] : 0, x = r[1 + i], v;
      switch (f) {
        case 0: v = x; break;
        case 1: v = x + a; break;
        case 2: v = x + up; break;
        case 3: v = x + (a + up) / 2; break;
        case 4: {
          // Paeth picks the neighbour nearest to a + up - c, with ties going to a, then up. For a
          // = 10, up = 20, c = 15 the estimate is 15, the distances are 5, 5 and 0, and c is used.
          int p = a + up - c, pa = std::abs(p - a), pb = std::abs(p - up), pc = std::abs(p - c);
          v = x + (pa <= pb && pa <= pc ? a : (pb <= pc ? up : c));
          break;
        }
        default: throw std::runtime_error("PNG filter");
      }
      // Filter sums wrap modulo 256: 250 + 10 is stored as 4.
      cur[i] = static_cast<uint8_t>(v);
    }
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = cur.data() + x * bpp;
      uint32_t al = bpp == 4 ? p[3] : 255;
      img->At(x, y) = al << 24 | p[0] << 16 | p[1] << 8 | p[2];
    }
    // The finished row becomes the row above for the next pass; the old one is overwritten from
    // its start before any byte of it is read as a left neighbour.
    std::swap(prev, cur);
  }
  return {img, type == 6};
}

inline TacDecodedImage DecodeJpegHeader(std::span<const uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) throw std::runtime_error("not a JPEG");
  size_t pos = 2;
  while (pos + 4 <= b.size()) {
    if (b[pos] != 0xFF) throw std::runtime_error("JPEG marker");
    uint8_t m = b[pos + 1];
    // The length counts its own two bytes but not the two marker bytes, hence the step of 2 + len
    // below.
    size_t len = static_cast<size_t>(b[pos + 2]) << 8 | b[pos + 3];
    if (m == 0xC0 || m == 0xC1 || m == 0xC2) {
      if (pos + 9 > b.size()) throw std::runtime_error("short JPEG");
      // Precision sits at pos + 4, then height comes before width.
      int32_t h = b[pos + 5] << 8 | b[pos + 6], w = b[pos + 7] << 8 | b[pos + 8];
      // A zero size gives an empty result instead of an exception.
      if (w <= 0 || h <= 0) return {};
      auto img = std::make_shared<TacSkinImage>();
      img->Width = w;
      img->Height = h;
      img->Pixels.assign(static_cast<size_t>(w) * h, 0xFFF0F0F0u);
      return {img, false};
    }
    pos += 2 + len;
  }
  throw std::runtime_error("JPEG without frame");
}

// Chooses the format by the file name's extension, as the engine does.
inline TacImageDecoder StandInDecoder() {
  // Names matching neither PNG nor JPEG go to DecodeBmp, which throws if the bytes do not start
  // with BM.
  return [](const std::string& name, std::span<const uint8_t> bytes) -> TacDecodedImage {
    std::string u = UpperCase(name);
    if (ContainsText(u, ".PNG")) return DecodePng(bytes);
    if (ContainsText(u, ".JPG") || ContainsText(u, ".JPEG")) return DecodeJpegHeader(bytes);
    return DecodeBmp(bytes);
  };
}

// A 24-bit BMP of the given pixels (pixel order, alpha ignored), for inline fixtures.
inline std::vector<uint8_t> MakeBmp24(int w, int h, uint32_t fill) {
  size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
  std::vector<uint8_t> b(54 + stride * h, 0);
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  // Fields not written here stay 0 from the vector's fill, among them the compression field at 30,
  // which DecodeBmp needs to be 0 or 3.
  put(2, static_cast<uint32_t>(b.size()));
  put(10, 54);
  put(14, 40);
  put(18, static_cast<uint32_t>(w));
  put(22, static_cast<uint32_t>(h));
  b[26] = 1;
  b[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = b.data() + 54 + stride * y + x * 3;
      p[0] = fill & 0xFF;
      p[1] = (fill >> 8) & 0xFF;
      p[2] = (fill >> 16) & 0xFF;
    }
  return b;
}

// A JPEG that holds only a frame header of the given size (enough for the stand-in).
inline std::vector<uint8_t> MakeJpegHeader(int w, int h) {
  // The segment length 0x0B is 11: two length bytes, precision, two each for height and width, the
  // component count and three bytes for one component.
  return {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h),
          static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w), 0x01, 0x01, 0x11, 0x00, 0xFF, 0xD9};
}

}  // namespace qv::skin::test
