// The spin adapter on real up-down controls of the system under the project's skin: the
// two halves and their arrows, which half is hot or pressed under the real mouse, that the
// control still counts, the strip left of the halves inside dialogs, and the section the
// skin lacks.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <memory>

#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/controls/edits/spin_wnd.h"

namespace qv::skin::test {
namespace {

// GetPixel returns 0xFFFFFFFF for a point outside the DC's clip area, and the mask turns that into
// plain white, so such a point passes for a white pixel instead of showing as an error.
COLORREF At(HDC DC, int X, int Y) { return GetPixel(DC, X, Y) & 0xFFFFFF; }

// Pixels that differ between two same-size pictures inside R.
int Differences(TBitmap* A, TBitmap* B, const RECT& R) {
  // The right and bottom edges of R are exclusive. R has to lie inside both pictures, because
  // points outside both would read as the same white and count as equal.
  int n = 0;
  for (int y = R.top; y < R.bottom; ++y)
    for (int x = R.left; x < R.right; ++x)
      n += At(A->Canvas()->Handle(), x, y) != At(B->Canvas()->Handle(), x, y);
  return n;
}

// Takes a snapshot for a later comparison with a cache that has been painted again; the caller
// owns it.
std::unique_ptr<TBitmap> CopyOf(TBitmap* Bmp) {
  auto c = std::make_unique<TBitmap>();
  c->Assign(Bmp);
  return c;
}

// Each test stores the adapter it creates in the field, which is how TearDown finds it to detach.
class SpinWndTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    // Registers the up-down window class that Spin creates its controls from.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&icc);
    ShowWindow(top, SW_SHOWNOACTIVATE);
    SetForegroundWindow(top);
    // The tests move the user's real cursor, so its place is kept here and put back in TearDown.
    GetCursorPos(&savedCursor);
  }
  void TearDown() override {
    if (adapter) {
      TacMainWnd* a = adapter;
      UnsubclassWnd(adapter->CtrlHandle, true, false, a);
    }
    SetCursorPos(savedCursor.x, savedCursor.y);
    AdapterTest::TearDown();
  }
  HWND Spin(DWORD Style, int W, int H) {
    HWND s = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE | Style, 100, 80, W, H, top, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    // wParam is the lower limit and lParam the upper one, so the upper arrow counts up. Starting
    // at 50 leaves room to step either way without reaching a limit.
    SendMessageA(s, UDM_SETRANGE32, 0, 100);
    SendMessageA(s, UDM_SETPOS32, 0, 50);
    return s;
  }
  // Puts the real mouse on the client point (X, Y) of Wnd.
  void MouseTo(HWND Wnd, int X, int Y) {
    POINT p{X, Y};
    // SetCursorPos wants screen coordinates, while the tests think in client points of the
    // control.
    ClientToScreen(Wnd, &p);
    SetCursorPos(p.x, p.y);
    Pump(20);
  }
  void MouseAway() {
    SetCursorPos(5, 1000);
    Pump(20);
  }
  int32_t Pos(HWND s) { return static_cast<int32_t>(SendMessageA(s, UDM_GETPOS32, 0, 0)); }

  TacSpinWnd* adapter = nullptr;
  POINT savedCursor{};
};

TEST_F(SpinWndTest, AnOddHeightGivesTheUpperHalfTheExtraRow) {
  HWND s = Spin(0, 20, 41);
  adapter = Create<TacSpinWnd>(s, nullptr, manager, "SPEEDBUTTON_SMALL", true);
  ASSERT_FALSE(adapter->Released);
  EXPECT_TRUE(adapter->Vertical());
  MouseAway();
  // Sent directly, so the paint runs before the call returns and the states and the cache can be
  // checked at once.
  SendMessageA(s, WM_PAINT, 0, 0);
  EXPECT_EQ(adapter->UpState, 0);
  EXPECT_EQ(adapter->DownState, 0);
  RECT first{}, second{};
  adapter->Halves(first, second);
  EXPECT_EQ(first.bottom - first.top, 21);
  EXPECT_EQ(second.bottom - second.top, 20);
  EXPECT_EQ(second.top, first.bottom) << "the halves overlap";

  // Both halves are drawn in the same state: their top rows and their bottom rows match
  // (the arrows sit in the middle of each half).
  TBitmap* cache = adapter->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  ASSERT_EQ(cache->Height(), 41);
  HDC dc = cache->Canvas()->Handle();
  // The upper half covers rows 0 to 20 and the lower one rows 21 to 40, so row 0 is compared with
  // row 21 and row 20 with row 40.
  int topRows = 0, bottomRows = 0;
  for (int x = 0; x < 20; ++x) {
    topRows += At(dc, x, 0) != At(dc, x, 21);
    bottomRows += At(dc, x, 20) != At(dc, x, 40);
  }
  EXPECT_EQ(topRows, 0);
  EXPECT_EQ(bottomRows, 0);
  // The arrows differ: up and down.
  int arrows = 0;
  // An offset of 21 leads to the same row of the lower half; y ends at 18, so the last row read is
  // 39.
  for (int y = 2; y < 19; ++y)
    for (int x = 0; x < 20; ++x) arrows += At(dc, x, y) != At(dc, x, y + 21);
  EXPECT_GT(arrows, 0);

  // On the screen: the cache.
  HDC screen = GetDC(s);
  int differs = 0;
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 20; ++x) differs += At(screen, x, y) != At(dc, x, y);
  ReleaseDC(s, screen);
  EXPECT_EQ(differs, 0);
}

TEST_F(SpinWndTest, PressingTheLowerHalfShowsItPressedAndStillCounts) {
  HWND s = Spin(0, 20, 40);
  adapter = Create<TacSpinWnd>(s, nullptr, manager, "SPEEDBUTTON_SMALL", true);
  MouseTo(s, 10, 30);
  SendMessageA(s, WM_MOUSEMOVE, 0, MAKELPARAM(10, 30));
  EXPECT_EQ(adapter->UpState, 0);
  EXPECT_EQ(adapter->DownState, 1);
  // The pointer is read once and used again after the press, so the comparison relies on the
  // adapter painting into the same bitmap object.
  TBitmap* cache = adapter->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  auto hot = CopyOf(cache);

  SendMessageA(s, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 30));
  EXPECT_TRUE(adapter->MouseDown);
  EXPECT_EQ(adapter->UpState, 0);
  EXPECT_EQ(adapter->DownState, 2);
  EXPECT_EQ(Differences(cache, hot.get(), RECT{0, 0, 20, 20}), 0) << "the upper half changed";
  EXPECT_GT(Differences(cache, hot.get(), RECT{0, 20, 20, 40}), 0) << "the lower half does not look pressed";
  // The cursor still rests on the lower half, so letting go leads back to hot (1), not to normal
  // (0).
  SendMessageA(s, WM_LBUTTONUP, 0, MAKELPARAM(10, 30));
  EXPECT_FALSE(adapter->MouseDown);
  EXPECT_EQ(adapter->DownState, 1);
  EXPECT_EQ(Pos(s), 49) << "the click did not reach the control";

  // The upper half counts up.
  MouseTo(s, 10, 5);
  SendMessageA(s, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  EXPECT_EQ(adapter->UpState, 2);
  EXPECT_EQ(adapter->DownState, 0);
  SendMessageA(s, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
  EXPECT_EQ(Pos(s), 50);

  // Out of the control: both halves normal on the next paint, which the mouse's leaving
  // brings about.
  MouseAway();
  SendMessageA(s, WM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(GetUpdateRect(s, nullptr, FALSE));
  // UpdateWindow paints only if part of the window is invalid, so the two state checks below
  // depend on the invalidation checked just before.
  UpdateWindow(s);
  EXPECT_EQ(adapter->UpState, 0);
  EXPECT_EQ(adapter->DownState, 0);
}

TEST_F(SpinWndTest, ADesignedManagerLeavesTheHoveredWindowAlone) {
  HWND s = Spin(0, 20, 40);
  adapter = Create<TacSpinWnd>(s, nullptr, manager, "SPEEDBUTTON_SMALL", true);
  ASSERT_EQ(DefaultManager, manager);
  manager->SetDesigning(true);
  MouseTo(s, 10, 10);
  POINT p{};
  RECT wr{};
  GetCursorPos(&p);
  GetWindowRect(s, &wr);
  // A failed ASSERT leaves the test at once, so designing is switched off before it.
  if (!PtInRect(&wr, p)) manager->SetDesigning(false);
  ASSERT_TRUE(PtInRect(&wr, p)) << "the test desktop lets the cursor move";
  // Cleared first, so that a hot window found afterwards can only come from the move sent next.
  manager->SetHotWindow(nullptr);
  SendMessageA(s, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_NE(manager->HotWindow(), s);
  manager->SetDesigning(false);
  // The same message as before, with only the designing flag changed, shows that the flag decides.
  SendMessageA(s, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(manager->HotWindow(), s);
  manager->SetHotWindow(nullptr);
}

TEST_F(SpinWndTest, AHorizontalControlSplitsLeftAndRight) {
  HWND s = Spin(UDS_HORZ, 40, 20);
  adapter = Create<TacSpinWnd>(s, nullptr, manager, "SPEEDBUTTON_SMALL", true);
  EXPECT_FALSE(adapter->Vertical());
  RECT first{}, second{};
  adapter->Halves(first, second);
  EXPECT_EQ(first.right, 20);
  EXPECT_EQ(second.left, 20);
  EXPECT_EQ(first.bottom, 20);

  // Only a change of position is checked, not whether the left half counts up or down.
  const int32_t before = Pos(s);
  MouseTo(s, 5, 10);
  SendMessageA(s, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 10));
  EXPECT_EQ(adapter->UpState, 2);
  EXPECT_EQ(adapter->DownState, 0);
  SendMessageA(s, WM_LBUTTONUP, 0, MAKELPARAM(5, 10));
  EXPECT_NE(Pos(s), before);

  MouseTo(s, 35, 10);
  SendMessageA(s, WM_MOUSEMOVE, 0, MAKELPARAM(35, 10));
  EXPECT_EQ(adapter->UpState, 0);
  EXPECT_EQ(adapter->DownState, 1);
}

TEST_F(SpinWndTest, InsideDialogsTheStripLeftOfTheHalvesIsLeftAlone) {
  HWND s = Spin(0, 20, 40);
  adapter = Create<TacSpinWnd>(s, nullptr, manager, "SPEEDBUTTON_SMALL", true);
  adapter->LeftOffset = 2;
  MouseAway();
  HDC dc = GetDC(s);
  // Magenta goes straight onto the window as a marker: where it survives the paint, the adapter
  // drew nothing. With LeftOffset 2 that is columns 0 and 1, while columns 2 to 19 are covered.
  PaintSolidRect(dc, RECT{0, 0, 20, 40}, RGB(255, 0, 255));
  SendMessageA(s, WM_PAINT, 0, 0);
  // The first row, the last row of the upper half and the last row of the lower half.
  for (int y : {0, 19, 39}) {
    EXPECT_EQ(At(dc, 0, y), RGB(255, 0, 255)) << y;
    EXPECT_EQ(At(dc, 1, y), RGB(255, 0, 255)) << y;
    EXPECT_NE(At(dc, 2, y), RGB(255, 0, 255)) << y;
    EXPECT_NE(At(dc, 19, y), RGB(255, 0, 255)) << y;
  }
  ReleaseDC(s, dc);
  RECT first{}, second{};
  adapter->Halves(first, second);
  EXPECT_EQ(first.left, 2);
  EXPECT_EQ(second.left, 2);
}

TEST_F(SpinWndTest, ASectionTheSkinLacksIsReplacedByButton) {
  HWND s = Spin(0, 20, 40);
  adapter = Create<TacSpinWnd>(s, nullptr, manager, "NOSUCHSPINSECTION", true);
  MouseAway();
  SendMessageA(s, WM_PAINT, 0, 0);
  EXPECT_EQ(adapter->SkinData->SkinSection(), "BUTTON");
  EXPECT_EQ(adapter->SkinData->SectionIndex, manager->GetSkinIndex("BUTTON"));
  // Painted: not just the background.
  TBitmap* cache = adapter->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  const COLORREF bg = ColorToRGB(manager->GetGlobalColor());
  int painted = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 20; ++x) painted += At(cache->Canvas()->Handle(), x, y) != bg;
  // 100 of the 800 pixels, so a few stray ones are not enough to pass.
  EXPECT_GT(painted, 100);
}

}  // namespace
}  // namespace qv::skin::test
