// Forms read from a stored layout at run time, closing, and timers in a message loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/layout_reader.h"
#include "classes/publish.h"
#include "gui/buttons/button.h"
#include "gui/buttons/check_box.h"
#include "gui/forms/forms.h"
#include "gui/messages/timer.h"
#include "gui_test_support.h"
#include "rtl/exceptions.h"

namespace {

using namespace qv;

// Fills a form from a stored text layout and takes it through window creation, resizing and
// closing, then runs timers in a pumped message loop. TFtForm publishes handlers and fields by
// name, so the layout text can bind its events and child objects to them. FormTest reads that
// layout into a new form before each test, and the handlers leave their traces in counters and in
// Events for the test to compare. TTickCounter plays the same part for the timers. Ticks and the
// delayed free of a form arrive through the message queue, so those tests must pump before they
// look.
class TFtForm : public TForm {
  QV_CLASS(TFtForm)
 public:
  using TForm::TForm;
  // Null until ReadLayout has made the child object of the same name and stored it here through
  // the published field.
  TButton* OkButton = nullptr;
  TCheckBox* Box = nullptr;
  int Clicks = 0;
  int BoxClicks = 0;
  int Creates = 0;
  std::vector<std::string> Events;
  bool AllowClose = true;
  // What FormClose answers; a test sets it before it calls Close.
  TCloseAction Action = caHide;
  // Points to a variable of the test, which can still be read once the form itself is gone.
  bool* DestroyedFlag = nullptr;

  void OkButtonClick(TObject*) { ++Clicks; }
  void BoxClick(TObject*) { ++BoxClicks; }
  // Logs before it answers, so a refused close still leaves "closequery" in Events.
  void FormCloseQuery(TObject*, bool& CanClose) {
    Events.push_back("closequery");
    CanClose = AllowClose;
  }
  // The action goes back through the reference, so whatever Action holds decides what the close
  // does to the form.
  void FormClose(TObject*, TCloseAction& A) {
    Events.push_back("close");
    EXPECT_EQ(A, caHide);  // the default a handler starts from
    A = Action;
  }
  // The flag is null in the tests that leave the freeing to TearDown, hence the check.
  void FormDestroy(TObject*) {
    if (DestroyedFlag) *DestroyedFlag = true;
  }
};
// The strings must match the layout text: "OnClose = FormClose" is looked up under the method
// name, and "object OkButton" fills the field of that name.
QV_BEGIN_CLASS(TFtForm, TForm)
  p.Method("OkButtonClick", &TFtForm::OkButtonClick);
  p.Method("FormCloseQuery", &TFtForm::FormCloseQuery);
  p.Method("FormClose", &TFtForm::FormClose);
  p.Method("FormDestroy", &TFtForm::FormDestroy);
  p.Method("BoxClick", &TFtForm::BoxClick);
  p.Field("OkButton", &TFtForm::OkButton);
  p.Field("Box", &TFtForm::Box);
QV_END_CLASS

const char* const kFormLayout =
    "object FtForm: TFtForm\n"
    "  Left = -2000\n"
    "  Top = -2000\n"
    "  BorderStyle = bsDialog\n"
    "  Caption = 'Einstellungen f'#252'r Arbeitspl'#228'tze'\n"
    "  ClientHeight = 123\n"
    "  ClientWidth = 234\n"
    "  Font.Height = -11\n"
    "  OnClose = FormClose\n"
    "  OnCloseQuery = FormCloseQuery\n"
    "  OnDestroy = FormDestroy\n"
    "  object OkButton: TButton\n"
    "    Left = 8\n"
    "    Top = 90\n"
    "    Caption = 'OK'\n"
    "    OnClick = OkButtonClick\n"
    "  end\n"
    "  object Box: TCheckBox\n"
    "    Left = 8\n"
    "    Top = 60\n"
    "    OnClick = BoxClick\n"   // stored before Checked on purpose: no click while loading
    "    Checked = True\n"
    "  end\n"
    "end\n";

class FormTest : public ::testing::Test {
 protected:
  // The class is registered before the layout that names it is read.
  void SetUp() override {
    RegisterComponentClass(TFtForm::StaticClass());
    form = Create<TFtForm>(nullptr);
    ReadLayout(form, ParseLayout(kFormLayout));
  }
  // A test whose form frees itself must set form to null, or it would be freed twice here.
  void TearDown() override {
    if (form) Free(form);
    qv_test::PumpPending();
  }

  qv_test::DialogRecorder dialogs;
  TFtForm* form = nullptr;
};

TEST_F(FormTest, LayoutGivesClientSizeChildrenAndEvents) {
  EXPECT_EQ(form->Name(), "FtForm");
  // The codes #252 and #228 in the layout are 0xFC and 0xE4, one byte each in the caption.
  EXPECT_EQ(form->Caption(), "Einstellungen f\xFCr Arbeitspl\xE4tze");
  EXPECT_EQ(form->BorderStyle(), bsDialog);
  ASSERT_NE(form->OkButton, nullptr);
  EXPECT_EQ(form->OkButton->Parent(), form);
  EXPECT_EQ(form->OkButton->Owner(), form);
  EXPECT_EQ(form->OkButton->Font()->Height(), -11);  // the parent's font
  EXPECT_FALSE(form->Loading());
  bool listed = false;
  for (int i = 0; i < Screen->FormCount(); ++i) listed = listed || Screen->Forms(i) == form;
  EXPECT_TRUE(listed);

  HWND h = form->Handle();
  // A client rectangle starts at 0,0, so right and bottom are the width and height the layout
  // asked for, without the frame.
  RECT cr;
  GetClientRect(h, &cr);
  EXPECT_EQ(cr.right, 234);
  EXPECT_EQ(cr.bottom, 123);
  EXPECT_EQ(form->ClientWidth(), 234);
  EXPECT_EQ(form->ClientHeight(), 123);
  // Asking for the handle makes the window but does not show it.
  EXPECT_FALSE(IsWindowVisible(h));
  char cls[64] = {0};
  GetClassNameA(h, cls, sizeof cls);
  EXPECT_STREQ(cls, "TFtForm");

  // Goes through the button's real window, so it also proves that the click notification finds its
  // way to OnClick.
  SendMessageA(form->OkButton->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(form->Clicks, 1);

  // A check box read as checked: no click while loading, and its window shows the state.
  ASSERT_NE(form->Box, nullptr);
  EXPECT_TRUE(form->Box->Checked());
  EXPECT_EQ(form->BoxClicks, 0);
  EXPECT_EQ(SendMessageA(form->Box->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
}

// Order matters here: Handle() makes the window, so the checks for a missing one have to come
// before it.
TEST_F(FormTest, HandleIfAllocatedNeverCreatesTheWindow) {
  EXPECT_EQ(TWinControl::HandleIfAllocated(nullptr), nullptr);
  // The button has no window until asked for one.
  ASSERT_FALSE(form->OkButton->HandleAllocated());
  EXPECT_EQ(TWinControl::HandleIfAllocated(form->OkButton), nullptr);
  EXPECT_FALSE(form->OkButton->HandleAllocated()) << "asking made no window";
  const HWND h = form->OkButton->Handle();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(TWinControl::HandleIfAllocated(form->OkButton), h);
}

TEST_F(FormTest, SizeSurvivesARecreatedWindow) {
  HWND h = form->Handle();
  // Client size set by code after the window exists.
  form->SetClientWidth(260);
  form->SetClientHeight(150);
  RECT cr;
  GetClientRect(h, &cr);
  EXPECT_EQ(cr.right, 260);
  EXPECT_EQ(cr.bottom, 150);

  // Resized afterwards (by code or by the user): a re-created window keeps that size.
  form->SetBounds(form->Left(), form->Top(), 500, 300);
  GetClientRect(h, &cr);
  RECT before = cr;
  // From here the old handle is stale, so h is fetched again before it is used for measuring.
  form->SetBorderIcons(biSystemMenu);  // same border style: a new window of the same size
  ASSERT_NE(form->Handle(), h);
  h = form->Handle();
  RECT wr;
  GetWindowRect(h, &wr);
  EXPECT_EQ(wr.right - wr.left, 500);
  EXPECT_EQ(wr.bottom - wr.top, 300);
  GetClientRect(h, &cr);
  EXPECT_EQ(cr.right, before.right);
  EXPECT_EQ(cr.bottom, before.bottom);
  EXPECT_EQ(form->Width(), 500);
}

TEST_F(FormTest, CloseOfAFormThatIsNotTheMainFormHidesIt) {
  form->Show();
  ASSERT_TRUE(IsWindowVisible(form->Handle()));
  form->Close();
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
  EXPECT_EQ(form->Events, (std::vector<std::string>{"closequery", "close"}));
  // Closing this form hides it and leaves the application running.
  EXPECT_FALSE(Application->Terminated());

  // WM_CLOSE (the close box) takes the same way.
  form->Show();
  // Drops the entries of the first close, so the comparison below sees the second one alone.
  form->Events.clear();
  SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
  EXPECT_EQ(form->Events, (std::vector<std::string>{"closequery", "close"}));
}

TEST_F(FormTest, CloseQueryAndCloseActions) {
  // OnCloseQuery can refuse: nothing else happens.
  form->Show();
  form->AllowClose = false;
  EXPECT_FALSE(form->CloseQuery());
  // The direct CloseQuery call has logged an entry of its own, which must not be counted with
  // those of Close.
  form->Events.clear();
  form->Close();
  // No "close" entry: the refusal ends the close before OnClose is reached.
  EXPECT_EQ(form->Events, (std::vector<std::string>{"closequery"}));
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  form->AllowClose = true;
  EXPECT_TRUE(form->CloseQuery());

  // caNone keeps the form; caMinimize minimises it.
  form->Action = caNone;
  form->Close();
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  form->Action = caMinimize;
  form->Close();
  EXPECT_TRUE(IsIconic(form->Handle()));

  // caFree frees the form once the queue is served, not inside Close.
  bool destroyed = false;
  form->DestroyedFlag = &destroyed;
  form->Action = caFree;
  form->Close();
  EXPECT_FALSE(destroyed);
  EXPECT_TRUE(qv_test::PumpUntil([&] { return destroyed; }));
  // Compares addresses without touching the form, which no longer exists.
  for (int i = 0; i < Screen->FormCount(); ++i) EXPECT_NE(Screen->Forms(i), form);
  // Keeps TearDown from freeing the form a second time.
  form = nullptr;
}

// Timers.
class TTickCounter : public TObject {
 public:
  int Ticks = 0;
  TTimer* FreeOnTick = nullptr;
  bool Fail = false;
  // Counts first, so a tick that throws or frees its timer is counted too.
  void Tick(TObject*) {
    ++Ticks;
    if (Fail) throw EConvertError("Zeitgeber kaputt");
    if (FreeOnTick) {
      TTimer* t = FreeOnTick;
      // Cleared before the free, so a later tick would not free the same timer again.
      FreeOnTick = nullptr;
      Free(t);
    }
  }
};

TEST(TimerTest, FiresInAMessageLoopAndStops) {
  qv_test::DialogRecorder dialogs;
  TTickCounter counter;
  auto* timer = Create<TTimer>(nullptr);
  timer->SetInterval(15);
  timer->OnTimer = TNotifyEvent(&counter, &TTickCounter::Tick);  // assigned after the interval
  EXPECT_TRUE(qv_test::PumpUntil([&] { return counter.Ticks >= 3; }));

  timer->SetEnabled(false);
  // Serves what is already queued before the count is taken, so a late tick is not mistaken for
  // one after the stop.
  qv_test::PumpPending();
  int stopped = counter.Ticks;
  // The condition never holds, so this pumps until its limit, time enough for several ticks at an
  // interval of 15.
  qv_test::PumpUntil([] { return false; }, 100);
  EXPECT_EQ(counter.Ticks, stopped);

  timer->SetEnabled(true);
  EXPECT_TRUE(qv_test::PumpUntil([&] { return counter.Ticks > stopped; }));
  timer->SetInterval(0);  // interval 0 stands still
  qv_test::PumpPending();
  stopped = counter.Ticks;
  qv_test::PumpUntil([] { return false; }, 100);
  EXPECT_EQ(counter.Ticks, stopped);
  Free(timer);
}

TEST(TimerTest, FreeingATimerInItsOwnOnTimerIsSafe) {
  qv_test::DialogRecorder dialogs;
  TTickCounter doomed, survivor;
  auto* owner = Create<TComponent>(nullptr);
  auto* timer = Create<TTimer>(owner);
  timer->OnTimer = TNotifyEvent(&doomed, &TTickCounter::Tick);
  timer->SetInterval(10);
  // The first timer goes at its first tick; the five ticks asked of the other one show that the
  // loop runs on afterwards.
  doomed.FreeOnTick = timer;
  auto* other = Create<TTimer>(owner);
  other->OnTimer = TNotifyEvent(&survivor, &TTickCounter::Tick);
  other->SetInterval(10);

  EXPECT_TRUE(qv_test::PumpUntil([&] { return doomed.Ticks >= 1 && survivor.Ticks >= 5; }));
  EXPECT_EQ(doomed.Ticks, 1);
  EXPECT_EQ(owner->ComponentCount(), 1);  // the freed timer left its owner
  EXPECT_EQ(owner->Components(0), other);
  Free(owner);
  EXPECT_TRUE(dialogs.Texts.empty());
}

TEST(TimerTest, ExceptionInOnTimerIsShownAndTheTimerGoesOn) {
  qv_test::DialogRecorder dialogs;
  TTickCounter counter;
  counter.Fail = true;
  auto* timer = Create<TTimer>(nullptr);
  timer->OnTimer = TNotifyEvent(&counter, &TTickCounter::Tick);
  timer->SetInterval(10);
  // A second tick proves that the first exception neither left the loop nor stopped the timer.
  EXPECT_TRUE(qv_test::PumpUntil([&] { return counter.Ticks >= 2; }));
  Free(timer);
  ASSERT_GE(dialogs.Texts.size(), 2u);
  // The dialog adds the full stop; the exception text has none.
  EXPECT_EQ(dialogs.Texts[0], "Zeitgeber kaputt.");
}

TEST(TimerTest, TimerReadFromALayoutStartsAfterLoading) {
  qv_test::DialogRecorder dialogs;
  auto* host = Create<TComponent>(nullptr);
  auto* timer = Create<TTimer>(host);
  TTickCounter counter;
  timer->OnTimer = TNotifyEvent(&counter, &TTickCounter::Tick);
  // Sets by hand the state a component has while its layout is read; Loaded() below ends it and
  // lets the timer start.
  timer->SetLoadingState(true);
  timer->SetInterval(10);
  qv_test::PumpUntil([] { return false; }, 100);
  EXPECT_EQ(counter.Ticks, 0);  // no ticks while loading
  timer->Loaded();
  EXPECT_TRUE(qv_test::PumpUntil([&] { return counter.Ticks >= 1; }));
  Free(host);
}

}  // namespace
