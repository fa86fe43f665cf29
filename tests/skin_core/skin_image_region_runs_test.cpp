// The transparent runs of a border's corners that a window's region leaves out.
#include <gtest/gtest.h>

#include "core/skin_image_region_runs.h"
#include "paint_fixtures.h"

namespace qv::skin {
namespace {

using test::H;
using test::Image;
using test::OwnImage;
using test::Px;

TEST(CollectTransparentRuns, CornerRunsOfTopAndBottomBorders) {
  auto tables = test::EmptyTables();
  const uint32_t S = Px(255, 1, 1, 1);
  const TsMaskData m = OwnImage(Image(5, 4, {H, H, S, H, H,  //
                                             S, H, S, S, S,  //
                                             S, S, S, S, S,  //
                                             H, S, S, S, H}),
                                1, 0, 3, 2, 2, 1, 0);
  TAOR top;
  CollectTransparentRuns(top, 20, tables, m, 10, false);
  const TAOR wantTop = {{0, 10, 2, 11}, {18, 10, 20, 11}, {1, 11, 2, 12}};
  EXPECT_EQ(top, wantTop);
  TAOR bottom;
  CollectTransparentRuns(bottom, 20, tables, m, 30, true);
  const TAOR wantBottom = {{0, 30, 1, 31}, {19, 30, 20, 31}};
  EXPECT_EQ(bottom, wantBottom);
  TsMaskData tall = m;
  tall.WT = 9;  // more border rows than the picture has
  TAOR none;
  CollectTransparentRuns(none, 20, tables, tall, 0, false);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace qv::skin
