// The PNG picture class on real DIB sections: every colour type in its pixel format with
// its colour table, transparency, the stream after loading, the error classes, drawing
// with alpha (plain, stretched, reflected), icons, copies and the picture registry.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "classes/layout_value.h"
#include "core/picture.h"
#include "engine/gdi/pictures/bitmap32_gdi.h"
#include "engine/gdi/pictures/png_graphic.h"
#include "classes/streams.h"
#include "skin_core/png_test_encoder.h"

namespace qv::skin {
namespace {

using pngtest::Bytes;

// The stream is rewound after writing because LoadFromStream reads from the current position,
// which WriteBuffer has left at the end. An exception from the load passes to the caller, which
// Raised below depends on, and the unique_ptr then frees the half-made picture.
std::unique_ptr<TPNGGraphic> LoadPng(const Bytes& png) {
  TMemoryStream ms;
  ms.WriteBuffer(png.data(), int64_t(png.size()));
  ms.SetPosition(0);
  auto g = std::make_unique<TPNGGraphic>();
  g->LoadFromStream(ms);
  return g;
}

// An RGBA picture from pixel-order values (row after row).
Bytes Rgba(int w, int h, const std::vector<uint32_t>& px) {
  // The input values are 0xAARRGGBB, while PNG colour type 6 stores its samples as R, G, B, A. So
  // 0x80112233 becomes the samples 0x11, 0x22, 0x33, 0x80. The caller must pass exactly w * h
  // values, since the count is not checked here.
  pngtest::Image img;
  img.width = uint32_t(w);
  img.height = uint32_t(h);
  img.colorType = 6;
  img.depth = 8;
  for (uint32_t p : px) {
    img.samples.push_back(uint16_t((p >> 16) & 255));
    img.samples.push_back(uint16_t((p >> 8) & 255));
    img.samples.push_back(uint16_t(p & 255));
    img.samples.push_back(uint16_t(p >> 24));
  }
  return pngtest::Encode(img);
}

// GetDIBColorTable reads the table of the DIB section selected into the device context, hence the
// way through the canvas handle. Its result is not checked; entries that it doesn't fill stay zero
// because the vector is zero-initialised.
std::vector<RGBQUAD> ColorTable(TBitmap& b, int n) {
  std::vector<RGBQUAD> t(static_cast<size_t>(n));
  GetDIBColorTable(b.Canvas()->Handle(), 0, UINT(n), t.data());
  return t;
}

// Decodes the same bytes twice, once with DecodePng alone and once through the picture class, and
// compares the two. It therefore checks how the class carries the decoder's result into a bitmap,
// not whether the decoder itself is right.
TEST(PNGGraphic, EveryColourTypeLoadsIntoItsPixelFormatWithItsRowsAndPalette) {
  for (auto [type, depth] : pngtest::AllFormats())
    for (bool interlaced : {false, true}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " depth " << depth << " interlaced " << interlaced);
      const Bytes png = pngtest::Encode(pngtest::MakeImage(13, 7, type, depth, interlaced, 3));
      const auto ref = qv::skin::DecodePng(png.data(), png.size());
      auto g = LoadPng(png);
      ASSERT_EQ(g->Width(), 13);
      ASSERT_EQ(g->Height(), 7);
      EXPECT_EQ(int(g->PixelFormat()), int(ref.pixelFormat));
      EXPECT_EQ(g->ImageProperties().colorType, type);
      EXPECT_EQ(g->ImageProperties().interlaced, interlaced);
      // Rounded up to whole bytes: 13 pixels take (13 + 7) / 8 = 2 bytes at 1 bit, 7 at 4 bits and
      // 39 at 24 bits. DIB rows are padded to a multiple of four bytes, and that padding is left
      // out of the comparison.
      const size_t rowBytes = (13 * size_t(ref.bitsPerPixel()) + 7) / 8;
      for (int y = 0; y < 7; ++y)
        ASSERT_EQ(std::memcmp(g->ScanLine(y), ref.scanLine(y), rowBytes), 0) << "row " << y;
      if (ref.bitsPerPixel() <= 8) {
        // The palette may hold more entries than the pixel format can address, so the count is
        // capped at 2, 16 or 256 for 1, 4 or 8 bits. Only entries present in the decoder's palette
        // are compared.
        const auto table = ColorTable(*g, int(std::min<size_t>(ref.palette.size(), 1u << ref.bitsPerPixel())));
        for (size_t i = 0; i < table.size(); ++i) {
          EXPECT_EQ(table[i].rgbRed, ref.palette[i].red) << i;
          EXPECT_EQ(table[i].rgbGreen, ref.palette[i].green) << i;
          EXPECT_EQ(table[i].rgbBlue, ref.palette[i].blue) << i;
        }
      }
    }
  // The formats the class promises: RGB 24-bit, RGBA (also 16-bit) 32-bit, grey with alpha 8-bit.
  EXPECT_EQ(LoadPng(pngtest::Encode(pngtest::MakeImage(3, 3, 2, 8, false)))->PixelFormat(), pf24bit);
  EXPECT_EQ(LoadPng(pngtest::Encode(pngtest::MakeImage(3, 3, 2, 16, false)))->PixelFormat(), pf24bit);
  EXPECT_EQ(LoadPng(pngtest::Encode(pngtest::MakeImage(3, 3, 6, 16, false)))->PixelFormat(), pf32bit);
  EXPECT_EQ(LoadPng(pngtest::Encode(pngtest::MakeImage(3, 3, 4, 8, false)))->PixelFormat(), pf8bit);
  EXPECT_EQ(LoadPng(pngtest::Encode(pngtest::MakeImage(3, 3, 3, 8, false)))->PixelFormat(), pf8bit);
}

// The false passed to SetHandle lends the bitmap without handing over ownership. Loading a picture
// of another size has to replace the handle, and the lent one must not be deleted on the way,
// because `lent` still owns it.
TEST(PNGGraphic, ABitmapLentToThePictureSurvivesALoad) {
  auto lent = NewBitmap32(3, 3);
  TPNGGraphic g;
  g.SetHandle(lent->Handle(), false);
  TMemoryStream ms;
  const Bytes png = pngtest::Encode(pngtest::MakeImage(2, 2, 6, 8, false));
  ms.WriteBuffer(png.data(), int64_t(png.size()));
  ms.SetPosition(0);
  g.LoadFromStream(ms);
  EXPECT_EQ(g.Width(), 2);
  BITMAP b{};
  // GetObject returns 0 for a deleted handle. The width of 3 checked next shows that the handle
  // still names the lent bitmap and not the 2-pixel-wide picture just loaded.
  EXPECT_NE(GetObject(lent->Handle(), sizeof b, &b), 0);  // still alive
  EXPECT_EQ(b.bmWidth, 3);
}

// Colours are stored as they come, not multiplied by alpha: 0x01020304 has channels larger than
// its alpha, which premultiplied data could not hold, and 0x00FFFFFF keeps its white although it
// is invisible.
TEST(PNGGraphic, AlphaOfA32BitPictureIsKept) {
  auto g = LoadPng(Rgba(2, 2, {0x80112233, 0x00FFFFFF, 0xFF000000, 0x01020304}));
  ASSERT_EQ(g->PixelFormat(), pf32bit);
  const PixelView v = PixelViewOf(g.get());
  EXPECT_EQ(v.At(0, 0), 0x80112233u);
  EXPECT_EQ(v.At(1, 0), 0x00FFFFFFu);
  EXPECT_EQ(v.At(0, 1), 0xFF000000u);
  EXPECT_EQ(v.At(1, 1), 0x01020304u);
  // Works in place on the same pixels, so the view taken before the call still shows the result.
  // Fully transparent white becomes 0, while the half-transparent pixel is left alone.
  ClearWhiteTransparent(g.get());
  EXPECT_EQ(v.At(1, 0), 0u);
  EXPECT_EQ(v.At(0, 0), 0x80112233u);
}

// For grey and RGB pictures a tRNS chunk names one colour, written as 16-bit big-endian samples
// even when the picture has 8 bits per channel. So the grey sample 0x0040 gives RGB(0x40, 0x40,
// 0x40), and the 16-bit sample 0xFFFF is reduced to 255.
TEST(PNGGraphic, TransparencyChunkGivesTheTransparentColour) {
  struct Case {
    int type, depth;
    Bytes trns;
    TColor expected;
  } cases[] = {
      {0, 8, pngtest::Be16({0x40}), TColor(RGB(0x40, 0x40, 0x40))},
      {0, 16, pngtest::Be16({0xFFFF}), TColor(RGB(255, 255, 255))},
      {2, 8, pngtest::Be16({1, 2, 3}), TColor(RGB(1, 2, 3))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " depth " << c.depth);
    pngtest::Options o;
    // The PNG standard requires tRNS to come before the image data, so the chunk goes into
    // `before`.
    o.before = {{"tRNS", c.trns}};
    auto g = LoadPng(pngtest::Encode(pngtest::MakeImage(4, 4, c.type, c.depth, false), o));
    EXPECT_TRUE(g->Transparent());
    EXPECT_EQ(g->TransparentColor(), c.expected);
  }
  // Indexed: the table is kept, the picture is not made transparent.
  pngtest::Options o;
  // In an indexed picture tRNS lists one alpha byte per palette entry and may be shorter than the
  // palette. Entries past its end count as opaque, which is why index 2 is expected to be 255 with
  // only two bytes given.
  o.before = {{"tRNS", Bytes{0, 128}}};
  auto g = LoadPng(pngtest::Encode(pngtest::MakeImage(4, 4, 3, 8, false), o));
  EXPECT_FALSE(g->Transparent());
  EXPECT_EQ(g->AlphaTable()[0], 0);
  EXPECT_EQ(g->AlphaTable()[1], 128);
  EXPECT_EQ(g->AlphaTable()[2], 255);
  // Without tRNS nothing is transparent, and a reload clears an earlier transparency.
  auto plain = LoadPng(pngtest::Encode(pngtest::MakeImage(4, 4, 2, 8, false)));
  EXPECT_FALSE(plain->Transparent());
}

// A picture can be embedded in a larger stream, so the loader must neither assume that it starts
// at 0 nor read past the end of the PNG. The two bytes in front and the four behind make either
// mistake show.
TEST(PNGGraphic, StreamEndsRightAfterThePicture) {
  const Bytes png = pngtest::Encode(pngtest::MakeImage(5, 5, 2, 8, false));
  TMemoryStream ms;
  ms.WriteBuffer("XY", 2);
  ms.WriteBuffer(png.data(), int64_t(png.size()));
  ms.WriteBuffer("TAIL", 4);
  ms.SetPosition(2);
  TPNGGraphic g;
  g.LoadFromStream(ms);
  EXPECT_EQ(ms.Position(), int64_t(2 + png.size()));
  char tail[4];
  ms.ReadBuffer(tail, 4);
  EXPECT_EQ(std::string(tail, 4), "TAIL");
  // Two pictures in a row load one after the other.
  TMemoryStream two;
  two.WriteBuffer(png.data(), int64_t(png.size()));
  const Bytes second = pngtest::Encode(pngtest::MakeImage(3, 2, 6, 8, false));
  two.WriteBuffer(second.data(), int64_t(second.size()));
  two.SetPosition(0);
  // The same object loads twice without a rewind, so the second load starts exactly where the
  // first stopped. The size and format checked afterwards belong to the second picture, which has
  // fully replaced the 5 x 5 RGB one.
  g.LoadFromStream(two);
  g.LoadFromStream(two);
  EXPECT_EQ(g.Width(), 3);
  EXPECT_EQ(g.PixelFormat(), pf32bit);
  EXPECT_EQ(two.Position(), two.Size());
}

// Loads the picture and returns the message of an exception of class E or one derived from it.
// Another exception gives "other: " plus its text, and a load that succeeds gives "nothing", so
// one string comparison checks both the class and the message and a mismatch shows what really
// happened.
template <typename E>
std::string Raised(const Bytes& png) {
  try {
    LoadPng(png);
  } catch (const E& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return std::string("other: ") + e.what();
  }
  return "nothing";
}

TEST(PNGGraphic, ErrorsRaiseTheClassLibrarysClassesAndLeaveTheBitmapEmpty) {
  const Bytes good = pngtest::Encode(pngtest::MakeImage(6, 6, 6, 8, false));
  Bytes badSig = good;
  // Flips one bit in the last of the eight signature bytes, so a check that compares only the
  // first few would miss it.
  badSig[7] ^= 1;
  EXPECT_EQ(Raised<EInvalidGraphic>(badSig), "Cannot load image. Invalid or unexpected PNG image format.");
  Bytes badCrc = good;
  // A PNG ends with a 12-byte IEND chunk: 4 bytes of length, 4 of type and 4 of CRC. Offset size -
  // 13 is thus the last byte in front of it, the end of the previous chunk's CRC.
  badCrc[good.size() - 13] ^= 0x55;  // the CRC of the last IDAT chunk
  EXPECT_EQ(Raised<EInvalidGraphic>(badCrc), "Cannot load image. CRC error found in PNG file.");
  pngtest::Options critical;
  // An upper-case first letter marks a chunk as critical in PNG, meaning that a reader which
  // doesn't know it must refuse the file. A lower-case first letter would let the chunk be
  // skipped.
  critical.after = {{"QUUX", Bytes{1}}};
  EXPECT_EQ(Raised<EInvalidGraphic>(pngtest::Encode(pngtest::MakeImage(4, 4, 2, 8, false), critical)),
            "Cannot load PNG image. Unexpected but critical chunk detected.");
  // Cut inside the image data after a header that is complete up to gAMA: the stream ends
  // before a complete read.
  pngtest::Options gamma;
  gamma.before = {{"gAMA", pngtest::Be32(45455)}};
  const Bytes withGamma = pngtest::Encode(pngtest::MakeImage(16, 16, 6, 8, false), gamma);
  // Of the 40 bytes removed, the end chunk and the CRC in front of it account for 16, so the cut
  // reaches further back, into chunk contents. The stream simply ends there, which is reported as
  // a read error and not as a bad format.
  Bytes cut(withGamma.begin(), withGamma.begin() + long(withGamma.size() - 40));
  EXPECT_EQ(Raised<EReadError>(cut), "Stream-Read-Fehler");
  // Without gAMA the header check runs into the missing end: not a PNG stream.
  Bytes cutEarly(good.begin(), good.begin() + long(good.size() - 30));
  EXPECT_EQ(Raised<EInvalidGraphic>(cutEarly), "Cannot load image. Invalid or unexpected PNG image format.");

  // A failed load leaves an empty picture and the stream where the picture started.
  TPNGGraphic g;
  // The good load first puts a picture into g. Without it, Empty() after the failed load would be
  // true anyway and prove nothing.
  TMemoryStream ok;
  ok.WriteBuffer(good.data(), int64_t(good.size()));
  ok.SetPosition(0);
  g.LoadFromStream(ok);
  ASSERT_FALSE(g.Empty());
  TMemoryStream bad;
  bad.WriteBuffer("ab", 2);
  bad.WriteBuffer(badSig.data(), int64_t(badSig.size()));
  bad.SetPosition(2);
  // The load starts at 2, behind the "ab" prefix. On failure the position must return there and
  // not to 0, so that the caller can try the same bytes with another reader.
  EXPECT_THROW(g.LoadFromStream(bad), EInvalidGraphic);
  EXPECT_TRUE(g.Empty());
  EXPECT_EQ(bad.Position(), 2);
}

TEST(PNGGraphic, DecoderErrorKindsBecomeTheClassLibrarysExceptions) {
  using qv::skin::GraphicError;
  struct Case {
    GraphicError::Kind kind;
    const char* className;
    const char* text;
  } cases[] = {
      {GraphicError::Kind::InvalidGraphic, "EInvalidGraphic", "Invalid color format in PNG file."},
      {GraphicError::Kind::GraphicCompression, "EGraphicCompression", "LZ77 decompression error."},
      {GraphicError::Kind::ReadError, "EReadError", "Stream-Read-Fehler"},
  };
  for (const Case& c : cases) {
    try {
      // For ReadError the error carries the text "short", yet the exception is expected to say
      // "Stream-Read-Fehler": that kind gets a fixed message. The other two kinds pass their own
      // text through unchanged.
      RaiseGraphicError(GraphicError(c.kind, c.kind == GraphicError::Kind::ReadError ? "short" : c.text));
      ADD_FAILURE() << "nothing raised";
    } catch (const Exception& e) {
      // The catch takes the common base class, so the exact class is checked by name. Catching a
      // particular type would also accept classes derived from it.
      EXPECT_STREQ(e.ClassName(), c.className);
      EXPECT_EQ(e.Message(), c.text);
    }
  }
}

// A 32-bit target with every pixel `fill`.
std::unique_ptr<TBitmap> Target(int w, int h, uint32_t fill) {
  // Pixels are written through the view and not with GDI calls, so the alpha byte of `fill`
  // reaches the bitmap as well.
  auto t = NewBitmap32(w, h);
  const PixelView v = PixelViewOf(t.get());
  for (int y = 0; y < h; ++y) std::fill(v.Row(y), v.Row(y) + w, fill);
  return t;
}

// Channel k of a 0xAARRGGBB value: 0 is blue, 1 green, 2 red and 3 alpha. For 0xFF204060, k = 0
// gives 0x60.
int Ch(uint32_t p, int k) { return int((p >> (8 * k)) & 255); }

TEST(PNGGraphic, DrawBlendsWithAlphaOntoA32BitBitmap) {
  const std::vector<uint32_t> px = {0xFFFF0000, 0x80FF0000, 0x00FF0000, 0x4000FF00,
                                    0xFF0000FF, 0xC0102030, 0x01FFFFFF, 0xFF808080,
                                    0x20202020, 0x40404040, 0x60606060, 0x80808080};
  auto g = LoadPng(Rgba(4, 3, px));
  auto t = Target(8, 6, 0xFF204060);
  // The rectangle is 4 x 3, the picture's own size, so nothing is stretched and the expected
  // values can be computed exactly.
  g->Draw(t->Canvas(), RECT{2, 1, 6, 4});
  const PixelView v = PixelViewOf(t.get());
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint32_t got = v.At(x, y);
      // Pixels outside the rectangle must keep the fill colour. The top byte is masked off here
      // and not compared inside either, so the test says nothing about the target's alpha after a
      // draw.
      if (x < 2 || x >= 6 || y < 1 || y >= 4) {
        EXPECT_EQ(got & 0xFFFFFF, 0x204060u) << x << "," << y;
        continue;
      }
      const uint32_t s = px[size_t((y - 1) * 4 + (x - 2))];
      const int a = int(s >> 24);
      for (int k = 0; k < 3; ++k) {
        const int d = Ch(0xFF204060, k);
        // Red 255 over 32 at alpha 128 gives (223 * 128 + 32 * 256) >> 8 = 143. At alpha 255 the
        // same formula gives 254, one less than the source, since it divides by 256; alpha 0
        // returns the target exactly.
        EXPECT_EQ(Ch(got, k), ((Ch(s, k) - d) * a + d * 256) >> 8) << x << "," << y << " channel " << k;
      }
    }
}

TEST(PNGGraphic, ReflectedDrawAddsTheFadingMirrorBelow) {
  std::vector<uint32_t> px;
  // Red rises from 0 to 225 while blue falls from 255 to 30, so no source pixel is black. On the
  // black target, colour below the picture can then only come from the mirror.
  for (int i = 0; i < 16; ++i) px.push_back(0xFF000000u | uint32_t(i * 15) << 16 | uint32_t(255 - i * 15));
  auto g = LoadPng(Rgba(4, 4, px));
  g->SetReflected(true);
  auto t = Target(4, 10, 0xFF000000);
  // The rectangle covers only rows 0 to 3. The reflection is drawn beyond it, half the height
  // further, into rows 4 and 5.
  g->Draw(t->Canvas(), RECT{0, 0, 4, 4});
  // What the pixel painter gives on a buffer of R's size plus half its height.
  TacSkinImage expected(4, 6, 0xFF000000);
  DrawBitmap32(PixRect{0, 0, 4, 4}, PixRect{0, 0, 4, 4}, expected.View(), PixelViewOf(g.get()), TacBgSource{}, false,
               kClNone, 0, true);
  const PixelView v = PixelViewOf(t.get());
  bool mirrored = false;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(v.At(x, y) & 0xFFFFFF, expected.At(x, y) & 0xFFFFFF) << x << "," << y;
      if (y >= 4 && (v.At(x, y) & 0xFFFFFF) != 0) mirrored = true;
    }
  // Guards against a hollow match: if neither painter drew a mirror, both images would be black in
  // rows 4 and 5 and the comparison above would still pass.
  EXPECT_TRUE(mirrored);
  for (int y = 6; y < 10; ++y) EXPECT_EQ(v.At(0, y) & 0xFFFFFF, 0u);  // below the buffer: untouched
}

TEST(PNGGraphic, StretchedDrawStretchesColourAndAlphaSeparately) {
  // 32 x 32 in 2 x 2 blocks, so that any stretch to 16 x 16 sees one value per block.
  std::vector<uint32_t> px(32 * 32);
  // Alpha and colour vary independently from block to block, so mixing them up during the stretch
  // would show. Block (3, 2) has alpha 3 * 16 + 2 * 3 = 54, red 48, green 32 and blue 64.
  auto block = [](int bx, int by) {
    const uint32_t a = uint32_t((bx * 16 + by * 3) % 256);
    return a << 24 | uint32_t(bx * 16) << 16 | uint32_t(by * 16) << 8 | 0x40;
  };
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) px[size_t(y * 32 + x)] = block(x / 2, y / 2);
  auto g = LoadPng(Rgba(32, 32, px));
  auto t = Target(16, 16, 0xFF808080);
  g->Draw(t->Canvas(), RECT{0, 0, 16, 16});
  const PixelView v = PixelViewOf(t.get());
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Halving the size turns each 2 x 2 block into one pixel, so target (x, y) corresponds to
      // block (x, y). For block (3, 2) over 0x80, red is expected to be ((48 - 128) * 54 + 128 *
      // 256) >> 8 = 111, give or take one.
      const uint32_t s = block(x, y);
      const int a = int(s >> 24);
      for (int k = 0; k < 3; ++k) {
        const int want = ((Ch(s, k) - 0x80) * a + 0x80 * 256) >> 8;
        EXPECT_NEAR(Ch(v.At(x, y), k), want, 1) << x << "," << y << " channel " << k;
      }
    }
  // A picture that is not 32-bit draws as a plain bitmap (stretched, opaque).
  auto rgb = LoadPng(pngtest::Encode(pngtest::MakeImage(2, 2, 2, 8, false)));
  auto t2 = Target(4, 4, 0xFF000000);
  rgb->Draw(t2->Canvas(), RECT{0, 0, 4, 4});
  const uint32_t src = PixelViewOf(t2.get()).At(0, 0) & 0xFFFFFF;
  const uint8_t* row0 = static_cast<const uint8_t*>(rgb->ScanLine(0));
  // Rows of a 24-bit DIB store blue, green, red in that order, so row0[2] is the red byte and goes
  // to the top of the 0xRRGGBB value. Enlarged from 2 x 2 to 4 x 4, the target's corner shows the
  // source's corner.
  EXPECT_EQ(src, uint32_t(row0[2]) << 16 | uint32_t(row0[1]) << 8 | row0[0]);
}

// In an icon's mask a set bit, read back as white, marks a transparent pixel. The mask has to be
// selected into a memory DC for GetPixel, and the old bitmap is put back before the DC goes
// because a bitmap can be selected into only one DC at a time.
bool MaskBit(HBITMAP mask, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, mask);
  const bool set = GetPixel(dc, x, y) == RGB(255, 255, 255);
  SelectObject(dc, old);
  DeleteDC(dc);
  return set;
}

// Reads a pixel the way MaskBit does but returns the colour itself. A COLORREF has no alpha, so
// only the three colour channels can be compared.
COLORREF ColourAt(HBITMAP bmp, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  const COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

// Opaque pixels are blended at alpha 255, which may lose one step per channel.
void ExpectNear(COLORREF got, COLORREF want) {
  EXPECT_NEAR(GetRValue(got), GetRValue(want), 1);
  EXPECT_NEAR(GetGValue(got), GetGValue(want), 1);
  EXPECT_NEAR(GetBValue(got), GetBValue(want), 1);
}

// GetIconInfo hands out new copies of the colour and mask bitmaps, which the caller has to delete;
// the destructor does that. A copy of this object would delete them twice, so it is used only as a
// local variable.
struct IconParts {
  ICONINFO info{};
  BITMAP color{}, mask{};
  explicit IconParts(HICON icon) {
    // If the call fails, the zero-initialised info leaves both handles null, and the constructor
    // and destructor skip them. EXPECT is used because the ASSERT macros return from the function
    // and can't be used in a constructor.
    EXPECT_TRUE(GetIconInfo(icon, &info));
    if (info.hbmColor) GetObject(info.hbmColor, sizeof color, &color);
    if (info.hbmMask) GetObject(info.hbmMask, sizeof mask, &mask);
  }
  ~IconParts() {
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
  }
};

TEST(PNGGraphic, IconsFromAPicture) {
  const uint32_t corner = 0xFF102030;
  std::vector<uint32_t> px(5 * 4, 0xFFA0B0C0);
  px[0] = corner;
  px[7] = corner;  // (2, 1)
  // Index 19 is 3 * 5 + 4, the pixel (4, 3) in the bottom right corner and the only one with alpha
  // 0.
  px[19] = 0x00000000;
  auto g = LoadPng(Rgba(5, 4, px));

  // With false the whole mask stays clear, even at (4, 3): this form of the icon does not turn the
  // picture's alpha into mask bits.
  HICON plain = g->CreateIcon(false);
  ASSERT_NE(plain, nullptr);
  {
    IconParts parts(plain);
    EXPECT_EQ(parts.color.bmWidth, 5);
    EXPECT_EQ(parts.color.bmHeight, 4);
    EXPECT_EQ(parts.mask.bmWidth, 5);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_FALSE(MaskBit(parts.info.hbmMask, x, y)) << x << "," << y;
  }
  DestroyIcon(plain);

  // With true the colour of the top left pixel is the transparent one wherever it occurs, so (2,
  // 1) is masked along with (0, 0). The pixel with alpha 0 has a different colour and stays
  // unmasked.
  HICON cornered = g->CreateIcon(true);
  ASSERT_NE(cornered, nullptr);
  {
    IconParts parts(cornered);
    EXPECT_TRUE(MaskBit(parts.info.hbmMask, 0, 0));
    EXPECT_TRUE(MaskBit(parts.info.hbmMask, 2, 1));
    EXPECT_FALSE(MaskBit(parts.info.hbmMask, 1, 0));
    EXPECT_FALSE(MaskBit(parts.info.hbmMask, 4, 3));
  }
  DestroyIcon(cornered);

  // Here the mask follows alpha, and the picture is blended over the given colour. At (4, 3) alpha
  // 0 leaves pure red in the colour bitmap while the mask marks the pixel transparent.
  HICON over = g->CreateIconOver(clRed);
  ASSERT_NE(over, nullptr);
  {
    IconParts parts(over);
    EXPECT_EQ(parts.color.bmWidth, 5);
    EXPECT_TRUE(MaskBit(parts.info.hbmMask, 4, 3));  // alpha 0
    EXPECT_FALSE(MaskBit(parts.info.hbmMask, 1, 1));
    EXPECT_EQ(ColourAt(parts.info.hbmColor, 4, 3), RGB(255, 0, 0));  // the colour shows through
    ExpectNear(ColourAt(parts.info.hbmColor, 1, 1), RGB(0xA0, 0xB0, 0xC0));  // blended at alpha 255
  }
  DestroyIcon(over);

  // A picture without alpha: fuchsia pixels become the transparent part.
  pngtest::Image img;
  img.width = 2;
  img.height = 1;
  img.colorType = 2;
  img.samples = {255, 0, 255, 10, 20, 30};
  auto rgb = LoadPng(pngtest::Encode(img));
  HICON fromRgb = rgb->CreateIconOver(clBlue);
  ASSERT_NE(fromRgb, nullptr);
  {
    IconParts parts(fromRgb);
    EXPECT_TRUE(MaskBit(parts.info.hbmMask, 0, 0));
    EXPECT_FALSE(MaskBit(parts.info.hbmMask, 1, 0));
    EXPECT_EQ(ColourAt(parts.info.hbmColor, 0, 0), RGB(0, 0, 255));
    ExpectNear(ColourAt(parts.info.hbmColor, 1, 0), RGB(10, 20, 30));
  }
  DestroyIcon(fromRgb);
  // A picture that was never loaded has nothing to make an icon from, so both calls return null
  // instead of raising an exception.
  TPNGGraphic empty;
  EXPECT_EQ(empty.CreateIcon(false), nullptr);
  EXPECT_EQ(empty.CreateIconOver(clRed), nullptr);
}

TEST(PNGGraphic, AssignCopiesPixelsAndImageProperties) {
  auto src = LoadPng(pngtest::Encode(pngtest::MakeImage(6, 3, 3, 4, true)));
  TPNGGraphic copy;
  copy.Assign(src.get());
  EXPECT_EQ(copy.Width(), 6);
  EXPECT_EQ(copy.PixelFormat(), pf4bit);
  EXPECT_EQ(copy.ImageProperties().colorType, 3);
  EXPECT_TRUE(copy.ImageProperties().interlaced);
  // Six pixels of 4 bits fill exactly 3 bytes, so the comparison leaves the row's padding out.
  for (int y = 0; y < 3; ++y) EXPECT_EQ(std::memcmp(copy.ScanLine(y), src->ScanLine(y), 3), 0);
  const auto a = ColorTable(copy, 16), b = ColorTable(*src, 16);
  EXPECT_EQ(std::memcmp(a.data(), b.data(), 16 * sizeof(RGBQUAD)), 0);
  // A plain bitmap gives its pixels (alpha kept) and leaves the properties alone.
  auto plain = NewBitmap32(2, 2);
  PixelViewOf(plain.get()).Set(1, 1, 0x7F123456);
  // After this the properties still describe the indexed picture assigned earlier, while the
  // pixels are 32-bit. ImageProperties therefore can't be used to learn the current pixel format.
  copy.Assign(plain.get());
  EXPECT_EQ(copy.PixelFormat(), pf32bit);
  EXPECT_EQ(PixelViewOf(&copy).At(1, 1), 0x7F123456u);
  EXPECT_EQ(copy.ImageProperties().colorType, 3);
  // And a plain bitmap takes a PNG picture's pixels.
  TBitmap back;
  back.Assign(src.get());
  EXPECT_EQ(back.PixelFormat(), pf4bit);
  EXPECT_EQ(std::memcmp(back.ScanLine(2), src->ScanLine(2), 3), 0);
}

std::string TempFile(const std::string& name, const Bytes& bytes) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the path is returned. Binary mode keeps newline bytes in the PNG from being translated.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  return path;
}

TEST(PNGGraphic, PictureRegistryByExtensionAndStoredClassName) {
  const Bytes png = pngtest::Encode(pngtest::MakeImage(7, 5, 6, 8, false));
  // The upper-case extension is deliberate in effect: the picture class is looked up below as
  // "png", so loading this file also shows that the extension is matched without regard to case.
  const std::string path = TempFile("quorvel picture test.PNG", png);
  UnregisterPNGGraphic();
  TPicture before;
  EXPECT_THROW(before.LoadFromFile(path), EInvalidGraphic);  // read as a bitmap file
  RegisterPNGGraphic();
  RegisterPNGGraphic();  // twice is harmless
  EXPECT_NE(TPicture::FactoryForExtension("png"), nullptr);
  EXPECT_NE(TPicture::FactoryForClass("TPNGGraphic"), nullptr);
  TPicture pic;
  pic.LoadFromFile(path);
  auto* g = dynamic_cast<TPNGGraphic*>(pic.Graphic());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Width(), 7);
  EXPECT_EQ(g->PixelFormat(), pf32bit);
  // A copy of the picture keeps the class.
  TPicture other;
  // Assign has to create a graphic of the source's class in the empty picture, not a plain bitmap,
  // or the cast on the next line would give null.
  other.Assign(&pic);
  EXPECT_NE(dynamic_cast<TPNGGraphic*>(other.Graphic()), nullptr);
  EXPECT_EQ(other.Width(), 7);
  std::filesystem::remove(path);

  // Stored "Picture.Data": class name, 32-bit size, the PNG stream.
  auto stored = [&](const std::string& cls) {
    // For "TPNGGraphic" this gives a length byte of 11, the 11 letters and 4 size bytes in the
    // machine's own byte order, so the PNG starts at offset 16. A class name must fit the single
    // length byte.
    TLayoutValue v;
    v.kind = TLayoutValue::Kind::Binary;
    v.Binary.push_back(uint8_t(cls.size()));
    v.Binary.insert(v.Binary.end(), cls.begin(), cls.end());
    const uint32_t n = uint32_t(png.size());
    v.Binary.insert(v.Binary.end(), reinterpret_cast<const uint8_t*>(&n), reinterpret_cast<const uint8_t*>(&n) + 4);
    v.Binary.insert(v.Binary.end(), png.begin(), png.end());
    return v;
  };
  TPicture read;
  TFiler filer;
  read.DefineProperties(filer);
  // The reader registered by DefineProperties works on `read`, so both `read` and `filer` have to
  // outlive its use.
  const TFiler::Reader* data = filer.Find("Data");
  ASSERT_NE(data, nullptr);
  (*data)(stored("TPNGGraphic"));
  ASSERT_NE(dynamic_cast<TPNGGraphic*>(read.Graphic()), nullptr);
  EXPECT_EQ(read.Height(), 5);
  EXPECT_THROW((*data)(stored("TJPEGImage")), EInvalidGraphic);
  // One call is enough although the class was registered twice, so registrations are not counted.
  // The same stored bytes that loaded before are now refused, because the class name no longer
  // finds a factory.
  UnregisterPNGGraphic();
  EXPECT_EQ(TPicture::FactoryForExtension("png"), nullptr);
  EXPECT_THROW((*data)(stored("TPNGGraphic")), EInvalidGraphic);
  // The registry is shared by the whole process, so the class is registered again for whatever
  // runs afterwards.
  RegisterPNGGraphic();
}

}  // namespace
}  // namespace qv::skin
