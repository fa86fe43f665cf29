// Colour lists, colour steps, placement and the 3D text plans of the decorative graph unit.
#include <gtest/gtest.h>

#include "core/graph_math.h"

namespace qv::decor {
namespace {

// All three channels are equal in both colours, so the values expected from them do not depend on
// the order of the channels.
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

TEST(BuildColorList, BlackToWhiteInThreeSteps) {
  // The entry put in beforehand has to disappear: with true as the fourth argument the list is
  // cleared before the colours are added.
  std::vector<uint32_t> list{0x123456};
  BuildColorList(kBlack, kWhite, 3, true, &list);
  EXPECT_EQ(list, (std::vector<uint32_t>{0x000000, 0x808080, 0xFFFFFF}));
  // A continued segment leaves out its first colour (the previous segment's last).
  BuildColorList(kBlack, kWhite, 3, false, &list);
  EXPECT_EQ(list, (std::vector<uint32_t>{0x000000, 0x808080, 0xFFFFFF, 0x808080, 0xFFFFFF}));
}

TEST(BuildColorList, ChannelsMoveIndependentlyAndDownwards) {
  std::vector<uint32_t> list;
  // Five colours make four steps. After one step the first channel is 200 - 200 / 4 = 150, the
  // second 100 / 4 = 25, and the third, equal at both ends, stays 10.
  BuildColorList(RGBValue(200, 0, 10), RGBValue(0, 100, 10), 5, true, &list);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0], RGBValue(200, 0, 10));
  EXPECT_EQ(list[1], RGBValue(150, 25, 10));
  EXPECT_EQ(list[4], RGBValue(0, 100, 10));
}

TEST(BuildColorList, DegenerateCounts) {
  std::vector<uint32_t> list{7};
  BuildColorList(kBlack, kWhite, 0, true, &list);  // Count 0: nothing, not even the clearing
  EXPECT_EQ(list, std::vector<uint32_t>{7});
  BuildColorList(0x102030, kWhite, 1, true, &list);  // n = 0: the start colour, no -1 channels
  EXPECT_EQ(list, std::vector<uint32_t>{0x102030});
  BuildColorList(0x102030, kWhite, 1, false, &list);  // nothing left to continue with
  EXPECT_EQ(list, std::vector<uint32_t>{0x102030});
  BuildColorList(kBlack, kWhite, 3, true, nullptr);  // no list: no crash
}

// The third argument counts the steps away from the first colour and the fourth is their total, so
// index 0 gives the first colour unchanged.
TEST(BlendColorStep, TruncatesPerChannelAndEndsAtTheFirstColour) {
  EXPECT_EQ(BlendColorStep(kBlack, kWhite, 0, 3), kBlack);
  EXPECT_EQ(BlendColorStep(kBlack, kWhite, 1, 3), 0x555555u);  // 85
  EXPECT_EQ(BlendColorStep(kBlack, kWhite, 2, 3), 0xAAAAAAu);  // 170
  EXPECT_EQ(BlendColorStep(kWhite, kBlack, 1, 3), 0xAAAAAAu);  // 255 - 85 = 170
  // One channel falls and one rises, and both end at 127: the blended value 127.5 is cut, not the
  // step. Cutting the step first would leave the falling channel at 255 - 127 = 128.
  EXPECT_EQ(BlendColorStep(0x0000FF, 0xFF0000, 1, 2), RGBValue(127, 0, 127));
  EXPECT_EQ(BlendColorStep(0x123456, kWhite, 4, 0), 0x123456u);  // no division by zero
}

TEST(PlaceRect, EveryAlignment) {
  // The room left over is 21 - 10 = 11 across and 12 - 5 = 7 down. Its halves are cut to 5 and 3,
  // which gives 105 and 203 for the centred cases, and the full values give 111 and 207 for right
  // and bottom.
  const TDCRRect inner{0, 0, 10, 5}, bounds{100, 200, 121, 212};  // 21 x 12: odd halves
  struct { TDCRAlignment al; int x, y; } cases[] = {
      {agTopLeft, 100, 200},    {agTopCenter, 105, 200},    {agTopRight, 111, 200},
      {agCenterLeft, 100, 203}, {agCenter, 105, 203},       {agCenterRight, 111, 203},
      {agBottomLeft, 100, 207}, {agBottomCenter, 105, 207}, {agBottomRight, 111, 207},
  };
  for (auto c : cases) {
    EXPECT_EQ(PlaceRect(c.al, inner, bounds), (TDCRRect{c.x, c.y, c.x + 10, c.y + 5})) << c.al;
  }
  // An inner rectangle larger than the bounds: halving truncates toward zero (-3 / 2 = -1).
  EXPECT_EQ(PlaceRect(agCenter, TDCRRect{0, 0, 13, 5}, TDCRRect{0, 0, 10, 5}), (TDCRRect{-1, 0, 12, 5}));
}

TEST(RotatedBounds, QuarterTurnsAndZero) {
  TDCRRect r{5, 7, 45, 27};
  // Angle 0 must leave the position alone as well, hence a rectangle away from the origin; the
  // turned ones below start at 0, 0 and show the new size.
  RotatedBounds(r, 0);
  EXPECT_EQ(r, (TDCRRect{5, 7, 45, 27}));
  r = TDCRRect{0, 0, 40, 20};
  RotatedBounds(r, 90);
  EXPECT_EQ(r, (TDCRRect{0, 0, 20, 40}));
  r = TDCRRect{0, 0, 40, 20};
  RotatedBounds(r, 180);
  EXPECT_EQ(r, (TDCRRect{0, 0, 40, 20}));
  r = TDCRRect{0, 0, 20, 20};
  RotatedBounds(r, 45);  // hw = hh = 10: A = 0, B = Round(14.14) = 14
  EXPECT_EQ(r, (TDCRRect{0, 0, 28, 28}));
}

TEST(RectFitProportional, KeepsProportionsAndHandlesEmptyImages) {
  // The tighter direction sets the scale and the result stays at the top left corner. Here the
  // width allows 20 / 40 = 0.5, so 40 x 20 becomes 20 x 10; in the next case the height allows 60
  // / 30 = 2, so 10 x 30 becomes 20 x 60.
  EXPECT_EQ(RectFitProportional(40, 20, TDCRRect{10, 10, 30, 110}), (TDCRRect{10, 10, 30, 20}));
  EXPECT_EQ(RectFitProportional(10, 30, TDCRRect{0, 0, 100, 60}), (TDCRRect{0, 0, 20, 60}));
  EXPECT_EQ(RectFitProportional(3, 3, TDCRRect{0, 0, 10, 10}), (TDCRRect{0, 0, 10, 10}));
  EXPECT_TRUE(RectFitProportional(0, 10, TDCRRect{5, 5, 50, 50}).Empty());
  EXPECT_TRUE(RectFitProportional(10, 0, TDCRRect{5, 5, 50, 50}).Empty());
}

TEST(PlaceBitmap, EveryPlacement) {
  // The bitmap is 30 x 20. Centred, it starts at 10 + 70 / 2 = 45 and 20 + 30 / 2 = 35. With both
  // fit flags the smaller scale wins, 50 / 20 = 2.5 against 100 / 30. Tiles are counted rounded up
  // so that they cover the edge: 3.33 gives 4 columns and 2.5 gives 3 rows.
  const TDCRRect r{10, 20, 110, 70};  // 100 x 50
  struct { uint32_t flags; TDCRRect first; int cols, rows; } cases[] = {
      {0, {10, 20, 40, 40}, 1, 1},
      {dbfCenter, {45, 35, 75, 55}, 1, 1},
      {dbfStretch, {10, 20, 110, 70}, 1, 1},
      {dbfStretch | dbfFitWidth, {10, 20, 110, 87}, 1, 1},   // 100 / 30 x 20 = 66.67
      {dbfStretch | dbfFitHeight, {10, 20, 85, 70}, 1, 1},   // 50 / 20 x 30 = 75
      {dbfStretch | dbfFitWidth | dbfFitHeight, {10, 20, 85, 70}, 1, 1},
      {dbfTile, {10, 20, 40, 40}, 4, 3},
  };
  for (auto c : cases) {
    TDCRPlacement p = PlaceBitmap(c.flags, r, 30, 20);
    EXPECT_EQ(p.First, c.first) << std::hex << c.flags;
    EXPECT_EQ(p.Columns, c.cols) << std::hex << c.flags;
    EXPECT_EQ(p.Rows, c.rows) << std::hex << c.flags;
  }
}

TEST(PlaceBitmap, EmptySourcePlacesNothing) {
  for (uint32_t flags : {0u, dbfTile, dbfStretch | dbfFitWidth, dbfStretch | dbfFitHeight,
                         dbfStretch | dbfFitWidth | dbfFitHeight, dbfCenter}) {
    TDCRPlacement p = PlaceBitmap(flags, TDCRRect{0, 0, 100, 100}, 0, 0);
    // The product is compared because it is enough for one of the two counts to be 0; a loop over
    // columns and rows then draws nothing.
    EXPECT_EQ(p.Columns * p.Rows, 0) << flags;
    EXPECT_TRUE(p.First.Empty()) << flags;
  }
}

TEST(Depth3D, PerStyle) {
  // With the depths 4 and 6, the plain sunken and raised styles use the first, the shadow, outline
  // and extruded styles the second, and the combined ones the sum 10. The correction q is half the
  // depth less 1, as in 10 / 2 - 1 = 4; the outline is the exception, with 0 although its depth is
  // 6.
  struct { TDCRThreeDStyle s; int depth, q; } cases[] = {
      {tdNone, 0, 0},         {tdSunken, 4, 1},       {tdRaised, 4, 1},
      {tdSunkenShadow, 10, 4}, {tdRaisedShadow, 10, 4}, {tdPColorSunken, 10, 4},
      {tdPColorRaised, 10, 4}, {tdShadow, 6, 2},       {tdOutline, 6, 0},
      {tdExtrude, 6, 2},      {tdExtrudeEnh, 6, 2},
  };
  for (auto c : cases) {
    EXPECT_EQ(Depth3D(c.s, 4, 6), c.depth) << c.s;
    EXPECT_EQ(RotatedDepthCorrection(c.s, 4, 6), c.q) << c.s;
  }
  EXPECT_EQ(RotatedDepthCorrection(tdSunken, 1, 1), 0);  // 1 div 2 - 1 = -1 becomes 0
}

// Net position of each drawn layer relative to the working rectangle.
std::vector<std::pair<int, int>> NetPositions(const TDCRTextPlan& p) {
  // The offsets of the steps are relative to the layer before, so they are summed from the start
  // position. Comparing the sums lets the tests state where each layer lands, however the plan
  // splits the way between start and steps.
  std::vector<std::pair<int, int>> out;
  int x = p.StartX, y = p.StartY;
  for (const auto& s : p.Steps) {
    x += s.Dx;
    y += s.Dy;
    out.push_back({x, y});
  }
  return out;
}

TEST(Plan3DText, NetPositionsOfTheLayeredStyles) {
  using P = std::vector<std::pair<int, int>>;
  using C = TDCRTextColor;
  // The layers are listed in drawing order, and the face comes last so that it lies on top. With
  // the depths 2 and 3, narrow is the room the displaced layers need at the right: 2 for the light
  // alone, 3 for the shadow alone, 2 + 3 = 5 for both.
  struct { TDCRThreeDStyle s; int narrow; P pos; std::vector<C> colors; } cases[] = {
      {tdNone, 0, {{0, 0}}, {C::Face}},
      {tdSunken, 2, {{2, 2}, {0, 0}}, {C::Light, C::Face}},
      {tdRaised, 2, {{0, 0}, {2, 2}}, {C::Light, C::Face}},
      {tdSunkenShadow, 5, {{0, 0}, {5, 5}, {3, 3}}, {C::Shadow, C::Light, C::Face}},
      {tdPColorSunken, 5, {{0, 0}, {5, 5}, {3, 3}}, {C::Shadow, C::Light, C::Face}},
      {tdRaisedShadow, 5, {{5, 5}, {0, 0}, {2, 2}}, {C::Shadow, C::Light, C::Face}},
      {tdPColorRaised, 5, {{5, 5}, {0, 0}, {2, 2}}, {C::Shadow, C::Light, C::Face}},
      {tdShadow, 3, {{3, 3}, {0, 0}}, {C::Shadow, C::Face}},
      {tdOutline, 0, {{1, 1}}, {C::Face}},
  };
  for (const auto& c : cases) {
    TDCRTextPlan p = Plan3DText(c.s, 2, 3, toTopLeft);
    EXPECT_EQ(p.NarrowRight, c.narrow) << c.s;
    EXPECT_EQ(NetPositions(p), c.pos) << c.s;
    std::vector<C> colors;
    for (const auto& st : p.Steps) colors.push_back(st.Color);
    EXPECT_EQ(colors, c.colors) << c.s;
    EXPECT_EQ(p.Outline, c.s == tdOutline);
  }
  // The outline is moved by half the depth, cut to a whole number: 1 in the table above, but 1 / 2
  // = 0 here.
  EXPECT_EQ(NetPositions(Plan3DText(tdOutline, 1, 1, toTopLeft)), (P{{0, 0}}));
}

TEST(Plan3DText, ExtrusionPerOrientation) {
  using P = std::vector<std::pair<int, int>>;
  // Two extrusion layers lie one pixel apart on a diagonal whose direction follows the
  // orientation. The face is a third step without an offset of its own, so the last two positions
  // are equal.
  struct { TDCRThreeDOrientation o; P pos; } cases[] = {
      {toBottomLeft, {{1, 2}, {2, 1}, {2, 1}}},
      {toBottomRight, {{2, 2}, {1, 1}, {1, 1}}},
      {toTopLeft, {{1, 1}, {2, 2}, {2, 2}}},
      {toTopRight, {{2, 1}, {1, 2}, {1, 2}}},
  };
  for (const auto& c : cases) {
    TDCRTextPlan p = Plan3DText(tdExtrude, 1, 2, c.o);
    // Layers counts the extrusion without the face, so it is one less than the number of steps.
    EXPECT_EQ(p.Layers, 2);
    EXPECT_EQ(NetPositions(p), c.pos) << c.o;
    EXPECT_EQ(p.Steps.back().Color, TDCRTextColor::Face);
  }
  // Depth 0: only the face.
  TDCRTextPlan flat = Plan3DText(tdExtrude, 1, 0, toBottomRight);
  EXPECT_EQ(NetPositions(flat), (P{{1, 1}}));
  ASSERT_EQ(flat.Steps.size(), 1u);
  // The enhanced extrusion fades: blend indices N-1 down to 0.
  TDCRTextPlan enh = Plan3DText(tdExtrudeEnh, 1, 3, toTopLeft);
  // Three extrusion layers and the face; index 2 belongs to the first layer drawn and index 0 to
  // the last one before the face.
  ASSERT_EQ(enh.Steps.size(), 4u);
  EXPECT_EQ(enh.Steps[0].BlendIndex, 2);
  EXPECT_EQ(enh.Steps[2].BlendIndex, 0);
  EXPECT_EQ(enh.Steps[0].Color, TDCRTextColor::Blend);
}


}  // namespace
}  // namespace qv::decor
