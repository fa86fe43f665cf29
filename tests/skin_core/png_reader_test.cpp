/*
 * Builds PNG streams with the test encoder, decodes them and compares pixels, properties and error
 * texts with values worked out separately here. Expected turns a source sample into the pixel it
 * should become, ExpectImage compares a whole decoded picture with it, and ErrorOf turns a failed
 * decode into a string that can be compared. Damaged input is made by patching bytes at fixed
 * offsets or by joining chunks by hand, so those tests depend on the 8-byte signature and the
 * 25-byte IHDR chunk that put the next chunk at offset 33. The later tests check the one-step
 * decode, the premultiplied output and the CRC routines against slower or simpler ways to the same
 * result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/png_reader.h"
#include "core/skin_records.h"
#include "skin_core/png_test_encoder.h"

using namespace qv::skin;
using pngtest::Bytes;

namespace {

// What a pixel of the test image must become: grey levels spread over 0..255, 16-bit
// samples divided by 257, grey-with-alpha and all non-RGBA formats opaque.
uint32_t Expected(const pngtest::Image& img, const Bytes& palette, uint32_t x, uint32_t y,
                  const uint8_t* gamma = nullptr) {
  // Gamma is looked up by the 8-bit level, so samples have to pass through to8 before they reach
  // g; without a table the level is unchanged.
  auto g = [gamma](uint32_t v) { return gamma ? uint32_t(gamma[v]) : v; };
  // Division by 257 maps 65535 to 255 and truncates, so 0x8000 gives 127. Below 16 bits the scale
  // is exact, because 1, 3, 15 and 255 all divide 255: a 2-bit 1 becomes 85 and a 4-bit 2 becomes
  // 34.
  auto to8 = [&img](uint32_t v) {
    return img.depth == 16 ? v / 257 : v * 255 / ((1u << img.depth) - 1);
  };
  auto argb = [](uint32_t a, uint32_t r, uint32_t gr, uint32_t b) { return a << 24 | r << 16 | gr << 8 | b; };
  switch (img.colorType) {
  case 0:
  case 4: {
    const uint32_t v = g(to8(img.sample(x, y, 0)));
    return argb(255, v, v, v);
  }
  case 2:
    return argb(255, g(to8(img.sample(x, y, 0))), g(to8(img.sample(x, y, 1))), g(to8(img.sample(x, y, 2))));
  // Alpha is scaled to 8 bits but does not go through the gamma table; only the three colour
  // samples do.
  case 6:
    return argb(to8(img.sample(x, y, 3)), g(to8(img.sample(x, y, 0))), g(to8(img.sample(x, y, 1))),
                g(to8(img.sample(x, y, 2))));
  case 3: {
    // An index past the palette is opaque black, with no gamma applied. With 3 entries (9 bytes),
    // index 2 reads bytes 6 to 8, while index 200 would need byte 602 and takes the black branch.
    const size_t i = img.sample(x, y, 0);
    if (3 * i + 2 >= palette.size()) return 0xFF000000u;
    return argb(255, g(palette[3 * i]), g(palette[3 * i + 1]), g(palette[3 * i + 2]));
  }
  }
  // Reached only for a colour type other than 0, 2, 3, 4 and 6.
  return 0;
}

// The size is asserted first so that At is not called outside the picture. A failed ASSERT leaves
// only this helper, and the calling test carries on.
void ExpectImage(const pngtest::Image& img, const TacSkinImage& out, const Bytes& palette,
                 const uint8_t* gamma = nullptr) {
  ASSERT_EQ(out.Width, int(img.width));
  ASSERT_EQ(out.Height, int(img.height));
  int failures = 0;
  for (uint32_t y = 0; y < img.height; ++y)
    for (uint32_t x = 0; x < img.width; ++x) {
      const uint32_t want = Expected(img, palette, x, y, gamma);
      // The counter moves only on a mismatch, because && stops early, and reports end after three;
      // a wholly wrong picture would otherwise flood the log.
      if (out.At(int(x), int(y)) != want && ++failures <= 3)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << out.At(int(x), int(y)) << " not "
                      << want;
    }
}

TacSkinImage Decode(const Bytes& png) { return DecodePngToBgra32(png.data(), png.size()); }

// Success also yields a string, so a test can demand it. An exception that is not a GraphicError
// gets the "other: " prefix and so cannot match an expected text by accident, even if its message
// is the same.
std::string ErrorOf(const Bytes& png) {
  try {
    DecodePng(png.data(), png.size());
  } catch (const GraphicError& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("other: ") + e.what();
  }
  return "no error";
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The native format the reader should pick. Samples of 16 bits are stored as 8, so depth does not
// matter for types 2, 4 and 6. Grey and indexed pictures of 2 bits share the 4-bit format, and
// those of 8 and 16 bits share the 8-bit one.
PixelFormat FormatFor(int colorType, int depth) {
  switch (colorType) {
  case 2: return PixelFormat::pf24bit;
  case 6: return PixelFormat::pf32bit;
  case 4: return PixelFormat::pf8bit;
  default: return depth == 1 ? PixelFormat::pf1bit : depth <= 4 ? PixelFormat::pf4bit : PixelFormat::pf8bit;
  }
}

// Some tests write this picture's header by hand as IhdrData(5, 4, 8, 6); a change of size or
// format here has to be made there too.
const pngtest::Image kSmallRgba = pngtest::MakeImage(5, 4, 6, 8, false);

} // namespace

TEST(PngReader, EveryColourTypeDepthAndInterlace) {
  // Small and odd sizes leave some Adam7 passes empty and rows ending inside a byte: 33 pixels of
  // 1 bit take five bytes, the last holding a single pixel.
  const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1}, {3, 5}, {9, 9}, {17, 3}, {33, 12}};
  for (auto [colorType, depth] : pngtest::AllFormats())
    for (bool interlaced : {false, true})
      for (auto [w, h] : sizes) {
        SCOPED_TRACE(testing::Message() << "type " << colorType << " depth " << depth << " interlaced "
                                        << interlaced << " size " << w << "x" << h);
        const auto img = pngtest::MakeImage(w, h, colorType, depth, interlaced, w * 31 + h);
        const Bytes png = pngtest::Encode(img);
        const PngPicture pic = DecodePng(png.data(), png.size());
        EXPECT_EQ(pic.pixelFormat, FormatFor(colorType, depth));
        EXPECT_EQ(pic.properties.interlaced, interlaced);
        // This is the depth stated in the file, not that of the decoded rows: a 2-bit file reports
        // 2 although its rows are pf4bit.
        EXPECT_EQ(pic.properties.bitDepth, depth);
        EXPECT_EQ(pic.properties.hasAlpha, colorType == 4 || colorType == 6);
        // Rows are padded to a multiple of four bytes, whatever the width.
        EXPECT_EQ(pic.rowBytes % 4, 0u);
        // The palette matters only for type 3. The cap at 8 keeps a 16-bit depth from asking for
        // 65536 entries.
        ExpectImage(img, Decode(png), pngtest::MakePalette(1 << std::min(depth, 8)));
      }
}

TEST(PngReader, EachFilterAloneAtSeveralPixelSizes) {
  // Filters look back by whole bytes per pixel, at least one. These formats give the distances 4,
  // 3, 6, 8, 1, 2, 2 and 1, so each distance that PNG allows occurs.
  const std::pair<int, int> formats[] = {{6, 8}, {2, 8}, {2, 16}, {6, 16}, {0, 1}, {0, 16}, {4, 8}, {3, 4}};
  for (auto [colorType, depth] : formats)
    for (int filter = 0; filter <= 4; ++filter)
      for (bool interlaced : {false, true}) {
        SCOPED_TRACE(testing::Message() << "type " << colorType << " depth " << depth << " filter " << filter
                                        << " interlaced " << interlaced);
        const auto img = pngtest::MakeImage(23, 11, colorType, depth, interlaced, 7);
        pngtest::Options o;
        o.filter = filter;
        ExpectImage(img, Decode(pngtest::Encode(img, o)), pngtest::MakePalette(1 << std::min(depth, 8)));
      }
}

TEST(PngReader, LargeImagesOverManyChunks) {
  // Image data far larger than the inflate staging, spread over many chunks.
  for (auto [colorType, depth] : {std::pair{6, 16}, std::pair{2, 8}, std::pair{0, 1}})
    for (bool interlaced : {false, true}) {
      SCOPED_TRACE(testing::Message() << "type " << colorType << " interlaced " << interlaced);
      const auto img = pngtest::MakeImage(301, 203, colorType, depth, interlaced, 5);
      pngtest::Options o;
      // The pieces split one zlib stream, so the inflate state has to survive from chunk to chunk.
      o.idatPieces = 37;
      const Bytes png = pngtest::Encode(img, o);
      ExpectImage(img, Decode(png), {});
      // The same data with its last few hundred bytes missing.
      const Bytes compressed = pngtest::Deflate(pngtest::FilteredData(img));
      // The compressed stream must be longer than 300 bytes for this iterator to be valid; keep
      // that in mind when making the picture smaller or easier to compress.
      const Bytes cut(compressed.begin(), compressed.end() - 300);
      // The shortened stream is packed into chunks again, so the failure comes from the inflater
      // running out of data and not from a chunk checksum.
      EXPECT_EQ(ErrorOf(pngtest::EncodeCompressed(img, cut, o)), "Cannot load image. Compression error found in PNG file.");
    }
}

TEST(PngReader, ChecksumInALaterChunkIsNotNeeded) {
  const Bytes compressed = pngtest::Deflate(pngtest::FilteredData(kSmallRgba));
  const Bytes ihdr = pngtest::Chunk("IHDR", pngtest::IhdrData(5, 4, 8, 6));
  // A zlib stream ends with a four-byte Adler-32. The body therefore already holds all the pixel
  // data, and the tail chunk carries the checksum alone.
  const Bytes body(compressed.begin(), compressed.end() - 4), adler(compressed.end() - 4, compressed.end());
  Bytes badAdler = adler;
  badAdler[0] ^= 0xFF;
  // Even the damaged checksum must load: the rows are complete before it arrives, so its value has
  // no effect on the result.
  for (const Bytes& tail : {adler, badAdler}) {
    const Bytes png = Concat({pngtest::Signature(), ihdr, pngtest::Chunk("IDAT", body), pngtest::Chunk("IDAT", tail),
                              pngtest::Chunk("IEND", {})});
    ExpectImage(kSmallRgba, Decode(png), {});
  }
}

TEST(PngReader, InterlacedUpFilterDecodesLikePlain) {
  auto plain = pngtest::MakeImage(19, 13, 2, 8, false, 3);
  auto inter = plain;
  // Only the flag changes, so both pictures hold the same samples. In the interlaced file the Up
  // filter refers to the previous row of the same pass, and a pass's first row has zeros above it;
  // taking the row above in the picture would give other pixels.
  inter.interlaced = true;
  pngtest::Options up;
  up.filter = 2;
  const TacSkinImage a = Decode(pngtest::Encode(plain, up));
  const TacSkinImage b = Decode(pngtest::Encode(inter, up));
  EXPECT_EQ(a.Pixels, b.Pixels);
}

TEST(PngReader, NativeRowsAndPalettes) {
  // 2-bit grey becomes 4-bit rows over a 16-level grey table.
  auto grey2 = pngtest::MakeImage(4, 1, 0, 2, false);
  grey2.samples = {0, 1, 2, 3};
  // The encoded bytes die with the lambda, before the rows are read below, so the picture has to
  // own its pixels.
  PngPicture pic = [&] { Bytes b = pngtest::Encode(grey2); return DecodePng(b.data(), b.size()); }();
  ASSERT_EQ(pic.pixelFormat, PixelFormat::pf4bit);
  // Levels 0 to 3 are spread over the 16-level table as 0, 5, 10 and 15, two to a byte with the
  // left pixel in the high half: 0x05, then 0xAF. Entry 5 of that table is 5 * 17 = 85.
  EXPECT_EQ(pic.scanLine(0)[0], 0x05);
  EXPECT_EQ(pic.scanLine(0)[1], 0xAF);
  ASSERT_EQ(pic.palette.size(), 16u);
  EXPECT_EQ(pic.palette[5], (PaletteEntry{85, 85, 85, 0}));

  // 2-bit indexed keeps the indexes in 4-bit fields.
  auto idx2 = pngtest::MakeImage(4, 1, 3, 2, false);
  idx2.samples = {0, 1, 2, 3};
  Bytes b = pngtest::Encode(idx2);
  pic = DecodePng(b.data(), b.size());
  ASSERT_EQ(pic.pixelFormat, PixelFormat::pf4bit);
  // Indexes are widened but not scaled, since 0, 5, 10, 15 would point at other palette entries;
  // the palette also keeps its own four entries.
  EXPECT_EQ(pic.scanLine(0)[0], 0x01);
  EXPECT_EQ(pic.scanLine(0)[1], 0x23);
  EXPECT_EQ(pic.palette.size(), 4u);

  // 16-bit RGBA gives a 32-bit bitmap of 8-bit samples.
  auto rgba16 = pngtest::MakeImage(1, 1, 6, 16, false);
  rgba16.samples = {0xFFFF, 0x0100, 0x8000, 0x7FFF};
  b = pngtest::Encode(rgba16);
  pic = DecodePng(b.data(), b.size());
  ASSERT_EQ(pic.pixelFormat, PixelFormat::pf32bit);
  const uint8_t* p = pic.scanLine(0);
  // Bytes lie in the order blue, green, red, alpha. Blue 0x8000 and alpha 0x7FFF both truncate to
  // 127, and green 0x0100 (256) falls to 0, where taking the high byte would have given 1.
  EXPECT_EQ(p[0], 0x8000 / 257);
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(p[2], 255);
  EXPECT_EQ(p[3], 0x7FFF / 257);
}

TEST(PngReader, ErrorTexts) {
  const auto img = pngtest::MakeImage(6, 6, 2, 8, false);
  const Bytes good = pngtest::Encode(img);
  const Bytes compressed = pngtest::Deflate(pngtest::FilteredData(img));
  const Bytes sig = pngtest::Signature();
  // The header gets a correct CRC whatever its contents, so a bad field is judged for its value
  // and not refused as a checksum error.
  auto withIhdr = [&](const Bytes& ihdr, const Bytes& rest) {
    return Concat({sig, pngtest::Chunk("IHDR", ihdr), rest, pngtest::Chunk("IEND", {})});
  };
  const Bytes idat = pngtest::Chunk("IDAT", compressed);

  Bytes badSignature = good;
  badSignature[7] = 0x0B;
  Bytes badCrc = good;
  // Offset 33 is the signature (8) plus the IHDR chunk (4 + 4 + 13 + 4); another 8 skips the IDAT
  // length and type. The stored CRC stays as it was and no longer fits the data.
  badCrc[33 + 8 + 3] ^= 0x40; // a byte inside the first IDAT's data
  Bytes corrupt = compressed;
  // A valid zlib header is kept so that the fault lies in the deflate data: the low bits of 0xFF
  // announce a final block of the reserved type 3, which inflate refuses.
  corrupt[0] = 0x78;
  corrupt[1] = 0x9C;
  for (size_t i = 2; i < corrupt.size() && i < 6; ++i) corrupt[i] = 0xFF;
  Bytes trailing = compressed;
  trailing.push_back(0x00);
  const Bytes filtered = pngtest::FilteredData(img);
  // This is a complete, valid stream that holds too few rows: 109 of the 114 bytes that 6 rows of
  // 1 + 18 need. The "data ends early" case cuts the compressed bytes instead, and the two must
  // give different texts.
  const Bytes short5 = pngtest::Deflate(Bytes(filtered.begin(), filtered.end() - 5));

  struct Case { const char* name; Bytes png; const char* text; };
  // Most cases reuse the image data of the 6x6 RGB picture even where the header states another
  // format, so the header or palette error has to be raised before that data is judged. "QuIz"
  // counts as critical because its first letter is upper case.
  const Case cases[] = {
      {"signature", badSignature, "Cannot load image. Invalid or unexpected PNG image format."},
      {"no IHDR", Concat({sig, idat, pngtest::Chunk("IEND", {})}), "Cannot load image. Invalid or unexpected PNG image format."},
      {"zero width", withIhdr(pngtest::IhdrData(0, 6, 8, 2), idat), "Cannot load image. Invalid or unexpected PNG image format."},
      {"huge", withIhdr(pngtest::IhdrData(100000, 100000, 8, 6), idat), "Cannot load image. Invalid or unexpected PNG image format."},
      {"no image data", withIhdr(pngtest::IhdrData(6, 6, 8, 2), {}), "Cannot load image. Invalid or unexpected PNG image format."},
      {"compression", withIhdr(pngtest::IhdrData(6, 6, 8, 2, 1), idat), "Cannot load image. The compression scheme is not supported for PNG files."},
      {"crc", badCrc, "Cannot load image. CRC error found in PNG file."},
      {"palette length", withIhdr(pngtest::IhdrData(6, 6, 8, 3), Concat({pngtest::Chunk("PLTE", Bytes(7, 1)), idat})), "Cannot load image. Palette in PNG file is invalid."},
      {"indexed without palette", withIhdr(pngtest::IhdrData(6, 6, 8, 3), idat), "Cannot load image. Palette in PNG file is invalid."},
      {"RGB 4-bit", withIhdr(pngtest::IhdrData(6, 6, 4, 2), idat), "Invalid color format in PNG file."},
      {"colour type 5", withIhdr(pngtest::IhdrData(6, 6, 8, 5), idat), "Invalid color format in PNG file."},
      {"grey 3-bit", withIhdr(pngtest::IhdrData(6, 6, 3, 0), idat), "Invalid color format in PNG file."},
      {"indexed 16-bit", withIhdr(pngtest::IhdrData(6, 6, 16, 3), pngtest::Chunk("PLTE", Bytes(6, 1))), "Invalid color format in PNG file."},
      {"bad deflate", withIhdr(pngtest::IhdrData(6, 6, 8, 2), pngtest::Chunk("IDAT", corrupt)), "Cannot load image. Compression error found in PNG file."},
      {"data ends early", withIhdr(pngtest::IhdrData(6, 6, 8, 2), pngtest::Chunk("IDAT", Bytes(compressed.begin(), compressed.end() - 30))), "Cannot load image. Compression error found in PNG file."},
      {"bytes after stream", withIhdr(pngtest::IhdrData(6, 6, 8, 2), pngtest::Chunk("IDAT", trailing)), "Cannot load image. Extra compressed data found in PNG file."},
      {"stream ends early", withIhdr(pngtest::IhdrData(6, 6, 8, 2), pngtest::Chunk("IDAT", short5)), "Cannot load image. Extra compressed data found in PNG file."},
      {"critical chunk", withIhdr(pngtest::IhdrData(6, 6, 8, 2), Concat({pngtest::Chunk("QuIz", {1}), idat})), "Cannot load PNG image. Unexpected but critical chunk detected."},
      {"second IHDR", withIhdr(pngtest::IhdrData(6, 6, 8, 2), Concat({pngtest::Chunk("IHDR", pngtest::IhdrData(6, 6, 8, 2)), idat})), "Cannot load PNG image. Unexpected but critical chunk detected."},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.png), c.text) << c.name;
  // The control: the undamaged file loads, so the errors above come from the damage and not from
  // the encoder.
  EXPECT_EQ(ErrorOf(good), "no error");
}

TEST(PngReader, ErrorKinds) {
  Bytes png = pngtest::Encode(kSmallRgba);
  try {
    // Twenty bytes hold the signature, the IHDR length and type, and only the width, so no
    // complete header can be found.
    DecodePng(png.data(), 20);
    // Without this line a decode that wrongly succeeds would pass unnoticed; FAIL also leaves the
    // test.
    FAIL() << "no exception";
  } catch (const GraphicError& e) {
    EXPECT_EQ(e.kind(), GraphicError::Kind::InvalidGraphic);
  }
  // Data that ends inside a chunk after the probe found gAMA: a short read.
  pngtest::Options o;
  o.before.push_back({"gAMA", pngtest::Be32(45455)});
  png = pngtest::Encode(kSmallRgba, o);
  try {
    // The missing 20 bytes are the IEND chunk (12), the last IDAT's CRC (4) and 4 bytes of its
    // data. The header is intact here, so the error is a read error and not an invalid graphic.
    DecodePng(png.data(), png.size() - 20);
    FAIL() << "no exception";
  } catch (const GraphicError& e) {
    EXPECT_EQ(e.kind(), GraphicError::Kind::ReadError);
    EXPECT_STREQ(e.what(), "Stream-Read-Fehler");
  }
}

TEST(PngReader, EveryTruncationRaisesCleanly) {
  for (auto [colorType, depth] : {std::pair{6, 8}, std::pair{3, 2}, std::pair{0, 16}}) {
    pngtest::Options o;
    o.before.push_back({"gAMA", pngtest::Be32(45455)});
    o.idatPieces = 3;
    auto img = pngtest::MakeImage(7, 5, colorType, depth, true);
    const Bytes png = pngtest::Encode(img, o);
    // The last four bytes are IEND's CRC. Cuts that fall inside it are not tested; each shorter
    // length must throw, and the full length must load.
    const size_t iendEnd = png.size() - 4; // the IEND header ends here
    // Starts at 0, so empty input has to raise the same exception type as any other cut.
    for (size_t cut = 0; cut < iendEnd; ++cut)
      EXPECT_THROW(DecodePng(png.data(), cut), GraphicError) << "cut at " << cut;
    EXPECT_NO_THROW(DecodePng(png.data(), png.size()));
  }
}

TEST(PngReader, ChunkLengthsAreCapped) {
  Bytes png = pngtest::Encode(kSmallRgba);
  // The first chunk after IHDR is IDAT at offset 33: give it a length of 2^31.
  Bytes huge = png;
  // Lengths are big-endian, so 0x80 in the first byte means 2^31, one more than the PNG limit of
  // 2^31 - 1. It must be refused as a bad format.
  huge[33] = 0x80;
  huge[34] = huge[35] = huge[36] = 0;
  EXPECT_EQ(ErrorOf(huge), "Cannot load image. Invalid or unexpected PNG image format.");
  Bytes beyond = png;
  // This length is within the PNG limit but runs past the buffer, so only the comparison with the
  // remaining bytes can catch it. The other length bytes stay, and only the exception type is
  // checked.
  beyond[33] = 0x10; // 256 MB: more than there is
  EXPECT_THROW(DecodePng(beyond.data(), beyond.size()), GraphicError);
}

TEST(PngReader, ZeroLengthChunksKeepTheCrcOverTheirType) {
  const Bytes compressed = pngtest::Deflate(pngtest::FilteredData(kSmallRgba));
  const Bytes ihdr = pngtest::Chunk("IHDR", pngtest::IhdrData(5, 4, 8, 6));
  const Bytes emptyIdat = pngtest::Chunk("IDAT", {});
  Bytes wrongCrc = emptyIdat;
  // An empty chunk is 12 bytes: length, type, then the CRC at 8 to 11. The CRC covers the type as
  // well, so it is not zero even without data, and a reader that skips the check for empty chunks
  // would miss this.
  wrongCrc[8] = wrongCrc[9] = wrongCrc[10] = wrongCrc[11] = 0;
  // The cut falls inside the deflate data, after the two-byte zlib header and eight more bytes, so
  // the empty chunks in between must not disturb a half-read stream.
  const Bytes head(compressed.begin(), compressed.begin() + 10), tail(compressed.begin() + 10, compressed.end());

  // Empty image data chunks before, between and after the real ones are legal.
  const Bytes ok = Concat({pngtest::Signature(), ihdr, emptyIdat, pngtest::Chunk("IDAT", head), emptyIdat,
                           emptyIdat, pngtest::Chunk("IDAT", tail), emptyIdat, pngtest::Chunk("IEND", {})});
  ExpectImage(kSmallRgba, Decode(ok), {});
  const Bytes bad = Concat({pngtest::Signature(), ihdr, wrongCrc, pngtest::Chunk("IDAT", compressed),
                            pngtest::Chunk("IEND", {})});
  EXPECT_EQ(ErrorOf(bad), "Cannot load image. CRC error found in PNG file.");
  // A zero-length suggested palette of an RGBA image is read with its CRC.
  pngtest::Options o;
  o.before.push_back({"PLTE", {}});
  ExpectImage(kSmallRgba, Decode(pngtest::Encode(kSmallRgba, o)), {});
}

TEST(PngReader, AncillaryChunksSkippedWithoutCrcCheckAndLowerCaseTypes) {
  pngtest::Options o;
  o.before.push_back({"tEXt", {'a', 0, 'b'}});
  o.after.push_back({"zzZZ", {1, 2, 3}});
  Bytes png = pngtest::Encode(kSmallRgba, o);
  // tEXt starts at 33, its header takes 8 bytes and its data 3, so the CRC begins at 44 and this
  // is its last byte, 47.
  png[33 + 8 + 3 + 3] ^= 0xFF; // spoil the tEXt CRC
  ExpectImage(kSmallRgba, Decode(png), {});

  pngtest::Options lower;
  // The type is matched without regard to case. By the PNG naming rule a lower-case first letter
  // marks a chunk as ancillary, and skipping it on that ground would lose the image.
  lower.idatType = "idat";
  lower.idatPieces = 2;
  ExpectImage(kSmallRgba, Decode(pngtest::Encode(kSmallRgba, lower)), {});
}

TEST(PngReader, LaterImageDataIsDropped) {
  pngtest::Options o;
  o.after.push_back({"tEXt", {'x', 0}});
  // The tEXt chunk ends the run of image data, so these four bytes must not reach the inflater,
  // where they would count as data after the end of the stream.
  o.after.push_back({"IDAT", {1, 2, 3, 4}});
  ExpectImage(kSmallRgba, Decode(pngtest::Encode(kSmallRgba, o)), {});
}

TEST(PngReader, ColourChunksAfterTheImageDataAreDropped) {
  // A palette, gamma, background or transparency after the image data would recolour an
  // image already decoded; like libpng, the reader keeps the colours the data was read with.
  const auto img = pngtest::MakeImage(6, 3, 3, 1, true);
  pngtest::Options o;
  o.palette = pngtest::MakePalette(2);
  // A file gamma of 0.00001 would turn each level below 255 into 0, so applying it by mistake
  // could not go unseen.
  o.after.push_back({"gAMA", Bytes{0, 0, 0, 1}});
  o.after.push_back({"PLTE", Bytes(6, 0x11)});
  o.after.push_back({"tRNS", Bytes{0, 0x40}});
  o.after.push_back({"bKGD", Bytes{1}});
  o.after.push_back({"IDAT", {1, 2, 3, 4}});
  // Compared with the palette in force when the data was read and without a gamma table, so any
  // late chunk that took effect shows as wrong pixels.
  ExpectImage(img, Decode(pngtest::Encode(img, o)), o.palette);
}

TEST(PngReader, RepeatedPaletteReplacesTheFirst) {
  const auto img = pngtest::MakeImage(8, 3, 3, 2, false);
  const Bytes second = pngtest::MakePalette(4);
  pngtest::Options o;
  // Four equal entries: if the first palette stayed in force, all pixels would have one colour and
  // differ from those of `second`.
  o.palette = Bytes(12, 0x11);
  o.before.push_back({"PLTE", second});
  ExpectImage(img, Decode(pngtest::Encode(img, o)), second);
}

TEST(PngReader, ShortPaletteGivesBlackForMissingEntries) {
  auto img = pngtest::MakeImage(4, 1, 3, 8, false);
  // The palette below has three entries, so 0 to 2 are its full range and 200 lies far outside it.
  img.samples = {0, 1, 2, 200};
  pngtest::Options o;
  o.palette = pngtest::MakePalette(3);
  const TacSkinImage out = Decode(pngtest::Encode(img, o));
  ExpectImage(img, out, o.palette);
  // Black is stated outright here, so the check does not rest on the same rule inside Expected.
  EXPECT_EQ(out.At(3, 0), 0xFF000000u);
}

TEST(PngReader, GammaFromGamaChunk) {
  // Each level is raised to 1 / (file gamma * 2.2). The float casts repeat single-precision inputs
  // so that rounding does not shift an entry. With gamma 1.0 level 128 becomes 186; with 0.45455
  // the product is about 1 and the levels hardly move. The table is static and the next call
  // overwrites it, so use the pointer at once.
  auto gammaTable = [](double fileGamma) {
    static uint8_t t[256];
    for (int i = 0; i < 256; ++i)
      t[i] = uint8_t(std::nearbyint(std::pow(i / 255.0, 1.0 / (double(float(fileGamma)) * double(2.2f))) * 255));
    return t;
  };
  struct Case { uint32_t value; double gamma; };
  for (const Case c : {Case{100000, 1.0}, Case{45455, 0.45455}, Case{0, 1.0}}) {
    for (auto [colorType, depth] : {std::pair{2, 8}, std::pair{6, 16}, std::pair{3, 8}, std::pair{0, 2}, std::pair{4, 8}}) {
      SCOPED_TRACE(testing::Message() << "gAMA " << c.value << " type " << colorType << " depth " << depth);
      const auto img = pngtest::MakeImage(9, 4, colorType, depth, false);
      pngtest::Options o;
      o.before.push_back({"gAMA", pngtest::Be32(c.value)});
      const Bytes png = pngtest::Encode(img, o);
      PngImageProperties props;
      // The probe must read on past IHDR, because the gamma stands in a later chunk.
      ASSERT_TRUE(ProbePngHeader(png.data(), png.size(), &props));
      EXPECT_FLOAT_EQ(props.fileGamma, float(c.value / 100000.0));
      // A stored 0 is reported as 0 in the properties, but the decoder works as if it were 1.0,
      // which avoids a division by zero in the exponent.
      const double effective = c.value == 0 ? 1.0 : c.gamma;
      ExpectImage(img, Decode(png), pngtest::MakePalette(256), gammaTable(effective));
    }
  }
  // A gAMA chunk of the wrong length is ignored.
  pngtest::Options o;
  // Three bytes instead of four. The chunk must leave the colours alone, hence no gamma table in
  // the comparison.
  o.before.push_back({"gAMA", {0, 1, 0}});
  ExpectImage(kSmallRgba, Decode(pngtest::Encode(kSmallRgba, o)), {});
}

TEST(PngReader, BackgroundAndTransparency) {
  struct Case {
    int colorType, depth;
    std::string type;
    Bytes data;
    // RGB colours are written 0x00BBGGRR, so the samples 1, 2, 3 give 0x030201. For grey and
    // indexed pictures the background is an index, while the transparent value is a colour.
    uint32_t background, transparent;
  };
  // A 2-bit grey background of 2 becomes 10, its place in the 16-level table, whereas a 2-bit
  // transparent level of 1 becomes the colour 0x555555. Without a usable chunk the background is
  // white and the transparent colour kColorNone; a tRNS in an RGBA picture is ignored as well.
  const Case cases[] = {
      {0, 2, "bKGD", pngtest::Be16({2}), 10, kColorNone},
      {0, 16, "bKGD", pngtest::Be16({0xFFFF}), 255, kColorNone},
      {0, 8, "bKGD", pngtest::Be16({77}), 77, kColorNone},
      {2, 16, "bKGD", pngtest::Be16({0xFFFF, 0x0100, 0x8080}), 0x8000FF, kColorNone},
      {2, 8, "bKGD", pngtest::Be16({1, 2, 3}), 0x030201, kColorNone},
      {3, 8, "bKGD", {9}, 9, kColorNone},
      {2, 8, "bKGD", pngtest::Be16({1, 2}), 0xFFFFFF, kColorNone}, // wrong length: ignored
      {0, 8, "tRNS", pngtest::Be16({40}), 0xFFFFFF, 0x282828},
      {0, 1, "tRNS", pngtest::Be16({1}), 0xFFFFFF, 0xFFFFFF},
      {0, 2, "tRNS", pngtest::Be16({1}), 0xFFFFFF, 0x555555},
      {0, 4, "tRNS", pngtest::Be16({2}), 0xFFFFFF, 0x222222},
      {0, 16, "tRNS", pngtest::Be16({0x8080}), 0xFFFFFF, 0x808080},
      {2, 16, "tRNS", pngtest::Be16({0xFFFF, 0, 0x0101}), 0xFFFFFF, 0x0100FF},
      {2, 8, "tRNS", pngtest::Be16({1, 2}), 0xFFFFFF, kColorNone}, // wrong length: ignored
      {6, 8, "tRNS", pngtest::Be16({1, 2, 3}), 0xFFFFFF, kColorNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " type " << c.colorType << " depth " << c.depth);
    const auto img = pngtest::MakeImage(6, 3, c.colorType, c.depth, false);
    pngtest::Options o;
    o.before.push_back({c.type, c.data});
    const Bytes png = pngtest::Encode(img, o);
    const PngPicture pic = DecodePng(png.data(), png.size());
    EXPECT_EQ(pic.backgroundColor, c.background);
    EXPECT_EQ(pic.transparentColor, c.transparent);
    EXPECT_EQ(pic.transparent, c.transparent != kColorNone);
    // Both chunks are only reported; the decoded pixels must be the same as without them.
    ExpectImage(img, Decode(png), pngtest::MakePalette(1 << std::min(c.depth, 8)));
  }
  // Indexed: the alpha table takes the chunk's bytes and 255 for the rest; the pixels
  // stay opaque.
  const auto img = pngtest::MakeImage(6, 3, 3, 8, false);
  pngtest::Options o;
  o.before.push_back({"tRNS", {0, 128, 7}});
  const Bytes png = pngtest::Encode(img, o);
  const PngPicture pic = DecodePng(png.data(), png.size());
  EXPECT_EQ(pic.alphaTable[0], 0);
  EXPECT_EQ(pic.alphaTable[1], 128);
  EXPECT_EQ(pic.alphaTable[2], 7);
  EXPECT_EQ(pic.alphaTable[3], 255);
  EXPECT_EQ(pic.alphaTable[255], 255);
  ExpectImage(img, Decode(png), pngtest::MakePalette(256));
}

TEST(PngReader, ProbeAndProgress) {
  const Bytes png = pngtest::Encode(pngtest::MakeImage(3, 7, 4, 16, true));
  PngImageProperties props;
  ASSERT_TRUE(ProbePngHeader(png.data(), png.size(), &props));
  EXPECT_EQ(props.width, 3u);
  EXPECT_EQ(props.height, 7u);
  EXPECT_EQ(props.colorScheme, csGA);
  // Alpha is not counted among the samples, yet it is counted in the bits: 16 for grey and 16 for
  // alpha make 32.
  EXPECT_EQ(props.samplesPerPixel, 1);
  EXPECT_EQ(props.bitsPerPixel, 32);
  EXPECT_TRUE(props.interlaced);
  EXPECT_TRUE(props.hasAlpha);
  // Seven bytes are fewer than the signature, and the null result pointer must be accepted.
  EXPECT_FALSE(ProbePngHeader(png.data(), 7, nullptr));

  std::vector<std::pair<ProgressStage, std::string>> seen;
  DecodePng(png.data(), png.size(), [&](ProgressStage s, int, const char* m) { seen.push_back({s, m}); });
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), (std::pair<ProgressStage, std::string>{ProgressStage::psStarting, "Preparing..."}));
  EXPECT_EQ(seen[1], (std::pair<ProgressStage, std::string>{ProgressStage::psRunning, "Transfering..."}));
  EXPECT_EQ(seen.back().first, ProgressStage::psEnding);
  // The ending report also comes when decoding fails.
  seen.clear();
  Bytes broken = png;
  // Removes the IEND chunk (12 bytes) and the CRC of the last image data chunk (4).
  broken.resize(png.size() - 16);
  EXPECT_THROW(DecodePng(broken.data(), broken.size(), [&](ProgressStage s, int, const char* m) { seen.push_back({s, m}); }),
               GraphicError);
}

// The stated size is read before any check: a damaged signature or IHDR checksum still
// gives it (so that an oversized picture is known before it is refused for its damage).
TEST(PngReader, StatedSizeNeedsOnlyTheIhdrPlace) {
  Bytes png = pngtest::Encode(pngtest::MakeImage(70000, 3, 0, 1, false));
  png[1] = 'X';
  // IHDR's CRC follows the signature (8), length (4), type (4) and 13 data bytes, hence offset 29.
  png[29] ^= 1; // IHDR's CRC
  int64_t w = 0, h = 0;
  ASSERT_TRUE(PngStatedSize(png.data(), png.size(), w, h));
  EXPECT_EQ(w, 70000);
  EXPECT_EQ(h, 3);
  EXPECT_FALSE(HasPngSignature(png.data(), png.size()));
  // Width takes bytes 16 to 19 and height 20 to 23, so 24 bytes are the least that will do.
  EXPECT_FALSE(PngStatedSize(png.data(), 23, w, h));
  png[12] = 'i'; // the first chunk is no longer IHDR
  EXPECT_FALSE(PngStatedSize(png.data(), png.size(), w, h));
}

// Pixels widened as each row is made are those of the whole picture widened afterwards, for
// every format (widths that leave a part of a four-pixel group), and the source is told.
TEST(PngReader, StraightToBgra32EqualsThePictureWidened) {
  for (auto [colorType, depth] : pngtest::AllFormats())
    for (bool interlaced : {false, true})
      for (uint32_t width : {1u, 6u, 13u})
        for (PngAlpha alpha : {PngAlpha::Straight, PngAlpha::Premultiplied}) {
          SCOPED_TRACE(testing::Message() << "type " << colorType << " depth " << depth << " interlaced "
                                          << interlaced << " width " << width);
          const Bytes png = pngtest::Encode(pngtest::MakeImage(width, 5, colorType, depth, interlaced, width));
          PngPicture picture = DecodePng(png.data(), png.size(), {}, alpha);
          // Format and flag are copied out before the picture is moved into the conversion, after
          // which it must not be read.
          const PixelFormat format = picture.pixelFormat;
          const bool premultiplied = picture.premultiplied;
          const TacSkinImage want = PngPictureToBgra32(std::move(picture));
          PngBgra32Source source;
          // The one-step way must give the same pixels and also report the native format, which
          // its caller cannot learn from the 32-bit result.
          const TacSkinImage got = DecodePngToBgra32(png.data(), png.size(), alpha, &source);
          EXPECT_EQ(got.Width, want.Width);
          EXPECT_EQ(got.Height, want.Height);
          EXPECT_EQ(got.Pixels, want.Pixels);
          EXPECT_EQ(source.pixelFormat, format);
          EXPECT_EQ(source.premultiplied, premultiplied);
        }
}

TEST(PngReader, BytesConsumedEndsAfterIend) {
  Bytes png = pngtest::Encode(kSmallRgba);
  const size_t size = png.size();
  png.push_back(0xAB); // whatever follows in the stream
  // The count ends after IEND's CRC and leaves out the extra byte, so a caller can go on reading
  // the stream from there.
  EXPECT_EQ(DecodePng(png.data(), png.size()).bytesConsumed, size);
}

TEST(PngReader, ClearWhiteTransparent) {
  TacSkinImage img;
  img.Width = 3;
  img.Height = 2;
  // Only the exact value 0x00FFFFFF is cleared. Alpha 1, or a blue one step below white, is enough
  // to keep a pixel.
  img.Pixels = {0x00FFFFFF, 0xFFFFFFFF, 0x01FFFFFF, 0x00FFFFFE, 0x00FFFFFF, 0x00000000};
  ClearWhiteTransparent(img);
  EXPECT_EQ(img.Pixels, (std::vector<uint32_t>{0, 0xFFFFFFFF, 0x01FFFFFF, 0x00FFFFFE, 0, 0}));
  // Bottom-up rows: the walk starts at the last row in memory and steps back.
  std::vector<uint32_t> bottomUp = {0x00FFFFFF, 7, 0x00FFFFFF, 8};
  // The pointer is to the second row of two pixels, and the stride is in bytes: -8 steps back over
  // 2 * 4. The 7 and 8 show that the other pixels are untouched.
  ClearWhiteTransparent(bottomUp.data() + 2, -8, 2, 2);
  EXPECT_EQ(bottomUp, (std::vector<uint32_t>{0, 7, 0, 8}));
}

// An RGBA picture whose runs of four pixels take each way of the row premultiply: all
// opaque, all alpha 0 (the exact hole colour and white among them), mixed alphas; widths
// that are no multiple of four leave single pixels at each row's end.
static pngtest::Image AlphaRuns(uint32_t w, uint32_t h, int depth, bool interlaced) {
  pngtest::Image img = pngtest::MakeImage(w, h, 6, depth, interlaced, 5);
  const uint16_t top = depth == 16 ? 65535 : 255;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint16_t* px = &img.samples[(size_t(y) * w + x) * 4];
      // Pixels in a group of four share one case, and adding y shifts the pattern so that each
      // group meets all three cases in successive rows. At width 37 there are nine groups and one
      // single pixel.
      switch ((x / 4 + y) % 3) {
      case 0: px[3] = top; break;
      case 1:
        px[3] = 0;
        if (x % 4 == 0) px[0] = top, px[1] = 0, px[2] = top;      // the exact hole
        if (x % 4 == 1) px[0] = top, px[1] = top, px[2] = top;    // white
        break;
      default: break;  // the noise's own alphas
      }
    }
  return img;
}

TEST(PngReader, PremultipliedRowsEqualThePremultipliedPicture) {
  pngtest::Options trns;
  trns.before.push_back({"tRNS", {0, 128, 255, 7}});
  pngtest::Options gamma;
  gamma.before.push_back({"gAMA", pngtest::Be32(45455)});
  struct Case {
    const char* name;
    pngtest::Image image;
    pngtest::Options options;
    // Whether premultiplying changes the picture. It is false for grey with alpha and for a
    // palette with tRNS, because their pixels come out opaque.
    bool hasAlpha;
  };
  const Case cases[] = {
      {"grey 8-bit", pngtest::MakeImage(19, 5, 0, 8, false), {}, false},
      {"grey 2-bit", pngtest::MakeImage(19, 5, 0, 2, false), {}, false},
      {"grey and alpha 8-bit", pngtest::MakeImage(19, 5, 4, 8, false), {}, false},
      {"palette 8-bit with tRNS", pngtest::MakeImage(19, 5, 3, 8, false), trns, false},
      {"RGB 16-bit", pngtest::MakeImage(19, 5, 2, 16, false), {}, false},
      {"RGBA 8-bit", AlphaRuns(37, 6, 8, false), {}, true},
      {"RGBA 8-bit, 4 wide", AlphaRuns(4, 6, 8, false), {}, true},
      {"RGBA 16-bit", AlphaRuns(37, 6, 16, false), {}, true},
      {"RGBA 8-bit Adam7", AlphaRuns(37, 9, 8, true), {}, true},
      {"RGBA 16-bit Adam7", AlphaRuns(37, 9, 16, true), {}, true},
      {"RGBA 8-bit with gAMA", AlphaRuns(37, 6, 8, false), gamma, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes png = pngtest::Encode(c.image, c.options);
    const TacSkinImage straight = Decode(png);
    TacSkinImage want = straight;
    // The reference: the finished straight picture is premultiplied as a whole, then compared with
    // rows premultiplied during decoding. With gAMA this also fixes the order, gamma first and
    // alpha after.
    PremultiplyAlpha(want);
    PngPicture pic = DecodePng(png.data(), png.size(), {}, PngAlpha::Premultiplied);
    EXPECT_EQ(pic.premultiplied, c.hasAlpha);
    const TacSkinImage got = PngPictureToBgra32(std::move(pic));
    ASSERT_EQ(got.Width, want.Width);
    ASSERT_EQ(got.Height, want.Height);
    for (size_t i = 0; i < want.Pixels.size(); ++i)
      ASSERT_EQ(got.Pixels[i], want.Pixels[i]) << "pixel " << i << " straight " << std::hex << straight.Pixels[i];
    // The pictures with alpha have pixels that premultiplying changes; the default output
    // stays straight.
    EXPECT_EQ(straight.Pixels != want.Pixels, c.hasAlpha);
    EXPECT_EQ(DecodePngToBgra32(png.data(), png.size(), PngAlpha::Premultiplied).Pixels, want.Pixels);
  }
}

TEST(PngCrc, Continuation) {
  const uint8_t iend[] = {'I', 'E', 'N', 'D'};
  // The fixed checksum of an empty IEND chunk, the same at the end of any standard PNG.
  EXPECT_EQ(UpdateCrc(0, iend, 4), 0xAE426082u);
  // The returned value can be passed back in to go on, so a CRC may be built piece by piece.
  EXPECT_EQ(UpdateCrc(UpdateCrc(0, iend, 2), iend + 2, 2), 0xAE426082u);
  // A null pointer resets: the result is 0 whatever state and size are passed in.
  EXPECT_EQ(UpdateCrc(1234, nullptr, 10), 0u);
  Bytes big(1000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
  uint32_t byteWise = 0;
  for (uint8_t b : big) byteWise = UpdateCrc(byteWise, &b, 1);
  EXPECT_EQ(UpdateCrc(0, big.data(), big.size()), byteWise);
}

TEST(PngCrc, QuickWayEqualsTheTable) {
  // Lengths around the quick way's steps (64 bytes a step, then 16, then the tail), starts off
  // the 16-byte grid and states carried in from earlier bytes.
  Bytes data(4096 + 64);
  uint32_t state = 12345;
  // A fixed start value makes the bytes the same on each run. They are taken from bit 16 upwards,
  // as the low bits of such a generator repeat after short periods.
  for (uint8_t& b : data) b = uint8_t((state = state * 1103515245u + 12345u) >> 16);
  // The longest run, 4096 bytes from offset 33, ends at 4129 and stays inside the 4160 bytes of
  // data; larger sizes or offsets need a larger buffer.
  for (size_t size : {0, 1, 15, 16, 17, 63, 64, 65, 79, 80, 81, 127, 128, 129, 143, 191, 192, 255, 1000, 4096})
    for (size_t offset : {0, 1, 7, 16, 33})
      for (uint32_t crc : {0u, 0xFFFFFFFFu, 0x1234ABCDu}) {
        SCOPED_TRACE(testing::Message() << "size " << size << " offset " << offset << " crc " << crc);
        EXPECT_EQ(UpdateCrc(crc, data.data() + offset, size), UpdateCrcByTable(crc, data.data() + offset, size));
      }
  // zlib serves as an outside reference, since an error shared by both of the reader's own
  // routines would pass the comparison above.
  EXPECT_EQ(UpdateCrc(0, data.data(), 4096), uint32_t(crc32(0, data.data(), 4096)));
}
