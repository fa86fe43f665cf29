// The grid adapters on stand-in grid controls that publish the colour properties of the
// foreign grids: saved, set from the skin, and given back.
#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "classes/publish.h"
#include "core/pixel_math.h"
#include "gui/edits/grids.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/adoption/listed_adapters.h"
#include "windows/controls/lists/grid_wnd.h"
#include "support/project_skin.h"

namespace qv::skin::test {

// Declares a colour field N_ with a getter N and a setter SetN, so that the publish tables below
// can name both by address. The macro brings its own semicolons, so a use needs none. A field
// starts at 0, which is also plain black, so a test that checks a colour coming back first sets a
// distinct one.
#define QV_TEST_COLOR(N)                 \
  TColor N##_ = 0;                       \
  TColor N() const { return N##_; }      \
  void Set##N(TColor v) { N##_ = v; }

// The nested object behind a grid's "ControlLook" property. It derives from TPersistent and
// publishes its own colours, so they are reached in two steps: first the object through the grid,
// then the colour by its name.
class TGtControlLook : public TPersistent {
  QV_CLASS(TGtControlLook)
 public:
  QV_TEST_COLOR(FixedGradientFrom)
  QV_TEST_COLOR(FixedGradientTo)
  QV_TEST_COLOR(FixedGradientMirrorFrom)
  QV_TEST_COLOR(FixedGradientMirrorTo)
};
QV_BEGIN_CLASS(TGtControlLook, TPersistent)
  p.Int("FixedGradientFrom", &TGtControlLook::FixedGradientFrom, &TGtControlLook::SetFixedGradientFrom);
  p.Int("FixedGradientTo", &TGtControlLook::FixedGradientTo, &TGtControlLook::SetFixedGradientTo);
  p.Int("FixedGradientMirrorFrom", &TGtControlLook::FixedGradientMirrorFrom, &TGtControlLook::SetFixedGradientMirrorFrom);
  p.Int("FixedGradientMirrorTo", &TGtControlLook::FixedGradientMirrorTo, &TGtControlLook::SetFixedGradientMirrorTo);
QV_END_CLASS

// A grid with the colours every grid family has.
class TGtPlainGrid : public TWinControl {
  QV_CLASS(TGtPlainGrid)
 public:
  explicit TGtPlainGrid(TComponent* AOwner) : TWinControl(AOwner) {}
  TFont* TitleFont() const { return titleFont_.get(); }
  QV_TEST_COLOR(FixedColor)
  QV_TEST_COLOR(FooterColor)
  QV_TEST_COLOR(FooterCellColor)
  QV_TEST_COLOR(TitleColor)
  QV_TEST_COLOR(IndicatorIconColor)
  // Only taken with a ControlLook.
  QV_TEST_COLOR(SelectionColor)
  QV_TEST_COLOR(GridLineColor)
  int ScrollBars() const { return scrollBars_; }
  // Logs the write as well as keeping the value, because writing the 3 that is already there would
  // leave the value the same and go unnoticed.
  void SetScrollBars(int v) {
    scrollBars_ = v;
    ScrollBarWrites.push_back(v);
  }
  std::vector<int> ScrollBarWrites;

 private:
  std::unique_ptr<TFont> titleFont_ = std::make_unique<TFont>();
  int scrollBars_ = 3;
};
QV_BEGIN_CLASS(TGtPlainGrid, TWinControl)
  p.Obj("TitleFont", &TGtPlainGrid::TitleFont);
  p.Int("FixedColor", &TGtPlainGrid::FixedColor, &TGtPlainGrid::SetFixedColor);
  p.Int("FooterColor", &TGtPlainGrid::FooterColor, &TGtPlainGrid::SetFooterColor);
  p.Int("FooterCellColor", &TGtPlainGrid::FooterCellColor, &TGtPlainGrid::SetFooterCellColor);
  p.Int("TitleColor", &TGtPlainGrid::TitleColor, &TGtPlainGrid::SetTitleColor);
  p.Int("IndicatorIconColor", &TGtPlainGrid::IndicatorIconColor, &TGtPlainGrid::SetIndicatorIconColor);
  p.Int("SelectionColor", &TGtPlainGrid::SelectionColor, &TGtPlainGrid::SetSelectionColor);
  p.Int("GridLineColor", &TGtPlainGrid::GridLineColor, &TGtPlainGrid::SetGridLineColor);
  p.Int("ScrollBars", &TGtPlainGrid::ScrollBars, &TGtPlainGrid::SetScrollBars);
QV_END_CLASS

// A grid of the family with a ControlLook.
class TGtLookGrid : public TGtPlainGrid {
  QV_CLASS(TGtLookGrid)
 public:
  using TGtPlainGrid::TGtPlainGrid;
  // The grid owns the look and the font. Callers get a borrowed pointer that lasts as long as the
  // grid.
  TGtControlLook* ControlLook() const { return look_.get(); }
  TFont* FixedFont() const { return fixedFont_.get(); }
  QV_TEST_COLOR(GridFixedLineColor)
  QV_TEST_COLOR(SelectionTextColor)

 private:
  std::unique_ptr<TGtControlLook> look_ = std::make_unique<TGtControlLook>();
  std::unique_ptr<TFont> fixedFont_ = std::make_unique<TFont>();
};
QV_BEGIN_CLASS(TGtLookGrid, TGtPlainGrid)
  p.Obj("ControlLook", &TGtLookGrid::ControlLook);
  p.Obj("FixedFont", &TGtLookGrid::FixedFont);
  p.Int("GridFixedLineColor", &TGtLookGrid::GridFixedLineColor, &TGtLookGrid::SetGridFixedLineColor);
  p.Int("SelectionTextColor", &TGtLookGrid::SelectionTextColor, &TGtLookGrid::SetSelectionTextColor);
QV_END_CLASS

// Data-aware grids: a "DataSource" property, a vertical bar, and a record of the vertical
// scroll messages that reach the grid with the bar's position at that moment.
struct SeenScroll {
  // The scroll code is the low word of the message's wParam. Pos does not come from the message
  // but from the window's bar, read when the message arrives.
  int Code;
  int Pos;
  bool operator==(const SeenScroll& o) const { return Code == o.Code && Pos == o.Pos; }
};
class TGtScrollGrid : public TGtPlainGrid {
  QV_CLASS(TGtScrollGrid)
 public:
  using TGtPlainGrid::TGtPlainGrid;
  std::vector<SeenScroll> Seen;

 protected:
  void CreateParams(TCreateParams& Params) override {
    TGtPlainGrid::CreateParams(Params);
    // Gives the window a real vertical bar, which SetScrollInfo and GetScrollInfo need to keep and
    // return a position.
    Params.Style |= WS_VSCROLL;
  }
  void WndProc(TMessage& m) override {
    // Recorded before the base class handles the message, so Pos is what a grid would read on
    // arrival and not what the default handling leaves behind.
    if (m.Msg == WM_VSCROLL) {
      SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, 0, 0};
      GetScrollInfo(Handle(), SB_VERT, &si);
      Seen.push_back({LOWORD(m.WParam), si.nPos});
    }
    TGtPlainGrid::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TGtScrollGrid, TGtPlainGrid)
class TGtDataGrid : public TGtScrollGrid {
  QV_CLASS(TGtDataGrid)
 public:
  using TGtScrollGrid::TGtScrollGrid;
  // The getter is constant and the setter drops its value: what sets this class apart from
  // TGtScrollGrid in the tests is that the property exists, not what it holds.
  int DataSource() const { return 0; }
  void SetDataSource(int) {}
};
QV_BEGIN_CLASS(TGtDataGrid, TGtScrollGrid)
  p.Int("DataSource", &TGtDataGrid::DataSource, &TGtDataGrid::SetDataSource);
QV_END_CLASS
// The grid family that reads the bar's position as it is.
class TwwDBGrid : public TGtDataGrid {
  // Adds nothing to TGtDataGrid but its own registered class, so the different positions expected
  // for it in the scroll test rest on the class alone.
  QV_CLASS(TwwDBGrid)
 public:
  using TGtDataGrid::TGtDataGrid;
};
QV_SIMPLE_CLASS(TwwDBGrid, TGtDataGrid)

namespace {

// Holds one grid's data and one adapter at a time. A test that makes several grids must release
// the adapter, delete data and clear the pointer before the next MakeGrid, which overwrites data
// without deleting it.
class GridWndTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    form = Create<TForm>(Application);
  }
  // The adapter goes first because it was made with data and with a window on the form. Tests that
  // have already cleaned up leave null pointers: Release then returns at once and the delete does
  // nothing.
  void TearDown() override {
    Release();
    delete data;
    Free(form);
    AdapterTest::TearDown();
  }
  template <class G>
  G* MakeGrid() {
    auto* g = Create<G>(form);
    g->SetParent(form);
    // The adapters are made on a window handle, so the window has to exist before MakeGrid
    // returns.
    g->HandleNeeded();
    data = new TsCommonData(g, true);
    data->SetSkinSection("EDIT");
    // Has to follow SetSkinSection, since it looks up the index of the section just named. The
    // colour test later uses that SectionIndex to reach the section in the manager's tables.
    data->UpdateIndexes();
    return g;
  }
  // Takes the adapter off its window, which is when the saved colours are expected back. The
  // member is cleared before the call, so a second Release, such as the one in TearDown, finds
  // nothing to do.
  void Release() {
    if (!adapter) return;
    TacMainWnd* a = adapter;
    adapter = nullptr;
    UnsubclassWnd(a->CtrlHandle, true, false, a);
  }
  TColor Global() { return manager->GetGlobalColor(); }

  TForm* form = nullptr;
  TsCommonData* data = nullptr;
  TacGridWnd* adapter = nullptr;
};

using GridMaker = std::function<TacGridWnd*(TWinControl*, TsCommonData*, TsSkinManager*)>;
// Two ways to get a grid adapter, one for each adapter list. The dynamic_cast turns an adapter of
// another type into null, which the test reports under the entry's name.
const struct {
  const char* Name;
  GridMaker Make;
} kGridAdapters[] = {
    {"grid",
     [](TWinControl* g, TsCommonData* d, TsSkinManager* m) {
       return dynamic_cast<TacGridWnd*>(CreateListedAdapter(kListGrid, g, d, m, "EDIT"));
     }},
    {"grid of the other list",
     [](TWinControl* g, TsCommonData* d, TsSkinManager* m) {
       return dynamic_cast<TacGridWnd*>(CreateListedAdapter(kListOtherGrids, g, d, m, "EDIT"));
     }},
};

// Nearly every property gets a colour of its own, so a value given back to the wrong property
// shows up. TitleFont has (1, 2, 3) and FixedFont (4, 5, 6), for example, though both take the
// same colour from the skin.
TEST_F(GridWndTest, ColoursComeFromTheSkinAndGoBackUnchanged) {
  for (const auto& kind : kGridAdapters) {
    auto* g = MakeGrid<TGtLookGrid>();
    g->SetFixedColor(RGB(10, 20, 30));
    g->TitleFont()->SetColor(RGB(1, 2, 3));
    g->FixedFont()->SetColor(RGB(4, 5, 6));
    g->SetGridFixedLineColor(RGB(7, 7, 7));
    g->SetGridLineColor(RGB(8, 8, 8));
    // The two From colours start as clNone and the two To colours as real colours, so that both
    // ways of giving a gradient colour back are covered after Release.
    g->ControlLook()->SetFixedGradientFrom(clNone);
    g->ControlLook()->SetFixedGradientTo(RGB(9, 9, 9));
    g->ControlLook()->SetFixedGradientMirrorFrom(clNone);
    g->ControlLook()->SetFixedGradientMirrorTo(RGB(11, 11, 11));
    g->SetSelectionColor(RGB(12, 12, 12));
    g->SetSelectionTextColor(RGB(13, 13, 13));
    g->SetFooterColor(RGB(14, 14, 14));
    g->SetFooterCellColor(RGB(15, 15, 15));
    g->SetTitleColor(RGB(16, 16, 16));
    g->SetIndicatorIconColor(RGB(17, 17, 17));

    adapter = kind.Make(g, data, manager);
    ASSERT_NE(adapter, nullptr) << kind.Name;
    adapter->SetSkinParams();
    // The section that MakeGrid's UpdateIndexes found for "EDIT". The cast needs an index that is
    // not negative, so the section must exist in the skin.
    const TsGeneralData& edit = manager->Tables().Sections()[static_cast<size_t>(data->SectionIndex)];
    EXPECT_EQ(g->FixedColor(), Global()) << kind.Name;
    EXPECT_EQ(g->TitleFont()->Color(), manager->GetGlobalFontColor()) << kind.Name;
    EXPECT_EQ(g->FixedFont()->Color(), manager->GetGlobalFontColor()) << kind.Name;
    EXPECT_EQ(g->GridFixedLineColor(), manager->SkinData().BorderColor) << kind.Name;
    EXPECT_EQ(g->ControlLook()->FixedGradientTo(), Global()) << kind.Name;
    // Nine tenths of the global colour and one tenth of white: a channel of 100 becomes about 90 +
    // 25, so 115. The mask drops the top byte, leaving a plain RGB value to compare.
    EXPECT_EQ(g->ControlLook()->FixedGradientMirrorTo(),
              static_cast<TColor>(MixColors(ColorToRGB(Global()), 0xFFFFFF, 0.9) & 0xFFFFFF))
        << kind.Name;
    EXPECT_EQ(g->SelectionColor(), manager->GetHighLightColor(true)) << kind.Name;
    EXPECT_EQ(g->SelectionTextColor(), manager->GetHighLightFontColor(true)) << kind.Name;
    for (TColor c : {g->FooterColor(), g->FooterCellColor(), g->TitleColor()}) EXPECT_EQ(c, Global()) << kind.Name;
    EXPECT_EQ(g->IndicatorIconColor(), edit.FontColor) << kind.Name;

    Release();
    EXPECT_EQ(g->FixedColor(), RGB(10, 20, 30)) << kind.Name;
    // Each font gets its own colour back.
    EXPECT_EQ(g->TitleFont()->Color(), RGB(1, 2, 3)) << kind.Name;
    EXPECT_EQ(g->FixedFont()->Color(), RGB(4, 5, 6)) << kind.Name;
    EXPECT_EQ(g->GridFixedLineColor(), RGB(7, 7, 7)) << kind.Name;
    EXPECT_EQ(g->GridLineColor(), RGB(8, 8, 8)) << kind.Name;
    // Gradient colours that were clNone come back as clBtnFace.
    EXPECT_EQ(g->ControlLook()->FixedGradientFrom(), clBtnFace) << kind.Name;
    // A gradient colour that was a real one comes back exactly; only clNone is replaced.
    EXPECT_EQ(g->ControlLook()->FixedGradientTo(), RGB(9, 9, 9)) << kind.Name;
    EXPECT_EQ(g->ControlLook()->FixedGradientMirrorFrom(), clBtnFace) << kind.Name;
    EXPECT_EQ(g->ControlLook()->FixedGradientMirrorTo(), RGB(11, 11, 11)) << kind.Name;
    EXPECT_EQ(g->SelectionColor(), RGB(12, 12, 12)) << kind.Name;
    EXPECT_EQ(g->SelectionTextColor(), RGB(13, 13, 13)) << kind.Name;
    EXPECT_EQ(g->FooterColor(), RGB(14, 14, 14)) << kind.Name;
    EXPECT_EQ(g->FooterCellColor(), RGB(15, 15, 15)) << kind.Name;
    EXPECT_EQ(g->TitleColor(), RGB(16, 16, 16)) << kind.Name;
    EXPECT_EQ(g->IndicatorIconColor(), RGB(17, 17, 17)) << kind.Name;
    // The data goes after the adapter that used it and before the grid it was made for. Clearing
    // the pointer keeps TearDown from deleting it a second time.
    delete data;
    data = nullptr;
    Free(g);
  }
}

// The plain grid does publish SelectionColor and GridLineColor. That they keep their values
// therefore shows the adapter passing them over for want of a ControlLook, not merely failing to
// find them.
TEST_F(GridWndTest, GridWithoutControlLookGetsOnlyItsOwnColours) {
  auto* g = MakeGrid<TGtPlainGrid>();
  g->SetSelectionColor(RGB(12, 12, 12));
  g->SetGridLineColor(RGB(8, 8, 8));
  g->SetFixedColor(RGB(10, 20, 30));
  adapter = Create<TacGridWnd>(g->Handle(), data, manager, "EDIT", true);
  adapter->SetSkinParams();
  EXPECT_EQ(g->FixedColor(), Global());
  EXPECT_EQ(g->TitleFont()->Color(), manager->GetGlobalFontColor());
  EXPECT_EQ(g->FooterColor(), Global());
  // These belong to the family with a ControlLook.
  EXPECT_EQ(g->SelectionColor(), RGB(12, 12, 12));
  EXPECT_EQ(g->GridLineColor(), RGB(8, 8, 8));
  Release();
  EXPECT_EQ(g->FixedColor(), RGB(10, 20, 30));
}

// The grid lines mix the default manager's hot colour with its edit font colour (0.7 of the
// first), also for a grid whose adapter serves another manager.
TEST_F(GridWndTest, GridLinesMixTheDefaultManagersHotAndEditFontColours) {
  // The expected mix is computed from the fixture's manager, so it has to be the default one for
  // the comparison to mean anything.
  ASSERT_EQ(DefaultManager, manager);
  auto* other = qv_test::NewProjectSkinManager();
  ASSERT_TRUE(other->SkinReady());
  // Both managers load the same skin, so one hot colour is changed here. Without a difference the
  // test could not tell which manager the adapter had asked.
  other->Tables().EditSection(other->Tables().Cached.GlobalSection,
                              [](TsGeneralData& s) { s.HotColor = RGB(200, 10, 10); });
  ASSERT_NE(other->GetGlobalHotColor(), manager->GetGlobalHotColor());
  // Computed once, from the default manager, and used for both rounds of the loop. With a hot
  // channel of 200 and a font channel of 0, the mix is 0.7 * 200 = 140.
  const TColor want = static_cast<TColor>(
      MixColors(ColorToRGB(manager->GetGlobalHotColor()), ColorToRGB(manager->GetEditFontColor()), 0.7) & 0xFFFFFF);
  for (TsSkinManager* served : {manager, other}) {
    auto* g = MakeGrid<TGtLookGrid>();
    g->SetGridLineColor(RGB(8, 8, 8));
    data->SetSkinManager(served);
    // MakeGrid looked the indexes up before the manager was switched, so they are looked up again
    // in the tables of the manager now served.
    data->UpdateIndexes();
    adapter = Create<TacGridWnd>(g->Handle(), data, served, "EDIT", true);
    adapter->SetSkinParams();
    EXPECT_EQ(g->GridLineColor(), want) << (served == manager ? "default manager" : "other manager");
    Release();
    EXPECT_EQ(g->GridLineColor(), RGB(8, 8, 8));
    delete data;
    data = nullptr;
    Free(g);
  }
  // Freed only after the loop, when the adapter and the data that pointed to it are gone.
  Free(other);
}

// A grid of the class library's grid family.
class TGtCellGrid : public TCustomGrid {
 public:
  using TCustomGrid::TCustomGrid;
};

// The bar's position at the thumb's messages, as the data-aware grids read it: one past the
// thumb's place on the final position (except for the family that reads it as it is), the
// place itself while tracking, and a final position sent ahead of the end of a scroll.
TEST_F(GridWndTest, DataAwareGridsGetTheThumbsPlaceInTheBarsPosition) {
  // Make is a function and not a finished grid, because MakeGrid fills the fixture's single data
  // pointer. Each grid must therefore be made when its case runs, after the one before was cleaned
  // up.
  struct Case {
    const char* Name;
    std::function<TGtScrollGrid*()> Make;
    int Code;
    std::vector<SeenScroll> Seen;
  } cases[] = {
      {"final position", [&] { return MakeGrid<TGtDataGrid>(); }, SB_THUMBPOSITION, {{SB_THUMBPOSITION, 6}}},
      {"tracking", [&] { return MakeGrid<TGtDataGrid>(); }, SB_THUMBTRACK, {{SB_THUMBTRACK, 5}}},
      {"end of a scroll", [&] { return MakeGrid<TGtDataGrid>(); }, SB_ENDSCROLL,
       {{SB_THUMBPOSITION, 6}, {SB_ENDSCROLL, 6}}},
      {"line down", [&] { return MakeGrid<TGtDataGrid>(); }, SB_LINEDOWN, {{SB_LINEDOWN, 5}}},
      {"other family, final position", [&] { return MakeGrid<TwwDBGrid>(); }, SB_THUMBPOSITION,
       {{SB_THUMBPOSITION, 5}}},
      {"other family, end of a scroll", [&] { return MakeGrid<TwwDBGrid>(); }, SB_ENDSCROLL, {{SB_ENDSCROLL, 5}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TGtScrollGrid* g = c.Make();
    const HWND h = g->Handle();
    ASSERT_TRUE(GetWindowLongA(h, GWL_STYLE) & WS_VSCROLL);
    // Range 0 to 100 with a page of 10 at position 5. The highest position such a bar can take is
    // 100 - 10 + 1 = 91, so both 5 and the raised 6 are kept as they are and never clipped.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 5, 0};
    SetScrollInfo(h, SB_VERT, &si, FALSE);
    adapter = Create<TacGridWnd>(h, data, manager, "EDIT", true);
    ASSERT_FALSE(adapter->Released);
    // Set once more so that the message meets position 5 whatever making the adapter did to the
    // bar. Clearing Seen then drops any scroll messages from the set-up.
    SetScrollInfo(h, SB_VERT, &si, FALSE);
    g->Seen.clear();
    // The message itself carries position 0, so a recorded 5 or 6 can only come from the bar. For
    // the data grid, SB_ENDSCROLL gives two records: a final position with the bar moved from 5 to
    // 6, then the end of the scroll at 6.
    SendMessageA(h, WM_VSCROLL, MAKEWPARAM(c.Code, 0), 0);
    EXPECT_EQ(g->Seen, c.Seen);
    Release();
    delete data;
    data = nullptr;
    Free(g);
  }
}

// A grid without a data source gets the final position with the bar as it was.
TEST_F(GridWndTest, AGridWithoutDataSourceGetsItsScrollMessagesUntouched) {
  auto* g = MakeGrid<TGtScrollGrid>();
  const HWND h = g->Handle();
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 5, 0};
  SetScrollInfo(h, SB_VERT, &si, FALSE);
  adapter = Create<TacGridWnd>(h, data, manager, "EDIT", true);
  SetScrollInfo(h, SB_VERT, &si, FALSE);
  g->Seen.clear();
  SendMessageA(h, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
  SendMessageA(h, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  // Exactly two records for two messages: no final position was added ahead of the end of the
  // scroll, and the bar stayed at 5 for both.
  EXPECT_EQ(g->Seen, (std::vector<SeenScroll>{{SB_THUMBPOSITION, 5}, {SB_ENDSCROLL, 5}}));
}

TEST_F(GridWndTest, SkinRemovalSetsTheGridsScrollBarsUpAgain) {
  auto* g = MakeGrid<TGtCellGrid>();
  const HWND h = g->Handle();
  adapter = Create<TacGridWnd>(h, data, manager, "EDIT", true);
  // The skinned bars stood in for the system's: the window shows none of its own.
  SetWindowLongA(h, GWL_STYLE, GetWindowLongA(h, GWL_STYLE) & ~(WS_HSCROLL | WS_VSCROLL));
  // Sent straight to the adapted window, with the adapter still in place, so its own handling of
  // the removal is what sets the bars up again.
  SendOwnMessage(h, SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
  EXPECT_EQ(g->ScrollBars(), ssBoth);
  // The same handle as before shows that the window was not rebuilt. The style bits are then read
  // from the window itself, since the property's value alone would not prove that the bars are
  // back.
  EXPECT_EQ(g->Handle(), h);
  const LONG style = GetWindowLongA(h, GWL_STYLE);
  EXPECT_TRUE(style & WS_HSCROLL);
  EXPECT_TRUE(style & WS_VSCROLL);
}

TEST_F(GridWndTest, SkinRemovalLeavesTheScrollBarsOfOtherControlsAlone) {
  // Not a grid of the grid family: its "ScrollBars" may rebuild its window, so it is not set.
  auto* g = MakeGrid<TGtPlainGrid>();
  adapter = Create<TacGridWnd>(g->Handle(), data, manager, "EDIT", true);
  // Only writes made by the removal below should count, so any from creating the adapter are
  // dropped. The empty log is the real proof; the value 3 would look the same after being written
  // again.
  g->ScrollBarWrites.clear();
  SendOwnMessage(g->Handle(), SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
  EXPECT_TRUE(g->ScrollBarWrites.empty());
  EXPECT_EQ(g->ScrollBars(), 3);
}

}  // namespace
}  // namespace qv::skin::test
