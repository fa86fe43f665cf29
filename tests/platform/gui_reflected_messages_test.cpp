// Reflected notifications (CN_*) carry the system's structures: the class library hands them
// to the control itself, by a direct call. The same numbers sent from another thread or
// posted by anybody, with a made-up pointer, reach no control; the system's own owner
// drawing and notifications still do.
#include <windows.h>
// after windows.h
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "classes/publish.h"
#include "gui/edits/combo_box.h"
#include "gui/forms/forms.h"
#include "gui/bars/page_control.h"
#include "gui/messages/reflected_messages.h"
#include "gui/bars/status_bar.h"
#include "gui/bars/tool_bar.h"
#include "gui/messages/utility_window.h"
#include "gui_test_support.h"
#include "support/reflect_spy.h"

namespace {

using namespace qv;

constexpr LPARAM kBogus = 0x10;  // no structure of this process
const UINT kPointerMessages[] = {CN_DRAWITEM, CN_MEASUREITEM, CN_NOTIFY, CN_COMPAREITEM, CN_DELETEITEM};
const UINT kAllReflected[] = {CN_DRAWITEM, CN_MEASUREITEM,  CN_NOTIFY,        CN_COMPAREITEM, CN_DELETEITEM,
                              CN_COMMAND,  CN_CTLCOLORSTATIC, CN_CTLCOLOREDIT, CN_HSCROLL,     CN_KEYDOWN,
                              CN_CHAR,     CN_PARENTNOTIFY};

// A windowed control that records the reflected notifications its Dispatch sees.
class TReflectProbe : public TWinControl {
  QV_CLASS(TReflectProbe)
 public:
  explicit TReflectProbe(TComponent* AOwner) : TWinControl(AOwner) {
    width_ = 40;
    height_ = 20;
  }
  std::vector<UINT> Seen;
  void Dispatch(TMessage& m) override {
    if ((m.Msg >= CN_BASE && m.Msg < CN_BASE + WM_USER)) {
      Seen.push_back(m.Msg);
      m.Result = 77;
      return;
    }
    TWinControl::Dispatch(m);
  }
};
QV_SIMPLE_CLASS(TReflectProbe, TWinControl)

// A combo box that counts the items it was asked to draw.
class TDrawingCombo : public TCustomComboBox {
  QV_CLASS(TDrawingCombo)
 public:
  using TCustomComboBox::TCustomComboBox;
  std::vector<int> Drawn;

 protected:
  void DrawItem(int Index, const RECT&, UINT) override { Drawn.push_back(Index); }
};
QV_SIMPLE_CLASS(TDrawingCombo, TCustomComboBox)

class TPanelDrawCounter : public TObject {
 public:
  std::vector<TStatusPanel*> Drawn;
  void Draw(TStatusBar*, TStatusPanel* Panel, const RECT&) { Drawn.push_back(Panel); }
};

class TUtilRecorder : public TObject {
 public:
  std::vector<UINT> Seen;
  void Handle(TMessage& m) {
    Seen.push_back(m.Msg);
    m.Result = 77;
  }
};

using qv_test::TReflectSpy;

// Sends from a thread of its own while this thread serves the send; -1 when the message was
// not delivered at all.
LRESULT SendFromAnotherThread(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  std::atomic<bool> done{false};
  LRESULT result = -1;
  std::thread sender([&] {
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutA(Wnd, Msg, WParam, LParam, SMTO_NORMAL, 5000, &answer))
      result = static_cast<LRESULT>(answer);
    done = true;
  });
  qv_test::PumpUntil([&] { return done.load(); });
  sender.join();
  return result;
}

void PostFromAnotherThread(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  std::thread poster([&] { PostMessageA(Wnd, Msg, WParam, LParam); });
  poster.join();
}

bool Has(const std::vector<UINT>& v, UINT msg) { return std::find(v.begin(), v.end(), msg) != v.end(); }

class ReflectedMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = Create<TForm>(nullptr);
    form->SetBounds(-2000, -2000, 400, 300);
  }
  void TearDown() override {
    qv_test::PumpPending();
    Free(form);
  }
  template <class T>
  T* Add(int Top, int Height = 24) {
    auto* c = Create<T>(form);
    c->SetParent(form);
    c->SetBounds(10, Top, 200, Height);
    c->HandleNeeded();
    return c;
  }
  qv_test::DialogRecorder dialogs;
  TForm* form = nullptr;
};

TEST_F(ReflectedMessagesTest, SentFromAnotherThreadTheyReachNoControl) {
  TReflectProbe* probe = Add<TReflectProbe>(10);
  for (UINT msg : kAllReflected) {
    SCOPED_TRACE(msg);
    EXPECT_EQ(SendFromAnotherThread(probe->Handle(), msg, 0, kBogus), 0);
  }
  EXPECT_TRUE(probe->Seen.empty());
  // The class library's own hand-on, and an own send of this thread, still arrive.
  EXPECT_EQ(probe->Perform(CN_DRAWITEM, 0, kBogus), 77);
  EXPECT_EQ(SendOwnMessage(probe->Handle(), CN_NOTIFY, 0, kBogus), 77);
  EXPECT_EQ(probe->Seen, (std::vector<UINT>{CN_DRAWITEM, CN_NOTIFY}));
  // A send that did not go through the sending helper is nobody's record: refused.
  EXPECT_EQ(SendMessageA(probe->Handle(), CN_NOTIFY, 0, kBogus), 0);
  EXPECT_EQ(probe->Seen.size(), 2u);
}

// Handles messages on a utility window the way a control's click handler works: the program
// sends pointer messages to its own windows while it handles a message from elsewhere.
class TNestedSender : public TObject {
 public:
  TReflectProbe* Probe = nullptr;
  HWND Self = nullptr;
  std::vector<LRESULT> Answers;
  std::function<void()> WhileSending;
  void Handle(TMessage& m) {
    switch (m.Msg) {
      case WM_APP:
        Answers.push_back(SendOwnMessage(Probe->Handle(), CN_NOTIFY, 0, kBogus));
        // One level deeper: an own send whose handler sends again.
        Answers.push_back(SendOwnMessage(Self, WM_APP + 1, 0, 0));
        Answers.push_back(SendOwnMessage(Probe->Handle(), CN_MEASUREITEM, 0, kBogus));
        break;
      case WM_APP + 1:
        m.Result = SendOwnMessage(Probe->Handle(), CN_DRAWITEM, 0, kBogus);
        break;
      case WM_APP + 2:
        if (WhileSending) WhileSending();
        break;
      default:
        m.Result = DefWindowProcA(Self, m.Msg, m.WParam, m.LParam);
        break;
    }
  }
};

// Inside the handler of a message sent by another thread or process (a click sent by an
// automation tool), the program's own sends of pointer messages are its own, at any depth.
TEST_F(ReflectedMessagesTest, OwnSendsInsideTheHandlerOfAForeignMessageArrive) {
  TNestedSender sender;
  sender.Probe = Add<TReflectProbe>(10);
  sender.Self = AllocateHWnd(TWndMethod(&sender, &TNestedSender::Handle));
  ASSERT_NE(sender.Self, nullptr);
  EXPECT_NE(SendFromAnotherThread(sender.Self, WM_APP, 0, 0), -1);
  EXPECT_EQ(sender.Answers, (std::vector<LRESULT>{77, 77, 77}));
  EXPECT_EQ(sender.Probe->Seen, (std::vector<UINT>{CN_NOTIFY, CN_DRAWITEM, CN_MEASUREITEM}));
  DeallocateHWnd(sender.Self);
}

// While an own send is being handled, a pointer message of another thread that arrives
// meanwhile (the handler serves sent messages while it waits) is still that thread's.
TEST_F(ReflectedMessagesTest, AForeignOneArrivingDuringAnOwnSendIsRefused) {
  TNestedSender sender;
  sender.Probe = Add<TReflectProbe>(10);
  sender.Self = AllocateHWnd(TWndMethod(&sender, &TNestedSender::Handle));
  ASSERT_NE(sender.Self, nullptr);
  LRESULT foreign = -1;
  sender.WhileSending = [&] { foreign = SendFromAnotherThread(sender.Probe->Handle(), CN_NOTIFY, 0, kBogus + 1); };
  SendOwnMessage(sender.Self, WM_APP + 2, 0, 0);
  EXPECT_EQ(foreign, 0);
  EXPECT_TRUE(sender.Probe->Seen.empty());
  DeallocateHWnd(sender.Self);
}

// The controls that read the structure: a made-up pointer from another thread is never read.
TEST_F(ReflectedMessagesTest, ControlsReadingTheStructureAnswerZeroToAnotherThread) {
  auto* sb = Add<TStatusBar>(10);
  sb->Panels()->Add()->SetWidth(80);
  auto* box = Add<TComboBox>(40);
  auto* pc = Add<TPageControl>(70, 120);
  for (const char* caption : {"Allgemein", "Ton"}) {
    auto* s = Create<TTabSheet>(form);
    s->SetCaption(caption);
    s->SetPageControl(pc);
  }
  auto* bar = Add<TToolBar>(200);
  for (TWinControl* c : std::vector<TWinControl*>{sb, box, pc, bar}) {
    SCOPED_TRACE(c->ClassName());
    TReflectSpy spy(c);
    for (UINT msg : kPointerMessages) {
      SCOPED_TRACE(msg);
      EXPECT_EQ(SendFromAnotherThread(c->Handle(), msg, 0, kBogus), 0);
    }
    EXPECT_TRUE(spy.Seen.empty());
  }
}

TEST_F(ReflectedMessagesTest, PostedOnesAreDroppedBeforeAnyLoopDispatchesThem) {
  TReflectProbe* probe = Add<TReflectProbe>(10);
  auto* sb = Add<TStatusBar>(40);
  sb->Panels()->Add()->SetWidth(80);
  auto* box = Add<TComboBox>(70);
  auto* pc = Add<TPageControl>(100, 120);
  auto* s = Create<TTabSheet>(form);
  s->SetPageControl(pc);
  ASSERT_TRUE(PointerMessageGuardActive());
  for (TWinControl* c : std::vector<TWinControl*>{probe, sb, box, pc}) {
    for (UINT msg : kAllReflected) {
      PostFromAnotherThread(c->Handle(), msg, 0, kBogus);
      PostMessageA(c->Handle(), msg, 0, kBogus);  // this thread's posts are no hand-on either
    }
  }
  qv_test::PumpPending();
  EXPECT_TRUE(probe->Seen.empty());
  // Ids next to the reflected ones (the skin engine keeps some) are left alone.
  for (UINT msg : {CN_BASE + 0x4Du, CN_BASE + 0xB3u, CN_BASE + 0xB4u}) PostFromAnotherThread(probe->Handle(), msg, 0, 0);
  qv_test::PumpPending();
  EXPECT_EQ(probe->Seen, (std::vector<UINT>{CN_BASE + 0x4D, CN_BASE + 0xB3, CN_BASE + 0xB4}));
}

// A higher layer's pointer message (here one that carries a pointer for WParam 1 only) is
// dropped by the same guard when posted, by this thread or another.
constexpr UINT kAddedPointerMsg = CN_BASE + 0x1F0;
bool IsAddedPointerMessage(UINT Msg, WPARAM WParam) { return Msg == kAddedPointerMsg && WParam == 1; }

TEST_F(ReflectedMessagesTest, PostedMessagesOfAnAddedTestAreDroppedToo) {
  AddPointerMessages(&IsAddedPointerMessage);
  TReflectProbe* probe = Add<TReflectProbe>(10);
  ASSERT_TRUE(PointerMessageGuardActive());
  PostFromAnotherThread(probe->Handle(), kAddedPointerMsg, 1, kBogus);
  PostMessageA(probe->Handle(), kAddedPointerMsg, 1, kBogus);
  PostFromAnotherThread(probe->Handle(), kAddedPointerMsg, 0, 0);  // no pointer: arrives
  qv_test::PumpPending();
  EXPECT_EQ(probe->Seen, (std::vector<UINT>{kAddedPointerMsg}));
}

// The utility windows of the class library (timers, the application's helpers) follow the
// same rule.
TEST_F(ReflectedMessagesTest, UtilityWindowsRefuseThemFromOutsideToo) {
  TUtilRecorder rec;
  HWND wnd = AllocateHWnd(TWndMethod(&rec, &TUtilRecorder::Handle));
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(SendFromAnotherThread(wnd, CN_DRAWITEM, 0, kBogus), 0);
  PostFromAnotherThread(wnd, CN_NOTIFY, 0, kBogus);
  qv_test::PumpPending();
  EXPECT_FALSE(Has(rec.Seen, CN_DRAWITEM));
  EXPECT_FALSE(Has(rec.Seen, CN_NOTIFY));
  EXPECT_EQ(SendOwnMessage(wnd, CN_DRAWITEM, 0, 0), 77);
  DeallocateHWnd(wnd);
}

// The system's own owner drawing still reaches the controls through their parent.
TEST_F(ReflectedMessagesTest, SystemOwnerDrawingStillReachesStatusBarAndComboBox) {
  form->SetBounds(50, 50, 400, 300);
  auto* sb = Create<TStatusBar>(form);
  sb->SetParent(form);
  sb->Panels()->Add()->SetWidth(80);
  TStatusPanel* drawn = sb->Panels()->Add();
  drawn->SetWidth(120);
  drawn->SetStyle(psOwnerDraw);
  TPanelDrawCounter counter;
  sb->OnDrawPanel = TDrawPanelEvent(&counter, &TPanelDrawCounter::Draw);

  auto* box = Create<TDrawingCombo>(form);
  box->SetParent(form);
  box->SetStyle(csOwnerDrawFixed);
  box->SetBounds(10, 10, 150, 24);
  box->Items()->Add("Eins");
  box->Items()->Add("Zwei");
  box->SetItemIndex(1);

  form->Show();
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  qv_test::PumpPending();
  EXPECT_FALSE(counter.Drawn.empty());
  EXPECT_TRUE(std::all_of(counter.Drawn.begin(), counter.Drawn.end(), [&](TStatusPanel* p) { return p == drawn; }));
  EXPECT_FALSE(box->Drawn.empty());
  EXPECT_TRUE(std::find(box->Drawn.begin(), box->Drawn.end(), 1) != box->Drawn.end());
  form->Hide();
}

}  // namespace
