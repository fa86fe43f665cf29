// The popup-menu window adapter: its answers to the menu engine, the frame-drawn flag, and
// what the destruction of one menu window does to the others.
#include <algorithm>

#include "adapter_fixture.h"
#include "gdi/skinable_menus.h"
#include "gui/menus.h"
#include "windows/adopted_windows.h"
#include "windows/menu_wnd.h"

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

TEST_F(MenuWndTest, PopupBackgroundSixPixelsNarrowerGivesTheFrame) {
  auto* engine = dynamic_cast<TsSkinableMenus*>(manager->MenuEngine());
  ASSERT_NE(engine, nullptr);
  const struct {
    int BgWidth;
    bool FromBackground;
  } cases[] = {{120 - 6, true}, {120, false}, {120 - 5, false}};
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

}  // namespace
}  // namespace qv::skin::test
