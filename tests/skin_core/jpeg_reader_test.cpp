/*
 * Checks the JPEG decoder and its size readers on files made in memory with libjpeg and on short
 * hand-written marker sequences. MakeJpeg supplies complete files, which are decoded as they are
 * or first cut, overwritten or patched. Decoding must give back the size, opaque pixels and nearly
 * the same colours, and bad data must surface as a GraphicError. The marker search instead reports
 * failure through its return value.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "core/jpeg_reader.h"

using namespace qv::skin;

namespace {

// Compresses w x h pixels of `components` samples (RGB, grey or CMYK) at high quality.
std::vector<uint8_t> MakeJpeg(int w, int h, J_COLOR_SPACE space, int components, bool progressive = false,
                              int fill = -1) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  // The error manager has to be in place before jpeg_create_compress, which already reports its
  // own errors through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer and size 0 libjpeg allocates the output itself and may replace it as it
  // grows, so neither variable is usable until jpeg_finish_compress has run.
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = components;
  c.in_color_space = space;
  // The defaults are derived from in_color_space, so that must be set first. They also reset the
  // tables, so quality and progression come after them.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(w) * size_t(components));
  while (c.next_scanline < c.image_height) {
    // Without a fill the left half holds 40, 50, 60, 70 by component and the right half 200, 210,
    // 220, 230; a fill of 0 or more replaces every sample.
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < components; ++k)
        row[size_t(x * components + k)] = uint8_t(fill >= 0 ? fill : (x < w / 2 ? 40 : 200) + k * 10);
    JSAMPROW r[1] = {row.data()};
    jpeg_write_scanlines(&c, r, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> out(buffer, buffer + size);
  // Destroying the compressor does not release the memory destination's buffer; that is the
  // caller's, allocated with malloc and so returned with free.
  jpeg_destroy_compress(&c);
  std::free(buffer);
  return out;
}

// Pixels are 0xAARRGGBB: shift 16 gives red, 8 green and 0 blue.
int Channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

} // namespace

TEST(JpegReader, ColourGreyProgressiveAndCmyk) {
  struct Case { const char* name; J_COLOR_SPACE space; int components; bool progressive; };
  const Case cases[] = {{"rgb", JCS_RGB, 3, false}, {"grey", JCS_GRAYSCALE, 1, false},
                        {"progressive", JCS_RGB, 3, true}, {"cmyk", JCS_CMYK, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto jpeg = MakeJpeg(32, 16, c.space, c.components, c.progressive);
    const JpegSize size = ReadJpegSize(jpeg.data(), jpeg.size());
    EXPECT_EQ(size.width, 32);
    EXPECT_EQ(size.height, 16);
    const TacSkinImage img = DecodeJpeg(jpeg.data(), jpeg.size());
    ASSERT_EQ(img.Width, 32);
    ASSERT_EQ(img.Height, 16);
    ASSERT_EQ(img.Pixels.size(), 32u * 16u);
    for (uint32_t p : img.Pixels) ASSERT_EQ(p >> 24, 0xFFu);
    // Left half 40 (+10 per channel), right half 200: colours survive within a few levels.
    const uint32_t left = img.At(2, 8), right = img.At(29, 8);
    // Both probes lie well away from the colour edge at column 16, where compression blurs most.
    // For CMYK the integer divisions give 10, 13 and 16; a grey file has one sample, so all three
    // channels are 40.
    if (c.space == JCS_CMYK) {
      // Inverted CMYK: C=40, M=50, Y=60, K=70 -> R = 40*70/255 ...
      EXPECT_NEAR(Channel(left, 16), 40 * 70 / 255, 3);
      EXPECT_NEAR(Channel(left, 8), 50 * 70 / 255, 3);
      EXPECT_NEAR(Channel(left, 0), 60 * 70 / 255, 3);
    } else {
      EXPECT_NEAR(Channel(left, 16), 40, 3);
      EXPECT_NEAR(Channel(left, 8), c.components == 1 ? 40 : 50, 3);
      EXPECT_NEAR(Channel(left, 0), c.components == 1 ? 40 : 60, 3);
      EXPECT_NEAR(Channel(right, 16), 200, 3);
    }
  }
}

TEST(JpegReader, DamagedDataRaises) {
  const auto good = MakeJpeg(24, 24, JCS_RGB, 3);
  // Both the kind and the word "JPEG" in the message are required. An exception of another type is
  // not caught here and fails the test.
  auto expectRaise = [](const std::vector<uint8_t>& data, const char* what) {
    try {
      DecodeJpeg(data.data(), data.size());
      ADD_FAILURE() << what << ": no exception";
    } catch (const GraphicError& e) {
      EXPECT_EQ(e.kind(), GraphicError::Kind::InvalidGraphic) << what;
      EXPECT_NE(std::string(e.what()).find("JPEG"), std::string::npos) << what;
    }
  };
  expectRaise({}, "empty");
  expectRaise({0xFF, 0xD8, 0xFF}, "header only");
  expectRaise(std::vector<uint8_t>(100, 0x42), "not a JPEG");
  expectRaise(std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)), "cut in half");
  auto corrupt = good;
  for (size_t i = corrupt.size() / 3; i < corrupt.size() / 3 + 40; ++i) corrupt[i] = 0xFF;
  // Corrupt entropy data may decode to garbage or raise, but never ends the process.
  try {
    DecodeJpeg(corrupt.data(), corrupt.size());
  } catch (const GraphicError&) {
  }
  // Every cut raises or decodes; none crashes.
  for (size_t cut = 0; cut < good.size(); cut += 7) {
    // Cut 0 is included. Cuts near the end may lose too little to raise, so both outcomes are
    // accepted.
    try {
      DecodeJpeg(good.data(), cut);
    } catch (const GraphicError&) {
    }
  }
}

TEST(JpegReader, OversizedDimensionsRaiseBeforeDecoding) {
  auto jpeg = MakeJpeg(16, 16, JCS_RGB, 3);
  // Patch the frame header (SOF0: FF C0 len(2) precision(1) height(2) width(2)).
  for (size_t i = 0; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      // Both sides still fit their 16-bit fields, but together they state over four billion
      // pixels, so the size must be refused before memory is taken for them.
      jpeg[i + 5] = 0xFF;
      jpeg[i + 6] = 0xF0; // height 65520
      jpeg[i + 7] = 0xFF;
      jpeg[i + 8] = 0xF0; // width 65520
      break;
    }
  EXPECT_THROW(ReadJpegSize(jpeg.data(), jpeg.size()), GraphicError);
  EXPECT_THROW(DecodeJpeg(jpeg.data(), jpeg.size()), GraphicError);
}

// The size by the markers alone: segments before the frame header are stepped over, a scan
// or a broken segment length ends the search, and a frame header cut short gives nothing.
TEST(JpegReader, StatedSizeFromTheMarkers) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool found;
    int64_t width, height;
  };
  // Sizes are big-endian with height before width: 0x01 0x20 is 288 and 0x02 0x80 is 640. A
  // segment length counts its own two bytes, so length 4 carries two bytes of data and anything
  // below 2 is impossible. 0xC4 lies among the frame markers' codes but announces a Huffman table.
  const Case cases[] = {
      {"baseline frame first", {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0x01, 0x20, 0x02, 0x80}, true, 640, 288},
      {"after an APP0 segment", {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 1, 2, 0xFF, 0xC2, 0, 11, 8, 0, 5, 0, 7}, true, 7, 5},
      {"huffman table is no frame", {0xFF, 0xD8, 0xFF, 0xC4, 0, 4, 1, 2, 0xFF, 0xC1, 0, 11, 8, 0, 3, 0, 4}, true, 4, 3},
      {"scan before any frame", {0xFF, 0xD8, 0xFF, 0xDA, 0, 4, 1, 2, 0xFF, 0xC0, 0, 11, 8, 0, 3, 0, 4}, false, 0, 0},
      {"segment length below 2", {0xFF, 0xD8, 0xFF, 0xE1, 0, 1, 0xFF, 0xC0, 0, 11, 8, 0, 3, 0, 4}, false, 0, 0},
      {"frame header cut short", {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 3}, false, 0, 0},
      {"no marker where one belongs", {0xFF, 0xD8, 0x00, 0xC0, 0, 11, 8, 0, 3, 0, 4}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int64_t w = 0, h = 0;
    EXPECT_EQ(JpegStatedSize(c.bytes.data(), c.bytes.size(), w, h), c.found);
    if (c.found) {
      EXPECT_EQ(w, c.width);
      EXPECT_EQ(h, c.height);
    }
  }
  EXPECT_TRUE(HasJpegSignature(cases[0].bytes.data(), cases[0].bytes.size()));
  // FF D8 alone is not enough: this case has 00 as its third byte, where the next marker should
  // begin.
  EXPECT_FALSE(HasJpegSignature(cases[6].bytes.data(), cases[6].bytes.size()));
}
