/*
 * Checks how rows of image samples are turned into target pixels, along with the gamma tables,
 * palettes, pixel formats and error texts around that step. Most tests describe both sides of a
 * manager through one helper, add options or a gamma table, then pass RowToTarget a row pointer, a
 * pixel mask, a count and an output buffer. Results are compared with worked bytes or with a
 * formula restated in the test. Depths go in before a gamma table is built, because they set its
 * range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/png_color_manager.h"

using namespace qv::skin;

namespace {

// Catches ColorConversionError alone, so an exception of another type escapes and fails the test.
// A call that does not throw yields "no error", which then shows up as a text mismatch.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ColorConversionError& e) {
    return e.what();
  }
  return "no error";
}

void Describe(TColorManager& m, ColorScheme s, ColorScheme t, int sb, int tb, int ss = 1, int ts = 1) {
  m.SetSourceColorScheme(s);
  m.SetTargetColorScheme(t);
  m.SetSourceBitsPerSample(sb);
  m.SetTargetBitsPerSample(tb);
  m.SetSourceSamplesPerPixel(ss);
  m.SetTargetSamplesPerPixel(ts);
}

} // namespace

// Grey values are stretched to the new range while palette indexes keep their value. $1B holds the
// 2-bit fields 0, 1, 2, 3: as grey they become 0, 5, 10, 15 (bytes $05, $AF), as indexes they stay
// 0, 1, 2, 3 (bytes $01, $23).
TEST(ColorManager, LowBitRowsGreyRescaledIndexedKept) {
  struct Case { ColorScheme scheme; int sb, tb; uint8_t src; uint8_t want0, want1; };
  const Case cases[] = {
      {csG, 2, 4, 0x1B, 0x05, 0xAF},
      {csIndexed, 2, 4, 0x1B, 0x01, 0x23},
      {csG, 1, 4, 0xA0, 0xF0, 0xF0},  // 1, 0, 1, 0 -> 15, 0, 15, 0
      {csG, 4, 8, 0x3F, 0x33, 0xFF},
  };
  for (const Case& c : cases) {
    TColorManager m;
    Describe(m, c.scheme, c.scheme, c.sb, c.tb);
    const uint8_t src[1] = {c.src};
    const uint8_t* rows[1] = {src};
    uint8_t out[4] = {};
    // The count is in pixels and fills exactly two output bytes in each case: two pixels for an
    // 8-bit target, four for a 4-bit one.
    m.RowToTarget(rows, 0xFF, c.sb == 4 ? 2 : (c.sb == 1 ? 4 : 4), out);
    EXPECT_EQ(out[0], c.want0) << int(c.scheme) << " " << c.sb << "->" << c.tb;
    EXPECT_EQ(out[1], c.want1) << int(c.scheme) << " " << c.sb << "->" << c.tb;
  }
}

TEST(ColorManager, MaskSelectsPixelsAndLeavesTheOthers) {
  TColorManager m;
  Describe(m, csRGBA, csBGRA, 8, 8, 4, 4);
  uint8_t src[8 * 4];
  for (int i = 0; i < 32; ++i) src[i] = uint8_t(i + 1);
  const uint8_t* rows[1] = {src};
  uint8_t out[8 * 4];
  std::memset(out, 0xEE, sizeof out);
  // Mask $80 selects only the first of each eight pixels, so the fill value $EE must survive in
  // the other seven.
  m.RowToTarget(rows, 0x80, 8, out);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(out[2], 1);
  EXPECT_EQ(out[3], 4);
  for (int i = 4; i < 32; ++i) EXPECT_EQ(out[i], 0xEE) << i;

  // Mask $55 over 10 pixels: pixels 1, 3, 5, 7, 9 take the source pixels in order.
  TColorManager g;
  Describe(g, csG, csG, 8, 8);
  const uint8_t grey[5] = {10, 20, 30, 40, 50};
  const uint8_t* greyRows[1] = {grey};
  uint8_t line[10];
  std::memset(line, 0, sizeof line);
  // The count covers target pixels, skipped ones included, and a skipped pixel uses up no source:
  // five grey bytes serve ten positions. The mask repeats after eight pixels, so its second bit
  // selects pixel 9.
  g.RowToTarget(greyRows, 0x55, 10, line);
  const uint8_t want[10] = {0, 10, 0, 20, 0, 30, 0, 40, 0, 50};
  EXPECT_EQ(std::memcmp(line, want, 10), 0);

  // Sub-byte targets keep the neighbouring fields of unselected pixels.
  TColorManager b;
  Describe(b, csIndexed, csIndexed, 1, 1);
  const uint8_t bits[1] = {0xF0};
  const uint8_t* bitRows[1] = {bits};
  // One byte starts all clear and the other all set, so a write that disturbed neighbouring bits
  // in either direction would show in one of them.
  uint8_t target[2] = {0x00, 0xFF};
  b.RowToTarget(bitRows, 0x88, 16, target); // pixels 0, 4, 8, 12 get 1, 1, 1, 1
  EXPECT_EQ(target[0], 0x88);
  EXPECT_EQ(target[1], 0xFF);
}

TEST(ColorManager, SixteenBitSamples) {
  TColorManager m;
  Describe(m, csG, csG, 16, 8);
  m.SetSourceOptions(coNeedByteSwap);
  const uint8_t src[4] = {0xFF, 0xFF, 0x01, 0x00};
  const uint8_t* rows[1] = {src};
  uint8_t out[2];
  m.RowToTarget(rows, 0xFF, 2, out);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 0); // 256 * 255 div 65535

  // Grey with alpha: the alpha sample is skipped.
  TColorManager ga;
  // The helper leaves the sample count at 1 here, yet the source advances two bytes per pixel,
  // giving 7 and 9. The alpha flag checked below is never set by the test itself.
  Describe(ga, csGA, csIndexed, 8, 8);
  const uint8_t gaSrc[4] = {7, 200, 9, 100};
  const uint8_t* gaRows[1] = {gaSrc};
  ga.RowToTarget(gaRows, 0xFF, 2, out);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[1], 9);
  EXPECT_TRUE(ga.SourceOptions() & coAlpha);

  // 16-bit RGB to BGR, big-endian.
  TColorManager rgb;
  Describe(rgb, csRGB, csBGR, 16, 8, 3, 3);
  rgb.SetSourceOptions(coNeedByteSwap);
  const uint8_t rgbSrc[6] = {0x12, 0x34, 0xFF, 0xFF, 0x00, 0xFF};
  const uint8_t* rgbRows[1] = {rgbSrc};
  uint8_t bgr[3];
  rgb.RowToTarget(rgbRows, 0xFF, 1, bgr);
  // Blue comes out first, from the last source sample. Dividing by 257 is the same as times 255
  // div 65535, since 65535 = 255 * 257; $1234 = 4660 gives 18.
  EXPECT_EQ(bgr[0], 0x00FF / 257);
  EXPECT_EQ(bgr[1], 255);
  EXPECT_EQ(bgr[2], 0x1234 / 257);
}

TEST(ColorManager, GammaAppliesToColourSamplesOnly) {
  TColorManager m;
  Describe(m, csRGBA, csBGRA, 8, 8, 4, 4);
  m.BuildGammaTable(2.2f, 1.0f);
  m.SetTargetOptions(coApplyGamma);
  const uint8_t src[4] = {64, 128, 192, 100};
  const uint8_t* rows[1] = {src};
  uint8_t out[4];
  m.RowToTarget(rows, 0xFF, 1, out);
  // The exponent uses 2.2f widened to double because the manager is given a float; a plain 2.2 is
  // a slightly different number.
  auto g = [](int v) { return int(std::nearbyint(std::pow(v / 255.0, 1.0 / double(2.2f)) * 255)); };
  EXPECT_EQ(out[0], g(192));
  EXPECT_EQ(out[1], g(128));
  EXPECT_EQ(out[2], g(64));
  EXPECT_EQ(out[3], 100);

  // A file gamma of 1/2.2 gives the identity table; bad values fall back.
  TColorManager id;
  id.BuildGammaTable(2.2f, 1.0f / 2.2f);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(id.GammaTable()[i], i);
  id.BuildGammaTable(-1.0f, 0.0f);
  EXPECT_FLOAT_EQ(id.DisplayGamma(), 2.2f);
  EXPECT_FLOAT_EQ(id.FileGamma(), 1.0f);
  id.BuildGammaTable(std::nanf(""), 1.0f);
  EXPECT_FLOAT_EQ(id.DisplayGamma(), 2.2f);

  // Low-bit targets still get a full table: entries past the range repeat the last.
  TColorManager low;
  Describe(low, csG, csG, 2, 4);
  low.BuildGammaTable(2.2f, 1.0f / 2.2f);
  // A 4-bit target has values 0 to 15, so entry 15 is the last real one and entry 255 repeats it.
  EXPECT_EQ(low.GammaTable()[15], 15);
  EXPECT_EQ(low.GammaTable()[255], 15);
}

TEST(ColorManager, SettersAndErrors) {
  TColorManager m;
  m.SetSourceBitsPerSample(3); // accepted
  EXPECT_EQ(m.SourceBitsPerSample(), 3);
  const std::string depth = "Color depth is invalid. Bits per sample must be 1, 2, 4, 8 or 16.";
  EXPECT_EQ(ErrorOf([&] { m.SetSourceBitsPerSample(0); }), depth);
  EXPECT_EQ(ErrorOf([&] { m.SetTargetBitsPerSample(17); }), depth);
  const std::string samples = "Sample count per pixel does not correspond to the given color scheme.";
  EXPECT_EQ(ErrorOf([&] { m.SetSourceSamplesPerPixel(0); }), samples);
  EXPECT_EQ(ErrorOf([&] { m.SetTargetSamplesPerPixel(5); }), samples);

  uint8_t buf[16] = {};
  const uint8_t* rows[1] = {buf};
  TColorManager mix;
  // The setters accept this pairing, since they run outside ErrorOf; the mismatch is reported only
  // when a row is converted.
  Describe(mix, csIndexed, csBGR, 8, 8, 1, 3);
  EXPECT_EQ(ErrorOf([&] { mix.RowToTarget(rows, 0xFF, 1, buf); }),
            "Conversion between indexed and non-indexed pixel formats is not supported.");
  TColorManager none;
  Describe(none, csCMYK, csBGR, 8, 8, 4, 3);
  EXPECT_EQ(ErrorOf([&] { none.RowToTarget(rows, 0xFF, 1, buf); }),
            "Color conversion failed. Could not find a proper method.");
  TColorManager greyAlpha4;
  Describe(greyAlpha4, csGA, csIndexed, 4, 8);
  EXPECT_EQ(ErrorOf([&] { greyAlpha4.RowToTarget(rows, 0xFF, 1, buf); }),
            "Color conversion failed. Could not find a proper method.");
}

TEST(ColorManager, PixelFormats) {
  struct Case { int samples, bits; PixelFormat want; };
  const Case cases[] = {{1, 1, PixelFormat::pf1bit}, {1, 2, PixelFormat::pf4bit}, {1, 4, PixelFormat::pf4bit},
                        {1, 8, PixelFormat::pf8bit}, {1, 16, PixelFormat::pf8bit}, {1, 5, PixelFormat::pfCustom},
                        {3, 5, PixelFormat::pf15bit}, {3, 8, PixelFormat::pf24bit}, {4, 8, PixelFormat::pf32bit},
                        {4, 4, PixelFormat::pfCustom}, {2, 8, PixelFormat::pfCustom}};
  for (const Case& c : cases) {
    TColorManager m;
    // Only the target's samples and bits are set, and the format follows from that pair. It is no
    // plain product: 3 x 5 gives a 15-bit format, but 4 x 4 gives pfCustom.
    m.SetTargetSamplesPerPixel(c.samples);
    m.SetTargetBitsPerSample(c.bits);
    EXPECT_EQ(m.PixelFormatFor(true), c.want) << c.samples << "x" << c.bits;
  }
}

TEST(ColorManager, Palettes) {
  TColorManager m;
  Describe(m, csG, csG, 2, 4);
  auto grey = m.MakeGreyPalette(false);
  ASSERT_EQ(grey.size(), 16u);
  // Sixteen greys over 0 to 255 lie 255 / 15 = 17 apart.
  EXPECT_EQ(grey[1], (PaletteEntry{17, 17, 17, 0}));
  auto reversed = m.MakeGreyPalette(true);
  EXPECT_EQ(reversed[0], (PaletteEntry{255, 255, 255, 0}));
  m.SetTargetBitsPerSample(1);
  grey = m.MakeGreyPalette(false);
  ASSERT_EQ(grey.size(), 2u);
  EXPECT_EQ(grey[1], (PaletteEntry{255, 255, 255, 0}));

  const uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
  auto pal = m.MakeColourPalette(rgb, 0, false, 2);
  ASSERT_EQ(pal.size(), 2u);
  EXPECT_EQ(pal[1], (PaletteEntry{4, 5, 6, 0}));
  pal = m.MakeColourPalette(rgb, 0, true, 2);
  EXPECT_EQ(pal[0], (PaletteEntry{3, 2, 1, 0}));
  std::vector<uint8_t> big(3 * 300, 9);
  // The target is still one bit deep, so the palette's size follows the requested count, limited
  // to 256, and not the depth.
  EXPECT_EQ(m.MakeColourPalette(big.data(), 0, false, 300).size(), 256u);
}

// Every 16-bit value through long RGB and RGBA rows (vector body and scalar tail alike):
// each sample becomes value div 257, red and blue exchanged.
TEST(ColorManager, SixteenBitColourRowsScaleEveryValue) {
  struct Case {
    ColorScheme source, target;
    int samples;
  };
  for (const Case c : {Case{csRGB, csBGR, 3}, Case{csRGBA, csBGRA, 4}}) {
    const size_t n = size_t(c.samples);
    // Rounded up so that the row holds at least 65536 samples: for RGB 21846 + 5 pixels, or 65553
    // samples.
    const size_t pixels = (65536 + n - 1) / n + 5;  // a count that leaves a tail
    std::vector<uint8_t> src(pixels * n * 2), out(pixels * n, 0xAA);
    for (size_t k = 0; k < pixels * n; ++k) {
      const uint32_t v = uint32_t(k * 40503u) & 0xFFFFu;  // k * odd step: every value once per 65536
      src[2 * k] = uint8_t(v >> 8);
      src[2 * k + 1] = uint8_t(v);
    }
    TColorManager m;
    Describe(m, c.source, c.target, 16, 8, c.samples, c.samples);
    m.SetSourceOptions(coNeedByteSwap);
    const uint8_t* rows[1] = {src.data()};
    m.RowToTarget(rows, 0xFF, pixels, out.data());
    for (size_t i = 0; i < pixels; ++i)
      for (size_t k = 0; k < n; ++k) {
        // Target samples 0, 1, 2 read source samples 2, 1, 0; alpha, sample 3, keeps its place.
        const size_t from = k < 3 ? i * n + (2 - k) : i * n + k;
        const uint32_t v = uint32_t(src[2 * from]) << 8 | src[2 * from + 1];
        ASSERT_EQ(out[i * n + k], v / 257) << "pixel " << i << " sample " << k << " value " << v;
      }
  }
}

// Tables are kept between managers on one thread: each one must still match its own depths
// and gammas, whichever table was built before it.
TEST(ColorManager, KeptGammaTablesFollowDepthsAndGammas) {
  auto expected = [](unsigned sourceBits, unsigned targetBits, double display, double file) {
    std::array<uint8_t, 256> t{};
    const unsigned bits = std::min(targetBits, 8u);
    // Below 8 source bits the index range comes from the target depth: 2 to 4 bits gives n = 15.
    // From 8 bits up it is 255 whatever the target, so 8 to 4 bits maps 256 entries onto 0 to 15.
    const uint32_t n = sourceBits >= 8 ? 255 : (1u << bits) - 1;
    const double out = targetBits >= 8 ? 255.0 : double((1u << bits) - 1);
    for (uint32_t i = 0; i < 256; ++i)
      t[i] = uint8_t(std::min(std::nearbyint(std::pow(double(std::min(i, n)) / n, 1.0 / (file * display)) * out), out));
    return t;
  };
  const auto plain = expected(8, 8, double(2.2f), 1.0);
  EXPECT_EQ(TColorManager().GammaTable(), plain);
  TColorManager a;
  a.BuildGammaTable(1.8f, 1.0f);
  EXPECT_EQ(a.GammaTable(), expected(8, 8, double(1.8f), 1.0));
  // A fresh manager must get the default table again right after one for gamma 1.8 was built; a
  // kept table reused without comparing gammas would fail here.
  EXPECT_EQ(TColorManager().GammaTable(), plain);
  TColorManager low;
  Describe(low, csG, csG, 2, 4);
  low.BuildGammaTable(2.2f, 1.0f);
  EXPECT_EQ(low.GammaTable(), expected(2, 4, double(2.2f), 1.0));
  TColorManager wide;
  Describe(wide, csG, csG, 8, 4);
  wide.BuildGammaTable(2.2f, 1.0f);
  EXPECT_EQ(wide.GammaTable(), expected(8, 4, double(2.2f), 1.0));
  EXPECT_EQ(TColorManager().GammaTable(), plain);
}
