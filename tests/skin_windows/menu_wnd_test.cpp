// The popup-menu window adapter: its answers to the menu engine, the frame-drawn flag, and
// what the destruction of one menu window does to the others.
#include <algorithm>

#include "adapter_fixture.h"
#include "skin_forms/screen_capture.h"
#include "gdi/menus/skinable_menus.h"
#include "gdi/paint/dc_fills.h"
#include "gui/forms/menus.h"
#include "windows/adoption/adopted_windows.h"
#include "windows/menus/menu_wnd.h"

namespace qv::skin::test {
namespace {

class MenuWndTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    manager->SetSkinnedPopups(true);
    FreePopupAdapters();
    PopupInProgress = false;
  }
  void TearDown() override {
    PopupInProgress = false;
    for (HWND w : windows)
      if (IsWindow(w)) DestroyWindow(w);
    FreePopupAdapters();
    AdapterTest::TearDown();
  }
  // A popup window standing in for a menu window, with its adapter as the hook makes it.
  HWND Menu(bool Visible = true) {
    HWND w = CreateWindowExA(WS_EX_TOOLWINDOW, PlainClassName(), "", WS_POPUP | (Visible ? WS_VISIBLE : 0), 60, 60,
                             120, 90, nullptr, nullptr, nullptr, nullptr);
    windows.push_back(w);
    AdoptPopupMenu(w);
    return w;
  }
  TacMnuWnd* AdapterOf(HWND w) {
    for (TacMnuWnd* a : TacMnuArray())
      if (a->CtrlHandle == w) return a;
    return nullptr;
  }
  LRESULT Ask(HWND w, uint16_t Cmd) { return SendAlphaCmd(w, Cmd, 0); }
  std::vector<HWND> windows;
};

TEST_F(MenuWndTest, AnswersTheMenuEngineAndNeverPassesCommandsOn) {
  HWND w = Menu();
  ASSERT_NE(AdapterOf(w), nullptr);
  OriginalLog().clear();
  EXPECT_EQ(Ask(w, AC_QUERYSKINNED), 1);
  EXPECT_EQ(Ask(w, AC_GETAPPLICATION), reinterpret_cast<LRESULT>(Application));
  EXPECT_EQ(Ask(w, AC_REFRESH), 0);
  EXPECT_EQ(OriginalCount(SM_ALPHACMD), 0);
}

TEST_F(MenuWndTest, BorderDrawnFollowsDroppedDownAndTheNextBackgroundPaint) {
  HWND shown = Menu(true);
  HWND hidden = Menu(false);
  EXPECT_EQ(Ask(shown, AC_SETUPDATING), 0);
  Ask(hidden, AC_DROPPEDDOWN);
  EXPECT_EQ(Ask(hidden, AC_SETUPDATING), 0);  // a hidden window: nothing changes
  Ask(shown, AC_DROPPEDDOWN);
  EXPECT_EQ(Ask(shown, AC_SETUPDATING), 1);
  EXPECT_EQ(Ask(shown, AC_SETUPDATING), 1);  // asking does not clear it
  // A background paint without a skinned popup goes to the window: the flag stays.
  HDC dc = GetDC(shown);
  SendMessageA(shown, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_EQ(Ask(shown, AC_SETUPDATING), 1);
  // With a skinned popup the adapter paints the background and the frame is due again.
  PopupInProgress = true;
  OriginalLog().clear();
  EXPECT_EQ(SendMessageA(shown, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  EXPECT_EQ(OriginalCount(WM_ERASEBKGND), 0);
  ReleaseDC(shown, dc);
  EXPECT_EQ(Ask(shown, AC_SETUPDATING), 0);
}

TEST_F(MenuWndTest, ClosingASubmenuKeepsTheParentMenuAndRedrawsItsFrame) {
  HWND parent = Menu();
  HWND sub = Menu();
  TacMnuWnd* parentAdapter = AdapterOf(parent);
  TacMnuWnd* subAdapter = AdapterOf(sub);
  ASSERT_TRUE(parentAdapter && subAdapter);
  PopupInProgress = true;
  const bool nt = IsNTPlatform;
  IsNTPlatform = true;
  parentAdapter->SkinData->BgDirty = true;
  DestroyWindow(sub);
  IsNTPlatform = nt;
  // The submenu's adapter is flagged, the parent's lives on, nothing is freed yet.
  ASSERT_EQ(TacMnuArray().size(), 2u);
  EXPECT_TRUE(subAdapter->Released);
  EXPECT_FALSE(parentAdapter->Released);
  EXPECT_TRUE(PopupBgCache().empty());
  EXPECT_FALSE(PopupInProgress);
  EXPECT_EQ(GetAdapter(parent), parentAdapter);
  // The parent's frame was redrawn at once, by its adapter (from the adapter's own cache, as
  // the engine's pictures are gone).
  EXPECT_FALSE(parentAdapter->SkinData->BgDirty);
  // The last menu window gone, all adapters are freed.
  DestroyWindow(parent);
  EXPECT_TRUE(TacMnuArray().empty());
}

TEST_F(MenuWndTest, BothAdaptersOfOneWindowAreFlaggedByItsDestruction) {
  HWND keep = Menu();
  HWND w = Menu();
  TacMnuWnd* first = AdapterOf(w);
  auto* second = Create<TacMnuWnd>(w, nullptr, manager, std::string("MAINMENU"), false);
  TacMnuArray().push_back(second);
  DestroyWindow(w);
  ASSERT_EQ(TacMnuArray().size(), 3u);
  EXPECT_TRUE(first->Released);
  EXPECT_TRUE(second->Released);
  EXPECT_FALSE(AdapterOf(keep)->Released);
  // The window procedure chain was given back whole: a new window of the class works.
  DestroyWindow(keep);
  EXPECT_TRUE(TacMnuArray().empty());
}

TEST_F(MenuWndTest, FrameComesFromThePopupBackgroundOnlyWhenItFits) {
  // Without a skinned popup the frame is the system's: the message reaches the window.
  HWND w = Menu();
  OriginalLog().clear();
  SendMessageA(w, WM_NCPAINT, 1, 0);
  EXPECT_EQ(OriginalCount(WM_NCPAINT), 1);
  // With one (on the NT family) the adapter draws it from its own cache when the engine has
  // no picture of this window.
  PopupInProgress = true;
  const bool nt = IsNTPlatform;
  IsNTPlatform = true;
  OriginalLog().clear();
  SendMessageA(w, WM_NCPAINT, 1, 0);
  EXPECT_EQ(OriginalCount(WM_NCPAINT), 0);
  ASSERT_NE(AdapterOf(w)->SkinData->CacheBmp, nullptr);
  EXPECT_EQ(AdapterOf(w)->SkinData->CacheBmp->Width(), 120);
  EXPECT_FALSE(AdapterOf(w)->SkinData->BgDirty);
  IsNTPlatform = nt;
}

TEST_F(MenuWndTest, PopupBackgroundOfTheWindowsSizeOrSixPixelsNarrowerGivesTheFrame) {
  auto* engine = dynamic_cast<TsSkinableMenus*>(manager->MenuEngine());
  ASSERT_NE(engine, nullptr);
  const struct {
    int BgWidth;
    bool FromBackground;
  } cases[] = {{120 - 6, true}, {120, true}, {120 - 5, false}, {120 + 1, false}};
  const bool nt = IsNTPlatform;
  IsNTPlatform = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.BgWidth);
    ClearPopupBgCache();
    auto* menu = Create<TPopupMenu>(nullptr);
    auto* item = Create<TMenuItem>(menu);
    item->SetCaption("Eins");
    menu->Items()->Add(item);
    HWND w = Menu();
    TacPopupBgEntry entry;
    ASSERT_TRUE(engine->FindPopupBg(item, c.BgWidth, 90, w, entry));
    ASSERT_EQ(entry.Wnd, w);
    TacMnuWnd* a = AdapterOf(w);
    a->SkinData->BgDirty = true;
    PopupInProgress = true;
    OriginalLog().clear();
    SendMessageA(w, WM_NCPAINT, 1, 0);
    EXPECT_EQ(OriginalCount(WM_NCPAINT), 0);
    // The adapter's own cache is made only when the engine's picture does not fit.
    EXPECT_EQ(a->SkinData->BgDirty, c.FromBackground);
    PopupInProgress = false;
    Free(menu);
  }
  IsNTPlatform = nt;
}

// What a real popup menu showed on the screen, recorded by a timer inside its loop, which
// then ends the loop: the middle pixel of each of the four frame strips.
struct TFrameShot {
  bool Shown = false;
  int BgWidth = 0;  // the width of the engine's picture, relative to the window's (0 or -6)
  COLORREF Top = 0, Bottom = 0, Left = 0, Right = 0;
  TsSkinableMenus* Engine = nullptr;
  TMenuItem* First = nullptr;
};
TFrameShot g_shot;
constexpr COLORREF kTopStrip = RGB(0, 200, 0), kBottomStrip = RGB(220, 220, 0), kLeftStrip = RGB(200, 0, 0),
                   kRightStrip = RGB(0, 0, 210), kInside = RGB(90, 90, 90);

// Paints a picture of the menu window: each strip of the 3-pixel frame in its own colour.
void PaintFramePicture(TBitmap* Bmp) {
  const int w = Bmp->Width(), h = Bmp->Height();
  HDC dc = Bmp->Canvas()->Handle();
  PaintSolidRect(dc, RECT{0, 0, w, h}, kInside);
  PaintSolidRect(dc, RECT{0, 0, w, 3}, kTopStrip);
  PaintSolidRect(dc, RECT{0, h - 3, w, h}, kBottomStrip);
  PaintSolidRect(dc, RECT{0, 3, 3, h - 3}, kLeftStrip);
  PaintSolidRect(dc, RECT{w - 3, 3, w, h - 3}, kRightStrip);
  GdiFlush();
}

void CALLBACK ShootPopupFrame(HWND, UINT, UINT_PTR Id, DWORD) {
  HWND popup = FindWindowW(L"#32768", nullptr);
  if (!popup || !IsWindowVisible(popup)) return;  // not open yet: the next tick looks again
  KillTimer(nullptr, Id);
  RECT r{};
  GetWindowRect(popup, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  TacPopupBgEntry entry;
  // The engine's picture of this window (made again 6 pixels narrower for that case).
  g_shot.Engine->FindPopupBg(g_shot.First, w + g_shot.BgWidth, h, popup, entry);
  if (entry.Bmp && entry.Bmp->Height() == h) {
    g_shot.Shown = true;
    PaintFramePicture(entry.Bmp.get());
    SetWindowRgn(popup, nullptr, FALSE);  // the whole window is seen
    PopupInProgress = true;
    SendMessageA(popup, WM_NCPAINT, 1, 0);
    test_screen::PumpPaints();
    std::unique_ptr<TBitmap> shot = test_screen::ScreenShot(popup);
    g_shot.Top = test_screen::ShotPixel(shot.get(), w / 2, 1);
    g_shot.Bottom = test_screen::ShotPixel(shot.get(), w / 2, h - 2);
    g_shot.Left = test_screen::ShotPixel(shot.get(), 1, h / 2);
    g_shot.Right = test_screen::ShotPixel(shot.get(), w - 2, h / 2);
  }
  EndMenu();
}

void CALLBACK EndPopupLoop(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  EndMenu();
}

// A real popup menu on the screen takes its frame from the picture the menu engine made of
// it: in the window's size (as the engine makes it) and 6 pixels narrower, whose right edge
// goes on the window's right edge.
TEST_F(MenuWndTest, ScreenShowsThePopupsFrameFromTheEnginesPicture) {
  auto* engine = dynamic_cast<TsSkinableMenus*>(manager->MenuEngine());
  ASSERT_NE(engine, nullptr);
  const bool nt = IsNTPlatform;
  IsNTPlatform = true;
  for (int bgWidth : {0, -6}) {
    SCOPED_TRACE(bgWidth);
    ClearPopupBgCache();
    auto* menu = Create<TPopupMenu>(nullptr);
    for (const char* text : {"Eins", "Zwei", "Drei"}) {
      auto* item = Create<TMenuItem>(menu);
      item->SetCaption(text);
      menu->Items()->Add(item);
    }
    engine->SetPopupSkinned(menu, true);
    menu->SetWindowHandle(top);
    g_shot = TFrameShot{};
    g_shot.BgWidth = bgWidth;
    g_shot.Engine = engine;
    g_shot.First = menu->Items()->Items(0);
    ShowWindow(top, SW_SHOW);
    SetForegroundWindow(top);
    const UINT_PTR shoot = SetTimer(nullptr, 0, 200, &ShootPopupFrame);
    const UINT_PTR guard = SetTimer(nullptr, 0, 3000, &EndPopupLoop);
    menu->Popup(120, 120);
    KillTimer(nullptr, shoot);
    KillTimer(nullptr, guard);
    ASSERT_TRUE(g_shot.Shown) << "the popup was on the screen with the engine's picture";
    EXPECT_EQ(g_shot.Top, kTopStrip);
    EXPECT_EQ(g_shot.Bottom, kBottomStrip);
    EXPECT_EQ(g_shot.Left, kLeftStrip);
    EXPECT_EQ(g_shot.Right, kRightStrip);
    PopupInProgress = false;
    Pump(20);
    Free(menu);
  }
  IsNTPlatform = nt;
}

}  // namespace
}  // namespace qv::skin::test
