// The request for a leave message: a window that asks for it hears WM_MOUSELEAVE when the
// mouse leaves its client area, or WM_NCMOUSELEAVE when it leaves its frame, and not the
// other one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/input/mouse_tracking.h"
#include "gui_test_support.h"

namespace {

std::vector<UINT>* heard = nullptr;

LRESULT CALLBACK NoteLeaves(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if ((Msg == WM_MOUSELEAVE || Msg == WM_NCMOUSELEAVE) && heard) heard->push_back(Msg);
  return DefWindowProcA(Wnd, Msg, WParam, LParam);
}

struct LeaveCase {
  const char* Name;
  bool NonClient;
  POINT Start;  // where the mouse rests when the request is made, in the window's coordinates
  UINT Expected;
};

class MouseLeaveRequestTest : public ::testing::TestWithParam<LeaveCase> {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = NoteLeaves;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QvMouseLeaveRequestTest";
    RegisterClassA(&wc);
    wnd = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "leave", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 200,
                          200, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(wnd, nullptr);
    SetForegroundWindow(wnd);
    qv_test::PumpPending();
    heard = &messages;
  }
  void TearDown() override {
    heard = nullptr;
    DestroyWindow(wnd);
    SetCursorPos(0, 0);
    qv_test::PumpPending();
  }

  HWND wnd = nullptr;
  std::vector<UINT> messages;
};

TEST_P(MouseLeaveRequestTest, TheLeaveOfTheAskedAreaArrivesOnceTheMouseGoes) {
  const LeaveCase& c = GetParam();
  RECT wr{};
  GetWindowRect(wnd, &wr);
  SetCursorPos(wr.left + c.Start.x, wr.top + c.Start.y);
  qv_test::PumpPending();
  messages.clear();

  qv::RequestMouseLeave(wnd, c.NonClient);
  TRACKMOUSEEVENT q{sizeof q, TME_QUERY, nullptr, 0};
  ASSERT_TRUE(TrackMouseEvent(&q));
  EXPECT_EQ(q.hwndTrack, wnd);
  EXPECT_EQ(q.dwFlags & (TME_LEAVE | TME_NONCLIENT), TME_LEAVE | (c.NonClient ? TME_NONCLIENT : 0u));

  SetCursorPos(0, 0);
  ASSERT_TRUE(qv_test::PumpUntil([&] { return !messages.empty(); }, 3000)) << "no leave message";
  qv_test::PumpPending();
  EXPECT_EQ(messages, std::vector<UINT>{c.Expected});
}

INSTANTIATE_TEST_SUITE_P(Areas, MouseLeaveRequestTest,
                         ::testing::Values(LeaveCase{"ClientArea", false, {150, 120}, WM_MOUSELEAVE},
                                           LeaveCase{"Frame", true, {150, 8}, WM_NCMOUSELEAVE}),
                         [](const ::testing::TestParamInfo<LeaveCase>& i) { return std::string(i.param.Name); });

}  // namespace
