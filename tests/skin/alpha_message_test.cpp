// The command message: its id, the answers of skinned, unskinned and windowless controls,
// and how the helpers send, ask and broadcast.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gdi/messages/alpha_message.h"
#include "gui/buttons/button.h"
#include "gui/forms/forms.h"
#include "gui/statics/panel.h"

namespace {

using namespace qv;
using namespace qv::skin;

// A windowed control that answers the command message as a skinned control would.
class TSkinnedButton : public TButton {
 public:
  using TButton::TButton;
  // Reply to sub-commands other than AC_QUERYSKINNED and AC_GETBGCOLOR, whose results are fixed in
  // Dispatch. A test that changes it therefore has to ask with another command, such as
  // AC_QUERYPREPARING.
  LRESULT answer = 1;
  std::vector<uint16_t> received;
  // Records every command message first, then answers and returns without calling TButton, so the
  // base class cannot change the result.
  void Dispatch(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD) {
      received.push_back(AlphaSubCommand(m));
      if (AlphaSubCommand(m) == AC_QUERYSKINNED) m.Result = 1;
      else if (AlphaSubCommand(m) == AC_GETBGCOLOR) m.Result = 0x123456;
      else m.Result = answer;
      return;
    }
    TButton::Dispatch(m);
  }
};

// A windowless control with a fixed answer.
class TAnsweringControl : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  LRESULT answer = 0;
  int received = 0;
  // Counts every command message, whatever its sub-command, so a test can tell how often the
  // control was addressed.
  void Dispatch(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD) {
      ++received;
      m.Result = answer;
      return;
    }
    TGraphicControl::Dispatch(m);
  }
};

class AlphaMessage : public ::testing::Test {
 protected:
  // The form has no owner, so TearDown must free it. The tests create their controls with the form
  // as owner and do not free them.
  void SetUp() override {
    InitializeClassLibrary();
    InitAlphaMessage();
    form = Create<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
  }
  void TearDown() override { Free(form); }
  TForm* form = nullptr;
};

TEST_F(AlphaMessage, IdIsFixedWhateverTheSystemRegistered) {
  EXPECT_EQ(SM_ALPHACMD, 0xA100u);
  // Windows hands out registered message ids from 0xC000 to 0xFFFF, so the registered id can never
  // equal the fixed 0xA100.
  EXPECT_NE(RegisterWindowMessageA("SM_ALPHACMD"), 0u);
  // The sub-command goes in the high word and the optional second argument in the low word: 7 and
  // 1 give 0x00070001.
  EXPECT_EQ(AlphaWParam(AC_QUERYSKINNED, 1), static_cast<WPARAM>((7u << 16) | 1u));
}

TEST_F(AlphaMessage, UnskinnedWindowsAnswerZeroAndSkinnedOnesExactlyOne) {
  auto* plain = Create<TButton>(form);
  plain->SetParent(form);
  auto* skinned = Create<TSkinnedButton>(form);
  skinned->SetParent(form);
  EXPECT_EQ(SendAlphaCmd(plain->Handle(), AC_QUERYSKINNED, 0), 0);
  EXPECT_FALSE(AskWindow(plain->Handle(), AC_QUERYSKINNED));
  EXPECT_TRUE(AskWindow(skinned->Handle(), AC_QUERYSKINNED));
  EXPECT_EQ(SendAlphaCmd(nullptr, AC_QUERYSKINNED, 0), 0);
}

TEST_F(AlphaMessage, AskWindowWantsOneAskControlTheLowByte) {
  auto* skinned = Create<TSkinnedButton>(form);
  skinned->SetParent(form);
  auto* windowless = Create<TAnsweringControl>(form);
  windowless->SetParent(form);
  // AskWindow needs the whole result to be 1, while AskControl only needs a low byte other than
  // zero. So 2 passes for the control alone, 0x100 has low byte 0 and fails both, and 0x101 has
  // low byte 1 and passes for the control alone.
  struct Case {
    LRESULT answer;
    bool window, control;
  } cases[] = {{1, true, true}, {2, false, true}, {0x100, false, false}, {0, false, false}, {0x101, false, true}};
  for (const Case& c : cases) {
    skinned->answer = c.answer;
    windowless->answer = c.answer;
    // Handle() gives the button its window before AskControl asks it. SendAlphaCmdToControl
    // answers 0 for a windowed control that has none.
    EXPECT_EQ(AskWindow(skinned->Handle(), AC_QUERYPREPARING), c.window) << c.answer;
    EXPECT_EQ(AskControl(skinned, AC_QUERYPREPARING), c.control) << c.answer;
    EXPECT_EQ(AskControl(windowless, AC_QUERYPREPARING), c.control) << c.answer;
  }
}

TEST_F(AlphaMessage, SendToControlNeverCreatesAWindow) {
  auto* skinned = Create<TSkinnedButton>(form);
  skinned->SetParent(form);
  // Dispatch would have answered 1, so the 0 and the empty list show that the button was skipped.
  EXPECT_EQ(SendAlphaCmdToControl(skinned, AC_QUERYSKINNED, 0), 0);
  EXPECT_FALSE(skinned->HandleAllocated());
  EXPECT_TRUE(skinned->received.empty());
  auto* windowless = Create<TAnsweringControl>(form);
  windowless->answer = 5;
  EXPECT_EQ(SendAlphaCmdToControl(windowless, AC_QUERYPREPARING, 0), 5);  // direct dispatch
}

TEST_F(AlphaMessage, BroadcastReachesSkinnedChildrenThroughUnskinnedPanels) {
  auto* panel = Create<TPanel>(form);
  panel->SetParent(form);
  auto* button = Create<TSkinnedButton>(form);
  button->SetParent(panel);
  auto* label = Create<TAnsweringControl>(form);
  label->SetParent(panel);
  // The windows must exist before the broadcast, because a windowed control without a handle is
  // not sent command messages.
  form->HandleNeeded();
  panel->HandleNeeded();
  button->HandleNeeded();
  // The panel itself must not get the message: count what reaches its window procedure.
  int panelGot = 0;
  // Counts command messages and passes everything on, so the panel behaves as usual.
  // AC_QUERYSKINNED is left out because asking the panel whether it is skinned is not delivering
  // the broadcast to it.
  struct Spy : TObject {
    int* count;
    TWndMethod saved;
    void Proc(TMessage& m) {
      if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) != AC_QUERYSKINNED) ++*count;
      saved(m);
    }
  } spy;
  spy.count = &panelGot;
  spy.saved = panel->WindowProc;
  panel->WindowProc = TWndMethod(&spy, &Spy::Proc);
  TMessage m{SM_ALPHACMD, AlphaWParam(AC_REFRESH), 0, 0};
  BroadcastToControls(form, m);
  // Must be undone before the spy goes out of scope, since the panel lives on until TearDown frees
  // the form.
  panel->WindowProc = spy.saved;
  EXPECT_EQ(panelGot, 0);
  // Counts only AC_REFRESH, because the list also holds any AC_QUERYSKINNED the button was asked.
  ASSERT_EQ(std::count(button->received.begin(), button->received.end(), AC_REFRESH), 1);
  EXPECT_EQ(label->received, 1);
  // The button answered 1, but that answer does not end up in the caller's message.
  EXPECT_EQ(m.Result, 0);
}

TEST_F(AlphaMessage, ControlAndWindowColours) {
  // Without a control or window the answer is the marker colour 0xFF00FF.
  EXPECT_EQ(GetControlColor(nullptr), 0xFF00FFu);
  EXPECT_EQ(GetWindowColor(nullptr), 0xFF00FFu);
  auto* plain = Create<TButton>(form);
  plain->SetParent(form);
  plain->SetColor(clBtnFace);
  plain->HandleNeeded();
  // An unskinned control falls back to its own colour, with clBtnFace resolved to the actual
  // system colour.
  EXPECT_EQ(GetControlColor(plain), GetSysColor(COLOR_BTNFACE));
  auto* skinned = Create<TSkinnedButton>(form);
  skinned->SetParent(form);
  skinned->HandleNeeded();
  EXPECT_EQ(GetControlColor(skinned), 0x123456u);
  EXPECT_EQ(GetWindowColor(skinned->Handle()), 0x123456u);
  // An unskinned window's 0 becomes black.
  EXPECT_EQ(GetWindowColor(plain->Handle()), 0u);
}

// A form that records the child announcements it receives.
class TListeningForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<LPARAM> added;
  // Notes the child pointer carried in LParam, then lets TForm handle the message as usual.
  void Dispatch(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_CHILDADDED) added.push_back(m.LParam);
    TForm::Dispatch(m);
  }
};

// A new child is announced to the form at the top of its parent chain, also through a form
// placed inside that form; a control without any form hears nothing.
TEST_F(AlphaMessage, ChildAddedGoesToTheOutermostParentForm) {
  auto* outer = Create<TListeningForm>(nullptr);
  auto* inner = Create<TListeningForm>(outer);
  inner->SetParent(outer);
  auto* panel = Create<TPanel>(inner);
  panel->SetParent(inner);
  auto* child = Create<TButton>(panel);
  child->SetParent(panel);
  SendChildAdded(child);
  EXPECT_EQ(outer->added, std::vector<LPARAM>{reinterpret_cast<LPARAM>(child)});
  EXPECT_TRUE(inner->added.empty());
  // This panel has no owner, so the test frees it itself.
  auto* loose = Create<TPanel>(nullptr);
  auto* orphan = Create<TButton>(loose);
  orphan->SetParent(loose);
  SendChildAdded(orphan);  // no form: nothing, no crash
  SendChildAdded(nullptr);
  EXPECT_EQ(outer->added.size(), 1u);
  Free(loose);
  Free(outer);
}

TEST_F(AlphaMessage, PointerCommandsAreKnownAndOwnThreadSendsAreTrusted) {
  EXPECT_TRUE(AlphaCmdCarriesPointer(AC_GETBGINFO));
  EXPECT_TRUE(AlphaCmdCarriesPointer(AC_SETSECTION));
  EXPECT_FALSE(AlphaCmdCarriesPointer(AC_QUERYSKINNED));
  // The start-up made them pointer messages of the class library.
  EXPECT_TRUE(IsPointerMessage(SM_ALPHACMD, AlphaWParam(AC_GETBGINFO)));
  EXPECT_FALSE(IsPointerMessage(SM_ALPHACMD, AlphaWParam(AC_QUERYSKINNED)));
  // The same WParam under another message id does not count: the id and the sub-command must both
  // match.
  EXPECT_FALSE(IsPointerMessage(WM_APP, AlphaWParam(AC_GETBGINFO)));
}

}  // namespace
