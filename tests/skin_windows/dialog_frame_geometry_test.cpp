#include "windows/dialogs/dialog_frame_geometry.h"

#include <gtest/gtest.h>

namespace qv::skin {
namespace {

// A captioned dialog of 300 x 200 with a 3-pixel dialog frame and a 22-pixel caption.
TacFrameLayout Dialog() {
  TacFrameLayout l;
  l.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  l.SysCaption = 22;
  l.SysSmallCaption = 17;
  l.FrameWidth = l.FrameWidthExt = l.InnerFrame = l.InnerFrameExt = 3;
  l.WindowWidth = 300;
  l.WindowHeight = 200;
  l.IconWidth = l.IconHeight = 16;
  return l;
}

// The same dialog under a border window: the frame is drawn outside, the caption is the
// skin's title height, and the shadow lies around it.
TacFrameLayout Bordered() {
  TacFrameLayout l = Dialog();
  l.HasBorderWindow = true;
  l.InnerFrame = l.InnerFrameExt = 0;
  l.FrameWidthExt = 6;
  l.FrameExtra = 3;
  l.SkinTitle = 30;
  l.Shadow = {5, 4, 7, 9};
  l.CenterOffset = 2;
  return l;
}

TEST(DialogFrameGeometry, IconRect) {
  struct Case {
    const char* name;
    TacFrameLayout layout;
    bool centredFrame;
    int32_t left, top;
  };
  TacFrameLayout margin = Dialog();
  margin.IconLeftMargin = 5;
  TacFrameLayout minimised = Dialog();
  minimised.Style = WS_POPUP;
  minimised.Minimized = true;
  TacFrameLayout noCaption = Dialog();
  noCaption.Style = WS_POPUP | WS_BORDER;
  const Case cases[] = {
      {"frame and caption", Dialog(), false, 3, (3 + 22 - 16) / 2},
      {"after BILEFT", margin, false, 8, (3 + 22 - 16) / 2},
      // A minimised dialog keeps its caption.
      {"minimised", minimised, false, 3, (3 + 22 - 16) / 2},
      // Without a caption the icon is centred in the frame alone.
      {"no caption", noCaption, false, 3, (3 - 16) / 2},
      // Under a border window: after the extended frame and the shadow, in the skin's title.
      {"border window", Bordered(), false, 6 + 5, 4 + (30 - 16) / 2},
      // A centred frame moves it by CENTEROFFSET, but only under a border window.
      {"centred frame", Bordered(), true, 6 + 5, 4 + (30 - 16) / 2 + 2},
      {"centred frame, no border window", Dialog(), true, 3, (3 + 22 - 16) / 2},
  };
  for (const Case& c : cases) {
    const TacRect r = DialogIconRect(c.layout, c.centredFrame);
    EXPECT_EQ(r.Left, c.left) << c.name;
    EXPECT_EQ(r.Top, c.top) << c.name;
    EXPECT_EQ(r.Right - r.Left, 16) << c.name;
    EXPECT_EQ(r.Bottom - r.Top, 16) << c.name;
  }
}

// A row 5 pixels down and 18 high; the icon's place after a 3-pixel frame, 16 wide; close
// and help shown, maximise and minimise not.
TacDialogCaptionRow Row() {
  TacDialogCaptionRow r;
  r.Top = 5;
  r.Height = 18;
  r.FrameWidth = 3;
  r.IconWidth = 16;
  r.Buttons[0] = {TacRect{270, 5, 291, 23}, HTCLOSE};
  r.Buttons[1] = {TacRect{}, HTMAXBUTTON};
  r.Buttons[2] = {TacRect{}, HTMINBUTTON};
  r.Buttons[3] = {TacRect{249, 5, 270, 23}, HTHELP};
  return r;
}

TEST(DialogCaptionHit, IconPlaceAndButtons) {
  struct Case {
    const char* name;
    POINT p;
    int32_t code;
  };
  const Case cases[] = {
      {"icon", {3, 5}, HTSYSMENU},
      {"icon's last pixel", {18, 22}, HTSYSMENU},
      {"right of the icon", {19, 10}, 0},
      {"in the frame, left of the icon", {2, 10}, 0},
      {"above the row", {10, 4}, 0},
      {"below the row", {10, 23}, 0},
      {"close", {280, 10}, HTCLOSE},
      // Rectangles end before their right edge: the shared edge is close's.
      {"between help and close", {270, 10}, HTCLOSE},
      {"help", {269, 10}, HTHELP},
      {"right of close", {291, 10}, 0},
      // A button that is not shown answers nowhere, not even at its empty rectangle.
      {"hidden button's origin", {0, 0}, 0},
      {"caption", {150, 10}, 0},
  };
  const TacDialogCaptionRow row = Row();
  for (const Case& c : cases) EXPECT_EQ(DialogCaptionHitAt(row, c.p), c.code) << c.name;
}

TEST(DialogCaptionHit, ButtonsThatCannotActAnswerAsCaption) {
  struct Case {
    int32_t code;
    TacDialogButtonsAct act;
    int32_t answer;
  };
  const Case cases[] = {
      {HTCLOSE, {true, false, false}, HTCLOSE},
      {HTCLOSE, {false, true, true}, HTCAPTION},
      {HTMAXBUTTON, {false, true, false}, HTMAXBUTTON},
      {HTMAXBUTTON, {true, false, true}, HTCAPTION},
      {HTMINBUTTON, {false, false, true}, HTMINBUTTON},
      {HTMINBUTTON, {true, true, false}, HTCAPTION},
      {HTHELP, {false, false, false}, HTHELP},
  };
  for (const Case& c : cases) EXPECT_EQ(DialogButtonAnswer(c.code, c.act), c.answer) << c.code;
}

}  // namespace
}  // namespace qv::skin
