// The skin's own extended frame laid over a frame cache, and the alpha correction of the
// no-glow switch, pixel by pixel.
#include <gtest/gtest.h>

#include <vector>

#include "core/extended_frame.h"
#include "core/picture.h"

namespace qv::skin {
namespace {

TEST(NoGlowPixel, RaisesTheAlphaOfTintedSoftPixelsOnly) {
  // P: largest difference of two colour channels; alpha A + 2 (255 - A) sqrt(P / 255),
  // rounded, clamped; each channel loses c div 16.
  const struct {
    uint32_t In, Out;
    const char* What;
  } cases[] = {
      {0xFF123456u, 0xFF123456u, "opaque stays"},
      {0x80808080u, 0x80808080u, "grey stays"},
      {0x00FF00FFu, 0x00FF00FFu, "a transparent hole stays"},
      {0x00000000u, 0x00000000u, "black transparent stays"},
      // P = 255: 0 + 510 -> 255; 255 - 15 = 240.
      {0x00FF0000u, 0xFFF00000u, "pure red, transparent"},
      // P = 64: 100 + 310 * sqrt(64 / 255) = 255.30... -> 255 (clamped).
      {0x64404080u, 0xFF3C3C78u, "soft tint"},
      // P = 4: 200 + 110 * sqrt(4 / 255) = 213.77... -> 214; 16 - 1, 20 - 1, 20 - 1.
      {0xC8101414u, 0xD60F1313u, "faint tint"},
      // P = 1: 254 + 2 * sqrt(1 / 255) = 254.125 -> 254; channels below 16 keep their value.
      {0xFE000001u, 0xFE000001u, "almost opaque"},
      // P = 255: 254 + 2 = 256 -> 255.
      {0xFE0000FFu, 0xFF0000F0u, "clamped at 255"},
  };
  for (const auto& c : cases) EXPECT_EQ(NoGlowPixel(c.In), c.Out) << c.What;
}

TEST(LayExtendedFrame, TemplateOutsideTheCentreCacheInsideMadeOpaque) {
  // A 4 x 4 template with 1-pixel margins: border pixels 0x80AA0000 + index, centre 0x7F00FF00.
  TacSkinImage tpl(4, 4, 0x7F00FF00u);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x)
      if (x == 0 || y == 0 || x == 3 || y == 3) tpl.At(x, y) = 0x80AA0000u;
  TacSkinImage cache(10, 8, 0x00112233u);
  cache.At(5, 4) = 0x00FF00FFu;  // a hole inside the centre
  LayExtendedFrame(cache.View(), tpl.View(), PixRect{1, 1, 1, 1});
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      const bool border = x == 0 || y == 0 || x == 9 || y == 7;
      if (border)
        EXPECT_EQ(cache.At(x, y), 0x80AA0000u) << x << "," << y;
      else if (x == 5 && y == 4)
        EXPECT_EQ(cache.At(x, y), 0x00FF00FFu) << "a hole stays a transparent hole";
      else
        EXPECT_EQ(cache.At(x, y), 0xFF112233u) << x << "," << y;
    }
}

TEST(LayExtendedFrame, MarginsWiderThanTheCacheLeaveNoCentre) {
  TacSkinImage tpl(8, 8, 0x40102030u);
  TacSkinImage cache(6, 6, 0x00FFFFFFu);
  LayExtendedFrame(cache.View(), tpl.View(), PixRect{4, 4, 4, 4});
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(cache.At(x, y), 0x40102030u) << x << "," << y;
}

}  // namespace
}  // namespace qv::skin
