// The tab, page control and page adapters: tab geometry, the sections and the order the
// tabs are painted in, the pages' adapters and their background.
#include "windows/controls/tabs/page_control_wnd.h"
#include "windows/controls/tabs/tab_control_wnd.h"

#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <gtest/gtest.h>

#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gui/forms/forms.h"
#include "gui/graphics/image_list.h"
#include "gui/statics/label.h"
#include "gui/bars/page_control.h"
#include "skin_windows/container_skin_fixture.h"
#include "support/import_hook.h"
#include "windows/controls/edits/spin_wnd.h"

namespace qv::skin::test {
namespace {

using P = TacTabPosition;

// RECT has no comparison operator, so the tests compare through this helper. A failed EXPECT_TRUE
// on it prints just "false", which is why many checks stream Show() of the rectangle as well.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string Show(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// ---------------------------------------------------------------- geometry without windows

TEST(TabGeometry, PositionAndKindFromTheStyle) {
  struct Case {
    LONG_PTR Style;
    P Position;
    TacTabKind Kind;
  };
  // TCS_BOTTOM and TCS_RIGHT are the same bit in the Windows headers, so that bit alone cannot
  // name a side. With TCS_VERTICAL it means right, without it bottom. In the same way
  // TCS_FLATBUTTONS is tried together with TCS_BUTTONS, and the pair has to come out as
  // FlatButtons rather than Buttons.
  const Case cases[] = {
      {0, P::Top, TacTabKind::Tabs},
      {TCS_BOTTOM, P::Bottom, TacTabKind::Tabs},
      {TCS_VERTICAL, P::Left, TacTabKind::Tabs},
      {TCS_VERTICAL | TCS_RIGHT, P::Right, TacTabKind::Tabs},
      {TCS_BUTTONS, P::Top, TacTabKind::Buttons},
      {TCS_BUTTONS | TCS_FLATBUTTONS, P::Top, TacTabKind::FlatButtons},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TabPositionOf(c.Style), c.Position) << c.Style;
    EXPECT_EQ(TabKindOf(c.Style), c.Kind) << c.Style;
  }
}

TEST(TabGeometry, PageFrameAndStripMeetAtThePageOnTheTabsSide) {
  const RECT page{10, 30, 190, 140};
  struct Case {
    P Position;
    RECT Frame, Strip;
  };
  // The frame runs to the window's edge on three sides and stops near the page on the tabs' side.
  // The gap is 4 pixels at the top (30 - 4 = 26) and 1 pixel on the other sides (140 + 1 = 141, 10
  // - 1 = 9, 190 + 1 = 191). The strip takes exactly the rest, so the two share an edge without
  // overlap or gap.
  const Case cases[] = {
      {P::Top, {0, 26, 200, 150}, {0, 0, 200, 26}},
      {P::Bottom, {0, 0, 200, 141}, {0, 141, 200, 150}},
      {P::Left, {9, 0, 200, 150}, {0, 0, 9, 150}},
      {P::Right, {0, 0, 191, 150}, {191, 0, 200, 150}},
  };
  for (const Case& c : cases) {
    TacTabLayout l{.Width = 200, .Height = 150, .Page = page, .Position = c.Position, .TabCount = 2};
    EXPECT_TRUE(SameRect(PageFrameOf(l), c.Frame)) << int(c.Position) << Show(PageFrameOf(l));
    EXPECT_TRUE(SameRect(TabStripOf(l), c.Strip)) << int(c.Position);
    // Without tabs both are the whole window.
    l.TabCount = 0;
    EXPECT_TRUE(SameRect(PageFrameOf(l), RECT{0, 0, 200, 150}));
    EXPECT_TRUE(SameRect(TabStripOf(l), RECT{0, 0, 200, 150}));
  }
}

TEST(TabGeometry, TabRectangleFromItemRectangle) {
  const RECT i{20, 10, 60, 30};
  struct Case {
    P Position;
    TacTabKind Kind;
    bool Selected;
    RECT Expected;
  };
  // Offsets from the item rectangle {20, 10, 60, 30}, in the order left, top, right, bottom. A
  // selected top tab grows by 2 on each side, giving {18, 8, 62, 32}. An unselected one moves its
  // right edge by -1 and its bottom by +4, giving {20, 10, 59, 34}. A selected right tab changes
  // by -3, -2, +1, +2. Both button kinds keep the item rectangle whatever the side and the
  // selection.
  const Case cases[] = {
      {P::Top, TacTabKind::Tabs, true, {18, 8, 62, 32}},
      {P::Top, TacTabKind::Tabs, false, {20, 10, 59, 34}},
      {P::Bottom, TacTabKind::Tabs, true, {18, 7, 62, 31}},
      {P::Bottom, TacTabKind::Tabs, false, {20, 8, 59, 30}},
      {P::Left, TacTabKind::Tabs, true, {19, 8, 63, 31}},
      {P::Left, TacTabKind::Tabs, false, {20, 9, 63, 30}},
      {P::Right, TacTabKind::Tabs, true, {17, 8, 61, 32}},
      {P::Right, TacTabKind::Tabs, false, {18, 9, 59, 30}},
      {P::Top, TacTabKind::Buttons, true, {20, 10, 60, 30}},
      {P::Right, TacTabKind::FlatButtons, false, {20, 10, 60, 30}},
  };
  for (const Case& c : cases) {
    const TacTabLayout l{.Width = 200, .Height = 150, .Position = c.Position, .Kind = c.Kind, .TabCount = 3};
    EXPECT_TRUE(SameRect(TabRectOf(l, i, c.Selected), c.Expected))
        << int(c.Position) << " " << int(c.Kind) << " " << c.Selected << " " << Show(TabRectOf(l, i, c.Selected));
  }
  // An empty item rectangle stays as it is.
  EXPECT_TRUE(SameRect(TabRectOf(TacTabLayout{.TabCount = 1}, RECT{}, true), RECT{}));
}

TEST(TabGeometry, RowOfATab) {
  // The strip of 60 pixels on the tabs' side of a 200 x 150 window: rows count from the
  // page on the right and at the bottom (the strip's edge at 140 and 90).
  struct Case {
    RECT Item;
    P Position;
    int Rows;
    int Row;
  };
  // The number added before the division is half the item's thickness, so the division rounds to
  // the nearest row. The last two cases show the clamp: at the top (420 + 10) div 20 gives 21 and
  // becomes 3, and at the bottom 3 - (20 + 10 - 90) div 20 + 1 gives 7 and also becomes 3.
  const Case cases[] = {
      {{0, 2, 50, 22}, P::Top, 1, 1},        // one row: always 1
      {{0, 2, 50, 22}, P::Top, 3, 1},        // top tabs: (22 + 10) div 20
      {{0, 22, 50, 42}, P::Top, 3, 2},
      {{0, 42, 50, 62}, P::Top, 3, 3},
      {{0, 0, 20, 40}, P::Left, 2, 1},       // (20 + 10) div 20
      {{20, 0, 40, 40}, P::Left, 2, 2},
      {{140, 0, 160, 40}, P::Right, 2, 2},   // 2 - (160 + 10 - 140) div 20 + 1
      {{160, 0, 180, 40}, P::Right, 2, 1},
      {{0, 90, 50, 110}, P::Bottom, 3, 3},   // 3 - (110 + 10 - 90) div 20 + 1
      {{0, 130, 50, 150}, P::Bottom, 3, 1},
      // Items of no size never divide by zero; no tab falls outside the rows.
      {{0, 5, 50, 5}, P::Top, 2, 1},
      {{147, 0, 147, 40}, P::Right, 2, 1},
      {{0, 400, 50, 420}, P::Top, 3, 3},
      {{0, 0, 50, 20}, P::Bottom, 3, 3},
  };
  // The page lies 60 pixels off the tabs' side (the strip ends where the frame begins).
  auto pageFor = [](P p) {
    switch (p) {
      case P::Top: return RECT{0, 64, 200, 150};
      case P::Bottom: return RECT{0, 0, 200, 89};
      case P::Left: return RECT{61, 0, 200, 150};
      case P::Right: return RECT{0, 0, 139, 150};
    }
    return RECT{};
  };
  for (const Case& c : cases) {
    const TacTabLayout l{.Width = 200, .Height = 150, .Page = pageFor(c.Position), .Position = c.Position,
                         .TabCount = 6, .Rows = c.Rows};
    EXPECT_EQ(TabRowOf(l, c.Item), c.Row) << Show(c.Item) << " " << int(c.Position) << " strip " << Show(TabStripOf(l));
  }
}

// ---------------------------------------------------------------- adapters on real windows

class TabControlWndTest : public ContainerTest {
 protected:
  // The tab and up-down window classes have to be registered before Tabs() creates a control. The
  // up-down class is needed because a single-line tab control makes its scroll arrows from it.
  void SetUp() override {
    ContainerTest::SetUp();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&icc);
  }
  // The tab control's adapter goes first, then the page adapters, and the base fixture is torn
  // down last. Both steps must cope with having nothing to do, because some tests release the
  // adapter or free the page list themselves.
  void TearDown() override {
    Release();
    FreePageAdapters();
    ContainerTest::TearDown();
  }
  // Stores the new control in the member tab, which Release() and ItemRect() work on. A second
  // call overwrites the handle, so tests that loop over styles must release the adapter and
  // destroy the window at the end of each pass.
  HWND Tabs(DWORD style, int count, int w = 300, int h = 200) {
    HWND t = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | style, 10, 10, w, h,
                             top, nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(t, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    for (int i = 0; i < count; ++i) AddTab(t, "Seite " + std::to_string(i + 1));
    tab = t;
    return t;
  }
  static void AddTab(HWND t, const std::string& text) {
    TCITEMA it{};
    // TCIF_TEXT is the one flag set, so the item gets no image; ReadTabText is expected to report
    // that as -1.
    it.mask = TCIF_TEXT;
    // pszText is a pointer to writable characters, hence the local copy of the const argument. It
    // needs to live just until the insert message returns.
    std::string s = text;
    it.pszText = s.data();
    const int n = static_cast<int>(SendMessageA(t, TCM_GETITEMCOUNT, 0, 0));
    SendMessageA(t, TCM_INSERTITEMA, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(&it));
  }
  // The new page has a plain window class and is a direct child of the given parent. Windows tells
  // the parent about the creation with WM_PARENTNOTIFY, unless exStyle contains
  // WS_EX_NOPARENTNOTIFY; the adoption tests use both ways.
  HWND Page(HWND parent, DWORD exStyle = 0) {
    return CreateWindowExA(exStyle, PlainClassName(), "", WS_CHILD | WS_VISIBLE, 4, 30, 200, 120, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
  // Attaches an adapter of class A to the control and remembers it for Release(). The typed
  // pointer is returned so that a test can reach the members of A; it must not be used after
  // Release(). An empty section leaves the choice of section to the adapter.
  template <class A = TacTabControlWnd>
  A* Adapt(HWND t, const std::string& section = "") {
    A* a = Create<A>(t, nullptr, manager, section, true);
    adapter = a;
    return a;
  }
  void Release() {
    if (!adapter) return;
    TacMainWnd* a = adapter;
    // The member is cleared before the adapter is detached, so a second Release(), such as the one
    // in TearDown, returns at once. That early return also means a stale handle in tab does no
    // harm after a test has destroyed its window.
    adapter = nullptr;
    UnsubclassWnd(tab, true, false, a);
  }
  RECT ItemRect(int i) {
    RECT r{};
    SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    return r;
  }

  HWND tab = nullptr;
  TacTabControlWnd* adapter = nullptr;
};

TEST_F(TabControlWndTest, PageRectAndPageFrameForEveryTabPosition) {
  struct Case {
    DWORD Style;
    P Position;
  };
  // Tabs at the side need TCS_MULTILINE, because the system control supports TCS_VERTICAL just in
  // combination with it.
  const Case cases[] = {{0, P::Top},
                        {TCS_BOTTOM, P::Bottom},
                        {TCS_VERTICAL | TCS_MULTILINE, P::Left},
                        {TCS_VERTICAL | TCS_MULTILINE | TCS_RIGHT, P::Right}};
  for (const Case& c : cases) {
    Tabs(c.Style, 3);
    auto* a = Adapt(tab);
    RECT expected{0, 0, 300, 200};
    // With FALSE the message turns a window rectangle into the display area the system control
    // would leave for a page. The expected page is therefore measured from the real control and
    // does not depend on the font or theme of the machine.
    SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&expected));
    // The adapter's page starts 2 pixels lower than the system's display area, and this holds for
    // all four tab positions.
    expected.top += 2;
    RECT page{}, frame{};
    a->PageRect(page);
    a->PageFrameRect(frame);
    EXPECT_TRUE(SameRect(page, expected)) << int(c.Position) << Show(page);
    // The snapshot the geometry comes from.
    const TacTabLayout l = a->Layout();
    EXPECT_EQ(l.Width, 300);
    EXPECT_EQ(l.Height, 200);
    EXPECT_TRUE(SameRect(l.Page, page));
    EXPECT_EQ(l.Position, c.Position);
    EXPECT_EQ(l.Kind, TacTabKind::Tabs);
    EXPECT_EQ(l.TabCount, 3);
    // The layout never reports fewer than one row, whatever the control answers, so the row
    // calculation always has a valid range to clamp to.
    EXPECT_EQ(l.Rows, std::max(1, static_cast<int>(SendMessageA(tab, TCM_GETROWCOUNT, 0, 0))));
    EXPECT_TRUE(SameRect(frame, PageFrameOf(l))) << int(c.Position) << Show(frame);
    if (c.Position == P::Right) {
      EXPECT_EQ(frame.right, page.right + 1);
      const RECT i = ItemRect(0);
      // The same offsets as in the geometry test for a selected right tab, this time applied to an
      // item rectangle that comes from the real control.
      EXPECT_TRUE(SameRect(a->TabRect(0, true), RECT{i.left - 3, i.top - 2, i.right + 1, i.bottom + 2}));
    }
    Release();
    DestroyWindow(tab);
  }
}

TEST_F(TabControlWndTest, TabRectOutsideTheItemsIsEmpty) {
  Tabs(0, 2);
  auto* a = Adapt(tab);
  // One index below the range, the first one past the two tabs, and one far beyond.
  for (int i : {-1, 2, 100}) {
    const RECT r = a->TabRect(i, false);
    EXPECT_TRUE(IsRectEmpty(&r)) << i;
  }
}

TEST_F(TabControlWndTest, SectionOfThePaint) {
  struct Case {
    DWORD Style;
    int Count;
    const char* Given;
    const char* Painted;
  };
  // The number of tabs is decided first: without tabs the section is CHECKBOX, even where the
  // caller gave PANEL. With tabs a given section wins, and just an empty one is replaced by the
  // section for the tabs' side.
  const Case cases[] = {
      {0, 0, "", "CHECKBOX"},
      {0, 2, "", "PAGECONTROL"},
      {TCS_BOTTOM, 2, "", "PAGECONTROLBOTTOM"},
      {TCS_VERTICAL | TCS_MULTILINE, 2, "", "PAGECONTROLLEFT"},
      {TCS_VERTICAL | TCS_MULTILINE | TCS_RIGHT, 2, "", "PAGECONTROLRIGHT"},
      {0, 2, "PANEL", "PANEL"},
      {0, 0, "PANEL", "CHECKBOX"},
  };
  for (const Case& c : cases) {
    Tabs(c.Style, c.Count);
    auto* a = Adapt(tab, c.Given);
    // The section is chosen during the paint, so PaintedSection and the section index are compared
    // after this erase.
    auto b = Erased(tab, 1);
    EXPECT_EQ(a->PaintedSection, c.Painted) << c.Painted;
    EXPECT_EQ(a->SkinData->SectionIndex, manager->GetSkinIndex(c.Painted));
    if (c.Count == 0) {
      EXPECT_TRUE(a->PaintedTabs.empty());
      // The middle of the 300 x 200 control: with no tabs the fill of the CHECKBOX section covers
      // the area where a page would be.
      EXPECT_EQ(PixelAt(b.get(), 150, 100), kCheckBoxFill);
    }
    Release();
    DestroyWindow(tab);
  }
}

TEST_F(TabControlWndTest, SelectedTabIsPaintedLastOverThePageFrame) {
  Tabs(0, 3);
  SendMessageA(tab, TCM_SETCURSEL, 1, 0);
  auto* a = Adapt(tab);
  auto b = Erased(tab, 1);
  // Each pair is a tab index and the state it was painted in. The unselected tabs 0 and 2 come
  // first in state 0, and the selected tab 1 follows in state 2.
  const std::vector<std::pair<int, int>> order{{0, 0}, {2, 0}, {1, 2}};
  EXPECT_EQ(a->PaintedTabs, order);
  // The selected tab shows the frame of state 2 down to where it overlaps the page frame;
  // the others the frame of state 0.
  const RECT sel = a->TabRect(1, true);
  RECT frame{};
  a->PageFrameRect(frame);
  // The overlap is a precondition for the pixel checks below. Without it the last line of the
  // selected tab would lie above the page frame and would prove nothing about the painting order.
  ASSERT_GT(sel.bottom, frame.top);
  EXPECT_EQ(PixelAt(b.get(), sel.left, (sel.top + sel.bottom) / 2), kTabFrame[2]);
  // This pixel lies in the tab's lowest line, inside the page frame's area. It has the tab's frame
  // colour just because the tab is painted after the page frame.
  EXPECT_EQ(PixelAt(b.get(), (sel.left + sel.right) / 2, sel.bottom - 1), kTabFrame[2]);
  const RECT other = a->TabRect(0, false);
  // The height is taken halfway between the tab's top and the page frame's top, because an
  // unselected tab reaches further down, to where the page frame may cover it.
  EXPECT_EQ(PixelAt(b.get(), other.left, (other.top + frame.top) / 2), kTabFrame[0]);
  // The page below.
  EXPECT_EQ(PixelAt(b.get(), 150, 150), kPageFill);
}

TEST_F(TabControlWndTest, RowsArePaintedFromRowOne) {
  // Eight tabs do not fit side by side in 160 pixels, so the multiline control wraps them. The
  // assertion below makes sure that there really are several rows to put in order.
  Tabs(TCS_MULTILINE, 8, 160, 200);
  const int rows = static_cast<int>(SendMessageA(tab, TCM_GETROWCOUNT, 0, 0));
  ASSERT_GE(rows, 2);
  SendMessageA(tab, TCM_SETCURSEL, 0, 0);
  auto* a = Adapt(tab);
  Erased(tab, 1);
  ASSERT_EQ(a->PaintedTabs.size(), 8u);
  int last = 1;
  // The last entry is left out because the selected tab is painted at the end whatever its row is.
  // For the others the row may stay the same or rise from one entry to the next, but never fall.
  for (size_t k = 0; k + 1 < a->PaintedTabs.size(); ++k) {
    const int row = a->TabRow(a->PaintedTabs[k].first);
    EXPECT_GE(row, last) << "tab " << a->PaintedTabs[k].first;
    last = row;
    EXPECT_EQ(a->PaintedTabs[k].second, 0);
  }
  EXPECT_EQ(a->PaintedTabs.back(), (std::pair<int, int>{0, 2}));
}

TEST_F(TabControlWndTest, TabTextIsReadThroughABoundedBuffer) {
  Tabs(0, 0);
  const std::string longText(5000, 'x');
  AddTab(tab, longText);
  AddTab(tab, "kurz");
  // A starting value that is not a possible result here, so the -1 checked below must have been
  // written by ReadTabText.
  int image = 7;
  const std::string t = ReadTabText(tab, 0, &image);
  // The text of 5000 characters is cut to the buffer size less one, the last place being needed
  // for the terminating zero. What is left must be the unchanged beginning of the text.
  EXPECT_EQ(t.size(), static_cast<size_t>(kTabTextBufferSize - 1));
  EXPECT_EQ(t, longText.substr(0, t.size()));
  EXPECT_EQ(image, -1);
  EXPECT_EQ(ReadTabText(tab, 1, nullptr), "kurz");
  // An index past the last tab gives an empty text, not the text of an earlier call.
  EXPECT_EQ(ReadTabText(tab, 5, &image), "");
  // The paint reads it the same way.
  auto* a = Adapt(tab);
  Erased(tab, 1);
  EXPECT_EQ(a->PaintedTabs.size(), 2u);
}

TEST_F(TabControlWndTest, ScrollArrowsGetASpinAdapter) {
  // Twelve tabs in a single line of 150 pixels make the system control create an up-down child for
  // scrolling. The test needs that child to exist before the adapter is attached.
  Tabs(0, 12, 150, 100);
  HWND spin = FindWindowExA(tab, nullptr, UPDOWN_CLASSA, nullptr);
  ASSERT_TRUE(spin) << "the tab control shows no scroll arrows";
  auto* a = Adapt(tab);
  Erased(tab, 1);
  ASSERT_TRUE(a->SpinAdapter);
  EXPECT_EQ(a->SpinAdapter->CtrlHandle, spin);
  EXPECT_EQ(GetAdapter(spin), a->SpinAdapter);
  Release();
  // The scroll arrows belong to the system control and outlive the adapter here, so releasing the
  // tab adapter must also detach the spin adapter from them.
  EXPECT_EQ(GetAdapter(spin), nullptr);
}

TEST_F(TabControlWndTest, PageControlAdoptsPagesNowAndLater) {
  Tabs(0, 12, 150, 150);
  HWND first = Page(tab);
  HWND foreign = Page(top);  // not a page of this control
  auto* a = Adapt<TacPageControlWnd>(tab);
  (void)a;
  ASSERT_TRUE(PageAdapters());
  EXPECT_TRUE(dynamic_cast<TacPageWnd*>(GetAdapter(first)));
  EXPECT_EQ(GetAdapter(foreign), nullptr);
  // The tab scroll arrows are no page.
  HWND spin = FindWindowExA(tab, nullptr, UPDOWN_CLASSA, nullptr);
  ASSERT_TRUE(spin);
  EXPECT_FALSE(dynamic_cast<TacPageWnd*>(GetAdapter(spin)));
  // Of the windows made so far just the first page counts: the foreign one has another parent, and
  // the scroll arrows are a child of the control but not a page.
  EXPECT_EQ(PageAdapters()->size(), 1u);

  // A page made later: its creation notifies the control.
  HWND second = Page(tab);
  EXPECT_TRUE(dynamic_cast<TacPageWnd*>(GetAdapter(second)));
  // A page that does not notify gets its adapter on the next non-client paint.
  HWND silent = Page(tab, WS_EX_NOPARENTNOTIFY);
  EXPECT_EQ(GetAdapter(silent), nullptr);
  // A wParam of 1 stands for the whole window in WM_NCPAINT, so no region handle is needed.
  SendMessageA(tab, WM_NCPAINT, 1, 0);
  EXPECT_TRUE(dynamic_cast<TacPageWnd*>(GetAdapter(silent)));
  EXPECT_EQ(PageAdapters()->size(), 3u);
  // Adoption twice makes no second adapter.
  SendMessageA(tab, WM_NCPAINT, 1, 0);
  EXPECT_EQ(PageAdapters()->size(), 3u);
}

TEST_F(TabControlWndTest, AdaptersOfDestroyedPagesDoNotPileUp) {
  Tabs(0, 2);
  Adapt<TacPageControlWnd>(tab);
  // Each page is adopted as it is created and then destroyed with its adapter still attached.
  for (int k = 0; k < 5; ++k) {
    HWND p = Page(tab);
    ASSERT_TRUE(GetAdapter(p));
    DestroyWindow(p);
  }
  HWND last = Page(tab);
  ASSERT_TRUE(PageAdapters());
  // The list is looked at after one more page has been adopted, so the test does not fix the
  // moment at which the entries of the dead windows go. It does require that none of the five is
  // left by now.
  EXPECT_EQ(PageAdapters()->size(), 1u);
  EXPECT_EQ(PageAdapters()->front()->CtrlHandle, last);
}

TEST_F(TabControlWndTest, FreeingThePageListGivesThePagesBack) {
  Tabs(0, 2);
  HWND p = Page(tab);
  // Remembered before the adapter exists, so that the check below can tell that the page's own
  // window procedure is back and not merely some other one.
  const WNDPROC own = ProcOf(p);
  Adapt<TacPageControlWnd>(tab);
  EXPECT_NE(ProcOf(p), own);
  FreePageAdapters();
  EXPECT_EQ(PageAdapters(), nullptr);
  EXPECT_EQ(ProcOf(p), own);
  EXPECT_EQ(GetAdapter(p), nullptr);
}

TEST_F(TabControlWndTest, PagePaintCopiesTheTabControlsBackground) {
  Tabs(0, 2);
  HWND p = Page(tab);
  auto* a = Adapt<TacPageControlWnd>(tab);
  // The page takes its background from this cached picture, so the tab control has to be painted
  // before the page.
  Erased(tab, 1);  // the tab control's picture
  ASSERT_TRUE(a->SkinData->CacheBmp);
  const int before = OriginalCount(WM_ERASEBKGND);
  auto b = Erased(p);
  // An unchanged count means that the page's adapter answered the erase itself and did not pass it
  // on to the original window procedure.
  EXPECT_EQ(OriginalCount(WM_ERASEBKGND), before);
  RECT pr{}, tr{};
  GetWindowRect(p, &pr);
  GetWindowRect(tab, &tr);
  // The offset of the page within the tab control turns page coordinates into coordinates of the
  // cached picture. The page sits at (4, 30), so its pixel (50, 2) is compared with (54, 32) of
  // the picture.
  const int dx = pr.left - tr.left, dy = pr.top - tr.top;
  // The page: the page control's colour, its top edge taken from the tab control's picture.
  EXPECT_EQ(PixelAt(b.get(), 100, 60), kPageFill);
  for (int y = 0; y < 3; ++y)
    for (int x : {0, 50, 199})
      EXPECT_EQ(PixelAt(b.get(), x, y), PixelAt(a->SkinData->CacheBmp.get(), x + dx, y + dy)) << x << "," << y;
}

TEST_F(TabControlWndTest, TextsOfRightTabsWithoutImagesAreCentredInTheirTabs) {
  // The tab control has no window text of its own, as usual.
  Tabs(TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE, 2, 300, 200);
  SendMessageA(tab, TCM_SETCURSEL, 0, 0);
  auto* a = Adapt(tab);
  auto b = Erased(tab, 1);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const RECT r = a->TabRect(i, i == 0);
    ASSERT_FALSE(IsRectEmpty(&r));
    // Start values for a minimum and a maximum; if right is still -1 after the scan, no black
    // pixel was found and the assertion below reports the missing text.
    int left = 10000, right = -1;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (PixelAt(b.get(), x, y) == RGB(0, 0, 0)) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, 0) << "no text in the tab";
    // Compares the middle of the text's extent with the middle of the tab, horizontally. The
    // tolerance of 4 pixels leaves room for the uneven shape of the letters.
    EXPECT_NEAR((left + right) / 2.0, (r.left + r.right) / 2.0, 4.0);
  }
}

// A skin without tab sections draws no tab backgrounds: the screen shows the strip's
// background with the tabs' texts on it, where a skin with them shows the tab frames.
TEST_F(TabControlWndTest, WithoutATabSectionOnlyTheTextsAreDrawnOnTheScreen) {
  auto tabColours = [&](bool withTabs) {
    auto& t = manager->Tables();
    if (!withTabs) {
      // The replacement skin keeps the global, the CHECKBOX and the PAGECONTROL sections, so the
      // control is still skinned and painted; what it lacks is a section for the tabs themselves.
      TsMaskArray masks{FrameImage("PAGECONTROL", kPageFrame)};
      TsGeneralDataArray sections{SolidSection("GLOBALINFO", kGlobalFill, -1),
                                  SolidSection("CHECKBOX", kCheckBoxFill, -1),
                                  SolidSection("PAGECONTROL", kPageFill, 0)};
      t.SetTables(std::move(masks), {}, std::move(sections));
      t.SkinData.SkinReady = true;
      // Has to follow SetTables, so that the cached indexes are worked out from the new tables and
      // not left over from the old ones.
      t.ComputeCachedIndexes();
    }
    Tabs(0, 2);
    SendMessageA(tab, TCM_SETCURSEL, 0, 0);
    Adapt(tab);
    // RDW_UPDATENOW makes the control paint before the call returns. The pixels are then read from
    // the screen, so this covers the complete paint and not just an erase into a bitmap.
    RedrawWindow(tab, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    Pump(20);
    // The second (unselected) tab as the screen shows it.
    RECT r = ItemRect(1);
    MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(&r), 2);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    struct {
      int Frame = 0, Fill = 0, Text = 0;
    } n;
    // The text: pixels of another colour than the one the tab's middle row starts with.
    const COLORREF ground = GetPixel(mem, w / 2, 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const COLORREF p = GetPixel(mem, x, y);
        n.Frame += p == kTabFrame[0] || p == kTabFrame[1] || p == kTabFrame[2];
        n.Fill += p == kTabFill;
        // Everything that is neither the ground colour nor one of the tab section's colours counts
        // as text, which includes the blended edge pixels of smoothed letters.
        n.Text += p != ground && p != kTabFill && p != kTabFrame[0] && p != kTabFrame[1] && p != kTabFrame[2];
      }
    // The bitmap has to leave the DC first, because GDI does not delete a bitmap that is still
    // selected.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    Release();
    DestroyWindow(tab);
    tab = nullptr;
    return n;
  };
  const auto with = tabColours(true);
  EXPECT_GT(with.Frame, 0) << "the skin with tab sections draws the tab";
  // Must come second: this call replaces the tables of the shared manager and does not restore
  // them, so a later call with true would find no tab sections either.
  const auto without = tabColours(false);
  EXPECT_EQ(without.Frame, 0);
  EXPECT_EQ(without.Fill, 0);
  EXPECT_GT(without.Text, 0) << "the tab's text is still written";
}

// Every tab paint sets up and puts back fonts on the canvases it draws on (rotated ones for
// tabs at the side): none of them is deleted while a DC still holds it.
TEST_F(TabControlWndTest, NoFontIsDeletedWhileADCStillHoldsIt) {
  for (DWORD style : {DWORD(0), DWORD(TCS_BOTTOM), DWORD(TCS_VERTICAL | TCS_MULTILINE),
                      DWORD(TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE)}) {
    SCOPED_TRACE(style);
    Tabs(style, 3, 300, 200);
    SendMessageA(tab, TCM_SETCURSEL, 1, 0);
    Adapt(tab);
    qv_test::TGdiDeleteWatch watch;
    ASSERT_TRUE(watch.Installed());
    // Painting twice also covers fonts that a first paint leaves behind and the next one replaces.
    for (int i = 0; i < 2; ++i) Erased(tab, 1);
    // Shows that the watch really saw deletions; without this an empty StillSelected could simply
    // mean that nothing was observed.
    EXPECT_GT(watch.Deletions, 0);
    EXPECT_TRUE(watch.StillSelected.empty()) << watch.StillSelected.size() << " objects deleted while selected";
    Release();
    DestroyWindow(tab);
    tab = nullptr;
  }
}

TEST_F(TabControlWndTest, APagePaintedWithADcPaintsIntoThatDc) {
  Tabs(0, 2);
  HWND p = Page(tab);
  Adapt<TacPageControlWnd>(tab);
  Erased(tab, 1);
  auto b = NewBitmap32(200, 120);  // white
  // The DC travels in wParam, so the page has to draw there instead of into its window. The bitmap
  // starts out white, and the page colour in its last pixel (199, 119) shows that the whole area
  // was filled.
  SendMessageA(p, WM_PAINT, reinterpret_cast<WPARAM>(b->Canvas()->Handle()), 0);
  EXPECT_EQ(PixelAt(b.get(), 100, 60), kPageFill);
  EXPECT_EQ(PixelAt(b.get(), 199, 119), kPageFill);
}

// An image list that draws every image as a solid block of its own colour.
class TMarkedImages : public TCustomImageList {
 public:
  using TCustomImageList::TCustomImageList;
  static constexpr COLORREF kMark = RGB(0, 255, 0);

 protected:
  // Ignores the index and marks the image's full area. The mark can appear in a picture just when
  // the drawing goes through this list object, and not when its system handle is drawn directly.
  void DoDraw(int, TCanvas* Canvas, int X, int Y, UINT, bool) override {
    PaintSolidRect(Canvas->Handle(), RECT{X, Y, X + Width(), Y + Height()}, kMark);
  }
};

HICON SolidIcon(int Size, COLORREF Color) {
  HDC screen = GetDC(nullptr);
  ICONINFO ii{};
  ii.fIcon = TRUE;
  // Made from the screen DC, since a bitmap compatible with a fresh memory DC would be monochrome
  // and lose the colour.
  ii.hbmColor = CreateCompatibleBitmap(screen, Size, Size);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ii.hbmColor);
  PaintSolidRect(dc, RECT{0, 0, Size, Size}, Color);
  SelectObject(dc, old);
  DeleteDC(dc);
  ii.hbmMask = CreateBitmap(Size, Size, 1, 1, nullptr);
  // CreateIconIndirect copies both bitmaps, so they are deleted right afterwards. The icon itself
  // belongs to the caller, who has to destroy it.
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  return icon;
}

TEST_F(TabControlWndTest, TabsOfAControlTakeTheirImagesFromTheControlsImages) {
  auto* form = Create<TForm>(Application);
  form->SetBounds(60, 60, 400, 300);
  form->HandleNeeded();
  auto* images = Create<TMarkedImages>(form);
  HICON red = SolidIcon(16, RGB(255, 0, 0));
  ASSERT_EQ(images->AddIcon(red), 0);
  DestroyIcon(red);
  auto* pc = Create<TPageControl>(form);
  pc->SetParent(form);
  pc->SetBounds(10, 10, 300, 200);
  pc->SetImages(images);
  for (const char* caption : {"Allgemein", "Ton"}) {
    auto* sheet = Create<TTabSheet>(form);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pc);
  }
  // An index of -1 means no image. The first sheet keeps the index it was created with, and the
  // test relies on that one being drawn.
  pc->Pages(1)->SetImageIndex(-1);
  form->Show();
  // The system control has the list too.
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(pc->Handle(), TCM_GETIMAGELIST, 0, 0)), images->Handle());

  // The skin data lives on the stack and is shared with the adapter, so the adapter has to be
  // detached before the test returns. The owner fields tie it to the page control, from which the
  // adapter can reach the image list.
  TsCommonData data(nullptr, true);
  data.SetSkinManager(manager);
  data.OwnerControl = pc;
  data.OwnerObject = pc;
  TacMainWnd* a = Create<TacPageControlWnd>(pc->Handle(), &data, manager, "", true);
  tab = pc->Handle();
  auto b = Erased(pc->Handle(), 1);
  auto marked = [&](int item) {
    RECT r{};
    SendMessageA(pc->Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += PixelAt(b.get(), x, y) == TMarkedImages::kMark;
    return n;
  };
  EXPECT_GT(marked(0), 0) << "the first tab's image was not drawn by the control's list";
  EXPECT_EQ(marked(1), 0) << "a tab without image shows one";
  // The adapter was not made by Adapt(), so TearDown does not know it. The page adapters and the
  // tab adapter are removed here, while the windows still exist, and the form is freed after them.
  FreePageAdapters();
  UnsubclassWnd(pc->Handle(), true, false, a);
  tab = nullptr;
  Free(form);
}

TEST_F(TabControlWndTest, PageAnswersBackgroundRequestsForTheTabControl) {
  Tabs(0, 2);
  HWND p = Page(tab);
  auto* a = Adapt<TacPageControlWnd>(tab);
  Erased(tab, 1);
  TacBgRequest req{};
  SendOwnMessage(p, SM_ALPHACMD, AlphaWParam(AC_GETBGINFO), reinterpret_cast<LPARAM>(&req));
  EXPECT_NE(req.Kind, bgkNone);
  EXPECT_EQ(ResolveColor(req.Color), kPageFill);
  // The very same bitmap, not a copy: the page hands out the tab control's cached picture, so the
  // receiver must not free it.
  EXPECT_EQ(req.Bmp, a->SkinData->CacheBmp.get());
  EXPECT_EQ(SendOwnMessage(p, SM_ALPHACMD, AlphaWParam(AC_QUERYSKINNED), 0), 1);
}

TEST_F(TabControlWndTest, PageControlOfTheClassLibraryAdoptsItsSheets) {
  auto* form = Create<TForm>(Application);
  form->SetBounds(60, 60, 400, 300);
  form->HandleNeeded();
  auto* pc = Create<TPageControl>(form);
  pc->SetParent(form);
  pc->SetBounds(10, 10, 300, 200);
  std::vector<TTabSheet*> sheets;
  for (const char* caption : {"Allgemein", "Ton"}) {
    auto* s = Create<TTabSheet>(form);
    s->SetCaption(caption);
    s->SetPageControl(pc);
    // Forces the sheet's window into existence, so that the adapter created further down finds
    // both sheets as child windows.
    s->HandleNeeded();
    sheets.push_back(s);
  }
  // A windowless child on the first sheet.
  auto* label = Create<TLabel>(form);
  label->SetParent(sheets[0]);
  label->SetBounds(10, 10, 60, 20);
  // With no text and no transparency the label is a plain red block from (10, 10) to (70, 30),
  // which makes the pixel checks at the end unambiguous.
  label->SetCaption("");
  label->SetTransparent(false);
  label->SetColor(clRed);
  form->Show();

  TsCommonData data(nullptr, true);
  data.SetSkinManager(manager);
  data.OwnerControl = pc;
  data.OwnerObject = pc;
  TacMainWnd* a = Create<TacPageControlWnd>(pc->Handle(), &data, manager, "", true);
  // The assertions below leave the test early when they fail, so the cleanup sits in a destructor.
  // It is declared after data and therefore runs before data is destroyed, while the adapter may
  // still refer to it.
  struct Cleanup {
    TacMainWnd*& Adapter;
    TPageControl* Pc;
    TForm* Form;
    ~Cleanup() {
      FreePageAdapters();
      UnsubclassWnd(Pc->Handle(), true, false, Adapter);
      Free(Form);
    }
  } cleanup{a, pc, form};
  ASSERT_TRUE(PageAdapters());
  ASSERT_EQ(PageAdapters()->size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    auto* page = dynamic_cast<TacPageWnd*>(GetAdapter(sheets[i]->Handle()));
    ASSERT_TRUE(page) << i;
    EXPECT_EQ(page->PageSheet, sheets[i]);
  }
  // A sheet added later is adopted when its window is made.
  auto* later = Create<TTabSheet>(form);
  later->SetPageControl(pc);
  later->HandleNeeded();
  auto* page = dynamic_cast<TacPageWnd*>(GetAdapter(later->Handle()));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->PageSheet, later);

  // The page paint draws the sheet's windowless children over the background.
  SendMessageA(pc->Handle(), WM_ERASEBKGND, 0, 1);
  ASSERT_TRUE(IsWindowVisible(sheets[0]->Handle()));
  auto b = Erased(sheets[0]->Handle());
  // The first point lies inside the red label, the second well outside it, where the page's
  // background has to show.
  EXPECT_EQ(PixelAt(b.get(), 30, 20), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(b.get(), 150, 100), kPageFill);
}

}  // namespace
}  // namespace qv::skin::test
