#include "forms/frame/frame_hit_test.h"

#include <gtest/gtest.h>

#include "classes/publish.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "support/project_skin.h"

namespace qv::skin {
namespace {

// The sizes of a skin's caption buttons.
struct TSkinSizes {
  const char* Name;
  int32_t Close, Max, Min, Help, Height;  // button widths and height
  int32_t Right, Space;                   // BIRIGHT, BISPACE
  int32_t Frame, Caption;                 // frame width and caption height of the form
};

// A sizeable form of 300 x 200 with its buttons laid out from the right as the title bar
// places them (close, maximise, minimise, help), vertically centred in the caption.
TacHitFrame LaidOut(const TSkinSizes& s, bool max = true, bool min = true, bool help = false) {
  TacHitFrame f;
  f.Rules = SysMenuRulesFor(bsSizeable, biSystemMenu | (max ? biMaximize : 0u) | (min ? biMinimize : 0u), false,
                            false, false, true);
  f.Help = help;
  f.Sizable = true;
  f.Width = 300;
  f.Height = 200;
  f.EdgeWidth = f.InnerFrame = f.InnerFrameExt = s.Frame;
  f.CaptionHeight = s.Caption;
  const int32_t top = (s.Frame + s.Caption - s.Height) / 2;
  int32_t x = f.Width - s.Right - s.Frame;
  auto place = [&](TacRect& r, int32_t w) {
    r = {x - w, top, x, top + s.Height};
    x = r.Left - s.Space;
  };
  place(f.CloseRect, s.Close);
  if (max) place(f.MaxRect, s.Max);
  if (min) place(f.MinRect, s.Min);
  if (help) place(f.HelpRect, s.Help);
  f.IconRect = {s.Frame + 2, s.Frame + 2, s.Frame + 18, s.Frame + 18};
  return f;
}

POINT Centre(const TacRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

class HitTable : public ::testing::TestWithParam<TSkinSizes> {};

TEST_P(HitTable, CodesOverTheFrame) {
  const TSkinSizes s = GetParam();
  const TacHitFrame f = LaidOut(s);
  const int32_t w = f.Width, h = f.Height, b = s.Frame;
  struct Row {
    const char* what;
    POINT p;
    int32_t code;
    TacHotChange hot;
    int32_t hotCode;
  };
  const Row rows[] = {
      {"close", Centre(f.CloseRect), HTCLOSE, hcSet, HTCLOSE},
      {"close, top-left pixel", {f.CloseRect.Left, f.CloseRect.Top}, HTCLOSE, hcSet, HTCLOSE},
      {"close, past its right end", {f.CloseRect.Right, Centre(f.CloseRect).y}, HTCAPTION, hcNone, 0},
      {"maximise", Centre(f.MaxRect), HTMAXBUTTON, hcSet, HTMAXBUTTON},
      {"minimise", Centre(f.MinRect), HTMINBUTTON, hcSet, HTMINBUTTON},
      {"caption", {w / 2, b + s.Caption / 2}, HTCAPTION, hcNone, 0},
      {"icon", Centre(f.IconRect), HTSYSMENU, hcNone, 0},
      {"client", {w / 2, h / 2}, HTCLIENT, hcSet, 0},
      {"left edge", {0, h / 2}, HTLEFT, hcEdge, -1},
      {"right edge", {w - 1, h / 2}, HTRIGHT, hcEdge, -1},
      {"top edge", {w / 2, 0}, HTTOP, hcEdge, -1},
      {"bottom edge", {w / 2, h - 1}, HTBOTTOM, hcEdge, -1},
      {"top-left", {0, 0}, HTTOPLEFT, hcEdge, -1},
      {"top-right", {w - 1, 0}, HTTOPRIGHT, hcEdge, -1},
      {"bottom-left", {0, h - 1}, HTBOTTOMLEFT, hcEdge, -1},
      {"bottom-right", {w - 1, h - 1}, HTBOTTOMRIGHT, hcEdge, -1},
      {"just inside the left edge", {b, h / 2}, HTCLIENT, hcSet, 0},
  };
  for (const Row& r : rows) {
    const TacHitResult got = FrameHitTest(f, r.p);
    EXPECT_EQ(got.Code, r.code) << s.Name << ": " << r.what;
    EXPECT_EQ(got.Hot, r.hot) << s.Name << ": " << r.what;
    if (r.hot == hcSet) EXPECT_EQ(got.HotCode, r.hotCode) << s.Name << ": " << r.what;
  }
  // Between two spaced buttons lies the caption.
  if (s.Space > 0) EXPECT_EQ(FrameHitTest(f, {f.CloseRect.Left - 1, Centre(f.CloseRect).y}).Code, HTCAPTION) << s.Name;
}

INSTANTIATE_TEST_SUITE_P(Skins, HitTable,
                         ::testing::Values(TSkinSizes{"project", 28, 28, 28, 28, 20, 4, 0, 4, 19},
                                           TSkinSizes{"wide", 40, 34, 30, 22, 30, 10, 3, 8, 36}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The frame's and the border window's sizing edges share one rule: top before bottom, left
// before right, corners where two meet.
TEST(FrameHitTest, EdgeHitCodes) {
  const struct {
    bool Top, Bottom, Left, Right;
    int32_t Code;
  } cases[] = {
      {false, false, false, false, 0},       {true, false, false, false, HTTOP},
      {false, true, false, false, HTBOTTOM}, {false, false, true, false, HTLEFT},
      {false, false, false, true, HTRIGHT},  {true, false, true, false, HTTOPLEFT},
      {true, false, false, true, HTTOPRIGHT}, {false, true, true, false, HTBOTTOMLEFT},
      {false, true, false, true, HTBOTTOMRIGHT},
      // A frame thinner than its two edges: the top and the left win.
      {true, true, false, false, HTTOP},     {false, false, true, true, HTLEFT},
      {true, true, true, true, HTTOPLEFT},   {false, true, true, true, HTBOTTOMLEFT},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EdgeHitCode(c.Top, c.Bottom, c.Left, c.Right), c.Code)
        << c.Top << c.Bottom << c.Left << c.Right;
}

TEST(FrameHitTest, GripHitNeedsTheImageAndAShownGripOrTheScrollCorner) {
  const POINT pos{100, 80};
  const TacRect corner{90, 70, 120, 100};
  const struct {
    const char* What;
    bool Counts, Image;
    TacRect Corner;
    POINT P;
    bool Hit;
  } cases[] = {
      {"shown grip, at its top-left", true, true, {}, {100, 80}, true},
      {"shown grip, further in", true, true, {}, {130, 95}, true},
      {"left of it", true, true, {}, {99, 90}, false},
      {"above it", true, true, {}, {110, 79}, false},
      {"no grip image", true, false, {}, {110, 90}, false},
      {"hidden grip", false, true, {}, {110, 90}, false},
      {"hidden grip, in the scroll corner", false, true, corner, {110, 90}, true},
      {"hidden grip, below the scroll corner", false, true, corner, {110, 101}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(GripHit(c.Counts, c.Corner, c.Image, pos, c.P), c.Hit) << c.What;
}

TEST(FrameHitTest, ProjectSkinButtonSizesGiveTheirRectangles) {
  InitializeClassLibrary();
  InitSkinEngine();
  auto* m = qv_test::NewProjectSkinManager();
  ASSERT_TRUE(m->SkinReady());
  const TacSkinTables& t = m->Tables();
  const TSkinSizes s{"project",
                     CaptionButtonWidth(t, m->GetOwnMaskIndex("GLOBALINFO", "BICONCLOSE")),
                     CaptionButtonWidth(t, m->GetOwnMaskIndex("GLOBALINFO", "BICONMAX")),
                     CaptionButtonWidth(t, m->GetOwnMaskIndex("GLOBALINFO", "BICONMIN")),
                     21,
                     CaptionButtonHeight(t, m->GetOwnMaskIndex("GLOBALINFO", "BICONCLOSE")),
                     t.SkinData.TitleIconRightMargin,
                     t.SkinData.TitleIconSpacing,
                     4,
                     22};
  Free(m);
  const TacHitFrame f = LaidOut(s);
  // Every column of each button answers that button, the columns beside it do not.
  for (auto [rect, code] : {std::pair{f.CloseRect, HTCLOSE}, {f.MaxRect, HTMAXBUTTON}, {f.MinRect, HTMINBUTTON}}) {
    const int32_t y = Centre(rect).y;
    for (int32_t x = rect.Left; x < rect.Right; ++x) ASSERT_EQ(FrameHitTest(f, {x, y}).Code, code) << x;
    EXPECT_NE(FrameHitTest(f, {rect.Left - 1 - s.Space, y}).Code, code);
  }
}

TEST(FrameHitTest, ButtonPositionsCountPresentButtonsOnly) {
  const TSkinSizes s{"project", 28, 28, 28, 28, 20, 4, 0, 4, 19};
  // Close, minimise and help without maximise: help is the third button and answers help.
  TacHitFrame f = LaidOut(s, false, true, true);
  EXPECT_EQ(ButtonIndexAt(f, Centre(f.HelpRect)), 3);
  EXPECT_EQ(FrameHitTest(f, Centre(f.HelpRect)).Code, HTHELP);
  EXPECT_EQ(FrameHitTest(f, Centre(f.MinRect)).Code, HTMINBUTTON);
  // Close and help alone.
  f = LaidOut(s, false, false, true);
  EXPECT_EQ(FrameHitTest(f, Centre(f.HelpRect)).Code, HTHELP);
  // All four.
  f = LaidOut(s, true, true, true);
  EXPECT_EQ(ButtonIndexAt(f, Centre(f.HelpRect)), 4);
  EXPECT_EQ(FrameHitTest(f, Centre(f.HelpRect)).Code, HTHELP);
  // Without a system menu there are no system buttons at all.
  f.Rules.VisibleClose = false;
  EXPECT_EQ(ButtonIndexAt(f, Centre(f.CloseRect)), 0);
  EXPECT_EQ(FrameHitTest(f, Centre(f.CloseRect)).Code, HTCAPTION);
  // A border window hit-tests the frame itself.
  f = LaidOut(s);
  f.HasBorderWindow = true;
  EXPECT_EQ(ButtonIndexAt(f, Centre(f.CloseRect)), 0);
}

TEST(FrameHitTest, MaximiseAndMinimiseAnswerByWhatTheyCanDo) {
  const TSkinSizes s{"project", 28, 28, 28, 28, 20, 4, 0, 4, 19};
  struct Row {
    const char* what;
    bool enabledMax, enabledRestore, enabledMin, minimized;
    int32_t maxCode, minCode;
  };
  const Row rows[] = {
      {"both work", true, false, true, false, HTMAXBUTTON, HTMINBUTTON},
      {"maximise off, restore possible", false, true, true, false, HTMAXBUTTON, HTMINBUTTON},
      {"maximise and restore off", false, false, false, false, HTCAPTION, HTCAPTION},
      {"minimised: restore by the minimise place", false, true, false, true, HTCAPTION, HTMINBUTTON},
  };
  for (const Row& r : rows) {
    TacHitFrame f = LaidOut(s);
    f.Rules.EnabledMax = r.enabledMax;
    f.Rules.EnabledRestore = r.enabledRestore;
    f.Rules.EnabledMin = r.enabledMin;
    f.Minimized = r.minimized;
    EXPECT_EQ(FrameHitTest(f, Centre(f.MaxRect)).Code, r.maxCode) << r.what;
    EXPECT_EQ(FrameHitTest(f, Centre(f.MinRect)).Code, r.minCode) << r.what;
  }
}

TEST(FrameHitTest, TitleButtonsAfterTheSystemButtons) {
  const TSkinSizes s{"project", 28, 28, 28, 28, 20, 4, 0, 4, 19};
  TacHitFrame f = LaidOut(s);
  const TacRect first{150, 4, 171, 24}, second{171, 4, 192, 24}, hidden{120, 4, 141, 24};
  f.TitleButtons = {{first, true, true}, {hidden, false, true}, {second, true, false}};
  EXPECT_EQ(ButtonIndexAt(f, Centre(first)), 4);
  EXPECT_EQ(FrameHitTest(f, Centre(first)).Code, kTitleButtonCodeBase + 0);
  EXPECT_EQ(FrameHitTest(f, Centre(first)).HotCode, kTitleButtonCodeBase + 0);
  // An invisible button is not there; a disabled one is caption.
  EXPECT_EQ(FrameHitTest(f, Centre(hidden)).Code, HTCAPTION);
  EXPECT_EQ(ButtonIndexAt(f, Centre(second)), 6);
  EXPECT_EQ(FrameHitTest(f, Centre(second)).Code, HTCAPTION);
}

TEST(FrameHitTest, NoEdgesWhenMaximisedOrFixed) {
  const TSkinSizes s{"project", 28, 28, 28, 28, 20, 4, 0, 4, 19};
  TacHitFrame f = LaidOut(s);
  f.Maximized = true;
  EXPECT_EQ(FrameHitTest(f, {0, 100}).Code, HTCLIENT);
  EXPECT_EQ(FrameHitTest(f, {150, 0}).Code, HTCAPTION);
  f = LaidOut(s);
  f.Sizable = false;
  EXPECT_EQ(FrameHitTest(f, {299, 199}).Code, HTCLIENT);
}

TEST(FrameHitTest, MenuLineAndGrip) {
  const TSkinSizes s{"project", 28, 28, 28, 28, 20, 4, 0, 4, 19};
  TacHitFrame f = LaidOut(s);
  f.MenuHeight = 18;
  f.MenuRows = 2;
  const int32_t menuTop = s.Frame + s.Caption;
  EXPECT_EQ(FrameHitTest(f, {150, menuTop}).Code, HTMENU);
  EXPECT_EQ(FrameHitTest(f, {150, menuTop + 30}).Code, HTMENU);  // the second row
  EXPECT_EQ(FrameHitTest(f, {150, menuTop + 2 * 18 + 2}).Code, HTCLIENT);
  f.GripCounts = f.GripImage = true;
  f.GripPos = {280, 180};
  EXPECT_EQ(FrameHitTest(f, {285, 185}).Code, HTBOTTOMRIGHT);
  EXPECT_EQ(FrameHitTest(f, {279, 185}).Code, HTCLIENT);
  f.GripImage = false;  // a skin without grip image has no grip to hit
  EXPECT_EQ(FrameHitTest(f, {285, 185}).Code, HTCLIENT);
  // Without a shown grip, the square between two skinned scroll bars counts as the grip.
  f.GripImage = true;
  f.GripCounts = false;
  EXPECT_EQ(FrameHitTest(f, {285, 185}).Code, HTCLIENT);
  f.ScrollCorner = TacRect{283, 183, 290, 190};
  EXPECT_EQ(FrameHitTest(f, {285, 185}).Code, HTBOTTOMRIGHT);
  EXPECT_EQ(FrameHitTest(f, {281, 181}).Code, HTCLIENT);  // outside the square
}

// With a border window the frame's coordinates hold the shadow and the taller title: the MDI
// buttons lie where the render put them, below what the caption's height alone tells.
TEST(FrameHitTest, MDIButtonsWhereTheRenderPutThem) {
  const TSkinSizes s{"project", 28, 28, 28, 28, 20, 4, 0, 4, 19};
  TacHitFrame f = LaidOut(s);
  f.HasBorderWindow = true;
  f.MenuHeight = 18;
  f.MenuRows = 1;
  f.MDIButtons = true;
  // Shadow 7 and a title 6 pixels taller: the line starts at 4 + 25 + 7 = 36.
  f.MDIMinRect = {230, 37, 246, 53};
  f.MDIRestoreRect = {247, 37, 263, 53};
  f.MDICloseRect = {264, 37, 280, 53};
  struct Row {
    const char* what;
    POINT p;
    int32_t code;
  } rows[] = {
      {"close, upper half", {272, 40}, HTMDICLOSE},
      {"close, lower half", {272, 51}, HTMDICLOSE},
      {"restore", {255, 50}, HTMDIRESTORE},
      {"minimise", {238, 45}, HTMDIMINIMIZE},
      {"the line beside the buttons", {150, 38}, HTMENU},
  };
  for (const Row& r : rows) {
    const TacHitResult h = FrameHitTest(f, r.p);
    EXPECT_EQ(h.Code, r.code) << r.what;
    EXPECT_EQ(h.Hot, hcSet) << r.what;
    EXPECT_EQ(h.HotCode, r.code) << r.what;
  }
  f.MDIButtons = false;
  EXPECT_NE(FrameHitTest(f, {272, 51}).Code, HTMDICLOSE);
}

// The hovered button after a move follows what the hit test found there: a button turns hot,
// a sizing edge or corner hovers none (-1), and where the system's own answer stands (the
// client, the caption, the menu line, nowhere) none (0) even when the frame's answer named a
// hot code; the icon leaves the hover as it is.
TEST(FrameHitTest, HoverAfterAMove) {
  const struct {
    const char* what;
    TacHitResult hit;
    bool changes;
    int32_t hot;
  } rows[] = {
      {"close", {HTCLOSE, hcSet, HTCLOSE}, true, HTCLOSE},
      {"title button", {kTitleButtonCodeBase + 1, hcSet, kTitleButtonCodeBase + 1}, true, kTitleButtonCodeBase + 1},
      {"MDI restore", {HTMDIRESTORE, hcSet, HTMDIRESTORE}, true, HTMDIRESTORE},
      {"grip", {HTBOTTOMRIGHT, hcSet, HTBOTTOMRIGHT}, true, HTBOTTOMRIGHT},
      {"left edge", {HTLEFT, hcEdge, -1}, true, -1},
      {"client", {HTCLIENT, hcSet, 0}, true, 0},
      {"menu rows", {HTMENU, hcSet, HTMENU}, true, 0},
      {"menu in the caption band", {HTMENU, hcNone, 0}, true, 0},
      {"caption", {HTCAPTION, hcNone, 0}, true, 0},
      {"nowhere", {HTNOWHERE, hcNone, 0}, true, 0},
      {"icon", {HTSYSMENU, hcNone, 0}, false, HTCLOSE},
  };
  for (const auto& r : rows) {
    int32_t hot = HTCLOSE;  // hovered before the move
    EXPECT_EQ(HoverAfterMove(r.hit, hot), r.changes) << r.what;
    EXPECT_EQ(hot, r.hot) << r.what;
  }
}

}  // namespace
}  // namespace qv::skin
