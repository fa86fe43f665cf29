// The background pixel under a point of a painter: the picture's pixel counted from the
// source's origin, opaque or as stored, and nothing where the picture ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/bg_source.h"
#include "pixel_fixture.h"

namespace qv::skin {
namespace {

using test::Pic;

constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();

struct BgCase {
  const char* name;
  int32_t originX, originY;  // the source's origin in its picture
  int64_t x, y;              // the point the painter asks for
  bool inside;
  int32_t px, py;  // the picture pixel expected when inside
};

TEST(BgPixelAt, ReadsThePictureFromTheOriginAndNothingBeyondIt) {
  const BgCase cases[] = {
      {"origin", 1, 1, 0, 0, true, 1, 1},
      {"last pixel", 1, 1, 2, 1, true, 3, 2},
      {"left of the picture", 1, 1, -2, 0, false, 0, 0},
      {"above the picture", 1, 1, 0, -2, false, 0, 0},
      {"right of the picture", 1, 1, 3, 0, false, 0, 0},
      {"below the picture", 1, 1, 0, 2, false, 0, 0},
      {"negative origin", -2, -1, 5, 3, true, 3, 2},
      {"point far left", 0, 0, -kMax32 - 1, 0, false, 0, 0},
      // Counted in 32 bits these would wrap back into the picture.
      {"origin plus point past 32 bits", int32_t(kMax32), 0, kMax32 + 3, 0, false, 0, 0},
      {"row past 32 bits", 0, int32_t(kMax32), 0, kMax32 + 2, false, 0, 0},
  };
  for (bool bottomUp : {false, true}) {
    Pic pic(4, 3, 0, bottomUp);
    pic.Pattern();
    pic.Ref(3, 2) = 0x00123456;  // no alpha: the opaque read must add it
    for (const BgCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (bottomUp ? " (bottom-up)" : ""));
      const TacBgSource bg = MakeBgSource(pic.View(), c.originX, c.originY);
      uint32_t stored = 0xCAFEF00D, opaque = 0xCAFEF00D;
      EXPECT_EQ(BgStoredPixelAt(bg, c.x, c.y, stored), c.inside);
      EXPECT_EQ(BgPixelAt(bg, c.x, c.y, opaque), c.inside);
      if (c.inside) {
        EXPECT_EQ(stored, pic(c.px, c.py));
        EXPECT_EQ(opaque, pic(c.px, c.py) | 0xFF000000u);
      } else {
        EXPECT_EQ(stored, 0xCAFEF00Du) << "a point outside leaves the pixel alone";
        EXPECT_EQ(opaque, 0xCAFEF00Du);
      }
    }
  }
}

TEST(BgPixelAt, FollowsAMovedSource) {
  Pic pic(4, 3);
  pic.Pattern(7);
  const TacBgSource moved = MakeBgSource(pic.View(), 0, 0).Moved(2, 1);
  uint32_t p = 0;
  ASSERT_TRUE(BgStoredPixelAt(moved, 1, 1, p));
  EXPECT_EQ(p, pic(3, 2));
  EXPECT_FALSE(BgStoredPixelAt(moved, 2, 0, p));
}

TEST(BgPixelAt, AnEmptyPictureHasNoPixel) {
  const TacBgSource colourOnly = ColorBgSource(0x00112233);
  uint32_t p = 5;
  EXPECT_FALSE(BgPixelAt(colourOnly, 0, 0, p));
  EXPECT_EQ(p, 5u);
}

}  // namespace
}  // namespace qv::skin
