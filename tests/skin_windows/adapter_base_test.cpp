// The base adapter's window procedure: the command message answers and what it passes on.
#include <cstring>
#include <new>
#include <vector>

#include "core/alpha_commands.h"
#include "gui/edits/edit.h"
#include "core/bg_source.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/base/adapter_hooks.h"
#include "windows/base/adapter_slots.h"
#include "windows/scroll/scroll_wnd.h"

namespace qv::skin::test {
namespace {

struct ThreadArgs {
  HWND W;
  TacBgRequest* R;
};
// Through the program's own sending helper, on a thread of its own: the record of a send is
// its thread's, so the window's thread still takes it as foreign.
DWORD WINAPI AskFromThread(LPVOID p) {
  auto* a = static_cast<ThreadArgs*>(p);
  SendOwnMessage(a->W, SM_ALPHACMD, AlphaWParam(AC_GETBGINFO), reinterpret_cast<LPARAM>(a->R));
  return 0;
}

class MainWndTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    w = PlainChild();
    adapter = Create<TacMainWnd>(w, nullptr, manager, "EDIT", false);
    OriginalLog().clear();
  }
  void TearDown() override {
    UnsubclassWnd(w, true, false, adapter);
    AdapterTest::TearDown();
  }
  LRESULT Command(uint16_t cmd, LPARAM l) { return SendOwnMessage(w, SM_ALPHACMD, AlphaWParam(cmd), l); }
  HWND w = nullptr;
  TacMainWnd* adapter = nullptr;
};

TEST_F(MainWndTest, AnswersSkinnedOnlyWhileItsManagerIsActive) {
  EXPECT_EQ(Command(AC_QUERYSKINNED, 0), 1);
  EXPECT_EQ(OriginalCount(SM_ALPHACMD), 0);
  manager->SetActive(false);
  OriginalLog().clear();
  EXPECT_EQ(Command(AC_QUERYSKINNED, 0), kOriginalAnswer);
  EXPECT_EQ(OriginalCount(SM_ALPHACMD), 1);
}

TEST_F(MainWndTest, CommandAnswersAndWhatGoesOn) {
  struct Case {
    uint16_t Cmd;
    bool OwnManager;
    bool Passed;
  };
  const Case cases[] = {
      {AC_NEWSKIN, true, true},        {AC_NEWSKIN, false, true},   {AC_SKINREMOVED, true, true},
      {AC_REFRESH, true, false},       {AC_REFRESH, false, true},   {AC_QUERYSKINNED, true, false},
      {AC_QUERYPREPARING, true, false}, {AC_PREPARECACHE, true, true}, {AC_GETAPPLICATION, true, false},
      {AC_CHILDADDED, true, true},
  };
  TsSkinManager* other = Create<TsSkinManager>(nullptr);
  for (const Case& c : cases) {
    OriginalLog().clear();
    const LRESULT r = Command(c.Cmd, reinterpret_cast<LPARAM>(c.OwnManager ? manager : other));
    // Only what reached the adapted window itself (the background query goes to the parent).
    int passed = 0;
    for (auto& rec : OriginalLog()) passed += rec.Wnd == w && rec.Msg == SM_ALPHACMD;
    EXPECT_EQ(passed, c.Passed ? 1 : 0) << "command " << c.Cmd;
    if (c.Cmd == AC_GETAPPLICATION) {
      EXPECT_EQ(r, reinterpret_cast<LRESULT>(Application));
    }
    if (!c.Passed && c.Cmd == AC_QUERYSKINNED) {
      EXPECT_EQ(r, 1);
    }
  }
  Free(other);
}

TEST_F(MainWndTest, NewSkinOfAnotherManagerLeavesTheIndexesAlone) {
  TsSkinManager* other = Create<TsSkinManager>(nullptr);
  adapter->SkinData->BgDirty = false;
  Command(AC_NEWSKIN, reinterpret_cast<LPARAM>(other));
  EXPECT_FALSE(adapter->SkinData->BgDirty);
  Command(AC_NEWSKIN, reinterpret_cast<LPARAM>(manager));
  EXPECT_TRUE(adapter->SkinData->BgDirty);
  Free(other);
}

// Counts how often the window is given its own colours and font back.
template <typename Base>
class TRestoreCounter : public Base {
 public:
  using Base::Base;
  void RestoreStdParams() override { ++Restored; }
  int Restored = 0;
};

// A new skin and the skin's removal, as the base adapter and the scroll adapter take them:
// only a command of the adapter's own manager is acted on (a new skin reads the indexes, which
// marks the background dirty; the removal gives the window its own colours back), and the
// window gets the command in every case.
TEST_F(AdapterTest, SkinChangesAreActedOnOnlyFromTheOwnManagerAndAlwaysPassedOn) {
  LoadSkin();
  TsSkinManager* other = Create<TsSkinManager>(nullptr);
  struct Case {
    bool Scroll;
    uint16_t Cmd;
    bool Own;
    bool BgDirty;
    int Restored;
  };
  const Case cases[] = {
      {false, AC_NEWSKIN, true, true, 0},      {false, AC_NEWSKIN, false, false, 0},
      {false, AC_SKINREMOVED, true, false, 1}, {false, AC_SKINREMOVED, false, false, 0},
      {true, AC_NEWSKIN, true, true, 0},       {true, AC_NEWSKIN, false, false, 0},
      {true, AC_SKINREMOVED, true, false, 1},  {true, AC_SKINREMOVED, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.Scroll ? "scroll " : "base ") << c.Cmd << (c.Own ? " own" : " other"));
    HWND w = PlainChild();
    TacMainWnd* a = nullptr;
    int* restored = nullptr;
    if (c.Scroll) {
      auto* s = Create<TRestoreCounter<TacScrollWnd>>(w, nullptr, manager, "EDIT", false);
      restored = &s->Restored;
      a = s;
    } else {
      auto* m = Create<TRestoreCounter<TacMainWnd>>(w, nullptr, manager, "EDIT", false);
      restored = &m->Restored;
      a = m;
    }
    ASSERT_FALSE(a->Released);
    a->SkinData->BgDirty = false;
    OriginalLog().clear();
    SendOwnMessage(w, SM_ALPHACMD, AlphaWParam(c.Cmd), reinterpret_cast<LPARAM>(c.Own ? manager : other));
    EXPECT_EQ(a->SkinData->BgDirty, c.BgDirty);
    EXPECT_EQ(*restored, c.Restored);
    EXPECT_EQ(OriginalCount(SM_ALPHACMD), 1);
    UnsubclassWnd(w, true, false, a);
    DestroyWindow(w);
  }
  Free(other);
}

TEST_F(MainWndTest, SetTextReachesTheWindowOnceAndUpdatesTheCaption) {
  SetWindowTextA(w, "Neuer Text");
  EXPECT_EQ(OriginalCount(WM_SETTEXT), 1);
  EXPECT_EQ(adapter->Caption, "Neuer Text");
}

TEST_F(MainWndTest, PrintIsAnsweredByTheWindowsOwnPaintWithTheGivenDC) {
  HDC dc = CreateCompatibleDC(nullptr);
  SendMessageA(w, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  EXPECT_EQ(OriginalCount(WM_PRINT), 0);
  ASSERT_EQ(OriginalCount(WM_PAINT), 1);
  for (auto& r : OriginalLog()) {
    if (r.Msg == WM_PAINT) {
      EXPECT_EQ(r.WParam, reinterpret_cast<WPARAM>(dc));
    }
  }
  DeleteDC(dc);
}

TEST_F(MainWndTest, UpdateUIStateIsSwallowed) {
  SendMessageA(w, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  EXPECT_EQ(OriginalCount(WM_UPDATEUISTATE), 0);
}

TEST_F(MainWndTest, BackgroundRequestsFromOtherThreadsAreNotFilled) {
  TacBgRequest req{};
  ThreadArgs args{w, &req};
  HANDLE t = CreateThread(nullptr, 0, &AskFromThread, &args, 0, nullptr);
  while (WaitForSingleObject(t, 5) == WAIT_TIMEOUT) Pump(1);
  CloseHandle(t);
  EXPECT_EQ(req.Kind, bgkNone);
  Command(AC_GETBGINFO, reinterpret_cast<LPARAM>(&req));
  EXPECT_NE(req.Kind, bgkNone);
}

TEST_F(MainWndTest, FreeingItemsOfAFormLeavesNoAdapterBehindTheWindow) {
  // Freeing a form's adapters while its skin stays: the window keeps running (through the
  // procedure left in place) and no property points at the freed adapter.
  FreeingAdapterItems = true;
  TacMainWnd* a = adapter;
  adapter = nullptr;
  Free(a);
  FreeingAdapterItems = false;
  EXPECT_EQ(GetAdapter(w), nullptr);
  OriginalLog().clear();
  EXPECT_EQ(Command(AC_QUERYSKINNED, 0), kOriginalAnswer);
}

// Glows around an adapted window go away with the window, and only a glow that is shown.
TEST_F(AdapterTest, DestroyingTheWindowHidesOnlyAShownGlow) {
  static std::vector<int> hidden;
  struct Case {
    int GlowIndex;
    std::vector<int> Hidden;
  };
  const Case cases[] = {{-1, {}}, {-2, {}}, {0, {0}}, {5, {5}}};
  const TacGlowHooks saved = GlowHooks();
  GlowHooks().Hide = [](int Index) { hidden.push_back(Index); };
  for (const Case& c : cases) {
    hidden.clear();
    HWND w = PlainChild();
    auto* a = Create<TacMainWnd>(w, nullptr, nullptr, "EDIT", false);
    ASSERT_TRUE(a->SkinData);
    a->SkinData->GlowIndex = c.GlowIndex;
    DestroyWindow(w);
    EXPECT_EQ(hidden, c.Hidden) << "glow index " << c.GlowIndex;
    EXPECT_TRUE(a->Released);
    Free(a);
  }
  GlowHooks() = saved;
}

// An adapter whose memory is wiped instead of given back when it is freed, so that a use
// after the free meets a zeroed object (the stale values would otherwise hide it).
class TWipedOnFree : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
  static std::vector<void*>& Wiped() {
    static std::vector<void*> v;
    return v;
  }
  static void operator delete(void* p, std::size_t n) {
    std::memset(p, 0, n);
    Wiped().push_back(p);
  }
};

// Counts the errors the application reports (a fault inside a window procedure ends there)
// while it lives; no message box is shown.
struct ErrorReports {
  int Count = 0;
  ErrorReports() {
    Dialogs().MessageBox = [this](HWND, const std::string&, const std::string&, UINT) {
      ++Count;
      return IDOK;
    };
  }
  ~ErrorReports() { ResetDialogs(); }
};

// An adapter deleted while its window lives, without qv::Free (as an owner holding it in a
// smart pointer would): the window runs its own procedure again and its property no longer
// leads to the adapter's memory (the scroll adapter's helpers read it).
TEST_F(AdapterTest, AnAdapterDeletedWithoutFreeTakesItsPropertyOffTheWindow) {
  HWND w = PlainChild();
  TacMainWnd* a = Create<TWipedOnFree>(w, nullptr, nullptr, "EDIT", false);
  ASSERT_EQ(GetAdapter(w), a);
  delete a;
  EXPECT_EQ(GetAdapter(w), nullptr);
  EXPECT_EQ(GetScrollBarObject(w, 1), nullptr);
  OriginalLog().clear();
  SendMessageA(w, WM_APP + 5, 0, 0);
  EXPECT_EQ(OriginalCount(WM_APP + 5), 1);
  DestroyWindow(w);
  for (void* p : TWipedOnFree::Wiped()) ::operator delete(p);
  TWipedOnFree::Wiped().clear();
}

// The window's own procedure frees the adapter while it handles the destroy messages.
WNDPROC g_beforeFreeing = nullptr;
LRESULT CALLBACK FreesAdapterOnDestroy(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY)
    if (TacMainWnd* a = GetAdapter(w)) Free(a);
  return CallWindowProcA(g_beforeFreeing, w, msg, wp, lp);
}

TEST_F(AdapterTest, AnAdapterFreedByTheWindowsDestroyHandlerIsNotTouchedAgain) {
  ErrorReports errors;
  // An adapter on another window, made first: its procedure must not be disturbed.
  HWND other = PlainChild();
  auto* first = Create<TacMainWnd>(other, nullptr, nullptr, "EDIT", false);
  const int slotsBefore = FreeAdapterProcSlots();
  HWND w = PlainChild();
  g_beforeFreeing = ProcOf(w);
  SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FreesAdapterOnDestroy));
  Create<TWipedOnFree>(w, nullptr, nullptr, "EDIT", false);
  ASSERT_NE(GetAdapter(w), nullptr);
  DestroyWindow(w);
  EXPECT_FALSE(IsWindow(w));
  ASSERT_EQ(TWipedOnFree::Wiped().size(), 1u);
  // The freed adapter gave its procedure back itself; nothing was done with it after that.
  EXPECT_EQ(FreeAdapterProcSlots(), slotsBefore);
  EXPECT_EQ(OriginalCount(WM_NCDESTROY), 1);
  EXPECT_EQ(errors.Count, 0);
  // The other window still runs its own procedure through its adapter.
  OriginalLog().clear();
  SendMessageA(other, WM_APP + 5, 0, 0);
  EXPECT_EQ(OriginalCount(WM_APP + 5), 1);
  EXPECT_EQ(GetAdapter(other), first);
  DestroyWindow(other);
  EXPECT_TRUE(first->Released);
  Free(first);
  for (void* p : TWipedOnFree::Wiped()) ::operator delete(p);
  TWipedOnFree::Wiped().clear();
}

// The same through the class library's WindowProc: the control frees the adapter that hooks it
// while it handles its own destruction.
class TFreesAdapterEdit : public TEdit {
 public:
  using TEdit::TEdit;
  HWND Wnd = nullptr;
  int Destroys = 0;
  void DestroyWindowNow() { DestroyHandle(); }
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_DESTROY) {
      ++Destroys;
      if (TacMainWnd* a = GetAdapter(Wnd)) Free(a);
    }
    TEdit::WndProc(m);
  }
};

TEST_F(AdapterTest, AnAdapterFreedByTheControlsDestroyHandlerIsNotTouchedAgain) {
  ErrorReports errors;
  HWND other = PlainChild();
  auto* first = Create<TacMainWnd>(other, nullptr, nullptr, "EDIT", false);
  auto* form = Create<TForm>(Application);
  auto* edit = Create<TFreesAdapterEdit>(form);
  edit->SetParent(form);
  edit->HandleNeeded();
  edit->Wnd = edit->Handle();
  const TWndMethod own = edit->WindowProc;
  auto* data = new TsCommonData(edit, true);
  data->OwnerControl = edit;
  auto* a = Create<TWipedOnFree>(edit->Wnd, data, nullptr, "EDIT", false);
  ASSERT_TRUE(a->HooksWindowProc());
  edit->DestroyWindowNow();
  EXPECT_EQ(edit->Destroys, 1);
  EXPECT_FALSE(IsWindow(edit->Wnd));
  ASSERT_EQ(TWipedOnFree::Wiped().size(), 1u);
  // The freed adapter put the control's own WindowProc back, and nothing undid that.
  EXPECT_TRUE(edit->WindowProc == own);
  EXPECT_EQ(ParkedAdapterHooks(), 0);
  EXPECT_EQ(errors.Count, 0);
  OriginalLog().clear();
  SendMessageA(other, WM_APP + 5, 0, 0);
  EXPECT_EQ(OriginalCount(WM_APP + 5), 1);
  DestroyWindow(other);
  EXPECT_TRUE(first->Released);
  Free(first);
  delete data;
  Free(form);
  for (void* p : TWipedOnFree::Wiped()) ::operator delete(p);
  TWipedOnFree::Wiped().clear();
}

// A handler that the adapter's own procedure calls frees the adapter and then asks for memory
// of the adapter's size: the adapter's memory must not come back while its procedure still
// runs (the scroll adapter looks at itself after the window's procedure has returned).
constexpr UINT kFreeProbe = WM_APP + 9;
WNDPROC g_beforeProbe = nullptr;
bool g_memoryReused = false;
std::vector<void*> g_blocks;
void FreeAdapterAndAskForMemory(HWND w) {
  if (TacMainWnd* a = GetAdapter(w)) {
    void* whole = dynamic_cast<void*>(a);
    Free(a);
    for (int i = 0; i < 64; ++i) {
      g_blocks.push_back(::operator new(sizeof(TacScrollWnd)));
      if (g_blocks.back() == whole) g_memoryReused = true;
    }
  }
}
LRESULT CALLBACK FreesAdapterOnProbe(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kFreeProbe) FreeAdapterAndAskForMemory(w);
  return CallWindowProcA(g_beforeProbe, w, msg, wp, lp);
}
class TFreesAdapterOnProbeEdit : public TEdit {
 public:
  using TEdit::TEdit;
  void WndProc(TMessage& m) override {
    if (m.Msg == kFreeProbe) FreeAdapterAndAskForMemory(Handle());
    TEdit::WndProc(m);
  }
};

TEST_F(AdapterTest, AnAdapterFreedInsideItsOwnProcedureKeepsItsMemoryUntilItReturns) {
  for (bool classLibrary : {false, true}) {
    SCOPED_TRACE(classLibrary ? "through WindowProc" : "through the window procedure");
    g_memoryReused = false;
    HWND w = nullptr;
    TForm* form = nullptr;
    TsCommonData* data = nullptr;
    if (classLibrary) {
      form = Create<TForm>(Application);
      auto* edit = Create<TFreesAdapterOnProbeEdit>(form);
      edit->SetParent(form);
      edit->HandleNeeded();
      w = edit->Handle();
      data = new TsCommonData(edit, true);
      data->OwnerControl = edit;
    } else {
      w = PlainChild();
      g_beforeProbe = ProcOf(w);
      SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FreesAdapterOnProbe));
    }
    Create<TacScrollWnd>(w, data, nullptr, "EDIT", false);
    ASSERT_NE(GetAdapter(w), nullptr);
    OriginalLog().clear();
    SendMessageA(w, kFreeProbe, 0, 0);
    EXPECT_FALSE(g_memoryReused);
    EXPECT_EQ(GetAdapter(w), nullptr);
    // Given back: the window's own procedures see everything again.
    if (!classLibrary) {
      SendMessageA(w, WM_APP + 5, 0, 0);
      EXPECT_EQ(OriginalCount(WM_APP + 5), 1);
    }
    for (void* p : g_blocks) ::operator delete(p);
    g_blocks.clear();
    delete data;
    if (form)
      Free(form);
    else
      DestroyWindow(w);
  }
}

}  // namespace
}  // namespace qv::skin::test
