#include "forms/controls/speed_button_layout.h"

#include <gtest/gtest.h>

#include <array>

#include "forms/controls/glyph_button_look.h"

namespace qv::skin {
namespace {

// An 80 x 40 button with a 16 x 16 glyph and a caption measured at 30 x 12, centred (Margin
// -1), 4 pixels of spacing: 15 pixels are left over on either side of glyph, gap and caption
// side by side, 4 above and below them stacked.
TacSpeedButtonLayout Button(TButtonLayout Layout, TAlignment Alignment) {
  TacSpeedButtonLayout l;
  l.Width = 80;
  l.Height = 40;
  l.Layout = Layout;
  l.Alignment = Alignment;
  l.Glyph = SIZE{16, 16};
  l.Caption = SIZE{30, 12};
  l.CaptionShown = true;
  return l;
}

// A rectangle as its four values: compared and printed by the test framework.
using Box = std::array<LONG, 4>;
Box B(const RECT& r) { return Box{r.left, r.top, r.right, r.bottom}; }

// The caption's rectangle is the text's one pixel wider on the left and two on the right.
TEST(SpeedButtonLayout, GlyphAndCaptionByLayoutAndAlignment) {
  const struct {
    const char* name;
    TButtonLayout layout;
    TAlignment alignment;
    RECT glyph, caption;
  } cases[] = {
      // Side by side, the pair centred: glyph 15..31, gap, text 35..65.
      {"left centred", blGlyphLeft, taCenter, {15, 12, 31, 28}, {34, 14, 67, 26}},
      // The pair at the left edge (the text starts a pixel early: the centring margin counts).
      {"left left", blGlyphLeft, taLeftJustify, {0, 12, 16, 28}, {18, 14, 52, 26}},
      // The pair at the right edge: text 50..80.
      {"left right", blGlyphLeft, taRightJustify, {30, 12, 46, 28}, {49, 14, 82, 26}},
      // The glyph after the text: text 15..45, gap, glyph 49..65.
      {"right centred", blGlyphRight, taCenter, {49, 12, 65, 28}, {14, 14, 47, 26}},
      // Text 0..30 at the left edge; the glyph is put a spacing further left than the pair's
      // end and meets the text.
      {"right left", blGlyphRight, taLeftJustify, {30, 12, 46, 28}, {-1, 14, 32, 26}},
      {"right right", blGlyphRight, taRightJustify, {64, 12, 80, 28}, {29, 14, 62, 26}},
      // Stacked and centred across: glyph 4..20, gap, text 24..36 (the glyph a pixel right).
      {"top", blGlyphTop, taCenter, {33, 4, 49, 20}, {24, 24, 57, 36}},
      {"bottom", blGlyphBottom, taCenter, {33, 20, 49, 36}, {24, 4, 57, 16}},
  };
  for (const auto& c : cases) {
    const TacSpeedButtonLayout l = Button(c.layout, c.alignment);
    EXPECT_EQ(B(SpeedButtonGlyphRect(l)), B(c.glyph)) << c.name;
    EXPECT_EQ(B(SpeedButtonCaptionRect(l)), B(c.caption)) << c.name;
  }
}

TEST(SpeedButtonLayout, TheDropDownPartIsLeftOut) {
  TacSpeedButtonLayout l = Button(blGlyphLeft, taCenter);
  l.DropDownWidth = 16;
  // 64 pixels for the pair: 7 left over on either side.
  EXPECT_EQ(B(SpeedButtonGlyphRect(l)), (Box{7, 12, 23, 28}));
  EXPECT_EQ(B(SpeedButtonCaptionRect(l)), (Box{26, 14, 59, 26}));
  l.Layout = blGlyphTop;
  EXPECT_EQ(B(SpeedButtonGlyphRect(l)), (Box{25, 4, 41, 20}));
  EXPECT_EQ(B(SpeedButtonCaptionRect(l)), (Box{16, 24, 49, 36}));
}

TEST(SpeedButtonLayout, AMarginKeepsThreePixelsMoreFromTheEdge) {
  TacSpeedButtonLayout l = Button(blGlyphLeft, taLeftJustify);
  l.Margin = 2;
  EXPECT_EQ(B(SpeedButtonGlyphRect(l)), (Box{5, 12, 21, 28}));
  EXPECT_EQ(B(SpeedButtonCaptionRect(l)), (Box{21, 14, 57, 26}));
  l.Layout = blGlyphTop;
  l.Alignment = taCenter;
  EXPECT_EQ(B(SpeedButtonGlyphRect(l)), (Box{33, 4, 49, 20}));
}

TEST(SpeedButtonLayout, PressedOffsetReflectedAndMissingParts) {
  TacSpeedButtonLayout l = Button(blGlyphLeft, taCenter);
  l.Pressed = true;
  EXPECT_EQ(B(SpeedButtonGlyphRect(l)), (Box{16, 13, 32, 29}));
  EXPECT_EQ(B(SpeedButtonCaptionRect(l)), (Box{35, 15, 68, 27}));
  l = Button(blGlyphLeft, taCenter);
  l.Reflected = true;  // lifted by 16 / 6
  EXPECT_EQ(B(SpeedButtonGlyphRect(l)), (Box{15, 10, 31, 26}));
  EXPECT_EQ(B(SpeedButtonCaptionRect(l)), (Box{34, 14, 67, 26}));
  l = Button(blGlyphLeft, taCenter);
  l.TextOffset = 3;
  EXPECT_EQ(B(SpeedButtonGlyphRect(l)), (Box{15, 12, 31, 28}));
  EXPECT_EQ(B(SpeedButtonCaptionRect(l)), (Box{37, 14, 70, 26}));
  // No caption: no spacing either, the glyph alone in the middle.
  l = Button(blGlyphLeft, taCenter);
  l.CaptionShown = false;
  l.Caption = SIZE{0, 0};
  EXPECT_EQ(B(SpeedButtonGlyphRect(l)), (Box{32, 12, 48, 28}));
  // No glyph: the text alone in the middle.
  l = Button(blGlyphLeft, taCenter);
  l.Glyph = SIZE{0, 0};
  EXPECT_EQ(B(SpeedButtonCaptionRect(l)), (Box{24, 14, 57, 26}));
}

TEST(CaptionRoom, WhatTheGlyphAndTheMarginsLeave) {
  const struct {
    int32_t width, margin;
    TButtonLayout layout;
    int32_t glyph, spacing, room;
  } cases[] = {
      {80, 2, blGlyphLeft, 16, 4, 56},   // both margins, the glyph and the gap beside
      {80, 2, blGlyphRight, 16, 4, 56},
      {80, 2, blGlyphTop, 16, 4, 76},    // the glyph above takes no width
      {80, 2, blGlyphBottom, 16, 4, 76},
      {80, 2, blGlyphLeft, 0, 4, 76},    // no glyph, no gap
      {80, -1, blGlyphLeft, 16, 4, 62},  // centred: the margin of -1 gives two pixels
      {10, 2, blGlyphLeft, 16, 4, -14},  // too narrow: the caller takes 0
  };
  for (const auto& c : cases)
    EXPECT_EQ(CaptionRoom(c.width, c.margin, c.layout, c.glyph, c.spacing), c.room)
        << c.width << " " << c.margin << " " << c.layout << " " << c.glyph;
}

}  // namespace
}  // namespace qv::skin
