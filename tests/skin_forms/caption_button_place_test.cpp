// The vertical place of a caption button: aligned by the skin (BIVALIGN 1, BITOP) or centred
// in the title, with and without the border window's taller title, normal and maximised.
#include <gtest/gtest.h>

#include <vector>

#include "forms/provider/caption_button_place.h"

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

}  // namespace
}  // namespace qv::skin
