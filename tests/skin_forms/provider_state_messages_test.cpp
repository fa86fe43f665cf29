// The component and state messages of a skinned form on real forms: a menu change held
// while the skin data updates, the frame repainted when the form is enabled or disabled, the
// border window following a layered-style change, the children told of a background change
// by a resize, and the locks that keep the cover form away.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "classes/publish.h"
#include "core/alpha_commands.h"
#include "forms/border/border_form.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "gui/forms/menus.h"
#include "gui/messages/messages.h"
#include "support/message_pump.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

void Pump(DWORD Milliseconds = 0) { qv_test::PumpMessages(Milliseconds); }

// A probe placed in front of the provider: sees each message sent to the form's window.
struct TFrontProbe : TObject {
  // Holds the handler that was in the form's WindowProc before the probe. TearDown also tests it:
  // an unset Next means the probe was not placed and there is nothing to put back.
  TWndMethod Next;
  std::vector<UINT> Seen;
  int Count(UINT Msg) const { return static_cast<int>(std::count(Seen.begin(), Seen.end(), Msg)); }
  void Proc(TMessage& m) {
    // Noted before it goes on, so a message counts even if the provider holds it back. Messages
    // sent from inside Next land behind the outer one.
    Seen.push_back(m.Msg);
    Next(m);
  }
};

// A form that notes what reaches its own handler past the provider.
class TPastProviderForm : public TForm {
  QV_CLASS(TPastProviderForm)
 public:
  using TForm::TForm;
  std::vector<UINT> Seen;
  // Keeps the context menu from popping up (no modal loop in a test).
  bool NoContextMenu = false;
  int Count(UINT Msg) const { return static_cast<int>(std::count(Seen.begin(), Seen.end(), Msg)); }
  void WndProc(TMessage& m) override {
    // Noted ahead of the context menu check, so a WM_CONTEXTMENU that ends here still counts as
    // having arrived.
    Seen.push_back(m.Msg);
    if (m.Msg == WM_CONTEXTMENU && NoContextMenu) return;
    TForm::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TPastProviderForm, TForm)

// A skinned child (it says so) that counts the background changes it hears of.
class TBgChild : public TCustomControl {
  QV_CLASS(TBgChild)
 public:
  using TCustomControl::TCustomControl;
  int BgChanged = 0;
  void WndProc(TMessage& m) override {
    // The query is answered here and does not reach the base class, whose handler could otherwise
    // change the result. The other messages, AC_BGCHANGED included, are passed on after the count.
    if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_QUERYSKINNED) {
      m.Result = 1;
      return;
    }
    if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_BGCHANGED) ++BgChanged;
    TCustomControl::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TBgChild, TCustomControl)

// A window the creation hook took over, as its list holds it.
struct TListedWindow : IacAdoptedEntry {
  // Filled in by the test, which lists the window itself; the entry does not own the handle.
  HWND W = nullptr;
  HWND Wnd() const override { return W; }
};

// A form without provider that counts the repaint commands it gets.
class TRepaintCounter : public TForm {
  QV_CLASS(TRepaintCounter)
 public:
  using TForm::TForm;
  int RepaintNow = 0;
  void WndProc(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_REPAINTNOW) ++RepaintNow;
    TForm::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TRepaintCounter, TForm)

class ProviderStateMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parks the pointer in the top right corner, away from the forms placed from 220,170 on, so
    // that mouse messages do not mix into the recorded lists.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
    InitializeClassLibrary();
    InitSkinEngine();
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  void TearDown() override {
    if (form) {
      // The form's WindowProc points into the fixture's probe, so the earlier handler goes back in
      // before the form is torn down. The provider has the form as its owner and is not freed
      // separately.
      if (probe.Next) form->WindowProc = probe.Next;
      Free(form);
    }
    Free(manager);
    SkinnedForms().clear();
    Pump();
  }
  // Builds the form in a fixed order: the border setting first, then the form with its window,
  // then the provider on that window. With Extended the border window is synchronised as well, so
  // that BorderForm() can be used by the test.
  void MakeForm(bool Extended = false) {
    manager->SetExtendedBorders(Extended);
    form = Create<TPastProviderForm>(Application);
    form->SetBorderStyle(bsSizeable);
    form->SetBounds(220, 170, 320, 220);
    form->HandleNeeded();
    provider = Create<TsSkinProvider>(form);
    form->Show();
    Pump(30);
    if (Extended) provider->Commands().SyncBorderWindow(true);
    // Frame and background are both marked stale, and RDW_UPDATENOW paints them during the call.
    // Each test thus starts from a fully drawn form with no first paint left to disturb its
    // counts.
    Internals(provider).FrameDirty() = true;
    provider->SkinData()->BgDirty = true;
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(30);
  }
  // Call it after the provider exists: the handler installed last hears a message first, and Next
  // then leads on to the provider and the form.
  void PlaceProbe() {
    probe.Next = form->WindowProc;
    form->WindowProc = TWndMethod(&probe, &TFrontProbe::Proc);
  }
  HWND Wnd() const { return form->Handle(); }

  TsSkinManager* manager = nullptr;
  TPastProviderForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
  TFrontProbe probe;
};

TEST_F(ProviderStateMessagesTest, MenuChangeWaitsWhileTheSkinDataUpdatesAndFollowsAtItsEnd) {
  MakeForm();
  TsCommonData* d = provider->SkinData();
  d->BeginUpdate();
  // 3 is just a marker that differs from -1, the value that asks for a new measurement. It is set
  // again for the second half, because the replay has left -1 there.
  Internals(provider).MenuRows() = 3;
  form->Seen.clear();
  form->Perform(CM_MENUCHANGED, 0, 0);
  EXPECT_EQ(form->Count(CM_MENUCHANGED), 0) << "held back";
  EXPECT_TRUE(d->SkinState & 0x400) << "noted for the end of the update";
  EXPECT_EQ(Internals(provider).MenuRows(), 3);
  // No messages are pumped between this call and the checks, so the held message has to be
  // replayed inside EndUpdate itself.
  d->EndUpdate(false);
  EXPECT_EQ(form->Count(CM_MENUCHANGED), 1) << "replayed when the update ended";
  EXPECT_FALSE(d->SkinState & 0x400);
  EXPECT_EQ(Internals(provider).MenuRows(), -1) << "the menu line is measured again";
  // Outside an update it goes on at once.
  Internals(provider).MenuRows() = 3;
  form->Seen.clear();
  form->Perform(CM_MENUCHANGED, 0, 0);
  EXPECT_EQ(form->Count(CM_MENUCHANGED), 1);
  EXPECT_EQ(Internals(provider).MenuRows(), -1);
}

TEST_F(ProviderStateMessagesTest, EnablingOrDisablingRepaintsTheSkinnedFrame) {
  MakeForm();
  PlaceProbe();
  for (bool drawn : {true, false}) {
    SCOPED_TRACE(drawn ? "skinned frame" : "system frame");
    provider->SetDrawNonClientArea(drawn);
    // Lets the paints caused by switching the frame drawing run out before the list is cleared;
    // otherwise they would add to the exact counts below.
    Pump(20);
    probe.Seen.clear();
    // The count is read without pumping, so the frame paint must be sent during SetEnabled and not
    // merely left in the queue. With the system frame, none may be sent.
    form->SetEnabled(false);
    EXPECT_EQ(probe.Count(WM_NCPAINT), drawn ? 1 : 0);
    probe.Seen.clear();
    form->SetEnabled(true);
    EXPECT_EQ(probe.Count(WM_NCPAINT), drawn ? 1 : 0);
    EXPECT_TRUE(form->Count(CM_ENABLEDCHANGED) > 0) << "passed on";
  }
  provider->SetDrawNonClientArea(true);
}

TEST_F(ProviderStateMessagesTest, BorderWindowFollowsALayeredStyleChangeOutsideTheAnimations) {
  MakeForm(true);
  ASSERT_NE(provider->BorderForm(), nullptr);
  const HWND border = provider->BorderForm()->Handle();
  ASSERT_NE(border, nullptr);
  RECT home{};
  GetWindowRect(border, &home);
  // Each row puts flags into the provider's state while the extended style bit in style is
  // toggled. The layered bit moves the border window when no animation flag is set; the same bit
  // under an animation flag, or another bit, does not.
  const struct {
    const char* name;
    uint32_t flags;
    LONG style;
    bool follows;
  } rows[] = {
      {"layered", 0, WS_EX_LAYERED, true},
      {"other style", 0, WS_EX_ACCEPTFILES, false},
      {"blend on moving", kBlendOnMoving, WS_EX_LAYERED, false},
      {"minimising", kMinimizing, WS_EX_LAYERED, false},
      {"restoring", kRestoring, WS_EX_LAYERED, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Shifting the border window 150 pixels aside makes a reaction visible: its left edge is back
    // at home.left if it followed, and still at home.left + 150 if it did not.
    SetWindowPos(border, nullptr, home.left + 150, home.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Internals(provider).StateFlags() |= r.flags;
    const LONG ex = GetWindowLongW(Wnd(), GWL_EXSTYLE);
    // The exclusive or flips the bit and the next call writes the old value back, so the window
    // gets two style changes and ends as it began. For a form that is not layered, the bit goes on
    // and then off.
    SetWindowLongW(Wnd(), GWL_EXSTYLE, ex ^ r.style);
    SetWindowLongW(Wnd(), GWL_EXSTYLE, ex);
    Internals(provider).StateFlags() &= ~r.flags;
    RECT now{};
    GetWindowRect(border, &now);
    EXPECT_EQ(now.left == home.left, r.follows) << now.left << " " << home.left;
    provider->BorderForm()->UpdateBorderWindow(true, 255);
  }
}

TEST_F(ProviderStateMessagesTest, ResizeTellsTheChildrenOfABackgroundThatChangesWithIt) {
  MakeForm();
  auto* child = Create<TBgChild>(form);
  child->SetParent(form);
  child->SetBounds(10, 10, 40, 20);
  child->HandleNeeded();
  Pump(20);
  // dw and dh are added to the 320x220 base, and told is the exact number of notices. With
  // kBgHeight, growing to 320x260 tells the child once, while growing to 360x220 tells it nothing;
  // with both bits, one changed side gives one notice.
  const struct {
    uint16_t kind;
    int dw, dh;
    int told;
  } rows[] = {{kBgHeight, 0, 40, 1}, {kBgHeight, 40, 0, 0}, {kBgWidth, 40, 0, 1},
              {kBgWidth, 0, 40, 0},  {kBgWidth | kBgHeight, 0, 40, 1}, {0, 40, 40, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << r.kind << " " << r.dw << "x" << r.dh);
    // Back to the base size before the kind is set and the counter cleared, since this resize can
    // notify the child too.
    form->SetBounds(220, 170, 320, 220);
    Pump(20);
    provider->SkinData()->BgKind = r.kind;
    child->BgChanged = 0;
    // Read directly after the resize, so the notice has to arrive while SetBounds runs.
    form->SetBounds(220, 170, 320 + r.dw, 220 + r.dh);
    EXPECT_EQ(child->BgChanged, r.told);
  }
}

TEST_F(ProviderStateMessagesTest, CoverFormStaysAwayWhileTheFormIsLocked) {
  MakeForm();
  enum Lock { kNone, kRedrawLock, kShowPending, kBlending };
  const struct {
    Lock lock;
    bool covered;
  } rows[] = {{kNone, true}, {kRedrawLock, false}, {kShowPending, false}, {kBlending, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "lock " << r.lock);
    if (r.lock == kRedrawLock) SendMessageW(Wnd(), WM_SETREDRAW, 0, 0);
    if (r.lock == kShowPending) Internals(provider).ShowPending() = true;
    if (r.lock == kBlending) Internals(provider).StateFlags() |= kBlendOnMoving;
    Internals(provider).ShowCoverForm(false);
    // A cover form that exists but is not visible counts as not covering, so both conditions are
    // needed.
    const bool covered = Internals(provider).CoverForm() != nullptr && IsWindowVisible(Internals(provider).CoverForm()->Handle());
    // The cover goes and the locks are undone before the check, so a failing row leaves nothing
    // behind for the next one.
    Internals(provider).RemoveCoverForm();
    if (r.lock == kRedrawLock) SendMessageW(Wnd(), WM_SETREDRAW, 1, 0);
    Internals(provider).ShowPending() = false;
    Internals(provider).StateFlags() &= ~kBlendOnMoving;
    EXPECT_EQ(covered, r.covered);
  }
  // The WM_SETREDRAW pair of the locked row, 0 and then 1, must balance out in the provider's
  // count.
  EXPECT_EQ(Internals(provider).RedrawLockCount(), 0);
}

TEST_F(ProviderStateMessagesTest, ContextMenuTakesTheManagersPopupSkinning) {
  MakeForm();
  auto* popup = Create<TPopupMenu>(form);
  auto* item = Create<TMenuItem>(popup);
  item->SetCaption("Eins");
  popup->Items()->Add(item);
  form->SetPopupMenu(popup);
  ASSERT_NE(manager->MenuEngine(), nullptr);
  form->NoContextMenu = true;
  for (bool skinned : {true, false}) {
    SCOPED_TRACE(skinned ? "skinned popups" : "system popups");
    manager->SetSkinnedPopups(skinned);
    // Starting from the opposite value proves that the message changed the setting: with skinned
    // popups it goes from false to true, with system popups from true to false.
    popup->SetOwnerDraw(!skinned);  // out of step with the manager
    SendMessageW(Wnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Wnd()), MAKELPARAM(300, 300));
    EXPECT_EQ(popup->OwnerDraw(), skinned);
    // The form's list is not cleared between the rounds, so the expected total is 1 after the
    // first and 2 after the second.
    EXPECT_EQ(form->Count(WM_CONTEXTMENU), skinned ? 1 : 2) << "passed on";
  }
  manager->SetSkinnedPopups(true);
}

TEST_F(ProviderStateMessagesTest, EndOfAMoveRepaintsTheTakenOverWindowsOverTheBorderWindow) {
  std::vector<IacAdoptedEntry*>* list = AdoptedProviders();
  ASSERT_NE(list, nullptr) << "the manager installs the creation hook";
  auto* other = Create<TRepaintCounter>(Application);
  other->SetTag(-98);  // the real creation hook leaves it alone: the test lists it itself
  other->SetBounds(600, 100, 120, 80);
  other->HandleNeeded();
  TListedWindow entry;
  entry.W = other->Handle();
  list->push_back(&entry);
  // Takes the entry off the list when the test function is left, also when a failed ASSERT returns
  // early. It is declared after the entry and so destroyed before it, which keeps the list from
  // pointing at a dead local. The list is fetched again because it may be gone by then.
  struct Unlist {
    TListedWindow* E;
    ~Unlist() {
      if (std::vector<IacAdoptedEntry*>* l = AdoptedProviders()) l->erase(std::remove(l->begin(), l->end(), E), l->end());
    }
  } unlist{&entry};
  for (bool extended : {true, false}) {
    SCOPED_TRACE(extended ? "with border window" : "without border window");
    MakeForm(extended);
    ASSERT_EQ(provider->BorderForm() != nullptr, extended);
    // Cleared after the form is made and shown, so that repaints from its creation do not count
    // towards the end of the move.
    other->RepaintNow = 0;
    form->Seen.clear();
    SendMessageW(Wnd(), WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(other->RepaintNow, extended ? 1 : 0);
    EXPECT_EQ(form->Count(WM_EXITSIZEMOVE), 1) << "passed on";
    Free(form);
    // Cleared so that TearDown does not free the same form twice.
    form = nullptr;
  }
  Free(other);
}

// The form is built by hand instead of through MakeForm, because the main menu has to be attached
// before the provider is created.
TEST_F(ProviderStateMessagesTest, SystemColoursAndChildActivationMeasureTheMenuLineAgain) {
  form = Create<TPastProviderForm>(Application);
  form->SetBorderStyle(bsSizeable);
  form->SetBounds(220, 170, 320, 220);
  auto* menu = Create<TMainMenu>(form);
  auto* item = Create<TMenuItem>(form);
  item->SetCaption("Datei");
  menu->Items()->Add(item);
  form->SetMenu(menu);
  provider = Create<TsSkinProvider>(form);
  form->Show();
  Pump(30);
  PlaceProbe();
  // WM_SETTINGCHANGE is the counter-example: it reaches the form like the others but leaves the
  // marker 3 in MenuRows. The other two send CM_MENUCHANGED through the front of the handler
  // chain, where the probe sees it, and set the value to -1.
  const struct {
    UINT msg;
    bool remeasured;
  } rows[] = {{WM_SYSCOLORCHANGE, true}, {WM_CHILDACTIVATE, true}, {WM_SETTINGCHANGE, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.msg);
    probe.Seen.clear();
    form->Seen.clear();
    Internals(provider).MenuRows() = 3;
    SendMessageW(Wnd(), r.msg, 0, 0);
    EXPECT_EQ(probe.Count(CM_MENUCHANGED) > 0, r.remeasured);
    EXPECT_EQ(Internals(provider).MenuRows() == -1, r.remeasured);
    EXPECT_EQ(form->Count(r.msg), 1) << "passed on";
  }
}

TEST_F(ProviderStateMessagesTest, BorderWindowFollowsWhileTheFormIsSized) {
  MakeForm(true);
  ASSERT_NE(provider->BorderForm(), nullptr);
  const HWND border = provider->BorderForm()->Handle();
  RECT home{};
  GetWindowRect(border, &home);
  // Put 150 pixels out of place, so that the border window can be at home.left afterwards only if
  // WM_SIZING moved it back.
  SetWindowPos(border, nullptr, home.left + 150, home.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT sizing{};
  // WM_SIZING carries a pointer to the proposed window rectangle. Passing the form's present one
  // proposes no change, so the border window's old position stays the right answer.
  GetWindowRect(Wnd(), &sizing);
  form->Seen.clear();
  SendMessageW(Wnd(), WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&sizing));
  RECT now{};
  GetWindowRect(border, &now);
  EXPECT_EQ(now.left, home.left);
  EXPECT_EQ(form->Count(WM_SIZING), 1) << "passed on";
}

}  // namespace
}  // namespace qv::skin
