// Pixel conventions and colour arithmetic of the painting layer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/pixel_math.h"
#include "core/picture.h"
#include "core/pixel_view.h"
#include "pixel_fixture.h"
#include "rtl/integer_math.h"

namespace qv::skin {
namespace {

TEST(PixelConventions, ByteOrderOfAPixel) {
  // Memory bytes blue, green, red, alpha read as one value give $AARRGGBB.
  const uint8_t bytes[4] = {0x11, 0x22, 0x33, 0x44};
  PixelView v{const_cast<uint8_t*>(bytes), 4, 1, 1};
  EXPECT_EQ(v.At(0, 0), 0x44332211u);
  EXPECT_EQ(ExchangeRedBlue(0x44332211u), 0x44112233u);
  EXPECT_EQ(ExchangeRedBlue(0x00FF00FFu), 0x00FF00FFu);  // a hole reads the same in both orders
}

TEST(PixelConventions, HoleTests) {
  struct { uint32_t p; bool exact, colour; } cases[] = {
      {0x00FF00FF, true, true}, {0xFFFF00FF, false, true}, {0x80FF00FF, false, true},
      {0x00FF00FE, false, false}, {0x00FE00FF, false, false}, {0x00FFFFFF, false, false},
  };
  for (auto c : cases) {
    EXPECT_EQ(IsExactHole(c.p), c.exact) << std::hex << c.p;
    EXPECT_EQ(IsHoleColor(c.p), c.colour) << std::hex << c.p;
  }
}

TEST(PixelConventions, NewPicturesAreWhite) {
  TacSkinImage b(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(b.At(x, y), 0x00FFFFFFu);
  EXPECT_TRUE(b.View().Valid());
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}, {4, -3}}) {
    TacSkinImage e(w, h);
    EXPECT_EQ(e.Width, 0);
    EXPECT_EQ(e.Height, 0);
    EXPECT_FALSE(e.View().Valid());
  }
}

TEST(PixelConventions, PictureRowsAndResize) {
  TacSkinImage p(3, 2, 0x01020304);
  p.At(2, 1) = 0xAABBCCDD;
  EXPECT_EQ(p.Row(1)[2], 0xAABBCCDDu);
  const PixelView v = static_cast<const TacSkinImage&>(p).View();
  ASSERT_TRUE(v.Valid());
  EXPECT_EQ(v.RowStep, 12);
  EXPECT_EQ(v.At(2, 1), 0xAABBCCDDu);
  EXPECT_EQ(v.At(0, 0), 0x01020304u);
  // Resize refills every pixel, old contents gone.
  p.Resize(2, 4, 0xFF000000);
  EXPECT_EQ(p.Pixels, std::vector<uint32_t>(8, 0xFF000000u));
  EXPECT_FALSE(p.Empty());
  p.Resize(5, 0);
  EXPECT_TRUE(p.Empty());
  EXPECT_TRUE(p.Pixels.empty());
  // A size set by hand without matching pixels gives no view rather than a view past the end.
  TacSkinImage header;
  header.Width = 4;
  header.Height = 4;
  EXPECT_FALSE(header.View().Valid());
}

TEST(PixelConventions, ViewValidity) {
  uint32_t px[8] = {};
  auto* p = reinterpret_cast<uint8_t*>(px);
  EXPECT_TRUE((PixelView{p, 16, 4, 2}.Valid()));
  EXPECT_TRUE((PixelView{p + 16, -16, 4, 2}.Valid()));  // bottom-up
  EXPECT_FALSE((PixelView{p, 12, 4, 2}.Valid()));       // rows narrower than Width pixels
  EXPECT_FALSE((PixelView{nullptr, 16, 4, 2}.Valid()));
  EXPECT_FALSE((PixelView{p, 16, 0, 2}.Valid()));
  EXPECT_FALSE((PixelView{p, 16, 4, -1}.Valid()));
}

TEST(PixelConventions, RoundingHalvesToEven) {
  const double inf = std::numeric_limits<double>::infinity();
  struct { double v; int32_t r; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {127.5, 128}, {-0.5, 0}, {-1.5, -2}, {63.75, 64},
      {191.25, 191}, {std::nan(""), 0}, {inf, INT32_MAX}, {-inf, INT32_MIN}, {1e300, INT32_MAX},
  };
  for (auto c : cases) EXPECT_EQ(RoundHalfEven(c.v), c.r) << c.v;
  EXPECT_EQ(RoundByte(-3), 0);
  EXPECT_EQ(RoundByte(300), 255);
  EXPECT_EQ(RoundByte(254.5), 254);
  EXPECT_EQ(TruncGuarded(-2.7), -2);
  EXPECT_EQ(TruncGuarded(std::nan("")), 0);
}

TEST(MixColors, Table) {
  struct { uint32_t c1, c2; double x; uint32_t out; } cases[] = {
      {0x0000FF, 0xFF0000, 0.5, 0x800080},
      {0x0000FF, 0xFF0000, 0.25, 0xBF0040},
      {0x0000FF, 0xFF0000, 1.0, 0x0000FF},
      {0x0000FF, 0xFF0000, 0.0, 0xFF0000},
      {0x12000000, 0x34FFFFFF, 0.0, 0x12FFFFFF},  // top byte from C1
      {0x000000, 0xFFFFFF, 0.4, 0x999999},        // Round(0.6 * 255) = 153
      {0x0000FF, 0x000000, 2.0, 0x0000FF},        // out of range: limited to 255
      {0x0000FF, 0x000000, -1.0, 0x000000},
      {0x0000FF, 0x000000, std::nan(""), 0x000000},
  };
  for (auto c : cases) EXPECT_EQ(MixColors(c.c1, c.c2, c.x), c.out) << c.x;
}

// Each colour byte on its own lane: no carry between the bytes at the largest products, the
// top byte dropped, W 256 and W 0 giving either side whole.
TEST(MixColorBytes, Table) {
  struct { uint32_t a, b, w, want; } cases[] = {
      {0xFFFFFFFF, 0x00000000, 256, 0x00FFFFFF},  // all of A
      {0xFFFFFFFF, 0x00000000, 0, 0x00000000},    // all of B
      {0x00000000, 0xFFFFFFFF, 0, 0x00FFFFFF},
      {0x00FFFFFF, 0x00FFFFFF, 128, 0x00FFFFFF},  // equal sides stay
      {0x00FF0000, 0x000000FF, 128, 0x007F007F},  // (255 * 128) shr 8 = 127 on both lanes
      {0x00102030, 0x00405060, 64, 0x00344454},   // (16*64 + 64*192) shr 8 = 52, ...
      {0x80FF00FF, 0x7F00FF00, 1, 0x0000FE00},    // one part in 256 of A
  };
  for (auto c : cases) EXPECT_EQ(MixColorBytes(c.a, c.b, c.w), c.want) << std::hex << c.a << " " << c.b << " " << c.w;
}

// The fade's byte: weights 255 in all, divided by 256 with 127 added.
TEST(FadeByte, Table) {
  struct { uint32_t d, s, w; uint8_t want; } cases[] = {
      {0, 0, 128, 0},     {255, 255, 255, 254}, {255, 255, 0, 254}, {200, 0, 255, 199},
      {0, 200, 0, 199},   {100, 50, 128, 75},   {1, 0, 128, 0},     {255, 0, 128, 127},
  };
  for (auto c : cases) EXPECT_EQ(FadeByte(c.d, c.s, c.w), c.want) << c.d << " " << c.s << " " << c.w;
}

TEST(ChangeSaturation, Table) {
  const uint32_t c = 0xAB0064C8;  // red 200, green 100, blue 0, top byte $AB
  EXPECT_EQ(ChangeSaturation(0, c), c);
  EXPECT_EQ(ChangeSaturation(-100, c), 0xAB646464u);
  EXPECT_EQ(ChangeSaturation(100, c), 0xAB0064FFu);
  EXPECT_EQ(ChangeSaturation(-50, c), 0xAB326496u);  // halfway to grey: 150, 100, 50
  EXPECT_EQ(SaturateColor(c, -100), 0xAB646464u);
  EXPECT_EQ(ChangeSaturation(INT32_MAX, 0x000080FF), 0x0000FFFFu);  // no overflow, limited
}

TEST(ShiftHue, Table) {
  struct { int32_t off; uint32_t in, out; } cases[] = {
      {120, 0xFFFF0000, 0xFF00FF00}, {-120, 0xFFFF0000, 0xFF0000FF}, {240, 0x00FF0000, 0x000000FF},
      {360, 0x12FF0000, 0x12FF0000}, {720, 0x0000FF00, 0x0000FF00}, {-360 * 5, 0x000000FF, 0x000000FF},
      {90, 0x00808080, 0x00808080},  // grey stays
      {90, 0x00000000, 0x00000000},  // black stays
      {INT32_MAX, 0x00FF0000, 0x0000FF1E},  // 2147483647 mod 360 = 127 degrees
  };
  for (auto c : cases) EXPECT_EQ(ShiftHue(c.off, c.in), c.out) << c.off << " " << std::hex << c.in;
  // Half-way hue: red turned by 60 gives yellow.
  EXPECT_EQ(ShiftHue(60, 0x00FF0000), 0x00FFFF00u);
}

TEST(ShiftHueColor, WorksInColourOrder) {
  EXPECT_EQ(ShiftHueColor(0, 0x123456), 0x123456u);
  EXPECT_EQ(ShiftHueColor(120, 0x0000FF), 0x00FF00u);  // red -> green
  EXPECT_EQ(ShiftHueColor(-120, 0x0000FF), 0xFF0000u);  // red -> blue
}

}  // namespace
}  // namespace qv::skin