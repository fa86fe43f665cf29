#include "forms/frame/work_area_placement.h"

#include <gtest/gtest.h>

namespace qv::skin {
namespace {

TEST(SnapEdge, WithinTheBufferOnly) {
  struct Row {
    int32_t pos, edge, extent, want;
  };
  const Row rows[] = {
      {7, 0, 0, 0},        // 7 pixels from the left edge: snaps
      {10, 0, 0, 10},      // exactly the buffer: stays
      {-7, 0, 0, 0},       // 7 pixels past the edge: snaps back
      {1015, 1024, 0, 1024},
      {717, 1024, 300, 724},  // right edge 1017, 7 short of 1024
      {714, 1024, 300, 714},  // right edge 10 short: stays
  };
  for (const Row& r : rows) {
    int32_t p = r.pos;
    SnapEdge(p, r.edge, 10, r.extent);
    EXPECT_EQ(p, r.want) << r.pos << " to " << r.edge;
  }
}

TEST(MaximizedPlacement, FrameOutsideTheWorkArea) {
  TacMaxInputs in;
  in.WorkArea = {0, 0, 1024, 740};
  in.FrameWidth = 4;
  in.TitleHeight = in.MaxHeight = 30;
  TacMaxPlacement p = MaximizedPlacement(in);
  EXPECT_EQ(p.Position.x, -4);
  EXPECT_EQ(p.Position.y, -4);
  EXPECT_EQ(p.Size.x, 1032);
  EXPECT_EQ(p.Size.y, 748);
  // Skin values count only with a border window.
  in.TitleHeight = 34;
  p = MaximizedPlacement(in);
  EXPECT_EQ(p.Position.y, -4);
  EXPECT_EQ(p.Size.y, 748);

  // With a border window: caption difference and a lower maximised title.
  in.HasBorderWindow = true;
  in.FullCaption = true;
  in.CaptionHeightExt = 34;
  in.CaptionHeight = 22;  // 34 - (4 + 22) = 8
  in.MaxHeight = 28;
  in.CenterOffset = 1;    // B = 34 + 1 - 28 = 7
  p = MaximizedPlacement(in);
  EXPECT_EQ(p.Position.x, -4);
  EXPECT_EQ(p.Position.y, 8 - 4 - 7);
  EXPECT_EQ(p.Size.x, 1032);
  EXPECT_EQ(p.Size.y, 740 + 8 + 7 - 8);
  in.VAlign = 1;
  in.ButtonTop = 6;  // B += 6 - 4
  EXPECT_EQ(MaximizedPlacement(in).Position.y, 8 - 4 - 9);
}

}  // namespace
}  // namespace qv::skin
