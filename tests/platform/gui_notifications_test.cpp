// The component messages the class library sends on its own: mouse enter and leave under
// the real mouse, the focus messages and the default button's look, dialog keys and
// accelerators, value changes, application activation, cancel mode, window rebuilds,
// menu changes and system colour changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classes/publish.h"
#include "gui/buttons/button.h"
#include "gui/buttons/check_box.h"
#include "gui/edits/combo_box.h"
#include "gui/edits/edit.h"
#include "gui/forms/forms.h"
#include "gui/statics/label.h"
#include "gui/forms/menus.h"
#include "gui/input/mouse_tracking.h"
#include "gui/statics/panel.h"
#include "gui/buttons/speed_button.h"
#include "gui/bars/tool_bar.h"
#include "gui_test_support.h"

namespace {

using namespace qv;

// Takes over a control's WindowProc and writes down the component messages it sees.
class TNoteTaker : public TObject {
 public:
  TNoteTaker(TControl* Control, std::vector<std::pair<TControl*, UINT>>* Log, std::vector<UINT> Msgs)
      : control_(Control), log_(Log), msgs_(std::move(Msgs)) {
    saved_ = Control->WindowProc;
    Control->WindowProc = TWndMethod(this, &TNoteTaker::Hook);
  }
  ~TNoteTaker() override { control_->WindowProc = saved_; }
  // The LParams of the mouse messages this control saw.
  std::vector<LPARAM> MouseParams;
  bool Swallow = 0;
  UINT SwallowMsg = 0;

 private:
  void Hook(TMessage& m) {
    for (UINT x : msgs_)
      if (m.Msg == x) {
        if (m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE) {
          MouseParams.push_back(m.LParam);
          // Only the control's own enter and leave go into the order (one without a control
          // in LParam is its own too).
          if (m.LParam == reinterpret_cast<LPARAM>(control_) || m.LParam == 0) log_->emplace_back(control_, m.Msg);
        } else {
          log_->emplace_back(control_, m.Msg);
        }
      }
    if (Swallow && m.Msg == SwallowMsg) return;
    saved_(m);
  }
  TControl* control_;
  std::vector<std::pair<TControl*, UINT>>* log_;
  std::vector<UINT> msgs_;
  TWndMethod saved_;
};

// A windowless control that paints nothing.
class TPlainGraphic : public TGraphicControl {
  QV_CLASS(TPlainGraphic)
 public:
  using TGraphicControl::TGraphicControl;
};
QV_SIMPLE_CLASS(TPlainGraphic, TGraphicControl)

using Log = std::vector<std::pair<TControl*, UINT>>;

class NotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(0, 0);
    form = Create<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 420, 260);
  }
  void TearDown() override {
    notes.clear();
    Free(form);
    SetCursorPos(0, 0);
    qv_test::PumpPending();
  }
  template <class T>
  T* Add(int x, int y, int w, int h) {
    auto* c = Create<T>(form);
    c->SetParent(form);
    c->SetBounds(x, y, w, h);
    return c;
  }
  void ShowForm() {
    form->Show();
    SetForegroundWindow(form->Handle());
    qv_test::PumpUntil([&] { return form->Active(); }, 3000);
    qv_test::PumpPending();
  }
  void Note(TControl* c, std::vector<UINT> msgs) { notes.push_back(std::make_unique<TNoteTaker>(c, &log, msgs)); }
  // Moves the real mouse to the centre of a control (or a given screen point) and waits
  // until the mouse control is the expected one.
  bool MoveTo(POINT screen, TControl* expected) {
    SetCursorPos(screen.x, screen.y);
    return qv_test::PumpUntil([&] { return MouseControl() == expected; }, 3000);
  }
  POINT CentreOf(TControl* c) {
    POINT p{c->Width() / 2, c->Height() / 2};
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      ::ClientToScreen(w->Handle(), &p);
    } else {
      p.x += c->Left();
      p.y += c->Top();
      ::ClientToScreen(c->Parent()->Handle(), &p);
    }
    return p;
  }

  qv_test::DialogRecorder dialogs;
  TForm* form = nullptr;
  Log log;
  std::vector<std::unique_ptr<TNoteTaker>> notes;
};

TEST_F(NotificationTest, RealMouseEntersAndLeavesEachControlOnceInOrder) {
  auto* edit = Add<TEdit>(10, 10, 120, 24);
  auto* combo = Add<TComboBox>(10, 50, 160, 24);  // drop-down style: an edit part of its own
  auto* label = Add<TLabel>(10, 100, 120, 20);
  label->SetAutoSize(false);
  label->SetCaption("Beschriftung");
  auto* graphic = Add<TPlainGraphic>(10, 140, 80, 40);
  ShowForm();
  for (TControl* c : std::vector<TControl*>{edit, combo, label, graphic, form}) Note(c, {CM_MOUSEENTER, CM_MOUSELEAVE});

  HWND comboEdit = FindWindowExA(combo->Handle(), nullptr, "Edit", nullptr);
  ASSERT_NE(comboEdit, nullptr);
  RECT er{};
  GetWindowRect(comboEdit, &er);
  RECT cr{};
  GetWindowRect(combo->Handle(), &cr);

  ASSERT_TRUE(MoveTo(CentreOf(edit), edit));
  ASSERT_TRUE(MoveTo(POINT{er.left + 5, (er.top + er.bottom) / 2}, combo));  // the combo box's edit part
  // Over the box's own button and back onto its edit part: still the same control.
  MoveTo(POINT{cr.right - 4, (cr.top + cr.bottom) / 2}, combo);
  MoveTo(POINT{er.left + 8, (er.top + er.bottom) / 2}, combo);
  ASSERT_TRUE(MoveTo(CentreOf(label), label));
  ASSERT_TRUE(MoveTo(CentreOf(graphic), graphic));
  ASSERT_TRUE(MoveTo(POINT{100 + 300, 100 + 200}, form));  // the form's empty client area
  ASSERT_TRUE(MoveTo(POINT{5, 5}, nullptr));                // off the program

  const Log want{{edit, CM_MOUSEENTER},    {edit, CM_MOUSELEAVE},  {combo, CM_MOUSEENTER},  {combo, CM_MOUSELEAVE},
                 {label, CM_MOUSEENTER},   {label, CM_MOUSELEAVE}, {graphic, CM_MOUSEENTER}, {graphic, CM_MOUSELEAVE},
                 {form, CM_MOUSEENTER},    {form, CM_MOUSELEAVE}};
  // The form's own enter and leave around the first control are there too, when the
  // cursor crossed the form's empty area on the way in; leave them out of the order.
  Log own;
  for (auto& e : log)
    if (!(e.first == form && (&e - &log[0]) < 2)) own.push_back(e);
  EXPECT_EQ(own, want);

  // The form heard of every control's enter and leave, with the control in LParam.
  const std::vector<LPARAM>& formHeard = notes.back()->MouseParams;
  for (TControl* c : std::vector<TControl*>{edit, combo, label, graphic})
    EXPECT_EQ(std::count(formHeard.begin(), formHeard.end(), reinterpret_cast<LPARAM>(c)), 2) << c->ClassName();
}

TEST_F(NotificationTest, PressedButtonLeavesWhenDraggedOffAndEntersWhenBack) {
  auto* button = Add<TButton>(10, 10, 100, 30);
  auto* other = Add<TButton>(10, 60, 100, 30);
  ShowForm();
  Note(button, {CM_MOUSEENTER, CM_MOUSELEAVE});
  Note(other, {CM_MOUSEENTER, CM_MOUSELEAVE});
  ASSERT_TRUE(MoveTo(CentreOf(button), button));
  INPUT down{};
  down.type = INPUT_MOUSE;
  down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  SendInput(1, &down, sizeof down);
  ASSERT_TRUE(qv_test::PumpUntil([&] { return GetCapture() == button->Handle(); }, 3000));
  // While the button holds the capture, the other button under the cursor is not entered.
  ASSERT_TRUE(MoveTo(CentreOf(other), nullptr));
  ASSERT_TRUE(MoveTo(CentreOf(button), button));
  INPUT up{};
  up.type = INPUT_MOUSE;
  up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &up, sizeof up);
  qv_test::PumpUntil([&] { return GetCapture() == nullptr; }, 3000);
  EXPECT_EQ(log, (Log{{button, CM_MOUSEENTER}, {button, CM_MOUSELEAVE}, {button, CM_MOUSEENTER}}));
}

TEST_F(NotificationTest, FreedMouseControlIsForgottenWithoutMessages) {
  auto* graphic = Add<TPlainGraphic>(10, 10, 80, 40);
  ShowForm();
  ASSERT_TRUE(MoveTo(CentreOf(graphic), graphic));
  Free(graphic);
  EXPECT_EQ(MouseControl(), nullptr);
  EXPECT_TRUE(MoveTo(POINT{5, 5}, nullptr));
}

TEST_F(NotificationTest, SpeedButtonsAndToolBarsHearOfTheRealMouseOnceEach) {
  auto* a = Add<TSpeedButton>(10, 10, 40, 30);
  a->SetFlat(true);
  auto* b = Add<TSpeedButton>(60, 10, 40, 30);
  auto* bar = Add<TToolBar>(10, 100, 300, 30);
  bar->SetAlign(alNone);
  bar->SetBounds(10, 100, 300, 30);
  auto* tool = Create<TToolButton>(form);
  tool->SetParent(bar);
  ShowForm();
  for (TControl* c : std::vector<TControl*>{a, b, bar, tool}) Note(c, {CM_MOUSEENTER, CM_MOUSELEAVE});

  ASSERT_TRUE(MoveTo(CentreOf(a), a));
  EXPECT_TRUE(a->MouseInControl());
  // A second move over the same button is no second enter.
  MoveTo(POINT{CentreOf(a).x + 3, CentreOf(a).y}, a);
  ASSERT_TRUE(MoveTo(CentreOf(b), b));
  EXPECT_FALSE(a->MouseInControl());
  EXPECT_TRUE(b->MouseInControl());
  POINT empty{0, 15};  // the bar's empty part, right of its one button
  ::ClientToScreen(bar->Handle(), &empty);
  empty.x += 250;
  ASSERT_TRUE(MoveTo(empty, bar));
  EXPECT_FALSE(b->MouseInControl());
  ASSERT_TRUE(MoveTo(CentreOf(tool), tool));
  ASSERT_TRUE(MoveTo(POINT{5, 5}, nullptr));
  qv_test::PumpPending();
  EXPECT_EQ(log, (Log{{a, CM_MOUSEENTER},
                      {a, CM_MOUSELEAVE},
                      {b, CM_MOUSEENTER},
                      {b, CM_MOUSELEAVE},
                      {bar, CM_MOUSEENTER},
                      {bar, CM_MOUSELEAVE},
                      {tool, CM_MOUSEENTER},
                      {tool, CM_MOUSELEAVE}}));
}

TEST_F(NotificationTest, SpeedButtonDisabledUnderTheMouseIsNotUnderItUntilEnabledAgain) {
  auto* a = Add<TSpeedButton>(10, 10, 40, 30);
  a->SetFlat(true);
  ShowForm();
  Note(a, {CM_MOUSEENTER, CM_MOUSELEAVE});
  ASSERT_TRUE(MoveTo(CentreOf(a), a));
  ASSERT_TRUE(a->MouseInControl());
  a->SetEnabled(false);
  EXPECT_FALSE(a->MouseInControl());
  a->SetEnabled(true);
  EXPECT_TRUE(a->MouseInControl());
  // Still the one enter: the mouse never went.
  qv_test::PumpPending();
  EXPECT_EQ(log, (Log{{a, CM_MOUSEENTER}}));
  ASSERT_TRUE(MoveTo(POINT{5, 5}, nullptr));
  EXPECT_FALSE(a->MouseInControl());
}

TEST_F(NotificationTest, SpeedButtonPressedAndReleasedOffItLeavesOnce) {
  auto* a = Add<TSpeedButton>(10, 10, 40, 30);
  ShowForm();
  Note(a, {CM_MOUSEENTER, CM_MOUSELEAVE});
  ASSERT_TRUE(MoveTo(CentreOf(a), a));
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  SendInput(1, &in, sizeof in);
  ASSERT_TRUE(qv_test::PumpUntil([&] { return a->State() == bsDown; }, 3000));
  // Dragged off onto the form: the pressing button keeps the capture, so nothing is entered.
  ASSERT_TRUE(MoveTo(POINT{100 + 300, 100 + 200}, nullptr));
  EXPECT_FALSE(a->MouseInControl());
  EXPECT_EQ(a->State(), bsUp);
  // Released there: the capture ends and the form under the cursor is entered.
  in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &in, sizeof in);
  ASSERT_TRUE(qv_test::PumpUntil([&] { return MouseControl() == form; }, 3000));
  EXPECT_EQ(log, (Log{{a, CM_MOUSEENTER}, {a, CM_MOUSELEAVE}}));
}

// Three buttons and an edit: "&OK" is the default button, "Abbruch" the cancel button.
class FocusTest : public NotificationTest {
 protected:
  void SetUp() override {
    NotificationTest::SetUp();
    edit = Add<TEdit>(10, 10, 120, 24);
    edit->SetTabOrder(0);
    ok = Add<TButton>(10, 50, 80, 25);
    ok->SetCaption("&OK");
    ok->SetDefault(true);
    other = Add<TButton>(100, 50, 80, 25);
    other->SetCaption("&Weiter");
    cancel = Add<TButton>(190, 50, 80, 25);
    cancel->SetCaption("Abbruch");
    cancel->SetCancel(true);
    ok->OnClick = TNotifyEvent(&clickLog, &ClickLog::Clicked);
    other->OnClick = TNotifyEvent(&clickLog, &ClickLog::Clicked);
    cancel->OnClick = TNotifyEvent(&clickLog, &ClickLog::Clicked);
    form->SetActiveControl(edit);
    ShowForm();
    ASSERT_TRUE(qv_test::PumpUntil([&] { return GetFocus() == edit->Handle(); }, 3000));
  }
  struct ClickLog : TObject {
    std::vector<TControl*> v;
    void Clicked(TObject* Sender) { v.push_back(static_cast<TControl*>(Sender)); }
  } clickLog;
  static bool LooksDefault(TButton* b) {
    return (GetWindowLongA(b->Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  }
  // A key as the keyboard delivers it to the focused window.
  void Key(UINT msg, WPARAM key, LPARAM data = 1) {
    PostMessageA(GetFocus(), msg, key, data);
    qv_test::PumpPending();
  }

  TEdit* edit = nullptr;
  TButton* ok = nullptr;
  TButton* other = nullptr;
  TButton* cancel = nullptr;
  std::vector<TControl*>& clicks = clickLog.v;
};

TEST_F(FocusTest, TabMovesFocusWithExitEnterAndFocusChanged) {
  Note(edit, {CM_ENTER, CM_EXIT});
  Note(ok, {CM_ENTER, CM_EXIT, CM_FOCUSCHANGED});
  Note(form, {CM_FOCUSCHANGED});
  EXPECT_TRUE(LooksDefault(ok));
  Key(WM_KEYDOWN, VK_TAB);
  ASSERT_EQ(GetFocus(), ok->Handle());
  EXPECT_EQ(log, (Log{{edit, CM_EXIT}, {ok, CM_ENTER}, {form, CM_FOCUSCHANGED}, {ok, CM_FOCUSCHANGED}}));
  EXPECT_EQ(form->FocusedControl(), ok);
  EXPECT_EQ(form->ActiveControl(), ok);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusTest, DefaultLookFollowsTheFocusedButton) {
  EXPECT_TRUE(LooksDefault(ok));
  EXPECT_FALSE(LooksDefault(other));
  // A click on the other button focuses it: it takes the default look.
  POINT p = CentreOf(other);
  SetCursorPos(p.x, p.y);
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof(INPUT));
  ASSERT_TRUE(qv_test::PumpUntil([&] { return clicks.size() == 1; }, 3000));
  EXPECT_EQ(GetFocus(), other->Handle());
  EXPECT_TRUE(LooksDefault(other));
  EXPECT_FALSE(LooksDefault(ok));
  // Enter now clicks the focused button, not the default one.
  Key(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(clicks, (std::vector<TControl*>{other, other}));
  // Back in the edit, the default button has its look again.
  edit->SetFocus();
  qv_test::PumpPending();
  EXPECT_TRUE(LooksDefault(ok));
  EXPECT_FALSE(LooksDefault(other));
}

TEST_F(FocusTest, EnterAndEscapeReachTheDefaultAndCancelButtons) {
  Key(WM_KEYDOWN, VK_RETURN);
  Key(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(clicks, (std::vector<TControl*>{ok, cancel}));
  // A control that wants every key keeps Enter: a multi-line memo.
  auto* memo = Add<TMemo>(10, 100, 200, 80);
  memo->SetFocus();
  qv_test::PumpPending();
  Key(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(clicks.size(), 2u);
}

// A label answers its accelerator only while it shows it and is enabled, and only when its
// control can take the focus; otherwise the character goes on unanswered.
TEST_F(FocusTest, ALabelsAcceleratorFocusesItsControlOnlyWhenBothAreReady) {
  auto* label = Add<TLabel>(150, 10, 80, 20);
  label->SetCaption("&Name");
  label->SetFocusControl(edit);
  struct Case {
    const char* name;
    bool showAccel, labelEnabled, editEnabled;
    WPARAM ch;
    bool focuses;
  };
  const Case cases[] = {
      {"its letter", true, true, true, 'n', true},
      {"its letter in upper case", true, true, true, 'N', true},
      {"another letter", true, true, true, 'a', false},
      {"accelerator not shown", false, true, true, 'n', false},
      {"label disabled", true, false, true, 'n', false},
      {"control disabled", true, true, false, 'n', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ok->SetFocus();
    qv_test::PumpPending();
    label->SetShowAccelChar(c.showAccel);
    label->SetEnabled(c.labelEnabled);
    edit->SetEnabled(c.editEnabled);
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, c.ch, 0), c.focuses ? 1 : 0);
    EXPECT_EQ(GetFocus() == edit->Handle(), c.focuses);
    label->SetShowAccelChar(true);
    label->SetEnabled(true);
    edit->SetEnabled(true);
  }
  // A label whose control is gone answers nothing.
  label->SetFocusControl(nullptr);
  EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'n', 0), 0);
}

TEST_F(FocusTest, AltAndAcceleratorClickTheButtonAndLabelsFocusTheirControl) {
  auto* label = Add<TLabel>(150, 10, 80, 20);
  label->SetCaption("&Name");
  label->SetFocusControl(edit);
  auto* box = Add<TCheckBox>(10, 100, 120, 20);
  box->SetCaption("&Sound");
  ok->SetFocus();
  qv_test::PumpPending();
  const LPARAM alt = 1 | (1 << 29);
  Key(WM_SYSCHAR, 'w', alt);  // "&Weiter"
  EXPECT_EQ(clicks, (std::vector<TControl*>{other}));
  Key(WM_SYSCHAR, 'N', alt);  // the label hands its accelerator to the edit
  EXPECT_EQ(GetFocus(), edit->Handle());
  Key(WM_SYSCHAR, 's', alt);
  EXPECT_EQ(GetFocus(), box->Handle());
  EXPECT_TRUE(box->Checked());
  // Without Alt, a letter typed into the edit stays there; typed on a button it is a
  // mnemonic. "&&" is no accelerator.
  edit->SetFocus();
  qv_test::PumpPending();
  Key(WM_CHAR, 'o');
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(edit->Text(), "o");
  other->SetCaption("A&&B");
  cancel->SetFocus();
  qv_test::PumpPending();
  Key(WM_CHAR, 'o');
  Key(WM_CHAR, 'b');
  EXPECT_EQ(clicks, (std::vector<TControl*>{other, ok}));
}

// Real key strokes to the focused window (the form is in front).
void Type(WORD Key) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = Key;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

TEST_F(FocusTest, EnterAndEscapeTypedIntoAComboBoxsEditPartReachTheDefaultAndCancelButtons) {
  auto* combo = Add<TComboBox>(10, 100, 150, 24);
  combo->Items()->Add("eins");
  combo->Items()->Add("zwei");
  combo->SetText("eins");
  combo->SetFocus();
  qv_test::PumpPending();
  HWND part = GetFocus();
  ASSERT_EQ(GetParent(part), combo->Handle()) << "the focus is in the edit part";
  Note(form, {CM_DIALOGKEY});
  Type(VK_RETURN);
  ASSERT_TRUE(qv_test::PumpUntil([&] { return clicks.size() == 1; }, 3000));
  Type(VK_ESCAPE);
  ASSERT_TRUE(qv_test::PumpUntil([&] { return clicks.size() == 2; }, 3000));
  qv_test::PumpPending();
  EXPECT_EQ(clicks, (std::vector<TControl*>{ok, cancel}));
  EXPECT_EQ(log, (Log{{form, CM_DIALOGKEY}, {form, CM_DIALOGKEY}}));
  // The keys were used up: no character of them reached the edit part.
  EXPECT_EQ(combo->Text(), "eins");
  EXPECT_EQ(GetFocus(), part);
  // With the list open, Enter is the box's own (the list closes on it): no dialog key.
  combo->SetDroppedDown(true);
  ASSERT_TRUE(combo->DroppedDown());
  Type(VK_RETURN);
  qv_test::PumpUntil([&] { return !combo->DroppedDown() || clicks.size() > 2; }, 500);
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_EQ(log.size(), 2u);
  combo->SetDroppedDown(false);
}

TEST_F(FocusTest, TabInAComboBoxsEditPartGoesOnFromTheBox) {
  auto* combo = Add<TComboBox>(10, 100, 150, 24);
  combo->SetTabOrder(1);  // after the edit, before the buttons
  combo->SetFocus();
  qv_test::PumpPending();
  ASSERT_EQ(GetParent(GetFocus()), combo->Handle());
  // Through the program's own message loop, which takes Tab before the window does.
  PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
  Application->ProcessMessages();
  EXPECT_EQ(GetFocus(), ok->Handle());
}

TEST_F(FocusTest, ArrowKeysMoveTheFocusAmongControlsThatDoNotWantThem) {
  ok->SetFocus();
  qv_test::PumpPending();
  Note(ok, {CM_EXIT});
  Note(other, {CM_ENTER});
  Type(VK_RIGHT);
  ASSERT_TRUE(qv_test::PumpUntil([&] { return GetFocus() == other->Handle(); }, 3000));
  qv_test::PumpPending();
  EXPECT_EQ(log, (Log{{ok, CM_EXIT}, {other, CM_ENTER}}));
  // Up goes back; a control that is no tab stop is still reached by the arrows.
  other->SetTabStop(false);
  Key(WM_KEYDOWN, VK_UP);
  EXPECT_EQ(GetFocus(), ok->Handle());
  Key(WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(GetFocus(), other->Handle());
  // Round from the last control of the group to the first.
  cancel->SetFocus();
  qv_test::PumpPending();
  Key(WM_KEYDOWN, VK_RIGHT);
  EXPECT_EQ(GetFocus(), edit->Handle());
  // The edit wants its arrows: they move the caret, not the focus.
  edit->SetText("abc");
  Key(WM_KEYDOWN, VK_LEFT);
  Key(WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(GetFocus(), edit->Handle());
  // A control inside a panel moves only within the panel.
  auto* panel = Add<TPanel>(10, 150, 300, 60);
  auto* inner1 = Create<TButton>(form);
  inner1->SetParent(panel);
  inner1->SetBounds(5, 5, 80, 25);
  auto* inner2 = Create<TButton>(form);
  inner2->SetParent(panel);
  inner2->SetBounds(100, 5, 80, 25);
  inner2->SetFocus();
  qv_test::PumpPending();
  Key(WM_KEYDOWN, VK_RIGHT);
  EXPECT_EQ(GetFocus(), inner1->Handle());
  EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusTest, PressElsewhereCancelsTheActiveControlsMode) {
  auto* combo = Add<TComboBox>(10, 100, 150, 24);
  combo->Items()->Add("eins");
  combo->Items()->Add("zwei");
  combo->SetFocus();
  qv_test::PumpPending();
  ASSERT_EQ(form->ActiveControl(), combo);
  Note(combo, {CM_CANCELMODE});
  combo->SetDroppedDown(true);
  ASSERT_TRUE(combo->DroppedDown());
  auto* graphic = Add<TPlainGraphic>(300, 100, 50, 50);
  graphic->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  graphic->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(log, (Log{{combo, CM_CANCELMODE}}));
  EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(NotificationTest, ValueChangesSendChanged) {
  auto* box = Add<TCheckBox>(10, 10, 100, 20);
  auto* edit = Add<TEdit>(10, 40, 100, 24);
  form->HandleNeeded();
  Note(box, {CM_CHANGED});
  Note(edit, {CM_CHANGED});
  box->SetChecked(true);
  edit->SetText("neu");
  EXPECT_EQ(log, (Log{{box, CM_CHANGED}, {edit, CM_CHANGED}}));
}

TEST_F(NotificationTest, ApplicationActivationReachesTheApplicationWindowAndTheForms) {
  std::vector<UINT> appSeen;
  struct Hook : TObject {
    std::vector<UINT>* seen;
    bool Run(TMessage& m) {
      if (m.Msg == CM_ACTIVATE || m.Msg == CM_DEACTIVATE) seen->push_back(m.Msg);
      return false;
    }
  } hook;
  hook.seen = &appSeen;
  const TMessageHook h(&hook, &Hook::Run);
  Application->HookMainWindow(h);
  SendMessageA(Application->Handle(), WM_ACTIVATEAPP, 0, 0);
  SendMessageA(Application->Handle(), WM_ACTIVATEAPP, 1, 0);
  qv_test::PumpPending();
  Application->UnhookMainWindow(h);
  EXPECT_EQ(appSeen, (std::vector<UINT>{CM_DEACTIVATE, CM_ACTIVATE}));

  // A form hears of its own activation through CM_ACTIVATE and CM_DEACTIVATE.
  Note(form, {CM_ACTIVATE, CM_DEACTIVATE});
  int activated = 0;
  struct Count : TObject {
    int* n;
    void On(TObject*) { ++*n; }
  } count;
  count.n = &activated;
  form->OnActivate = TNotifyEvent(&count, &Count::On);
  ShowForm();
  EXPECT_EQ(activated, 1);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().second, static_cast<UINT>(CM_ACTIVATE));
}

TEST_F(NotificationTest, RecreateWndAsksFirstAndReportsTheNewWindow) {
  auto* edit = Add<TEdit>(10, 10, 100, 24);
  HWND old = edit->Handle();
  Note(edit, {CM_RECREATEWND, CM_UIACTIVATE});
  edit->SetBorderStyleProp(0);  // rebuilds the window
  EXPECT_NE(edit->Handle(), old);
  EXPECT_EQ(log, (Log{{edit, CM_RECREATEWND}, {edit, CM_UIACTIVATE}}));
  // Whoever holds the control's messages may keep the old window.
  log.clear();
  notes.back()->Swallow = true;
  notes.back()->SwallowMsg = CM_RECREATEWND;
  HWND now = edit->Handle();
  edit->SetBorderStyleProp(1);
  EXPECT_EQ(edit->Handle(), now);
  EXPECT_EQ(log, (Log{{edit, CM_RECREATEWND}}));
}

TEST_F(NotificationTest, MenuChangeAndSystemColourChangeReachTheForm) {
  auto* menu = Create<TMainMenu>(form);
  auto* item = Create<TMenuItem>(menu);
  item->SetCaption("&Datei");
  menu->Items()->Add(item);
  form->SetMenu(menu);
  auto* edit = Add<TEdit>(10, 10, 100, 24);
  form->HandleNeeded();
  Note(form, {CM_MENUCHANGED, CM_SYSCOLORCHANGE});
  Note(edit, {CM_SYSCOLORCHANGE});
  item->SetCaption("&Ablage");
  SendMessageA(form->Handle(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(log, (Log{{form, CM_MENUCHANGED}, {form, CM_SYSCOLORCHANGE}, {edit, CM_SYSCOLORCHANGE}}));
}

// A button class without double clicks: its window class has no CS_DBLCLKS.
class TSingleClickButton : public TButton {
  QV_CLASS(TSingleClickButton)
 public:
  explicit TSingleClickButton(TComponent* AOwner) : TButton(AOwner) {
    SetControlStyle(ControlStyle() & ~csDoubleClicks);
  }
};
QV_SIMPLE_CLASS(TSingleClickButton, TButton)

TEST_F(NotificationTest, ControlWithoutDoubleClicksGetsAWindowClassWithoutThem) {
  auto* single = Add<TSingleClickButton>(10, 10, 80, 25);
  auto* plain = Add<TButton>(10, 50, 80, 25);
  EXPECT_EQ(GetClassLongA(single->Handle(), GCL_STYLE) & CS_DBLCLKS, 0u);
  EXPECT_NE(GetClassLongA(plain->Handle(), GCL_STYLE) & CS_DBLCLKS, 0u);
}

struct FormPainter : TObject {
  TForm* Form = nullptr;
  int Calls = 0;
  void Paint(TObject*) {
    ++Calls;
    Form->Canvas()->Brush()->SetColor(static_cast<TColor>(RGB(10, 20, 250)));
    Form->Canvas()->FillRect(RECT{30, 30, 60, 60});
  }
};

TEST_F(NotificationTest, FormOnPaintDrawsOnTheScreenAndWhenPrinted) {
  FormPainter painter;
  painter.Form = form;
  form->OnPaint = TNotifyEvent(&painter, &FormPainter::Paint);
  ShowForm();
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_GT(painter.Calls, 0);
  EXPECT_TRUE(dialogs.Texts.empty());
  HDC screen = GetDC(form->Handle());
  EXPECT_EQ(GetPixel(screen, 45, 45), RGB(10, 20, 250));
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, form->Width(), form->Height());
  ReleaseDC(form->Handle(), screen);
  HGDIOBJ old = SelectObject(mem, bmp);
  PatBlt(mem, 0, 0, form->Width(), form->Height(), WHITENESS);
  SendMessageA(form->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
  EXPECT_EQ(GetPixel(mem, 45, 45), RGB(10, 20, 250));  // a borderless form: client = window
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  form->OnPaint = TNotifyEvent();
}

TEST(AccelTest, AcceleratorOfACaption) {
  struct Case {
    char key;
    const char* caption;
    bool is;
  };
  for (const Case& c : {Case{'o', "&OK", true}, Case{'O', "&ok", true}, Case{'k', "&OK", false},
                        Case{'b', "A&&B", false}, Case{'b', "A&&&B", true}, Case{'x', "", false},
                        Case{'x', "Ende&", false}, Case{'\xe4', "&\xc4nderung", true}})
    EXPECT_EQ(IsAccel(static_cast<unsigned char>(c.key), c.caption), c.is) << c.key << " " << c.caption;
}

}  // namespace
