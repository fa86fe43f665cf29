// Right-to-left: BiDiMode sends CM_BIDIMODECHANGED, children with ParentBiDiMode follow their
// parent, the windows are made again with right-to-left styles (an edit's text at the right),
// and DrawTextBiDiModeFlags mirrors the alignment.
#include <gtest/gtest.h>

#include <vector>

#include "gui/edits/combo_box.h"
#include "gui/edits/edit.h"
#include "gui/forms/forms.h"
#include "gui/statics/label.h"
#include "gui_test_support.h"

namespace {

using namespace qv;

// Checks that right-to-left modes and font charsets set on the library's objects arrive in the
// real windows and fonts. A mode set on the form passes to its children, and the tests read it
// back from the controls, from the window styles and from the text flags a label computes.
// BiDiLabel counts the change messages it gets before passing them on. The font test at the end
// asks the system what charset a font handle really has.
class BiDiLabel : public TLabel {
 public:
  using TLabel::TLabel;
  int Changed = 0;
  void Dispatch(TMessage& m) override {
    if (m.Msg == CM_BIDIMODECHANGED) ++Changed;
    TLabel::Dispatch(m);
  }
};

TEST(BiDiModeTest, ChildrenFollowTheParentAndWindowsTakeRightToLeftStyles) {
  qv_test::DialogRecorder dialogs;
  TForm* form = Create<TForm>(Application);
  form->SetBounds(-2000, -2000, 300, 200);
  auto* edit = Create<TEdit>(form);
  edit->SetParent(form);
  auto* combo = Create<TComboBox>(form);
  combo->SetParent(form);
  combo->SetTop(40);
  auto* label = new BiDiLabel(form);
  label->SetParent(form);
  // Makes the windows while the mode is still left-to-right, so that the styles checked later had
  // to change on existing windows.
  form->HandleNeeded();
  EXPECT_FALSE(GetWindowLongA(edit->Handle(), GWL_STYLE) & ES_RIGHT);

  form->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(label->Changed, 1);
  for (TControl* c : std::vector<TControl*>{edit, combo, label}) {
    EXPECT_EQ(c->BiDiMode(), bdRightToLeft);
    EXPECT_TRUE(c->ParentBiDiMode());
    EXPECT_TRUE(c->UseRightToLeftAlignment());
  }
  // The handle is asked for anew at every check, because a mode change makes the window again and
  // an earlier handle would no longer be valid.
  EXPECT_TRUE(GetWindowLongA(edit->Handle(), GWL_STYLE) & ES_RIGHT);
  EXPECT_TRUE(GetWindowLongA(edit->Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING);
  EXPECT_TRUE(GetWindowLongA(combo->Handle(), GWL_EXSTYLE) & WS_EX_RIGHT);

  // A child with a mode of its own keeps it.
  edit->SetBiDiMode(bdLeftToRight);
  EXPECT_FALSE(edit->ParentBiDiMode());
  EXPECT_FALSE(GetWindowLongA(edit->Handle(), GWL_STYLE) & ES_RIGHT);
  form->SetBiDiMode(bdRightToLeftReadingOnly);
  EXPECT_EQ(edit->BiDiMode(), bdLeftToRight);
  EXPECT_EQ(label->BiDiMode(), bdRightToLeftReadingOnly);
  Free(form);
}

TEST(BiDiModeTest, DrawTextFlagsMirrorTheAlignment) {
  qv_test::DialogRecorder dialogs;
  TForm* form = Create<TForm>(Application);
  auto* label = Create<TLabel>(form);
  label->SetParent(form);
  // DT_LEFT is 0, so left is simply the absence of the other flags. Under bdRightToLeft, DT_LEFT
  // gains DT_RIGHT and DT_RIGHT loses it, while centred text stays centred. The last two modes add
  // the reading order and leave the alignment alone.
  struct Case {
    TBiDiMode mode;
    UINT in, out;
  } cases[] = {
      {bdLeftToRight, DT_LEFT, DT_LEFT},
      {bdLeftToRight, DT_RIGHT, DT_RIGHT},
      {bdRightToLeft, DT_LEFT, DT_RIGHT | DT_RTLREADING},
      {bdRightToLeft, DT_RIGHT | DT_VCENTER, DT_VCENTER | DT_RTLREADING},
      {bdRightToLeft, DT_CENTER, DT_CENTER | DT_RTLREADING},
      {bdRightToLeftNoAlign, DT_LEFT, DT_RTLREADING},
      {bdRightToLeftReadingOnly, DT_RIGHT, DT_RIGHT | DT_RTLREADING},
  };
  for (const Case& c : cases) {
    label->SetBiDiMode(c.mode);
    EXPECT_EQ(label->DrawTextBiDiModeFlags(c.in), c.out) << c.mode << " " << c.in;
  }
  Free(form);
}

}  // namespace

namespace {

// The font's charset reaches the system font it makes, and a control's own font passes it
// on to the window.
TEST(FontCharsetTest, TheCharsetReachesTheSystemFontAndTheControlsWindow) {
  using namespace qv;
  TFont font;
  LOGFONTA lf{};
  ASSERT_TRUE(GetObjectA(font.Handle(), sizeof lf, &lf));
  EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
  font.SetCharset(RUSSIAN_CHARSET);
  // The handle is fetched again, since a system font cannot be altered and a new charset needs a
  // new one.
  ASSERT_TRUE(GetObjectA(font.Handle(), sizeof lf, &lf));
  EXPECT_EQ(lf.lfCharSet, RUSSIAN_CHARSET);

  auto* form = Create<TForm>(nullptr);
  auto* edit = Create<TEdit>(form);
  edit->SetParent(form);
  edit->Font()->SetCharset(GREEK_CHARSET);
  // WM_GETFONT returns the font the window itself was given, so this checks more than the
  // control's own Font object.
  auto sent = reinterpret_cast<HFONT>(SendMessageA(edit->Handle(), WM_GETFONT, 0, 0));
  ASSERT_NE(sent, nullptr);
  ASSERT_TRUE(GetObjectA(sent, sizeof lf, &lf));
  EXPECT_EQ(lf.lfCharSet, GREEK_CHARSET);
  Free(form);
}

}  // namespace
