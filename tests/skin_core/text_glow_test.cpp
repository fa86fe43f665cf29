// The pixel side of glowing and alpha-keeping text.
#include "core/text_glow.h"

#include "core/picture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace qv::skin {
namespace {

struct Plane {
  std::vector<uint8_t> bytes;
  int32_t w, h;
  Plane(int32_t w_, int32_t h_, uint8_t fill) : bytes(size_t(w_ * h_), fill), w(w_), h(h_) {}
  BytePlane View() { return {bytes.data(), w, w, h}; }
  uint8_t& At(int x, int y) { return bytes[size_t(y * w + x)]; }
};

TEST(GaussianKernel, WeightsSumToOneAndRadiusGrowsWithSize) {
  for (int size : {0, 1, 2, 5, 20}) {
    GaussianKernel k = MakeGaussianKernel(size);
    double sum = 0;
    for (int i = -k.Radius; i <= k.Radius; ++i) sum += k.W[size_t(i + 100)];
    EXPECT_NEAR(sum, 1.0, 1e-5) << size;
    EXPECT_GE(k.Radius, 1);
    EXPECT_LE(k.Radius, 100);
  }
  EXPECT_LT(MakeGaussianKernel(2).Radius, MakeGaussianKernel(10).Radius);
}

TEST(BlurPlane, FlatPlanesStayFlat) {
  for (uint8_t v : {uint8_t(0), uint8_t(255), uint8_t(100)}) {
    Plane p(17, 9, v);
    BlurPlane(p.View(), 4);
    for (uint8_t b : p.bytes) ASSERT_EQ(b, v) << int(v);
  }
}

TEST(BlurPlane, ADarkDotSpreadsSymmetrically) {
  Plane p(21, 21, 255);
  p.At(10, 10) = 0;
  BlurPlane(p.View(), 2);
  EXPECT_LT(p.At(10, 10), 255);
  EXPECT_EQ(p.At(9, 10), p.At(11, 10));
  EXPECT_EQ(p.At(10, 9), p.At(10, 11));
  EXPECT_LE(p.At(10, 10), p.At(9, 10));
  EXPECT_EQ(p.At(0, 0), 255);
}

TEST(BlurPlane, EmptyPlaneIsLeftAlone) {
  // Views of no area over a real buffer that holds a dark dot: blurring any of them must not
  // touch a byte (a blur that ran would spread the dot).
  Plane p(5, 5, 255);
  p.At(0, 0) = 0;
  p.At(2, 2) = 0;
  const std::vector<uint8_t> before = p.bytes;
  const BytePlane views[] = {
      {p.bytes.data(), 5, 0, 5},   // no width
      {p.bytes.data(), 5, 5, 0},   // no height
      {p.bytes.data(), 5, -3, 5},  // negative width
      {p.bytes.data(), 5, 5, -2},  // negative height
      {nullptr, 5, 5, 5},          // no pixels at all
  };
  for (const BytePlane& v : views) {
    BlurPlane(v, 3);
    EXPECT_EQ(p.bytes, before) << "view " << (&v - views);
  }
  // the same buffer through a real view does change, so the dot is a fair witness
  BlurPlane(p.View(), 3);
  EXPECT_NE(p.bytes, before);
}

TEST(LayGlowThroughMask, ChannelsAndAlphaFollowTheMask) {
  TacSkinImage dst(3, 1, 0x40204060);  // alpha $40, red $20, green $40, blue $60
  Plane mask(3, 1, 255);
  mask.At(0, 0) = 0;
  mask.At(1, 0) = 128;
  const uint32_t glow = 0x0000FF;  // colour order: red
  LayGlowThroughMask(dst.View(), 0, 0, mask.View(), glow);
  EXPECT_EQ(dst.At(0, 0), 0xFFFF0000u);  // all glow, alpha full
  // m = 128: d := g + (d - g) * 128 div 255; a := a + 127 * (255 - a) div 255.
  const uint32_t r = 0xFF + (0x20 - 0xFF) * 128 / 255, g = 0 + 0x40 * 128 / 255, b = 0x60 * 128 / 255;
  const uint32_t a = 0x40 + 127 * (255 - 0x40) / 255;
  EXPECT_EQ(dst.At(1, 0), (a << 24) | (r << 16) | (g << 8) | b);
  EXPECT_EQ(dst.At(2, 0), 0x40204060u);  // mask 255: untouched
}

TEST(LayTextColor, KeepsAlphaOutsideTheGlyphs) {
  struct Case {
    uint32_t text;
    bool strong;
    uint32_t expected;
  };
  const uint32_t d = 0x80102030;  // the cache pixel, half transparent
  const uint32_t k = 0x605040;    // colour order: red $40, green $50, blue $60
  const Case cases[] = {
      {0x00FFFFFF, true, d},           // white: untouched, alpha included
      {0xFFFFFFFF, true, d},           // white whatever its alpha
      {0x00000000, true, 0xFF405060},  // solid glyph: the colour, alpha full
      {0x00000000, false, 0xFF405060},
      // t = $80: ((d - k) * t + k * 256) shr 8 per channel; soft halves the product.
      {0x00808080, true, 0xFF000000u | (((0x10 - 0x40) * 0x80 + 0x40 * 256) >> 8) << 16 |
                             (((0x20 - 0x50) * 0x80 + 0x50 * 256) >> 8) << 8 | (((0x30 - 0x60) * 0x80 + 0x60 * 256) >> 8)},
      {0x00808080, false, 0xFF000000u | (((0x10 - 0x40) * 0x80 / 2 + 0x40 * 256) >> 8) << 16 |
                              (((0x20 - 0x50) * 0x80 / 2 + 0x50 * 256) >> 8) << 8 |
                              (((0x30 - 0x60) * 0x80 / 2 + 0x60 * 256) >> 8)},
  };
  for (const Case& c : cases) {
    TacSkinImage dst(1, 1, d);
    TacSkinImage text(1, 1, c.text);
    LayTextColor(dst.View(), 0, 0, text.View(), k, c.strong);
    EXPECT_EQ(dst.At(0, 0), c.expected) << std::hex << c.text << " " << c.strong;
  }
}

TEST(LayTextColor, NegativePositionSkipsColumnsAndRows) {
  TacSkinImage dst(2, 2, 0x11111111);
  TacSkinImage text(3, 3, 0x00000000);
  LayTextColor(dst.View(), -1, -1, text.View(), 0x000000, true);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(dst.At(x, y), 0xFF000000u);
  TacSkinImage far(2, 2, 0x11111111);
  LayTextColor(far.View(), 5, 5, text.View(), 0x000000, true);
  EXPECT_EQ(far.At(1, 1), 0x11111111u);
}

}  // namespace
}  // namespace qv::skin
