// Message dispatch: every message reaches WindowProc, WindowProc can be replaced and
// restored, Perform goes through it, notifications are reflected to the controls that
// sent them, and exceptions in handlers are caught at the window procedure.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classes/publish.h"
#include "gui/buttons/button.h"
#include "gui/buttons/check_box.h"
#include "gui/forms/forms.h"
#include "gui/statics/label.h"
#include "gui_test_support.h"
#include "rtl/exceptions.h"

namespace {

using namespace qv;

constexpr UINT WM_PROBE = WM_USER + 17;

// A windowed control that records every message its WndProc sees.
class TMsgProbe : public TWinControl {
  QV_CLASS(TMsgProbe)
 public:
  explicit TMsgProbe(TComponent* AOwner) : TWinControl(AOwner) {
    width_ = 40;
    height_ = 20;
  }
  std::vector<UINT> Seen;
  void WndProc(TMessage& m) override {
    Seen.push_back(m.Msg);
    if (m.Msg == WM_PROBE) {
      m.Result = 1234;
      return;
    }
    TWinControl::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TMsgProbe, TWinControl)

class TFormProbe : public TForm {
  QV_CLASS(TFormProbe)
 public:
  using TForm::TForm;
  std::vector<UINT> Seen;
  void WndProc(TMessage& m) override {
    Seen.push_back(m.Msg);
    TForm::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TFormProbe, TForm)

// Stands in for another object that takes over a control's messages.
class TMsgSpy : public TObject {
 public:
  TWndMethod Saved;
  std::vector<UINT> Seen;
  bool PassOn = true;
  void Hook(TMessage& m) {
    Seen.push_back(m.Msg);
    if (PassOn) Saved(m);
  }
  void Other(TMessage&) {}
};

bool Has(const std::vector<UINT>& v, UINT msg) { return std::find(v.begin(), v.end(), msg) != v.end(); }

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = Create<TForm>(nullptr);
    form->SetBounds(-2000, -2000, 300, 200);  // hidden anyway; off the screen to be sure
    form->HandleNeeded();
  }
  void TearDown() override {
    Free(form);
    qv_test::PumpPending();
  }

  qv_test::DialogRecorder dialogs;
  TForm* form = nullptr;
};

TEST_F(MessageTest, CreationMessagesReachWindowProc) {
  auto* probe = Create<TMsgProbe>(form);
  probe->SetParent(form);
  probe->Seen.clear();
  HWND h = probe->Handle();
  ASSERT_NE(h, nullptr);
  ASSERT_FALSE(probe->Seen.empty());
  EXPECT_EQ(probe->Seen.front(), static_cast<UINT>(WM_NCCREATE));
  EXPECT_TRUE(Has(probe->Seen, WM_CREATE));
  EXPECT_EQ(TWinControl::FindControl(h), probe);
  EXPECT_EQ(SendMessageA(h, WM_PROBE, 0, 0), 1234);

  probe->Seen.clear();
  probe->SetParent(nullptr);  // a windowed control leaving its parent loses its window
  EXPECT_FALSE(probe->HandleAllocated());
  EXPECT_TRUE(Has(probe->Seen, WM_DESTROY));
  EXPECT_TRUE(Has(probe->Seen, WM_NCDESTROY));
  EXPECT_EQ(TWinControl::FindControl(h), nullptr);
  Free(probe);
}

// Another process can write a window's properties and user data: a pointer written there
// must not take the window's messages to another control (or to no control at all).
TEST_F(MessageTest, APointerWrittenOnAWindowFromOutsideDoesNotRedirectItsMessages) {
  auto* a = Create<TMsgProbe>(form);
  auto* b = Create<TMsgProbe>(form);
  a->SetParent(form);
  b->SetParent(form);
  HWND ha = a->Handle();
  ASSERT_NE(b->Handle(), nullptr);
  const LONG_PTR kept = GetWindowLongPtrA(ha, GWLP_USERDATA);
  const struct {
    const char* what;
    LONG_PTR value;
  } cases[] = {{"another control", reinterpret_cast<LONG_PTR>(b)}, {"no control", 0x12345670}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetPropA(ha, "QuorvelControl", reinterpret_cast<HANDLE>(c.value));
    SetWindowLongPtrA(ha, GWLP_USERDATA, c.value);
    b->Seen.clear();
    EXPECT_NE(TWinControl::FindControl(ha), b);
    SendMessageA(ha, WM_PROBE, 0, 0);
    EXPECT_FALSE(Has(b->Seen, WM_PROBE));
    RemovePropA(ha, "QuorvelControl");
    SetWindowLongPtrA(ha, GWLP_USERDATA, kept);
  }
  EXPECT_EQ(TWinControl::FindControl(ha), a);
  EXPECT_EQ(SendMessageA(ha, WM_PROBE, 0, 0), 1234);
  Free(a);
  Free(b);
}

TEST_F(MessageTest, TopLevelCreationMessagesAndEarlyReplacement) {
  // A form's window: its creation messages reach its WindowProc as well.
  auto* probe = Create<TFormProbe>(nullptr);
  probe->SetBounds(-2000, -2000, 200, 100);
  probe->Seen.clear();
  HWND h = probe->Handle();
  EXPECT_TRUE(Has(probe->Seen, WM_NCCREATE));
  EXPECT_TRUE(Has(probe->Seen, WM_CREATE));
  EXPECT_EQ(TWinControl::FindControl(h), probe);
  Free(probe);

  // A WindowProc replaced before the window exists sees the window's first message.
  auto* child = Create<TMsgProbe>(form);
  child->SetParent(form);
  TMsgSpy spy;
  spy.Saved = child->WindowProc;
  child->WindowProc = TWndMethod(&spy, &TMsgSpy::Hook);
  child->HandleNeeded();
  ASSERT_FALSE(spy.Seen.empty());
  EXPECT_EQ(spy.Seen.front(), static_cast<UINT>(WM_NCCREATE));
  EXPECT_TRUE(Has(spy.Seen, WM_CREATE));
  EXPECT_TRUE(Has(child->Seen, WM_CREATE));  // passed on
  child->WindowProc = spy.Saved;
}

TEST_F(MessageTest, WindowProcCanBeReplacedAndRestored) {
  auto* probe = Create<TMsgProbe>(form);
  probe->SetParent(form);
  HWND h = probe->Handle();
  TMsgSpy spy;
  spy.Saved = probe->WindowProc;
  EXPECT_EQ(spy.Saved, TWndMethod(probe, &TMsgProbe::WndProc));
  probe->WindowProc = TWndMethod(&spy, &TMsgSpy::Hook);

  // Real messages and Perform both go through the replacement, which can pass them on.
  probe->Seen.clear();
  EXPECT_EQ(SendMessageA(h, WM_PROBE, 0, 0), 1234);
  EXPECT_EQ(probe->Perform(WM_PROBE), 1234);
  EXPECT_EQ(spy.Seen, (std::vector<UINT>{WM_PROBE, WM_PROBE}));
  EXPECT_EQ(probe->Seen, (std::vector<UINT>{WM_PROBE, WM_PROBE}));

  // Swallowed by the replacement: the control never sees it.
  spy.PassOn = false;
  probe->Seen.clear();
  EXPECT_EQ(SendMessageA(h, WM_PROBE, 0, 0), 0);
  EXPECT_TRUE(probe->Seen.empty());

  // Restoring the saved value restores the routing.
  probe->WindowProc = spy.Saved;
  spy.Seen.clear();
  EXPECT_EQ(SendMessageA(h, WM_PROBE, 0, 0), 1234);
  EXPECT_TRUE(spy.Seen.empty());
  EXPECT_EQ(probe->Seen, (std::vector<UINT>{WM_PROBE}));

  // Identity: same object and method compare equal, anything else does not.
  TMsgSpy other;
  EXPECT_EQ(TWndMethod(&spy, &TMsgSpy::Hook), TWndMethod(&spy, &TMsgSpy::Hook));
  EXPECT_NE(TWndMethod(&spy, &TMsgSpy::Hook), TWndMethod(&other, &TMsgSpy::Hook));
  EXPECT_NE(TWndMethod(&spy, &TMsgSpy::Hook), TWndMethod(&spy, &TMsgSpy::Other));
  EXPECT_NE(TWndMethod(&spy, &TMsgSpy::Hook), TWndMethod());
  // A method survives the trip through its type-erased form.
  EXPECT_EQ(TWndMethod::FromMethod(TWndMethod(&spy, &TMsgSpy::Hook).ToMethod()), TWndMethod(&spy, &TMsgSpy::Hook));
  EXPECT_FALSE(TNotifyEvent::FromMethod(TWndMethod(&spy, &TMsgSpy::Hook).ToMethod()).Assigned());
  Free(probe);
}

TEST_F(MessageTest, PerformReachesWindowlessControls) {
  auto* label = Create<TLabel>(form);
  label->SetParent(form);
  TMsgSpy spy;
  spy.Saved = label->WindowProc;
  label->WindowProc = TWndMethod(&spy, &TMsgSpy::Hook);
  label->SetCaption("Hallo");  // text and change messages travel through WindowProc
  EXPECT_TRUE(Has(spy.Seen, WM_SETTEXT));
  EXPECT_TRUE(Has(spy.Seen, CM_TEXTCHANGED));
  EXPECT_EQ(label->Caption(), "Hallo");
  label->WindowProc = spy.Saved;
}

// Records the events of buttons and check boxes, in order.
class TEventLog : public TObject {
 public:
  std::vector<std::string> Log;
  TCheckBox* Box = nullptr;
  std::string Throw;  // text of an exception the click handler raises
  bool ThrowAbort = false;

  void Click(TObject* Sender) {
    Log.push_back(Box ? std::string("click ") + (Box->Checked() ? "checked" : "unchecked") : "click");
    if (ThrowAbort) throw EAbort("still");
    if (!Throw.empty()) throw EConvertError(Throw);
  }
  void MouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
    Log.push_back("mouseup " + std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Log.push_back("mousedown"); }
};

TEST_F(MessageTest, ButtonClickRunsOnClickOnce) {
  auto* button = Create<TButton>(form);
  button->SetParent(form);
  TEventLog log;
  button->OnClick = TNotifyEvent(&log, &TEventLog::Click);
  SendMessageA(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(log.Log, (std::vector<std::string>{"click"}));
  // A notification that is not a click does nothing.
  SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(0, BN_SETFOCUS), reinterpret_cast<LPARAM>(button->Handle()));
  EXPECT_EQ(log.Log.size(), 1u);
}

TEST_F(MessageTest, DoubleClickIsASecondClick) {
  auto* button = Create<TButton>(form);
  button->SetParent(form);
  auto* box = Create<TCheckBox>(form);
  box->SetParent(form);
  box->SetTop(40);
  TEventLog log, boxLog;
  button->OnClick = TNotifyEvent(&log, &TEventLog::Click);
  box->OnClick = TNotifyEvent(&boxLog, &TEventLog::Click);
  for (TWinControl* c : {static_cast<TWinControl*>(button), static_cast<TWinControl*>(box)}) {
    HWND h = c->Handle();
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    SendMessageA(h, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  }
  EXPECT_EQ(log.Log.size(), 2u);
  EXPECT_EQ(boxLog.Log.size(), 2u);
  EXPECT_FALSE(box->Checked());  // toggled twice
}

// Hooks of the application window: comparable method pointers, True = handled.
class THookLog : public TObject {
 public:
  std::vector<std::string> Log;
  bool Unhook = false;
  bool First(TMessage& m) {
    if (m.Msg != WM_PROBE) return false;
    Log.push_back("first");
    if (Unhook) Application->UnhookMainWindow(TMessageHook(this, &THookLog::First));
    return false;
  }
  bool Second(TMessage& m) {
    if (m.Msg != WM_PROBE) return false;
    Log.push_back("second");
    m.Result = 77;
    return true;
  }
};

TEST_F(MessageTest, MainWindowHooks) {
  THookLog hooks;
  Application->HookMainWindow(TMessageHook(&hooks, &THookLog::First));
  Application->HookMainWindow(TMessageHook(&hooks, &THookLog::First));  // once only
  Application->HookMainWindow(TMessageHook(&hooks, &THookLog::Second));
  EXPECT_EQ(SendMessageA(Application->Handle(), WM_PROBE, 0, 0), 77);
  EXPECT_EQ(hooks.Log, (std::vector<std::string>{"first", "second"}));

  // A hook may unhook itself while it runs; the others still run this time.
  hooks.Log.clear();
  hooks.Unhook = true;
  SendMessageA(Application->Handle(), WM_PROBE, 0, 0);
  SendMessageA(Application->Handle(), WM_PROBE, 0, 0);
  EXPECT_EQ(hooks.Log, (std::vector<std::string>{"first", "second", "second"}));

  Application->UnhookMainWindow(TMessageHook(&hooks, &THookLog::Second));
  hooks.Log.clear();
  EXPECT_EQ(SendMessageA(Application->Handle(), WM_PROBE, 0, 0), 0);
  EXPECT_TRUE(hooks.Log.empty());
}

TEST_F(MessageTest, CheckBoxClickTogglesThenRunsOnClick) {
  auto* box = Create<TCheckBox>(form);
  box->SetParent(form);
  TEventLog log;
  log.Box = box;
  box->OnClick = TNotifyEvent(&log, &TEventLog::Click);
  box->OnMouseUp = TMouseEvent(&log, &TEventLog::MouseUp);
  box->OnMouseDown = TMouseEvent(&log, &TEventLog::MouseDown);
  HWND h = box->Handle();

  SendMessageA(h, BM_CLICK, 0, 0);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(SendMessageA(h, BM_GETCHECK, 0, 0), BST_CHECKED);

  // A mouse click: the toggle (with OnClick) comes before OnMouseUp.
  log.Log.clear();
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
  EXPECT_EQ(log.Log, (std::vector<std::string>{"mousedown", "click unchecked", "mouseup 3,4"}));
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(SendMessageA(h, BM_GETCHECK, 0, 0), BST_UNCHECKED);

  // Setting Checked by code is a click as well; setting the same value again is not.
  log.Log.clear();
  box->SetChecked(true);
  box->SetChecked(true);
  EXPECT_EQ(log.Log, (std::vector<std::string>{"click checked"}));
  EXPECT_EQ(SendMessageA(h, BM_GETCHECK, 0, 0), BST_CHECKED);

  // Grayed steps in between only when allowed.
  box->SetChecked(false);
  box->SetAllowGrayed(true);
  SendMessageA(h, BM_CLICK, 0, 0);
  EXPECT_EQ(box->State(), cbGrayed);
  SendMessageA(h, BM_CLICK, 0, 0);
  EXPECT_EQ(box->State(), cbChecked);
}

TEST_F(MessageTest, ExceptionInHandlerIsShownAndTheProgramGoesOn) {
  auto* button = Create<TButton>(form);
  button->SetParent(form);
  TEventLog log;
  button->OnClick = TNotifyEvent(&log, &TEventLog::Click);
  struct Case {
    std::string thrown;
    std::string shown;
  };
  const Case cases[] = {
      {"Datei fehlt", "Datei fehlt."},
      {"Schon mit Punkt.", "Schon mit Punkt."},
      {"Achtung!", "Achtung!"},
  };
  for (const Case& c : cases) {
    dialogs.Texts.clear();
    log.Throw = c.thrown;
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(dialogs.Texts, (std::vector<std::string>{c.shown}));
    EXPECT_EQ(dialogs.Captions.back(), Application->Title());
  }
  EXPECT_EQ(log.Log.size(), 3u);  // each click reached the handler

  // EAbort is silent.
  dialogs.Texts.clear();
  log.Throw.clear();
  log.ThrowAbort = true;
  SendMessageA(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(dialogs.Texts.empty());

  // An exception in a handler of the control's own window (mouse-up) is caught there.
  auto* box = Create<TCheckBox>(form);
  box->SetParent(form);
  TEventLog boxLog;
  boxLog.Throw = "Maus";
  box->OnMouseDown = TMouseEvent(&boxLog, &TEventLog::MouseDown);
  box->OnClick = TNotifyEvent(&boxLog, &TEventLog::Click);
  dialogs.Texts.clear();
  SendMessageA(box->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  SendMessageA(box->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
  EXPECT_EQ(dialogs.Texts, (std::vector<std::string>{"Maus."}));
  EXPECT_TRUE(box->Checked());  // the toggle happened before the handler failed
}

// A second application made and freed beside the one in use (as a test or a plug-in may do)
// leaves the reporting of the controls' errors to the application in use.
TEST_F(MessageTest, FreeingAnotherApplicationKeepsTheErrorsReported) {
  auto* second = Create<TApplication>(nullptr);
  Free(second);
  auto* box = Create<TCheckBox>(form);
  box->SetParent(form);
  TEventLog boxLog;
  boxLog.Throw = "Maus";
  box->OnClick = TNotifyEvent(&boxLog, &TEventLog::Click);
  dialogs.Texts.clear();
  SendMessageA(box->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  SendMessageA(box->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
  EXPECT_EQ(dialogs.Texts, (std::vector<std::string>{"Maus."}));
}

}  // namespace
