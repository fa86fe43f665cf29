// The image records' frame arithmetic: where state N of a skin image lies in its picture.
#include <gtest/gtest.h>

#include "core/skin_records.h"

namespace qv::skin {
namespace {

TEST(StateFrameRect, FramesSideBySideAboveTheMaskRows) {
  struct Case {
    TacRect r;
    int16_t count, mask;
    int32_t state;
    TacRect frame;
  } cases[] = {
      // one row, the frames side by side
      {{10, 20, 100, 50}, 3, 0, 0, {10, 20, 40, 50}},
      {{10, 20, 100, 50}, 3, 0, 1, {40, 20, 70, 50}},
      {{10, 20, 100, 50}, 3, 0, 2, {70, 20, 100, 50}},
      // the image over its mask: the upper half
      {{10, 20, 100, 50}, 3, 1, 1, {40, 20, 70, 35}},
      // n > 1: n + 1 rows, odd sizes rounded down, the rest of R unused
      {{0, 0, 91, 31}, 3, 2, 2, {60, 0, 90, 10}},
      {{5, 7, 12, 14}, 2, 1, 1, {8, 7, 11, 10}},
      // one frame: all of R's width
      {{3, 4, 33, 24}, 1, 0, 0, {3, 4, 33, 24}},
      // states outside the frames are limited to them
      {{10, 20, 100, 50}, 3, 0, 7, {70, 20, 100, 50}},
      {{10, 20, 100, 50}, 3, 0, -2, {10, 20, 40, 50}},
      {{3, 4, 33, 24}, 1, 0, 2, {3, 4, 33, 24}},
      // no frames or no state image: nothing to paint, at R's top-left corner
      {{10, 20, 100, 50}, 0, 0, 1, {10, 20, 10, 50}},
      {{10, 20, 100, 50}, 3, -1, 1, {40, 20, 70, 20}},
  };
  for (const Case& c : cases) {
    TsMaskData m;
    m.R = c.r;
    m.ImageCount = c.count;
    m.MaskType = c.mask;
    const TacRect f = StateFrameRect(m, c.state);
    EXPECT_EQ(f, c.frame) << c.count << " frames, mask " << c.mask << ", state " << c.state << ": " << f.Left << ","
                          << f.Top << "," << f.Right << "," << f.Bottom;
  }
}

TEST(StateFrameRect, StaysInTheIntegerRangeAtTheEdges) {
  TsMaskData m;
  m.R = {INT32_MAX - 30, INT32_MIN, INT32_MAX, INT32_MIN + 40};
  m.ImageCount = 3;
  m.MaskType = 1;
  EXPECT_EQ(StateFrameRect(m, 2), (TacRect{INT32_MAX - 10, INT32_MIN, INT32_MAX, INT32_MIN + 20}));
}

}  // namespace
}  // namespace qv::skin
