// Pointer-carrying command messages from outside the GUI thread: posted ones never reach a
// handler, sent ones are recognised as foreign. Real posts and sends come from other
// threads and from another process (this test program started again as a sender).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/messages/alpha_message.h"
#include "gui/messages/reflected_messages.h"
#include "platform/gui_test_support.h"

namespace {

using namespace qv;
using namespace qv::skin;
using qv_test::PumpUntil;

// Started as "<program> --alpha-cmd send|post <window> <sub-command>", the program sends or
// posts one command message with a made-up pointer and ends with the answer as exit code,
// before any test runs.
[[maybe_unused]] const bool kSenderProcess = [] {
  const char* arg = std::strstr(GetCommandLineA(), "--alpha-cmd ");
  if (!arg) return false;
  char how[8] = {0};
  unsigned long long wnd = 0;
  unsigned cmd = 0;
  if (std::sscanf(arg + 12, "%7s %llu %u", how, &wnd, &cmd) != 3) ExitProcess(255);
  HWND target = reinterpret_cast<HWND>(static_cast<uintptr_t>(wnd));
  const LPARAM fakePointer = 0x12345678;
  if (std::strcmp(how, "post") == 0)
    ExitProcess(PostMessageA(target, kAlphaCmdMessage, MAKEWPARAM(0, cmd), fakePointer) ? 0 : 254);
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(target, kAlphaCmdMessage, MAKEWPARAM(0, cmd), fakePointer, SMTO_NORMAL, 30000, &answer))
    ExitProcess(254);
  ExitProcess(static_cast<UINT>(answer));
}();

struct Received {
  uint16_t cmd;
  bool trusted;
};
std::vector<Received> received;

// Acts as the window procedures of the class library do: a pointer sub-command is used only
// when it is this thread's own send. Answers 1 when it acted, 0 when it refused.
LRESULT CALLBACK HandlerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == SM_ALPHACMD) {
    uint16_t cmd = HIWORD(wp);
    bool trusted = !PointerMessageFromOutside(msg, wp, lp);
    received.push_back({cmd, trusted});
    return trusted ? 1 : 0;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

// A sub-command without a pointer, posted last to see that everything before it arrived.
constexpr uint16_t kMarker = AC_INVALIDATECACHE;

class AlphaCmdGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    InitAlphaMessage();
    ASSERT_TRUE(GuardPointerMessages());
    WNDCLASSA wc{};
    wc.lpfnWndProc = HandlerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QuorvelAlphaCmdGuardTest";
    RegisterClassA(&wc);
    wnd = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(wnd, nullptr);
    received.clear();
  }
  void TearDown() override {
    DestroyWindow(wnd);
    GuardPointerMessages();  // the skin engine's start-up leaves it on: so do the tests
  }

  // Runs Fn on a new thread while this thread keeps dispatching (so that sends arrive).
  template <class Fn>
  void OnOtherThread(Fn fn) {
    struct Ctx {
      Fn fn;
    } ctx{fn};
    HANDLE t = CreateThread(
        nullptr, 0, [](void* p) -> DWORD {
          static_cast<Ctx*>(p)->fn();
          return 0;
        },
        &ctx, 0, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(t, 0) == WAIT_OBJECT_0; }));
    CloseHandle(t);
  }

  // Starts this program again as a sender; returns its exit code (the answer of a send).
  DWORD FromOtherProcess(const char* how, uint16_t cmd) {
    char exe[MAX_PATH] = {0};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string line = std::string("\"") + exe + "\" --alpha-cmd " + how + " " +
                       std::to_string(reinterpret_cast<uintptr_t>(wnd)) + " " + std::to_string(cmd);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(exe, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 9999;
    bool ended = PumpUntil([&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, 60000);
    DWORD code = 9998;
    if (ended) GetExitCodeProcess(pi.hProcess, &code);
    else TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return code;
  }

  // Posts the marker from this thread and dispatches until it arrived.
  void DrainPosts() {
    PostMessageA(wnd, SM_ALPHACMD, AlphaWParam(kMarker), 0);
    ASSERT_TRUE(PumpUntil([&] { return !received.empty() && received.back().cmd == kMarker; }));
    received.pop_back();
  }

  HWND wnd = nullptr;
};

TEST_F(AlphaCmdGuard, PostedPointerCommandsNeverReachTheHandler) {
  struct Case {
    const char* from;
    uint16_t cmd;
    bool arrives;
  } cases[] = {{"other thread", AC_GETSKININDEX, false}, {"other thread", AC_GETBGINFO, false},
               {"other thread", AC_NEWSKIN, false},      {"this thread", AC_SETSECTION, false},
               {"other thread", AC_QUERYSKINNED, true},  {"this thread", AC_REPAINTNOW, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.cmd));
    received.clear();
    HWND target = wnd;
    uint16_t cmd = c.cmd;
    if (std::string(c.from) == "this thread") {
      PostMessageA(target, SM_ALPHACMD, AlphaWParam(cmd), 0x1000);
    } else {
      OnOtherThread([=] { PostMessageA(target, SM_ALPHACMD, AlphaWParam(cmd), 0x1000); });
    }
    DrainPosts();
    ASSERT_EQ(received.size(), c.arrives ? 1u : 0u);
    if (c.arrives) {
      EXPECT_EQ(received[0].cmd, c.cmd);
    }
  }
}

TEST_F(AlphaCmdGuard, PostFromAnotherProcessNeverReachesTheHandler) {
  ASSERT_EQ(FromOtherProcess("post", AC_GETSKININDEX), 0u);
  DrainPosts();
  EXPECT_TRUE(received.empty());
  // A command without a pointer still gets through, so the post did arrive.
  ASSERT_EQ(FromOtherProcess("post", AC_QUERYSKINNED), 0u);
  DrainPosts();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].cmd, AC_QUERYSKINNED);
}

TEST_F(AlphaCmdGuard, SendsAreTrustedOnlyFromThisThread) {
  // This thread, through the program's sending helper.
  EXPECT_EQ(SendAlphaCmd(wnd, AC_GETSKININDEX, 0x1000), 1);
  // Another thread of this process.
  LRESULT answer = -1, plain = -1;
  HWND target = wnd;
  OnOtherThread([&answer, &plain, target] {
    answer = SendMessageA(target, SM_ALPHACMD, AlphaWParam(AC_GETSKININDEX), 0x1000);
    plain = SendMessageA(target, SM_ALPHACMD, AlphaWParam(AC_QUERYSKINNED), 0);
  });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(plain, 1);
  // Another process.
  EXPECT_EQ(FromOtherProcess("send", AC_GETBGINFO), 0u);
  EXPECT_EQ(FromOtherProcess("send", AC_QUERYSKINNED), 1u);
  ASSERT_EQ(received.size(), 5u);
  EXPECT_TRUE(received[0].trusted);
  EXPECT_FALSE(received[1].trusted);
  EXPECT_FALSE(received[3].trusted);
}

TEST_F(AlphaCmdGuard, WithoutTheGuardAPostedPointerCommandArrivesButIsNotTrusted) {
  // The guard keeps posts away from every window procedure; the window procedures that check
  // the sender's record still refuse one that got through: a post is nobody's own send.
  RemovePointerMessageGuard();
  EXPECT_FALSE(PointerMessageGuardActive());
  HWND target = wnd;
  OnOtherThread([target] { PostMessageA(target, SM_ALPHACMD, AlphaWParam(AC_GETSKININDEX), 0x1000); });
  PostMessageA(target, SM_ALPHACMD, AlphaWParam(AC_SETSECTION), 0x1000);
  DrainPosts();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_FALSE(received[0].trusted);
  EXPECT_FALSE(received[1].trusted);
}

TEST_F(AlphaCmdGuard, InstallingTwiceKeepsOneGuard) {
  EXPECT_TRUE(GuardPointerMessages());
  EXPECT_TRUE(PointerMessageGuardActive());
  RemovePointerMessageGuard();
  // One removal is enough: no second hook was left behind.
  PostMessageA(wnd, SM_ALPHACMD, AlphaWParam(AC_GETSKININDEX), 0x1000);
  DrainPosts();
  EXPECT_EQ(received.size(), 1u);
}

// A GUI thread that starts later (the skin engine started again on it) gets a guard of its
// own: posts to its windows are dropped as well, while this thread keeps its guard.
TEST_F(AlphaCmdGuard, AGuiThreadStartedLaterIsGuardedToo) {
  struct Ctx {
    bool guarded = false;
    std::vector<Received> seen;
  } ctx;
  HANDLE t = CreateThread(
      nullptr, 0,
      [](void* p) -> DWORD {
        auto* c = static_cast<Ctx*>(p);
        c->guarded = GuardPointerMessages() && PointerMessageGuardActive();
        HWND w = CreateWindowExA(0, "QuorvelAlphaCmdGuardTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        PostMessageA(w, SM_ALPHACMD, AlphaWParam(AC_GETSKININDEX), 0x1000);
        PostMessageA(w, SM_ALPHACMD, AlphaWParam(kMarker), 0);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        DestroyWindow(w);
        RemovePointerMessageGuard();
        return 0;
      },
      &ctx, 0, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(t, 0) == WAIT_OBJECT_0; }));
  CloseHandle(t);
  EXPECT_TRUE(ctx.guarded);
  // HandlerProc records into the shared list: only the marker came through.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].cmd, kMarker);
  EXPECT_TRUE(PointerMessageGuardActive());
}

}  // namespace
