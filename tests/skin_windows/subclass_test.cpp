// Subclassing, chaining and giving back with a second party on the same window, in every
// order, through SetWindowLongPtr and through the system's subclass helper.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/edits/edit.h"
#include "windows/controls/edits/combo_list_wnd.h"
#include "windows/controls/edits/edit_wnd.h"
#include "windows/controls/lists/grid_wnd.h"
#include "windows/base/adapter_slots.h"
#include "windows/base/adapter_hooks.h"
#include "gui/forms/forms.h"
#include "skin_windows/adapter_fixture.h"
#include "gdi/system/window_theme.h"

namespace qv::skin::test {
namespace {

constexpr UINT kProbe = WM_APP + 17;

// An adapter that counts the probe messages it sees.
class TCountingAdapter : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
  int Probes = 0;
  void WndProc(TMessage& m) override {
    if (m.Msg == kProbe) ++Probes;
    TacMainWnd::WndProc(m);
  }
};

// The other party: counts probes and chains to what it replaced. Through SetWindowLongPtr
// it leaves as a careful subclasser does: it puts back what it saved when it is on top,
// else it stays as a plain forwarder until it is on top again.
struct OtherParty {
  static inline int Probes = 0;
  static inline bool Active = true;
  static inline WNDPROC Saved = nullptr;
  static LRESULT CALLBACK LongPtrProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (Active && m == kProbe) ++Probes;
    const WNDPROC next = Saved;
    if (!Active && reinterpret_cast<WNDPROC>(GetWindowLongPtrA(w, GWLP_WNDPROC)) == &LongPtrProc)
      SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
    return CallWindowProcA(next, w, m, wp, lp);
  }
  static void LeaveLongPtr(HWND w) {
    Active = false;
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(w, GWLP_WNDPROC)) == &LongPtrProc)
      SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Saved));
  }
  static LRESULT CALLBACK HelperProc(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (m == kProbe) ++Probes;
    return DefSubclassProc(w, m, wp, lp);
  }
};

enum class Via { LongPtr, Helper };
enum Step { AdapterOn, AdapterOff, OtherOn, OtherOff };

struct Order {
  const char* Name;
  Step Steps[4];
};

const Order kOrders[] = {
    {"adapter first, adapter leaves first", {AdapterOn, OtherOn, AdapterOff, OtherOff}},
    {"adapter first, other leaves first", {AdapterOn, OtherOn, OtherOff, AdapterOff}},
    {"other first, adapter leaves first", {OtherOn, AdapterOn, AdapterOff, OtherOff}},
    {"other first, other leaves first", {OtherOn, AdapterOn, OtherOff, AdapterOff}},
    {"one after the other", {AdapterOn, AdapterOff, OtherOn, OtherOff}},
};

class SubclassOrderTest : public AdapterTest, public ::testing::WithParamInterface<std::tuple<Order, Via>> {};

TEST_P(SubclassOrderTest, EveryPartySeesItsMessagesAndTheOriginalComesBack) {
  const auto [order, via] = GetParam();
  HWND w = PlainChild();
  const WNDPROC original = ProcOf(w);
  const int slotsBefore = FreeAdapterProcSlots();
  OtherParty::Probes = 0;
  OtherParty::Active = true;
  TCountingAdapter* adapter = nullptr;
  bool adapterOn = false, otherOn = false;
  // Some versions of the system's subclass helper put back the procedure they saved even
  // when others have chained over them since, which takes the adapter out of the chain.
  bool adapterMayBeBypassed = false;
  int expectAdapter = 0, expectOther = 0, expectOriginal = 0;

  for (Step s : order.Steps) {
    switch (s) {
      case AdapterOn:
        adapter = Create<TCountingAdapter>(w, nullptr, nullptr, "EDIT", false);
        EXPECT_EQ(GetAdapter(w), adapter);
        EXPECT_EQ(GetPropA(w, "ACSBSC"), static_cast<HANDLE>(static_cast<TacMainWnd*>(adapter)));
        adapterOn = true;
        break;
      case AdapterOff: {
        TacMainWnd* a = adapter;
        UnsubclassWnd(w, true, false, a);
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(GetPropA(w, "ACSBSC"), nullptr);
        adapter = nullptr;
        adapterOn = false;
        break;
      }
      case OtherOn:
        if (via == Via::LongPtr) {
          OtherParty::Saved = ProcOf(w);
          SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OtherParty::LongPtrProc));
        } else {
          ASSERT_TRUE(SetWindowSubclass(w, &OtherParty::HelperProc, 1, 0));
        }
        otherOn = true;
        break;
      case OtherOff:
        if (via == Via::LongPtr) {
          OtherParty::LeaveLongPtr(w);
        } else {
          adapterMayBeBypassed = adapterOn;
          ASSERT_TRUE(RemoveWindowSubclass(w, &OtherParty::HelperProc, 1));
        }
        otherOn = false;
        break;
    }
    SendMessageA(w, kProbe, 0, 0);
    expectOriginal++;
    if (otherOn) expectOther++;
    if (adapterOn) expectAdapter++;
    EXPECT_EQ(OtherParty::Probes, expectOther) << order.Name;
    if (adapter && !adapterMayBeBypassed) {
      EXPECT_EQ(adapter->Probes, expectAdapter) << order.Name;
    }
    EXPECT_EQ(OriginalCount(kProbe), expectOriginal) << order.Name;
  }
  // Once everyone has left, the window runs its own procedure again.
  SendMessageA(w, kProbe, 0, 0);
  EXPECT_EQ(ProcOf(w), original) << order.Name;
  DestroyWindow(w);
  EXPECT_EQ(FreeAdapterProcSlots(), slotsBefore) << order.Name;
}

INSTANTIATE_TEST_SUITE_P(Orders, SubclassOrderTest,
                         ::testing::Combine(::testing::ValuesIn(kOrders), ::testing::Values(Via::LongPtr, Via::Helper)),
                         [](const auto& info) {
                           std::string n = std::get<0>(info.param).Name;
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n + (std::get<1>(info.param) == Via::LongPtr ? "_LongPtr" : "_Helper");
                         });

TEST_F(AdapterTest, AReleasedAdapterUnderAnotherPartyIsDeadAndTheChainStillWorks) {
  HWND w = PlainChild();
  auto* a = Create<TCountingAdapter>(w, nullptr, nullptr, "EDIT", false);
  OtherParty::Probes = 0;
  OtherParty::Active = true;
  OtherParty::Saved = ProcOf(w);
  SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OtherParty::LongPtrProc));
  TacMainWnd* base = a;
  UnsubclassWnd(w, false, false, base);
  // The other party's procedure was left in place and the adapter let go.
  EXPECT_EQ(ProcOf(w), &OtherParty::LongPtrProc);
  EXPECT_TRUE(a->Released);
  Free(a);
  // The other party still chains through what it saved; the message reaches the window.
  SendMessageA(w, kProbe, 0, 0);
  EXPECT_EQ(OtherParty::Probes, 1);
  EXPECT_EQ(OriginalCount(kProbe), 1);
  DestroyWindow(w);
}

TEST_F(AdapterTest, FreeingAnAdapterUnderAnotherPartyLeavesAWorkingChain) {
  HWND w = PlainChild();
  auto* a = Create<TCountingAdapter>(w, nullptr, nullptr, "EDIT", false);
  ASSERT_TRUE(SetWindowSubclass(w, &OtherParty::HelperProc, 7, 0));
  OtherParty::Probes = 0;
  Free(a);  // without giving back first
  EXPECT_EQ(GetAdapter(w), nullptr);
  SendMessageA(w, kProbe, 0, 0);
  EXPECT_EQ(OtherParty::Probes, 1);
  EXPECT_EQ(OriginalCount(kProbe), 1);
  ASSERT_TRUE(RemoveWindowSubclass(w, &OtherParty::HelperProc, 7));
  SendMessageA(w, kProbe, 0, 0);
  EXPECT_EQ(OriginalCount(kProbe), 2);
  DestroyWindow(w);
}

TEST_F(AdapterTest, DestroyingTheWindowGivesItBackAndFreesTheProcedure) {
  const int slotsBefore = FreeAdapterProcSlots();
  HWND w = PlainChild();
  auto* a = Create<TCountingAdapter>(w, nullptr, nullptr, "EDIT", false);
  EXPECT_EQ(FreeAdapterProcSlots(), slotsBefore - 1);
  DestroyWindow(w);
  EXPECT_TRUE(a->Released);
  EXPECT_EQ(GetAdapter(w), nullptr);
  EXPECT_EQ(FreeAdapterProcSlots(), slotsBefore);
  Free(a);  // a dead adapter never touches its window again
}

TEST_F(AdapterTest, DestroyingTheWindowUnderAnotherPartyFreesTheForwarder) {
  const int slotsBefore = FreeAdapterProcSlots();
  HWND w = PlainChild();
  auto* a = Create<TCountingAdapter>(w, nullptr, nullptr, "EDIT", false);
  OtherParty::Active = true;
  OtherParty::Saved = ProcOf(w);
  SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OtherParty::LongPtrProc));
  DestroyWindow(w);
  EXPECT_TRUE(a->Released);
  EXPECT_EQ(FreeAdapterProcSlots(), slotsBefore);
  EXPECT_EQ(OriginalCount(WM_NCDESTROY), 1);
  Free(a);
}

// A class-library control is hooked through its WindowProc, not its window procedure.
class TProbeEdit : public TEdit {
 public:
  using TEdit::TEdit;
  int Probes = 0;
  void WndProc(TMessage& m) override {
    if (m.Msg == kProbe) ++Probes;
    TEdit::WndProc(m);
  }
};

// A second party on the control's WindowProc.
class TWindowProcHook : public TObject {
 public:
  TWndMethod Saved;
  int Probes = 0;
  void Call(TMessage& m) {
    if (m.Msg == kProbe) ++Probes;
    Saved(m);
  }
};

TEST_F(AdapterTest, ControlsOfTheClassLibraryAreHookedThroughWindowProcInEveryOrder) {
  for (bool adapterLeavesFirst : {true, false}) {
    auto* form = Create<TForm>(Application);
    auto* edit = Create<TProbeEdit>(form);
    edit->SetParent(form);
    edit->HandleNeeded();
    const TWndMethod own = edit->WindowProc;
    const WNDPROC systemProc = ProcOf(edit->Handle());
    auto* data = new TsCommonData(edit, true);
    data->OwnerControl = edit;
    auto* a = Create<TCountingAdapter>(edit->Handle(), data, nullptr, "EDIT", false);
    EXPECT_TRUE(a->HooksWindowProc());
    EXPECT_EQ(ProcOf(edit->Handle()), systemProc);  // the window procedure is not touched
    EXPECT_EQ(GetAdapter(edit->Handle()), a);

    TWindowProcHook other;
    other.Saved = edit->WindowProc;
    edit->WindowProc = TWndMethod(&other, &TWindowProcHook::Call);
    edit->Perform(kProbe);
    EXPECT_EQ(a->Probes, 1);
    EXPECT_EQ(other.Probes, 1);
    EXPECT_EQ(edit->Probes, 1);

    TacMainWnd* base = a;
    if (adapterLeavesFirst) {
      UnsubclassWnd(edit->Handle(), true, false, base);
      edit->Perform(kProbe);  // the other party still reaches the control
      EXPECT_EQ(other.Probes, 2);
      EXPECT_EQ(edit->Probes, 2);
      edit->WindowProc = other.Saved;
      edit->Perform(kProbe);
      EXPECT_EQ(edit->Probes, 3);
    } else {
      edit->WindowProc = other.Saved;
      UnsubclassWnd(edit->Handle(), true, false, base);
      EXPECT_TRUE(edit->WindowProc == own);
      edit->Perform(kProbe);
      EXPECT_EQ(edit->Probes, 2);
    }
    EXPECT_EQ(GetAdapter(edit->Handle()), nullptr);
    delete data;
    Free(form);
  }
}

TEST_F(AdapterTest, AFullPoolRefusesNewAdaptersInsteadOfBreakingWindows) {
  std::vector<HWND> windows;
  std::vector<TacMainWnd*> adapters;
  const int free = FreeAdapterProcSlots();
  for (int i = 0; i <= free; ++i) {
    HWND w = PlainChild();
    windows.push_back(w);
    adapters.push_back(Create<TacMainWnd>(w, nullptr, nullptr, "EDIT", false));
  }
  // The last one found no procedure: it is dead and its window untouched.
  EXPECT_TRUE(adapters.back()->Released);
  EXPECT_EQ(GetAdapter(windows.back()), nullptr);
  EXPECT_EQ(ProcOf(windows.back()), &PlainWndProc);
  for (size_t i = 0; i < adapters.size(); ++i) {
    UnsubclassWnd(windows[i], true, false, adapters[i]);
    DestroyWindow(windows[i]);
  }
  EXPECT_EQ(FreeAdapterProcSlots(), free);
}

}  // namespace
}  // namespace qv::skin::test

namespace qv::skin::test {
namespace {

class TProviderLike : public TObject {
 public:
  TWndMethod Saved;
  void Call(TMessage& m) { Saved(m); }
};

TEST_F(AdapterTest, AnAdapterKickedOutOfWindowProcNeverPutsAStaleHandlerBack) {
  // A form-like owner replaced the control's WindowProc, the adapter chained over it, then
  // the owner put its saved WindowProc back (over the adapter) and went away. Giving the
  // adapter back must not re-install the owner's dead handler.
  auto* form = Create<TForm>(Application);
  auto* edit = Create<TEdit>(form);
  edit->SetParent(form);
  edit->HandleNeeded();
  const TWndMethod own = edit->WindowProc;
  auto* owner = new TProviderLike;
  owner->Saved = own;
  edit->WindowProc = TWndMethod(owner, &TProviderLike::Call);
  auto* data = new TsCommonData(edit, true);
  data->OwnerControl = edit;
  auto* a = Create<TacMainWnd>(edit->Handle(), data, nullptr, "EDIT", false);
  edit->WindowProc = owner->Saved;  // the owner leaves without looking
  delete owner;
  TacMainWnd* base = a;
  UnsubclassWnd(edit->Handle(), true, false, base);
  EXPECT_TRUE(edit->WindowProc == own);
  edit->Perform(WM_NULL);  // would call the freed owner if its handler came back
  delete data;
  Free(form);
}

TEST_F(AdapterTest, ListAdapterFollowsTheSkinState) {
  LoadSkin();
  auto* form = Create<TForm>(Application);
  auto* edit = Create<TEdit>(form);
  edit->SetParent(form);
  edit->HandleNeeded();
  auto* data = new TsCommonData(edit, true);
  data->OwnerControl = edit;
  data->SetSkinSection("EDIT");
  data->UpdateIndexes();
  ASSERT_TRUE(data->Skinned(false));
  TacMainWnd* list = nullptr;
  SyncListAdapter(data, list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetAdapter(edit->Handle()), list);
  // A released one is replaced by a fresh one.
  TacMainWnd* dead = list;
  UnsubclassWnd(edit->Handle(), false, false, dead);
  ASSERT_TRUE(list->Released);
  SyncListAdapter(data, list);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->Released);
  EXPECT_EQ(GetAdapter(edit->Handle()), list);
  // Not skinned any more: the adapter goes and the control has its own WindowProc back.
  data->SetSkinSection("NO SUCH SECTION");
  data->UpdateIndexes();
  SyncListAdapter(data, list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(GetAdapter(edit->Handle()), nullptr);
  delete data;
  Free(form);
}

// A window whose adapter finds the pool of procedures used up keeps the system's look:
// its visual style is switched off only to be switched on again.
TEST_F(AdapterTest, AnAdapterThatFindsThePoolFullLeavesTheVisualStyleOn) {
  LoadSkin();
  HWND hogWnd = PlainChild();
  std::vector<TacMainWnd*> hog;
  while (FreeAdapterProcSlots() > 0) {
    auto* a = Create<TacMainWnd>(hogWnd, nullptr, manager, std::string("CHECKBOX"), false);
    if (a->Released) {
      Free(a);
      break;
    }
    hog.push_back(a);
  }
  ASSERT_EQ(FreeAdapterProcSlots(), 0);
  HWND w = PlainChild();
  OriginalLog().clear();
  auto* refused = Create<TacMainWnd>(w, nullptr, manager, std::string("EDIT"), false);
  EXPECT_TRUE(refused->Released);
  EXPECT_EQ(GetAdapter(w), nullptr);
  // Every change of the window's visual style announces itself: switched off, then back on.
  const int changes = OriginalCount(WM_THEMECHANGED);
  if (SetWindowThemeProc()) {
    EXPECT_GT(changes, 0) << "the visual style was never switched off and on";
  }
  EXPECT_EQ(changes % 2, 0) << changes << " changes";
  Free(refused);
  for (auto it = hog.rbegin(); it != hog.rend(); ++it) Free(*it);
  DestroyWindow(w);
  DestroyWindow(hogWnd);
}

// A hook on a control's WindowProc that had to stay in place for a party that chained over it
// is freed once the control is gone, and once it is the control's WindowProc again.
TEST_F(AdapterTest, ParkedWindowProcHooksAreFreedWhenNobodyCanCallThemAnyMore) {
  LoadSkin();
  const int before = ParkedAdapterHooks();
  auto* form = Create<TForm>(Application);
  form->SetBounds(-3000, -3000, 200, 100);
  auto* edit = Create<TEdit>(form);
  edit->SetParent(form);
  edit->HandleNeeded();
  struct Case {
    const char* Name;
    bool FreeControl;  // else the other party leaves
  } cases[] = {{"the control is freed", true}, {"the other party leaves", false}};
  for (const Case& c : cases) {
    TEdit* target = edit;
    if (c.FreeControl) {
      target = Create<TEdit>(form);
      target->SetParent(form);
      target->HandleNeeded();
    }
    const TWndMethod original = target->WindowProc;
    auto* data = new TsCommonData(target, true);
    TacMainWnd* a = Create<TacMainWnd>(target->Handle(), data, manager, std::string("EDIT"), false);
    ASSERT_TRUE(a->HooksWindowProc()) << c.Name;
    // Another party chains over the adapter's hook.
    const TWndMethod hookMethod = target->WindowProc;
    int otherCalls = 0;
    struct Other : TObject {
      TWndMethod Old;
      int* Calls;
      void Call(TMessage& m) {
        ++*Calls;
        Old(m);
      }
    } other;
    other.Old = hookMethod;
    other.Calls = &otherCalls;
    target->WindowProc = TWndMethod(&other, &Other::Call);
    UnsubclassWnd(target->Handle(), true, false, a);
    delete data;
    EXPECT_EQ(ParkedAdapterHooks(), before + 1) << c.Name;
    // The chain still works through the parked hook.
    target->Perform(WM_USER + 5, 0, 0);
    EXPECT_EQ(otherCalls, 1) << c.Name;
    if (c.FreeControl) {
      Free(target);
    } else {
      target->WindowProc = other.Old;  // the other party leaves: the hook is current again
    }
    EXPECT_EQ(ParkedAdapterHooks(), before) << c.Name;
    if (!c.FreeControl) {
      EXPECT_TRUE(target->WindowProc == original) << c.Name;
      target->Perform(WM_USER + 5, 0, 0);
    }
  }
  Free(form);
}

// Which adapters switch the window's visual style off (every switch announces itself).
TEST_F(AdapterTest, VisualStyleKeptByGridsAndByComboListsAdaptedWithoutRepaint) {
  LoadSkin();
  struct Case {
    const char* Name;
    std::function<TacMainWnd*(HWND)> Make;
    bool Kept;
  } cases[] = {
      {"edit", [&](HWND w) { return Create<TacEditWnd>(w, nullptr, manager, "EDIT", true); }, false},
      {"combo list, repainted", [&](HWND w) { return Create<TacComboListWnd>(w, nullptr, manager, "EDIT", true, true); }, false},
      {"combo list, not repainted",
       [&](HWND w) { return Create<TacComboListWnd>(w, nullptr, manager, "EDIT", false, true); }, true},
      {"grid", [&](HWND w) { return Create<TacGridWnd>(w, nullptr, manager, "EDIT", true); }, true},
      {"base adapter", [&](HWND w) { return Create<TacMainWnd>(w, nullptr, manager, "CHECKBOX", false); }, false},
      {"section DIALOG", [&](HWND w) { return Create<TacMainWnd>(w, nullptr, manager, "DIALOG", false); }, true},
  };
  for (const Case& c : cases) {
    HWND w = PlainChild();
    OriginalLog().clear();
    TacMainWnd* a = c.Make(w);
    ASSERT_FALSE(a->Released) << c.Name;
    EXPECT_EQ(OriginalCount(WM_THEMECHANGED) == 0, c.Kept) << c.Name;
    UnsubclassWnd(w, true, false, a);
    DestroyWindow(w);
  }
}

}  // namespace
}  // namespace qv::skin::test
