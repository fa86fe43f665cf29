// A picture copied over a rectangle in nine parts by two sets of margins.
#include <gtest/gtest.h>

#include "core/bitmap_by_margins.h"
#include "pixel_fixture.h"

namespace qv::skin {
namespace {

using test::Pic;

TEST(DrawBitmapByMargins, CornersSidesAndCentre) {
  // 3 x 3 source with 1-pixel margins over 5 x 4: sides stretched, centre tiled.
  Pic src(3, 3);
  src.Pattern(9);
  Pic dst(5, 4, 0);
  DrawBitmapByMargins(dst.View(), src.View(), {0, 0, 5, 4}, {0, 0, 3, 3}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
                      0, true);
  EXPECT_EQ(dst(0, 0), src(0, 0));
  EXPECT_EQ(dst(4, 3), src(2, 2));
  EXPECT_EQ(dst(2, 0), src(1, 0));
  EXPECT_EQ(dst(0, 2), src(0, 1));
  EXPECT_EQ(dst(3, 2), src(1, 1));
  EXPECT_TRUE(dst.GuardsIntact());
}

}  // namespace
}  // namespace qv::skin
