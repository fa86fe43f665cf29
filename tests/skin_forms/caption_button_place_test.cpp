// The places of the caption buttons: the row from the title's right end leftwards, and the
// vertical place of a button, aligned by the skin (BIVALIGN 1, BITOP) or centred in the title,
// with and without the border window's taller title, normal and maximised; and the MDI
// buttons at the right end of the menu line.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "forms/frame/caption_button_place.h"

namespace qv::skin {
namespace {

TEST(CaptionButtonTop, AlignedAndCentredButtonsWithTheirOffsets) {
  // Common inputs: caption 30, close image 14 high, frame 4, border-window shadow top 5,
  // CENTEROFFSET 3, TITLEHEIGHT 30 and MAXHEIGHT 24.
  auto in = [](bool Aligned, bool Border, bool Maximized) {
    TacButtonTopInput i;
    i.TitleImage = Aligned;
    i.VAlign = Aligned ? 1 : 0;
    i.BiTop = 4;
    i.HasBorderWindow = Border;
    i.Maximized = Maximized;
    i.FrameWidth = 4;
    i.InnerFrameExt = Border ? 0 : 3;
    i.CaptionHeightExt = 30;
    i.ButtonHeight = 14;
    i.ShadowTop = Border ? 5 : 0;
    i.CenterOffset = 3;
    i.TitleHeight = 30;
    i.MaxHeight = 24;
    return i;
  };
  struct Case {
    const char* What;
    TacButtonTopInput In;
    int32_t Top;
  };
  std::vector<Case> cases = {
      {"centred", in(false, false, false), 9},
      {"centred, border window: shadow and CENTEROFFSET", in(false, true, false), 16},
      // 16 - 2 + ((30 - 24 - 3) div 2 - 2) + 4 div 2
      {"centred, border window, maximised", in(false, true, true), 15},
      {"centred, no border window, maximised", in(false, false, true), 9},
      {"aligned", in(true, false, false), 0},
      {"aligned, border window: shadow and BITOP", in(true, true, false), 9},
      // 4 + 5, + 4 - 1 (frame off the screen), + (30 - 24) + 3
      {"aligned, border window, maximised", in(true, true, true), 21},
      {"aligned, maximised without border window", in(true, false, true), 3},
  };
  {
    Case c{"aligned, border window, maximised with size constraints", in(true, true, true), 18};
    c.In.Constrained = true;
    cases.push_back(c);
  }
  {
    Case c{"aligned, border window, maximised, no BITOP", in(true, true, true), 17};
    c.In.BiTop = 0;
    cases.push_back(c);
  }
  {
    Case c{"centred, border window, maximised, MAXHEIGHT = TITLEHEIGHT", in(false, true, true), 16};
    c.In.MaxHeight = 30;
    cases.push_back(c);
  }
  {
    // Top alignment is for the big title images only.
    Case c{"aligned by the skin, but no title image", in(false, false, false), 9};
    c.In.VAlign = 1;
    cases.push_back(c);
  }
  {
    Case c{"big image lower than 16 pixels, centred", in(true, false, false), 11};
    c.In.VAlign = 0;
    cases.push_back(c);
  }
  {
    Case c{"big image 16 pixels high, centred", in(true, false, false), 8};
    c.In.VAlign = 0;
    c.In.ButtonHeight = 16;
    cases.push_back(c);
  }
  for (const Case& c : cases) EXPECT_EQ(CaptionButtonTop(c.In), c.Top) << c.What;
}

// A sizeable 300-pixel form with a 22-pixel caption and a 4-pixel frame; close 20, maximise
// and minimise 18, help 16 pixels wide, all 16 high; BIRIGHT 2, BISPACE 1.
TacFrameLayout PlainFrame() {
  TacFrameLayout l;
  l.Style = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU;
  l.WindowWidth = 300;
  l.WindowHeight = 200;
  l.FrameWidth = l.FrameWidthExt = l.InnerFrame = l.InnerFrameExt = 4;
  l.SysCaption = 22;
  l.SysSmallCaption = 16;
  return l;
}
TacCaptionButtonRow ThreeButtons() {
  TacCaptionButtonRow r;
  r.RightMargin = 2;
  r.Spacing = 1;
  r.ButtonHeight = 16;
  r.Close = {true, 20, false};
  r.Max = {true, 18, false};
  r.Min = {true, 18, false};
  r.Help = {false, 16, false};
  return r;
}

TEST(LayoutCaptionButtons, RowFromTheTitlesRightEnd) {
  struct Case {
    const char* What;
    std::function<void(TacFrameLayout&, TacCaptionButtonRow&)> Change;
    TacRect Close, Max, Min, Help;
    std::vector<TacRect> Titles;
  };
  // Centred: (4 + 22 - 16) / 2 = 5. The row starts at 300 - 2 - 4 = 294.
  const std::vector<Case> cases = {
      {"close, maximise, minimise", [](TacFrameLayout&, TacCaptionButtonRow&) {},
       {274, 5, 294, 21}, {255, 5, 273, 21}, {236, 5, 254, 21}, {}, {}},
      {"a close button without image leaves its place to maximise",
       [](TacFrameLayout&, TacCaptionButtonRow& r) { r.Close.Shown = false; },
       {}, {276, 5, 294, 21}, {257, 5, 275, 21}, {}, {}},
      {"help beside close",
       [](TacFrameLayout&, TacCaptionButtonRow& r) {
         r.Max.Shown = r.Min.Shown = false;
         r.Help.Shown = true;
       },
       {274, 5, 294, 21}, {}, {}, {257, 5, 273, 21}, {}},
      {"title buttons 8 pixels left of the system buttons; a hidden one takes no place",
       [](TacFrameLayout&, TacCaptionButtonRow& r) {
         r.Max.Shown = r.Min.Shown = false;
         r.TitleButtons = {{true, 24, false}, {false, 24, false}, {true, 22, false}};
       },
       {274, 5, 294, 21}, {}, {}, {}, {{241, 5, 265, 21}, {}, {218, 5, 240, 21}}},
      {"small buttons without spacing", [](TacFrameLayout&, TacCaptionButtonRow& r) { r.Spacing = 0; },
       {274, 5, 294, 21}, {256, 5, 274, 21}, {238, 5, 256, 21}, {}, {}},
      {"a big title image aligned from the top by the skin",
       [](TacFrameLayout&, TacCaptionButtonRow& r) {
         r.VAlign = 1;
         r.Close.TitleImage = true;
       },
       {274, 0, 294, 16}, {255, 5, 273, 21}, {236, 5, 254, 21}, {}, {}},
      // Title 300 + 2 x 2 + 10 + 12 = 326 wide; the row starts at 326 - 2 - 12 - 6 = 306 and
      // is centred in the skin's 30-pixel title below the 8-pixel shadow: (30 - 16) / 2 + 8.
      {"border window: wider frame, shadow and the skin's title height",
       [](TacFrameLayout& l, TacCaptionButtonRow& r) {
         l.HasBorderWindow = true;
         l.Shadow = {10, 8, 12, 14};
         l.FrameExtra = 2;
         l.FrameWidthExt = 6;
         l.InnerFrame = l.InnerFrameExt = 0;
         l.SkinTitle = 30;
         r.Max.Shown = r.Min.Shown = false;
       },
       {286, 15, 306, 31}, {}, {}, {}, {}},
      {"no caption: no buttons",
       [](TacFrameLayout& l, TacCaptionButtonRow& r) {
         l.Style = WS_THICKFRAME;
         r.TitleButtons = {{true, 24, false}};
       },
       {}, {}, {}, {}, {{}}},
      {"no frame: no buttons", [](TacFrameLayout& l, TacCaptionButtonRow&) { l.HasFrame = false; }, {}, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    TacFrameLayout l = PlainFrame();
    TacCaptionButtonRow row = ThreeButtons();
    c.Change(l, row);
    const TacCaptionButtonRects r = LayoutCaptionButtons(l, row);
    EXPECT_EQ(r.Close, c.Close) << c.What;
    EXPECT_EQ(r.Max, c.Max) << c.What;
    EXPECT_EQ(r.Min, c.Min) << c.What;
    EXPECT_EQ(r.Help, c.Help) << c.What;
    EXPECT_EQ(r.TitleButtons, c.Titles) << c.What;
  }
}

// The MDI buttons of a maximised child: 16 x 14, at the right end of the parent's last menu
// row (19 high), centred in it.
TEST(LayoutMDIButtons, AtTheRightEndOfTheLastMenuRow) {
  struct Case {
    const char* What;
    std::function<void(TacFrameLayout&)> Change;
    int32_t Rows;
    TacRect Min, Restore, Close;
  };
  // Below frame and caption: 4 + 22 + (19 - 14) / 2 = 28. The row ends at 300 - 4 = 296.
  const std::vector<Case> cases = {
      {"one row", [](TacFrameLayout&) {}, 1, {245, 28, 261, 42}, {262, 28, 278, 42}, {279, 28, 295, 42}},
      {"the last of three rows", [](TacFrameLayout&) {}, 3, {245, 66, 261, 80}, {262, 66, 278, 80}, {279, 66, 295, 80}},
      {"no rows counted yet: the first", [](TacFrameLayout&) {}, 0, {245, 28, 261, 42}, {262, 28, 278, 42},
       {279, 28, 295, 42}},
      // The picture is 300 + 2 x 2 + 10 + 12 = 326 wide: the row ends at 326 - 6 - 12 = 308;
      // the skin's 30-pixel title below the 8-pixel shadow: 30 + 8 + 2 = 40.
      {"border window: wider frame, shadow and the skin's title height",
       [](TacFrameLayout& l) {
         l.HasBorderWindow = true;
         l.Shadow = {10, 8, 12, 14};
         l.FrameExtra = 2;
         l.FrameWidthExt = 6;
         l.InnerFrame = l.InnerFrameExt = 0;
         l.SkinTitle = 30;
       },
       1, {257, 40, 273, 54}, {274, 40, 290, 54}, {291, 40, 307, 54}},
  };
  for (const Case& c : cases) {
    TacFrameLayout l = PlainFrame();
    c.Change(l);
    const TacMDIButtonRects r = LayoutMDIButtons(l, SIZE{16, 14}, 19, c.Rows);
    EXPECT_EQ(r.Min, c.Min) << c.What;
    EXPECT_EQ(r.Restore, c.Restore) << c.What;
    EXPECT_EQ(r.Close, c.Close) << c.What;
  }
}

}  // namespace
}  // namespace qv::skin
