// Gradient texts and the vertical, horizontal and texture gradient painters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "rtl/exceptions.h"
#include "core/gradient.h"
#include "core/skin_errors.h"
#include "pixel_fixture.h"

namespace qv::skin {
namespace {

using test::Pic;
using test::Px;

// Leading blanks are skipped but a trailing blank fails the field. Hex after "$" or "0x" may use
// all 32 bits, so "$FFFFFFFF" reads as -1, while a decimal must fit the signed range: 2147483648
// fails although the same bit pattern in hex would pass.
TEST(GradientText, FieldSyntax) {
  struct { const char* f; bool ok; int32_t v; } cases[] = {
      {"0", true, 0},          {"16711680", true, 16711680}, {"-5", true, -5},
      {"+7", true, 7},         {"  12", true, 12},           {"12 ", false, 0},
      {" ", false, 0},         {"-", false, 0},              {"1.5", false, 0},
      {"abc", false, 0},       {"$FF", true, 255},           {"0x10", true, 16},
      {"$FFFFFFFF", true, -1}, {"$100000000", false, 0},     {"2147483647", true, 2147483647},
      {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN}, {"-2147483649", false, 0},
      {"99999999999999999999999", false, 0}, {"$", false, 0}, {"0x", false, 0},
  };
  for (auto c : cases) {
    int32_t v = 0;
    EXPECT_EQ(TryGradientInt(c.f, v), c.ok) << '"' << c.f << '"';
    // The value counts only after a success; what a failed call leaves in v is not fixed here.
    if (c.ok) {
      EXPECT_EQ(v, c.v) << c.f;
    }
  }
}

// Five fields make one stop and a remainder is dropped, so nine fields still give one. Empty
// fields between semicolons are skipped before counting: ";1;;2;3;;;4;5;" holds exactly five. In
// "1;2;3;4;5;x" the x belongs to no full stop and is therefore not converted.
TEST(GradientText, StopsFromFields) {
  struct { const char* text; size_t stops; } cases[] = {
      {"", 0}, {";;;", 0}, {"1;2;3;4", 0}, {"1;2;3;4;5", 1}, {"1;2;3;4;5;6;7;8;9", 1},
      {"1;2;3;4;5;6;7;8;9;10", 2}, {";1;;2;3;;;4;5;", 1}, {"1;2;3;4;5;x", 1},  // trailing field ignored
  };
  for (auto c : cases) {
    // Starting with three stops shows that the parser also shrinks the array, down to zero for an
    // empty text.
    TsGradArray stops(3);
    ParseGradientData(c.text, stops);
    EXPECT_EQ(stops.size(), c.stops) << c.text;
  }
}

TEST(GradientText, ValuesAndLimits) {
  TsGradArray stops;
  ParseGradientData("16777215;0;50;0;0;0;16777215;50;0;0", stops);
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0].Color1, 0xFFFFFFu);
  EXPECT_EQ(stops[0].Color2, 0u);
  EXPECT_EQ(stops[0].Percent, 50);
  EXPECT_EQ(stops[1].Color2, 0xFFFFFFu);
  // Out-of-range values are limited, not masked. -16777201 is 0xFF00000F, whose low 24 bits would
  // give 15, yet the colour becomes 0 like that of any negative number here. Percent 150 drops to
  // 100 and -20 rises to 0; the blanks before the 5 do no harm.
  ParseGradientData("-16777201;255;150;1;9;  5;-1;-20;2;0", stops);
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0].Color1, 0u);
  EXPECT_EQ(stops[0].Color2, 255u);
  EXPECT_EQ(stops[0].Percent, 100);
  EXPECT_EQ(stops[0].Mode, 1);
  EXPECT_EQ(stops[1].Color1, 5u);
  EXPECT_EQ(stops[1].Color2, 0u);
  EXPECT_EQ(stops[1].Percent, 0);
  EXPECT_EQ(stops[1].Mode, 2);
}

// Fifteen fields size the array to three stops before any conversion. The failing "x7" is the
// second field of the second stop, so that stop keeps its first colour, 12, and nothing after it
// is filled in.
TEST(GradientText, BadFieldRaisesConversionError) {
  TsGradArray stops;
  try {
    ParseGradientData("255;0;100;0;0;12;x7;50;0;0;1;2;3;4;5", stops);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'x7' ist kein gültiger Integerwert");
  }
  // Full length; the stop before the failing field filled, the stops after it zero.
  ASSERT_EQ(stops.size(), 3u);
  EXPECT_EQ(stops[0].Color1, 255u);
  EXPECT_EQ(stops[0].Percent, 100);
  EXPECT_EQ(stops[1].Color1, 12u);
  EXPECT_EQ(stops[1].Color2, 0u);
  EXPECT_EQ(stops[2].Color1, 0u);
  EXPECT_EQ(stops[2].Percent, 0);
  EXPECT_THROW(ParseGradientData("1;2;3;4;99999999999", stops), EConvertError);  // overflow
  // A field holding just a blank is not skipped like an empty one: it counts as the third of five
  // fields and then fails to convert.
  EXPECT_THROW(ParseGradientData("1;2; ;4;5", stops), EConvertError);           // blank field
  std::string bad;
  // The variant without exceptions returns false and hands back the failing field as written,
  // including the trailing blank that made it invalid.
  EXPECT_FALSE(TryParseGradientData("1;2;3;4;5 ", stops, &bad));
  EXPECT_EQ(bad, "5 ");
}


// Red, green, blue of a pixel.
struct Rgb { int r, g, b; };
// Alpha is dropped, and the channels are signed so that differences from an expected value can go
// below zero.
Rgb Of(uint32_t p) { return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)}; }

TEST(PaintGradient, OneVerticalStopRedToGreen) {
  TsGradArray stops;
  // Colour numbers in the text carry red in the lowest byte, pixels carry it in bits 16 to 23: 255
  // is red and comes out as 0xFFFF0000, 65280 is green.
  ParseGradientData("255;65280;100;0;0", stops);
  // 101 rows make 100 steps of 2.55 per channel, so the first and last rows show the two stop
  // colours exactly.
  Pic p(4, 101, 0);
  ASSERT_TRUE(PaintGradient(p.View(), {0, 0, 4, 101}, stops));
  EXPECT_EQ(p(0, 0), 0xFFFF0000u);
  EXPECT_EQ(p(3, 100), 0xFF00FF00u);
  for (int y = 1; y < 100; ++y) {
    const Rgb c = Of(p(2, y));
    EXPECT_NEAR(c.r, 255 - 2.55 * y, 1) << y;
    EXPECT_NEAR(c.g, 2.55 * y, 1) << y;
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(p(2, y), p(0, y));
  }
  EXPECT_TRUE(p.GuardsIntact());
}

// Each band takes half of 100 rows. The first would reach white at row 50, so row 49 holds 49 *
// 5.1 = 249.9, rounded to 250.
TEST(PaintGradient, TwoBandsShareARow) {
  TsGradArray stops;
  ParseGradientData("0;16777215;50;0;0;255;16711680;50;0;0", stops);  // black->white, red->blue
  Pic p(2, 100, 0);
  PaintGradient(p.View(), {0, 0, 2, 100}, stops);
  EXPECT_EQ(p(0, 0), 0xFF000000u);
  EXPECT_EQ(p(0, 49), Px(255, 250, 250, 250));  // 49 of 50 steps of 5.1
  EXPECT_EQ(p(0, 50), 0xFFFF0000u);  // second band's first row overwrites the first's last
  EXPECT_EQ(p(0, 99), 0xFF0000FFu);
}

TEST(PaintGradient, ClippingAndOffsets) {
  TsGradArray stops;
  // Both ends have the same red, so counting red pixels measures the painted area without regard
  // to the blend. The full picture is 6 x 5 = 30 pixels.
  ParseGradientData("255;255;100;0;0", stops);
  struct { PixRect r; int32_t offset; int painted; } cases[] = {
      {{-5, -5, 100, 100}, 0, 30}, {{2, 2, 4, 3}, 0, 0},  // a one-row area has no band
      {{2, 1, 4, 3}, 0, 4},        {{6, 0, 9, 5}, 0, 0},  {{0, 0, 6, 5}, -3, 30},  // the last band runs to the bottom
      {{0, 0, 6, 5}, 100, 0},      {{0, 0, 6, 5}, INT32_MIN / 2, 30},
  };
  // The offset moves the bands down: 100 puts them below the picture and nothing is painted, while
  // a negative one, however large, still leaves all 30 pixels covered.
  for (auto c : cases) {
    Pic p(6, 5, 0);
    PaintGradient(p.View(), c.r, stops, c.offset);
    int n = 0;
    for (uint32_t v : p.Pixels()) n += v == 0xFFFF0000u;
    EXPECT_EQ(n, c.painted) << c.r.Left << "," << c.r.Top << " offset " << c.offset;
    EXPECT_TRUE(p.GuardsIntact());
  }
}

TEST(PaintGradient, HorizontalCopiesTheFirstRow) {
  TsGradArray stops;
  ParseGradientData("0;16777215;100;1;0", stops);
  Pic p(52, 4, 0, true);
  // The area starts at column 1, so its 51 columns make 50 steps and column 0 must keep its 0.
  ASSERT_TRUE(PaintGradient(p.View(), {1, 0, 52, 4}, stops));
  EXPECT_EQ(p(0, 0), 0u);
  EXPECT_EQ(p(1, 0), 0xFF000000u);
  EXPECT_EQ(p(51, 0), 0xFFFFFFFFu);
  // Column 26 is 25 steps in, and 25 * 5.1 = 127.5 may land on either side, hence the tolerance.
  EXPECT_NEAR(int(p(26, 0) & 255), 128, 1);  // 25 of 50 single-precision steps of 5.1
  for (int y = 1; y < 4; ++y)
    for (int x = 0; x < 52; ++x) EXPECT_EQ(p(x, y), p(x, 0));
}

TEST(PaintGradient, HorizontalBands) {
  TsGradArray stops;
  ParseGradientData("255;255;50;1;0;65280;65280;50;1;0", stops);
  Pic p(10, 2, 0);
  // The probes below read row 1, so they cover the copy of the first row as well as the band
  // edges.
  PaintGradient(p.View(), {0, 0, 10, 2}, stops);
  EXPECT_EQ(p(0, 1), 0xFFFF0000u);
  EXPECT_EQ(p(4, 1), 0xFFFF0000u);
  EXPECT_EQ(p(5, 1), 0xFF00FF00u);  // end Round(50 * 0.1 + 0) = 5 taken over by the next band
  EXPECT_EQ(p(9, 1), 0xFF00FF00u);
}

// Only modes 0 and 1 paint in these tests; 2 and 7 return false, as do an empty stop list, a
// rectangle whose right edge lies left of its left edge, and an empty view. The picture must keep
// its fill throughout.
TEST(PaintGradient, OtherModesAndEmptyInputPaintNothing) {
  TsGradArray corner;
  ParseGradientData("255;0;100;2;0", corner);
  TsGradArray odd;
  ParseGradientData("255;0;100;7;0", odd);
  Pic p(4, 4, 0x12345678);
  EXPECT_FALSE(PaintGradient(p.View(), {0, 0, 4, 4}, corner));
  EXPECT_FALSE(PaintGradient(p.View(), {0, 0, 4, 4}, odd));
  EXPECT_FALSE(PaintGradient(p.View(), {0, 0, 4, 4}, {}));
  EXPECT_FALSE(PaintGradient(p.View(), {3, 3, 1, 1}, corner));
  EXPECT_FALSE(PaintGradient(PixelView{}, {0, 0, 4, 4}, odd));
  for (uint32_t v : p.Pixels()) EXPECT_EQ(v, 0x12345678u);
}

TEST(PaintGradientTexture, VerticalMixesWithTexture) {
  TsGradArray stops;
  ParseGradientData("0;0;100;0;0", stops);  // black
  Pic tex(4, 4, Px(0, 200, 100, 0));
  // One odd pixel in column 1 makes the horizontal period visible wherever it reappears.
  tex.Ref(1, 0) = Px(0, 0, 0, 255);
  Pic p(6, 5, 0);
  // An empty texture rectangle selects the whole texture. With black as the gradient, weight 128
  // leaves c * 128 >> 8: 200 gives 100, 100 gives 50 and 255 gives 127. The result is opaque
  // although the texture's alpha is 0.
  PaintGradientTexture(p.View(), {0, 0, 6, 5}, stops, tex.View(), {}, 128);
  // Whole texture: period 3 x 3 (the last row and column of the texture are left out).
  EXPECT_EQ(p(0, 0), Px(255, 100, 50, 0));
  EXPECT_EQ(p(1, 0), Px(255, 0, 0, 127));
  EXPECT_EQ(p(4, 0), Px(255, 0, 0, 127));  // column 4 mod 3 = 1
  EXPECT_EQ(p(3, 3), Px(255, 100, 50, 0));
  Pic q(6, 5, 0);
  PaintGradientTexture(q.View(), {0, 0, 6, 5}, stops, tex.View(), {}, 0);
  EXPECT_EQ(q(1, 0), 0xFF000000u);  // weight 0: the gradient alone
}

TEST(PaintGradientTexture, HorizontalRepeatsFirstBMinusOneRows) {
  TsGradArray stops;
  ParseGradientData("0;0;100;1;0", stops);
  Pic tex(5, 5, 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) tex.Ref(x, y) = Px(0, 40 * y, 0, 0);
  // Each texture row has its own red, 40 * y, so a painted row tells which one it came from; row 1
  // shows as 40 * 255 >> 8 = 39.
  Pic p(3, 12, 0);
  PaintGradientTexture(p.View(), {0, 0, 3, 12}, stops, tex.View(), {0, 0, 4, 3}, 255);
  // th = 3, B = 3: rows 0 and 1 (B - 1 rows, not B) repeat every two rows.
  for (int y = 0; y < 12; ++y) EXPECT_EQ(p(1, y), Px(255, (40 * (y % 2) * 255) >> 8, 0, 0)) << y;
  EXPECT_TRUE(p.GuardsIntact());
}

TEST(PaintGradientTexture, DegenerateTexturesPaintNothing) {
  TsGradArray stops;
  ParseGradientData("0;0;100;1;0", stops);
  Pic tex(3, 3, 0);
  // Periods that shrink to 0 or below at the texture's edge, or rectangles starting outside it.
  struct { PixRect tr; } cases[] = {{{0, 2, 3, 3}}, {{2, 0, 3, 3}}, {{-1, 0, 2, 2}}, {{0, -1, 2, 2}}, {{5, 5, 9, 9}}};
  for (auto c : cases) {
    Pic p(4, 4, 0x55);
    // In the 3 x 3 texture a start at row or column 2 leaves a period of 0, since the last one is
    // left out. Negative starts are refused, not moved to 0.
    PaintGradientTexture(p.View(), {0, 0, 4, 4}, stops, tex.View(), c.tr, 100);
    for (uint32_t v : p.Pixels()) EXPECT_EQ(v, 0x55u);
  }
  // A texture period of one row (B = 1) still fills the whole area.
  Pic tall(3, 3, Px(0, 0, 0, 90));
  Pic p(4, 6, 0x55);
  // Weight 255 divides by 256 through the shift, so 90 * 255 >> 8 gives 89, not 90.
  PaintGradientTexture(p.View(), {0, 0, 4, 6}, stops, tall.View(), {0, 0, 2, 1}, 255);
  for (uint32_t v : p.Pixels()) EXPECT_EQ(v, Px(255, 0, 0, 89));
}

}  // namespace
}  // namespace qv::skin
namespace qv::skin {
namespace {

// Coordinates, offsets and texture rectangles at the ends of the 32-bit range must not lead to a
// write outside the picture. Colours are not checked, just the guards around the pixels. The third
// text has two stops whose 255 percent are each cut to 100, so its bands claim more than the whole
// width.
TEST(PaintGradient, ExtremeRectanglesAndTextures) {
  const int32_t lo = INT32_MIN, hi = INT32_MAX;
  for (const char* text : {"255;65280;100;0;0", "255;65280;100;1;0", "255;0;255;1;0;1;2;255;1;0"}) {
    TsGradArray stops;
    ParseGradientData(text, stops);
    for (PixRect r : {PixRect{lo, lo, hi, hi}, PixRect{hi - 1, 0, hi, 5}, PixRect{0, lo, 3, lo + 2}}) {
      Pic p(6, 5, 0), tex(4, 4, 0x00808080);
      PaintGradient(p.View(), r, stops, hi);
      PaintGradient(p.View(), r, stops, lo);
      for (PixRect t : {PixRect{lo, lo, hi, hi}, PixRect{0, 0, hi, hi}, PixRect{2, 2, hi, hi}, PixRect{3, 3, 4, 4}})
        PaintGradientTexture(p.View(), r, stops, tex.View(), t, 200);
      EXPECT_TRUE(p.GuardsIntact());
    }
  }
  // The true difference of these edges does not fit 32 bits, so the width stops at the nearest
  // limit instead of wrapping to a small number.
  EXPECT_EQ((PixRect{lo, lo, hi, hi}.Width()), hi);
  EXPECT_EQ((PixRect{hi, 0, lo, 0}.Width()), lo);
}

}  // namespace
}  // namespace qv::skin
