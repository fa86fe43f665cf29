// The system's RECT and the engine's PixRect: each edge goes to its own field, both ways,
// at the ends of the 32-bit range too.
#include <gtest/gtest.h>

#include <climits>

#include "gdi/paint/pix_rect_win.h"

namespace qv::skin {
namespace {

TEST(PixRectWin, EdgesKeepTheirPlacesBothWays) {
  const RECT cases[] = {
      {1, 2, 3, 4},
      {-7, -9, 11, 13},
      {INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX},
      {5, 5, 5, 5},
  };
  for (const RECT& r : cases) {
    const PixRect p = ToPixRect(r);
    EXPECT_EQ(p, (PixRect{r.left, r.top, r.right, r.bottom}));
    const RECT back = ToRECT(p);
    EXPECT_TRUE(EqualRect(&back, &r)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

}  // namespace
}  // namespace qv::skin
