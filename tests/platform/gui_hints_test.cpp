// Hints: the real mouse resting on a control with ShowHint brings up the hint window with
// the control's hint (after CM_HINTSHOW, which may change or refuse it); moving off, a
// click and Application.ShowHint off take it away; ParentShowHint follows the parent.
#include <gtest/gtest.h>

#include <string>

#include "gui/buttons/button.h"
#include "gui/forms/forms.h"
#include "gui/controls/hint_window.h"
#include "gui/statics/label.h"
#include "gui_test_support.h"

namespace {

using namespace qv;

// A label that answers CM_HINTSHOW: it may replace the text or refuse the hint.
class HintLabel : public TLabel {
 public:
  using TLabel::TLabel;
  std::string Replace;
  bool Refuse = false;
  int Asked = 0;
  TControl* AskedFor = nullptr;
  int Pause = -1;  // >= 0: the pause this label asks for
  int PauseAsked = 0;
  void Dispatch(TMessage& m) override {
    if (m.Msg == CM_HINTSHOWPAUSE) {
      ++PauseAsked;
      if (Pause >= 0) *reinterpret_cast<int*>(m.LParam) = Pause;
      return;
    }
    if (m.Msg == CM_HINTSHOW) {
      ++Asked;
      auto* info = reinterpret_cast<THintInfo*>(m.LParam);
      AskedFor = info->HintControl;
      if (!Replace.empty()) info->HintStr = Replace;
      m.Result = Refuse ? 1 : 0;
      return;
    }
    TLabel::Dispatch(m);
  }
};

class HintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
    saved = HintSettings();
    HintSettings().HintPause = 60;
    HintSettings().HintShortPause = 20;
    HintSettings().HintHidePause = 5000;
    Application->SetShowHint(true);
    form = Create<TForm>(Application);
    form->SetBounds(100, 100, 320, 200);
    button = Create<TButton>(form);
    button->SetParent(form);
    button->SetBounds(20, 20, 100, 30);
    button->SetCaption("OK");
    button->SetHint("Speichert die Nachricht|Lange Erklärung");
    button->SetShowHint(true);
    label = new HintLabel(form);
    label->SetParent(form);
    label->SetBounds(20, 100, 120, 20);
    label->SetCaption("Beschriftung");
    label->SetHint("Etikett");
    form->Show();
    SetForegroundWindow(form->Handle());
    qv_test::PumpPending();
  }
  void TearDown() override {
    CancelHint();
    Free(form);
    HintSettings() = saved;
    Application->SetShowHint(true);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
    qv_test::PumpPending();
  }
  // Puts the real mouse on the control's point (x, y), moving it there in two steps.
  static void MouseTo(TControl* c, int x, int y) {
    POINT p = c->ClientToScreen(POINT{x, y});
    SetCursorPos(p.x - 1, p.y);
    qv_test::PumpPending();
    SetCursorPos(p.x, p.y);
  }
  static bool HintShownWith(const std::string& text) {
    THintWindow* w = ActiveHintWindow();
    return w && w->HandleAllocated() && IsWindowVisible(w->Handle()) && w->Caption() == text;
  }

  qv_test::DialogRecorder dialogs;
  THintSettings saved;
  TForm* form = nullptr;
  TButton* button = nullptr;
  HintLabel* label = nullptr;
};

TEST_F(HintTest, TheShortHintAppearsAfterTheMouseRestsAndGoesWhenItLeaves) {
  MouseTo(button, 30, 10);
  ASSERT_TRUE(qv_test::PumpUntil([] { return ActiveHintWindow() != nullptr; }, 5000));
  EXPECT_TRUE(HintShownWith("Speichert die Nachricht"));
  EXPECT_EQ(ActiveHintControl(), button);
  // Below the cursor, on top of everything, not active.
  THintWindow* w = ActiveHintWindow();
  RECT r{};
  GetWindowRect(w->Handle(), &r);
  POINT cur{};
  GetCursorPos(&cur);
  EXPECT_GT(r.top, cur.y);
  EXPECT_TRUE(GetWindowLongA(w->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_NE(GetForegroundWindow(), w->Handle());

  // Off the button onto the form (which shows no hints): the hint goes.
  MouseTo(form, 250, 150);
  EXPECT_TRUE(qv_test::PumpUntil([] { return ActiveHintWindow() == nullptr; }, 5000));
}

TEST_F(HintTest, APressHidesTheHint) {
  MouseTo(button, 30, 10);
  ASSERT_TRUE(qv_test::PumpUntil([] { return ActiveHintWindow() != nullptr; }, 5000));
  button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 10));
  EXPECT_EQ(ActiveHintWindow(), nullptr);
  button->Perform(WM_LBUTTONUP, 0, MAKELPARAM(30, 10));
}

TEST_F(HintTest, NoHintWithoutShowHintOrWithTheApplicationsShowHintOff) {
  // The label has a hint but no ShowHint of its own, and its parent shows none.
  MouseTo(label, 10, 5);
  EXPECT_FALSE(qv_test::PumpUntil([] { return ActiveHintWindow() != nullptr; }, 400));
  EXPECT_EQ(label->Asked, 0);

  Application->SetShowHint(false);
  MouseTo(button, 30, 10);
  EXPECT_FALSE(qv_test::PumpUntil([] { return ActiveHintWindow() != nullptr; }, 400));
}

TEST_F(HintTest, ParentShowHintTakesTheParentsValueUntilShowHintIsSet) {
  EXPECT_TRUE(label->ParentShowHint());
  EXPECT_FALSE(label->ShowHint());
  form->SetShowHint(true);
  EXPECT_TRUE(label->ShowHint());  // follows the form
  label->SetShowHint(false);
  EXPECT_FALSE(label->ParentShowHint());
  EXPECT_FALSE(label->ShowHint());
  label->SetParentShowHint(true);
  EXPECT_TRUE(label->ShowHint());
}

TEST_F(HintTest, CMHintShowMayChangeTheTextOrRefuseTheHint) {
  form->SetShowHint(true);  // the graphic label shows hints through its parent
  label->Replace = "Anderer Text";
  MouseTo(label, 10, 5);
  ASSERT_TRUE(qv_test::PumpUntil([] { return ActiveHintWindow() != nullptr; }, 5000));
  EXPECT_TRUE(HintShownWith("Anderer Text"));
  EXPECT_EQ(label->AskedFor, label);

  CancelHint();
  label->Replace.clear();
  label->Refuse = true;
  const int before = label->Asked;
  MouseTo(form, 250, 150);
  qv_test::PumpPending();
  MouseTo(label, 12, 6);
  EXPECT_TRUE(qv_test::PumpUntil([&] { return label->Asked > before; }, 5000));
  qv_test::PumpUntil([] { return false; }, 150);
  EXPECT_EQ(ActiveHintWindow(), nullptr);
}

TEST_F(HintTest, TheControlMayLengthenThePause) {
  form->SetShowHint(true);
  label->Pause = 60000;
  MouseTo(label, 10, 5);
  EXPECT_TRUE(qv_test::PumpUntil([&] { return label->PauseAsked > 0; }, 5000));
  EXPECT_FALSE(qv_test::PumpUntil([] { return ActiveHintWindow() != nullptr; }, 400));
  EXPECT_EQ(label->Asked, 0);
}

TEST_F(HintTest, AFreedControlTakesItsHintWithIt) {
  MouseTo(button, 30, 10);
  ASSERT_TRUE(qv_test::PumpUntil([] { return ActiveHintWindow() != nullptr; }, 5000));
  Free(button);
  button = nullptr;
  EXPECT_EQ(ActiveHintWindow(), nullptr);
  EXPECT_EQ(ActiveHintControl(), nullptr);
  qv_test::PumpUntil([] { return false; }, 100);  // the timer finds nothing to touch
}

// Counts the hit tests its window is asked.
class HitCountingForm : public TForm {
 public:
  using TForm::TForm;
  int HitTests = 0;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_NCHITTEST) ++HitTests;
    TForm::Dispatch(m);
  }
};

// Looking for the control under the mouse asks no window for a hit test: a window may take
// one as the mouse being over that part of its frame (and end a press held there, as a
// skinned caption button would).
TEST_F(HintTest, TheControlUnderTheMouseIsFoundWithoutAHitTest) {
  auto* other = new HitCountingForm(Application);
  other->SetBounds(480, 120, 240, 160);
  other->SetShowHint(true);
  other->SetHint("Anderes Fenster");
  other->Show();
  qv_test::PumpPending();
  const POINT inside = other->ClientToScreen(POINT{120, 80});
  SetCursorPos(inside.x, inside.y);
  // Held as for a press (the system's own leave tracking, which hit-tests under Wine, is
  // not asked for then).
  SetCapture(other->Handle());
  other->HitTests = 0;
  SendMessageA(other->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 80));
  EXPECT_EQ(other->HitTests, 0);
  ReleaseCapture();
  // It is still found: the hint comes for it.
  EXPECT_TRUE(qv_test::PumpUntil([] { return ActiveHintWindow() != nullptr; }, 5000));
  EXPECT_EQ(ActiveHintControl(), other);
  CancelHint();
  Free(other);
}

}  // namespace

namespace {

// Screen positions of a form's controls count from the client area inside the form's frame.
TEST(ClientOriginTest, ControlsOfAFramedFormMapFromItsClientArea) {
  qv_test::DialogRecorder dialogs;
  TForm* form = Create<TForm>(Application);
  form->SetBounds(100, 100, 320, 200);
  auto* button = Create<TButton>(form);
  button->SetParent(form);
  button->SetBounds(20, 20, 100, 30);
  auto* label = Create<TLabel>(form);
  label->SetParent(form);
  label->SetBounds(30, 70, 100, 20);
  form->HandleNeeded();
  POINT formOrigin{0, 0};
  ::ClientToScreen(form->Handle(), &formOrigin);
  POINT buttonOrigin{0, 0};
  ::ClientToScreen(button->Handle(), &buttonOrigin);
  EXPECT_GT(formOrigin.y, 100);  // below the caption
  const POINT f = form->ClientToScreen(POINT{0, 0});
  const POINT b = button->ClientToScreen(POINT{0, 0});
  const POINT l = label->ClientToScreen(POINT{1, 2});
  EXPECT_EQ(f.x, formOrigin.x);
  EXPECT_EQ(f.y, formOrigin.y);
  EXPECT_EQ(b.x, buttonOrigin.x);
  EXPECT_EQ(b.y, buttonOrigin.y);
  EXPECT_EQ(l.x, formOrigin.x + 31);
  EXPECT_EQ(l.y, formOrigin.y + 72);
  const POINT back = label->ScreenToClient(l);
  EXPECT_EQ(back.x, 1);
  EXPECT_EQ(back.y, 2);
  Free(form);
}

}  // namespace
