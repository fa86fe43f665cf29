// The base adapter's window procedure: the command message answers and what it passes on.
#include <cstring>

#include "core/alpha_commands.h"
#include "core/bg_source.h"
#include "skin_windows/adapter_fixture.h"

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

}  // namespace
}  // namespace qv::skin::test
