// The border window's hit-test rules on a hand-made frame: the codes of the frame's parts,
// what the owner's state changes, the shadow zone and the cursors.
#include "forms/frame/border_hit_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qv::skin {
namespace {

// A 400 x 300 border window with shadow 11/7/11/11, a 4-pixel system frame, a 30-pixel
// title, close, maximise and minimise buttons at the title's right end and an icon left.
TacBorderHitFrame SampleFrame() {
  // Coordinates count from the border window's own top-left corner, shadow included, so the parts
  // below are already shifted by the shadow.
  TacBorderHitFrame f;
  f.Width = 400;
  f.Height = 300;
  // With these margins the visible window runs from x 11 to 389 and from y 7 to 289; the edge and
  // corner points in the tests lie on or just inside those bounds.
  f.Shadow = {11, 7, 11, 11};
  // Counted from the shadow's end at y 7, four pixels make y 11 the last row that answers HTTOP.
  // The caption buttons start right below it, at y 12.
  f.FrameWidth = 4;
  // The title ends at 7 + 30 = 37, and a menu band, when a case sets one, starts there.
  f.CaptionHeightExt = 30;
  f.Buttons.Rules = {true, true, true, true, true, false};
  // Sizing edges need this flag and a window that is not maximised; the state table turns off one
  // condition at a time.
  f.Buttons.Sizable = true;
  f.Buttons.CloseRect = {360, 12, 380, 30};
  f.Buttons.MaxRect = {340, 12, 360, 30};
  f.Buttons.MinRect = {320, 12, 340, 30};
  // The place is filled in but the Help flag is left alone, so (310, 20) answers HTCAPTION until a
  // case sets Buttons.Help.
  f.Buttons.HelpRect = {300, 12, 320, 30};
  f.IconRect = {20, 14, 36, 30};
  return f;
}

// A menu line of 19 pixels under the title with a maximised MDI child's three buttons at
// its right end.
void MDIButtonsOnLine(TacBorderHitFrame& f) {
  // The band spans y 37 to 56, so the buttons at 39 to 55 fit inside it and the rest of the line
  // still answers HTMENU.
  f.MenuBand = 19;
  f.Buttons.MDIButtons = true;
  f.Buttons.MDIMinRect = {342, 39, 358, 55};
  f.Buttons.MDIRestoreRect = {359, 39, 375, 55};
  f.Buttons.MDICloseRect = {376, 39, 392, 55};
}

TEST(BorderHitTest, CodesOfTheFrameParts) {
  struct Row {
    const char* what;
    POINT p;
    // A code of -1 is the answer when no frame part claims the point, as at (200, 100) in the
    // middle of the window.
    int32_t code;
  } rows[] = {
      {"close button", {370, 20}, HTCLOSE},
      {"maximise button", {350, 20}, HTMAXBUTTON},
      {"minimise button", {330, 20}, HTMINBUTTON},
      {"icon", {25, 20}, HTSYSMENU},
      {"caption", {200, 25}, HTCAPTION},
      {"top edge", {200, 8}, HTTOP},
      {"top edge, last row", {200, 11}, HTTOP},
      {"bottom edge", {200, 288}, HTBOTTOM},
      {"left edge", {12, 150}, HTLEFT},
      {"right edge", {388, 150}, HTRIGHT},
      {"top-left corner", {11, 7}, HTTOPLEFT},
      {"top-right corner", {389, 7}, HTTOPRIGHT},
      {"bottom-left corner", {11, 289}, HTBOTTOMLEFT},
      {"bottom-right corner", {389, 289}, HTBOTTOMRIGHT},
      {"below the title, off the edges", {200, 100}, -1},
  };
  const TacBorderHitFrame f = SampleFrame();
  for (const Row& r : rows) {
    const TacHitResult h = BorderHitTest(f, r.p);
    EXPECT_EQ(h.Code, r.code) << r.what;
    // Only a caption button becomes the hovered one.
    EXPECT_EQ(h.Hot == hcSet, r.code == HTCLOSE || r.code == HTMAXBUTTON || r.code == HTMINBUTTON) << r.what;
  }
}

TEST(BorderHitTest, StateChangesWhatTheFrameAnswers) {
  struct Row {
    const char* what;
    // As a plain function pointer this accepts only lambdas without captures, so each change must
    // carry its own numbers.
    void (*change)(TacBorderHitFrame&);
    POINT p;
    int32_t code;
  } rows[] = {
      {"maximised: no sizing edges", [](TacBorderHitFrame& f) { f.Buttons.Maximized = true; }, {200, 8}, HTCAPTION},
      {"not sizable: no sizing edges", [](TacBorderHitFrame& f) { f.Buttons.Sizable = false; }, {12, 150}, -1},
      {"maximise disabled: its button drags like the caption",
       [](TacBorderHitFrame& f) { f.Buttons.Rules.EnabledMax = false; }, {350, 20}, HTCAPTION},
      {"minimise disabled", [](TacBorderHitFrame& f) { f.Buttons.Rules.EnabledMin = false; }, {330, 20}, HTCAPTION},
      {"help with minimise and maximise is the help button",
       [](TacBorderHitFrame& f) { f.Buttons.Help = true; }, {310, 20}, HTHELP},
      {"without help the help place is caption", [](TacBorderHitFrame&) {}, {310, 20}, HTCAPTION},
      {"enabled title button",
       [](TacBorderHitFrame& f) { f.Buttons.TitleButtons = {{TacRect{260, 12, 280, 30}, true, true}}; }, {270, 20},
       kTitleButtonCodeBase},
      {"disabled title button falls to the caption",
       [](TacBorderHitFrame& f) { f.Buttons.TitleButtons = {{TacRect{260, 12, 280, 30}, true, false}}; }, {270, 20},
       HTCAPTION},
      {"menu band below the title",
       [](TacBorderHitFrame& f) { f.MenuBand = 19; }, {200, 7 + 30 + 10}, HTMENU},
      // A maximised MDI child's buttons on the line (rows 39..55 of the border window, as
      // the render put them below the shadow and the title).
      {"MDI close on the menu line", [](TacBorderHitFrame& f) { MDIButtonsOnLine(f); }, {382, 47}, HTMDICLOSE},
      {"MDI restore, lower half", [](TacBorderHitFrame& f) { MDIButtonsOnLine(f); }, {366, 53}, HTMDIRESTORE},
      {"MDI minimise", [](TacBorderHitFrame& f) { MDIButtonsOnLine(f); }, {350, 45}, HTMDIMINIMIZE},
      {"menu line left of the MDI buttons", [](TacBorderHitFrame& f) { MDIButtonsOnLine(f); }, {200, 45}, HTMENU},
      {"no MDI buttons shown: the line",
       [](TacBorderHitFrame& f) {
         // The helper switches MDIButtons on, so the flag has to be cleared after it. The
         // rectangles stay filled, which shows that the flag alone makes (382, 45) answer HTMENU.
         MDIButtonsOnLine(f);
         f.Buttons.MDIButtons = false;
       },
       {382, 45}, HTMENU},
      {"grip", [](TacBorderHitFrame& f) { f.GripCounts = f.GripImage = true; f.GripPos = {370, 270}; }, {375, 275},
       HTBOTTOMRIGHT},
      {"grip without its image", [](TacBorderHitFrame& f) { f.GripCounts = true; f.GripPos = {370, 270}; }, {375, 275},
       -1},
      {"corner between both scroll bars, no grip shown",
       [](TacBorderHitFrame& f) {
         // GripCounts is not set here, unlike in the grip case above, so the HTBOTTOMRIGHT at the
         // same point has to come from ScrollCorner.
         f.GripImage = true;
         f.GripPos = {370, 270};
         f.ScrollCorner = {365, 265, 389, 289};
       },
       {375, 275}, HTBOTTOMRIGHT},
  };
  for (const Row& r : rows) {
    // Every row changes a fresh frame; with a shared one, a flag such as Maximized would carry
    // over into the rows after it.
    TacBorderHitFrame f = SampleFrame();
    r.change(f);
    EXPECT_EQ(BorderHitTest(f, r.p).Code, r.code) << r.what;
  }
}

TEST(BorderHitTest, ShadowZoneIsEverythingOutsideTheMargins) {
  // The bounds on both sides belong to the window: x 11 and x 400 - 11 = 389 are outside the
  // shadow, while 10 and 390 are in it. Vertically the same holds for 7 and 289 against 6 and 290.
  const TacRect s{11, 7, 11, 11};
  struct Row {
    POINT p;
    bool shadow;
  } rows[] = {{{10, 100}, true}, {{11, 100}, false}, {{389, 100}, false}, {{390, 100}, true},
              {{200, 6}, true},  {{200, 7}, false},  {{200, 289}, false}, {{200, 290}, true}};
  for (const Row& r : rows) EXPECT_EQ(InShadowZone(400, 300, s, r.p), r.shadow) << r.p.x << "," << r.p.y;
}

TEST(BorderHitTest, CursorsOfTheCodes) {
  struct Row {
    int32_t code;
    LPCSTR cursor;
  } rows[] = {{HTCAPTION, IDC_ARROW},        {HTMENU, IDC_ARROW},           {HTLEFT, IDC_SIZEWE},
              {HTRIGHT, IDC_SIZEWE},         {HTTOP, IDC_SIZENS},           {HTBOTTOM, IDC_SIZENS},
              {HTTOPLEFT, IDC_SIZENWSE},     {HTBOTTOMRIGHT, IDC_SIZENWSE}, {HTTOPRIGHT, IDC_SIZENESW},
              {HTBOTTOMLEFT, IDC_SIZENESW},  {HTCLOSE, nullptr},            {HTSYSMENU, nullptr},
              {-1, nullptr}};
  // The IDC_ values are resource numbers cast to pointers, so they are compared as pointers; a
  // string comparison would read from an invalid address.
  for (const Row& r : rows) EXPECT_EQ(BorderCursorFor(r.code), r.cursor) << r.code;
}

}  // namespace
}  // namespace qv::skin
