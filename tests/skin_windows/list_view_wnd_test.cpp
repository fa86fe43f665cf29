// The list view adapter on a real list view: the header painted from the skin, hot and
// pressed columns from the header's messages, the header's procedure given back (also
// under a second subclasser), the list's colours, and thumb tracking.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "classes/publish.h"
#include "core/section_paint.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gui/graphics/image_list.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/controls/lists/list_view_wnd.h"
#include "windows/scroll/scroll_bar.h"
#include "windows/scroll/scroll_wnd.h"
#include "windows/base/adapter_slots.h"

namespace qv::skin::test {
namespace {

// A list view control of another component set, as the adapter sees it: its view and its
// small images are published properties.
class TGtListOwner : public TGraphicControl {
  // Has no window of its own. The adapter reaches it as the data's OwnerControl and reads its view
  // and images as published properties.
  QV_CLASS(TGtListOwner)
 public:
  using TGraphicControl::TGraphicControl;
  int ViewStyle() const { return viewStyle_; }
  void SetViewStyle(int v) { viewStyle_ = v; }
  TCustomImageList* SmallImages() const { return smallImages_; }
  void SetSmallImages(TCustomImageList* v) { smallImages_ = v; }

 private:
  int viewStyle_ = 3;
  TCustomImageList* smallImages_ = nullptr;
};
// The position of a name is the value of the enum, so the order matters: 0 is vsIcon and 3, the
// control's starting value, is vsReport.
const std::vector<std::string> kViewStyleNames{"vsIcon", "vsSmallIcon", "vsList", "vsReport"};
QV_BEGIN_CLASS(TGtListOwner, TGraphicControl)
  p.Enum("ViewStyle", kViewStyleNames, &TGtListOwner::ViewStyle, &TGtListOwner::SetViewStyle);
  p.Ref("SmallImages", &TGtListOwner::SmallImages, &TGtListOwner::SetSmallImages);
QV_END_CLASS

// Draws every image as a solid block of one colour.
class TGtMarkedImages : public TCustomImageList {
 public:
  using TCustomImageList::TCustomImageList;
  static constexpr COLORREF kMark = RGB(0, 255, 0);

 protected:
  // Ignores the image index and the drawing options and fills the whole image area, so a test can
  // tell that this list did the drawing by looking for the one colour.
  void DoDraw(int, TCanvas* Canvas, int X, int Y, UINT, bool) override {
    PaintSolidRect(Canvas->Handle(), RECT{X, Y, X + Width(), Y + Height()}, kMark);
  }
};

// A memory picture the header is painted into.
struct Canvas32 {
  Canvas32(int W, int H) : bmp(NewBitmap32(W, H)) {}
  HDC dc() { return bmp->Canvas()->Handle(); }
  // GDI may still hold drawing calls back in its batch, so they are flushed before the pixels are
  // read directly. The mask drops the top byte, which is no part of the colour.
  uint32_t At(int x, int y) {
    GdiFlush();
    return PixelViewOf(bmp.get()).At(x, y) & 0xFFFFFF;
  }
  std::unique_ptr<TBitmap> bmp;
};

// Puts a TacListViewWnd on a real list view and compares what its header paints with pictures
// painted from the skin directly. A test calls MakeList, then Adapt. TearDown takes the adapter
// off again, so a test that has done so itself must leave the member null.
class ListViewWndTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
  }
  void TearDown() override {
    if (adapter) {
      TacMainWnd* a = adapter;
      UnsubclassWnd(list, true, false, a);
      adapter = nullptr;
    }
    AdapterTest::TearDown();
  }
  HWND MakeList(DWORD View, int Columns, int Items) {
    // With LVS_SHAREIMAGELISTS the list view does not destroy its image lists when it is
    // destroyed; they stay with whoever made them.
    list = Child(WC_LISTVIEWA, View | LVS_SHAREIMAGELISTS, 10, 10, 360, 300);
    for (int i = 0; i < Columns; ++i) {
      char text[16];
      wsprintfA(text, "Col %d", i);
      LVCOLUMNA c{};
      c.mask = LVCF_TEXT | LVCF_WIDTH;
      c.cx = 80;
      c.pszText = text;
      SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    }
    for (int i = 0; i < Items; ++i) {
      char text[16];
      wsprintfA(text, "Item %d", i);
      LVITEMA it{};
      it.mask = LVIF_TEXT;
      it.iItem = i;
      it.pszText = text;
      SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
    }
    return list;
  }
  // Made without control data, as for a list view that belongs to no component. The last test
  // passes data with an owner instead.
  void Adapt() { adapter = Create<TacListViewWnd>(list, nullptr, manager, "EDIT", true); }
  // Looked up on each call and not kept, because a list view may get its header only later. The
  // result is null while there is none.
  HWND Header() { return FindWindowExA(list, nullptr, WC_HEADERA, nullptr); }
  RECT ItemRect(int Index) {
    RECT r{};
    SendMessageA(Header(), HDM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // Screen coordinates, as WM_NCHITTEST expects them. Mouse button messages take client
  // coordinates, so the tests use ItemRect directly for those.
  POINT ScreenCentre(int Index) {
    const RECT r = ItemRect(Index);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(Header(), &p);
    return p;
  }
  // The header as the skin paints one item of Width x Height in State (section index out).
  std::unique_ptr<Canvas32> Expected(int Width, int Height, int State, int* Section = nullptr) {
    // The reference picture comes from the section painter and not from the adapter, so the two
    // ways of painting can be held against each other.
    auto c = std::make_unique<Canvas32>(Width, Height);
    const int s = PaintSectionByName(manager->Tables(), PixelViewOf(c->bmp.get()), "COLHEADER", "BUTTON", State,
                                     ColorToRGB(clWindow), false);
    if (Section) *Section = s;
    return c;
  }
  // Paints the header through its own window procedure into a memory picture.
  std::unique_ptr<Canvas32> PaintedHeader() {
    // The device context goes in wParam, which makes the header paint into the picture and not
    // onto the screen. This also works for a window that is hidden or covered.
    RECT cr{};
    GetClientRect(Header(), &cr);
    auto c = std::make_unique<Canvas32>(cr.right, cr.bottom);
    SendMessageA(Header(), WM_PAINT, reinterpret_cast<WPARAM>(c->dc()), 0);
    return c;
  }
  // Top and bottom rows of item Index (free of text) as the skin paints them in State.
  bool ItemLooksLike(Canvas32& Painted, int Index, int State) {
    // Only the first and last rows are compared, because the text lies between them. The reference
    // starts at 0, so for an item at left 80 the painted pixel at x 85 is held against x 5 of the
    // reference.
    const RECT r = ItemRect(Index);
    auto e = Expected(r.right - r.left, r.bottom - r.top, State);
    for (int y : {0, static_cast<int>(r.bottom - r.top) - 1})
      for (int x = 0; x < r.right - r.left; ++x)
        if (Painted.At(r.left + x, r.top + y) != e->At(x, y)) return false;
    return true;
  }
  // Tells whether the skin paints two states differently in the two rows that ItemLooksLike reads.
  // Where it does not, a check for the hot or pressed look would pass whatever was painted, so the
  // callers skip it.
  bool StatesDiffer(int A, int B) {
    const RECT r = ItemRect(0);
    auto a = Expected(r.right - r.left, r.bottom - r.top, A);
    auto b = Expected(r.right - r.left, r.bottom - r.top, B);
    for (int x = 0; x < r.right - r.left; ++x)
      if (a->At(x, 0) != b->At(x, 0) || a->At(x, r.bottom - r.top - 1) != b->At(x, r.bottom - r.top - 1)) return true;
    return false;
  }

  HWND list = nullptr;
  TacListViewWnd* adapter = nullptr;
};

TEST_F(ListViewWndTest, HeaderIsPaintedFromTheSkinThroughItsOwnProcedure) {
  MakeList(LVS_REPORT, 3, 5);
  // Has to be read before Adapt, which puts the adapter's procedure in its place.
  const WNDPROC original = ProcOf(Header());
  Adapt();
  ASSERT_EQ(adapter->HeaderWnd, Header());
  EXPECT_NE(ProcOf(Header()), original);
  // The header is not an adapted window of its own.
  EXPECT_EQ(GetAdapter(Header()), nullptr);

  int section = -1;
  // This small picture is painted only to learn the section index. The -1 set before must be
  // replaced by a real section, or the comparisons below would not be about a skinned header.
  Expected(10, 10, 0, &section);
  ASSERT_GE(section, 0) << "the skin has a column header section";
  auto painted = PaintedHeader();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ItemLooksLike(*painted, i, 0)) << "item " << i;
  EXPECT_EQ(adapter->HeaderHeight, ItemRect(0).bottom - ItemRect(0).top);
  // The empty rest right of the last column is painted too.
  RECT cr{};
  GetClientRect(Header(), &cr);
  // Three columns of 80 end at 240 in a list 360 wide, so there is an empty rest to check. One
  // pixel in the middle of its top row stands for it.
  const int right = ItemRect(2).right;
  ASSERT_LT(right, cr.right);
  auto rest = Expected(cr.right - right, cr.bottom, 0);
  EXPECT_EQ(painted->At(right + (cr.right - right) / 2, 0), rest->At((cr.right - right) / 2, 0));
}

// A header that answers with a text of its own (a pointer in place of the buffer it was
// given) shows that text, read no further than the buffer would hold; the callback marker
// is never read as a text.
struct OwnTextHeader {
  static inline const char* Text = nullptr;
  // Lets the header answer first and then replaces only the text pointer, so the caller's own
  // buffer still holds the header's text. While Text is null the answer passes through unchanged.
  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    const LRESULT r = DefSubclassProc(w, m, wp, lp);
    if (m == HDM_GETITEMA && lp && (reinterpret_cast<HDITEMA*>(lp)->mask & HDI_TEXT) && Text)
      reinterpret_cast<HDITEMA*>(lp)->pszText = const_cast<char*>(Text);
    return r;
  }
};

TEST_F(ListViewWndTest, HeaderTextHandedBackByPointerIsShownBounded) {
  const std::string longText(300, 'W');
  const std::string bounded(128, 'W');
  // Each answer is paired with an ordinary item text that must give the same picture. The 300
  // letters are matched by 128, and the callback marker by the "x" the header itself holds,
  // because the marker is a special pointer value with no text behind it.
  const struct {
    const char* Name;
    const char* Answer;     // what the header hands back
    std::string SameAsSet;  // the item text that paints the same
  } cases[] = {
      {"own text", "Spalte", "Spalte"},
      {"longer than the buffer", longText.c_str(), bounded},
      {"callback marker: what the buffer holds", LPSTR_TEXTCALLBACKA, "x"},
  };
  MakeList(LVS_REPORT, 1, 1);
  auto setText = [&](const std::string& t) {
    HDITEMA it{};
    it.mask = HDI_TEXT;
    it.pszText = const_cast<char*>(t.c_str());
    SendMessageA(Header(), HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&it));
  };
  // Installed before Adapt, so it lies beneath the adapter's procedure and the adapter's own
  // question for the item text passes through it.
  ASSERT_TRUE(SetWindowSubclass(Header(), &OwnTextHeader::Proc, 4, 0));
  Adapt();
  ASSERT_EQ(adapter->HeaderWnd, Header());
  const RECT r = ItemRect(0);
  auto itemDiffers = [&](Canvas32& a, Canvas32& b) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (a.At(x, y) != b.At(x, y)) return true;
    return false;
  };
  // A picture of the item without text. Each case must differ from it, or a header that draws no
  // text at all would match its reference too.
  setText("");
  OwnTextHeader::Text = nullptr;
  auto empty = PaintedHeader();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // First the reference is painted with the text really set in the header. Then the header is
    // given "x" and the answer is swapped in, so an adapter that used the buffer and not the
    // pointer would show "x".
    setText(c.SameAsSet);
    OwnTextHeader::Text = nullptr;
    auto expected = PaintedHeader();
    setText("x");  // the buffer would say something else
    OwnTextHeader::Text = c.Answer;
    auto painted = PaintedHeader();
    EXPECT_FALSE(itemDiffers(*painted, *expected));
    EXPECT_EQ(itemDiffers(*painted, *empty), !c.SameAsSet.empty());
  }
  OwnTextHeader::Text = nullptr;
  TacMainWnd* a = adapter;
  adapter = nullptr;
  // The adapter is taken off before the subclass beneath it, in the reverse order of installing
  // them. The static Text is reset as well, since it would outlive this test.
  UnsubclassWnd(list, true, false, a);
  RemoveWindowSubclass(Header(), &OwnTextHeader::Proc, 4);
}

TEST_F(ListViewWndTest, HeaderWithoutColumnsPaintsOnlyTheEmptyAreaFromTheLeft) {
  MakeList(LVS_REPORT, 0, 0);
  Adapt();
  ASSERT_TRUE(adapter->HeaderWnd);
  RECT cr{};
  GetClientRect(Header(), &cr);
  ASSERT_GT(cr.bottom, 0);
  auto painted = PaintedHeader();
  // One reference over the whole width. Comparing from x 0 shows that the empty area starts at the
  // left edge and is painted in one piece.
  auto e = Expected(cr.right, cr.bottom, 0);
  for (int x = 0; x < cr.right; ++x) {
    ASSERT_EQ(painted->At(x, 0), e->At(x, 0)) << "x " << x;
    ASSERT_EQ(painted->At(x, cr.bottom - 1), e->At(x, cr.bottom - 1)) << "x " << x;
  }
}

TEST_F(ListViewWndTest, HotAndPressedColumnsFollowTheHeadersMessages) {
  MakeList(LVS_REPORT, 3, 5);
  Adapt();
  HWND h = Header();
  // The mouse over column 1.
  const POINT p1 = ScreenCentre(1);
  // The hit test is the message that tells the adapter where the mouse is, so no real cursor has
  // to be moved.
  SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(p1.x, p1.y));
  EXPECT_EQ(adapter->HotColumn, 1);
  EXPECT_EQ(adapter->DownColumn, -1);
  if (StatesDiffer(0, 1)) {
    auto painted = PaintedHeader();
    EXPECT_TRUE(ItemLooksLike(*painted, 1, 1));
    EXPECT_TRUE(ItemLooksLike(*painted, 0, 0));
  }

  // A press on column 2 makes it the pressed one; the others are painted normal.
  const RECT r2 = ItemRect(2);
  // Column 1 is still the hot one from the step before. That it is painted normal further down
  // shows that a press takes the hot look away from the other columns.
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((r2.left + r2.right) / 2, (r2.top + r2.bottom) / 2));
  EXPECT_EQ(adapter->DownColumn, 2);
  if (StatesDiffer(0, 2)) {
    auto painted = PaintedHeader();
    EXPECT_TRUE(ItemLooksLike(*painted, 2, 2));
    EXPECT_TRUE(ItemLooksLike(*painted, 1, 0));
  }
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM((r2.left + r2.right) / 2, (r2.top + r2.bottom) / 2));
  EXPECT_EQ(adapter->DownColumn, -1);

  // A press on a divider leaves no pressed column.
  const RECT r0 = ItemRect(0);
  // The right edge of column 0, where it meets column 1, is where the header starts resizing and
  // not a click on a column.
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r0.right, (r0.top + r0.bottom) / 2));
  EXPECT_EQ(adapter->DownColumn, -1);
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(r0.right, (r0.top + r0.bottom) / 2));

  // Moving onto the list (out of the header) resets both.
  SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(p1.x, p1.y));
  EXPECT_EQ(adapter->HotColumn, 1);
  RECT lr{};
  GetWindowRect(list, &lr);
  // A point 50 pixels in from the left and 50 up from the bottom, well below the header and so
  // over the list itself.
  SendMessageA(list, WM_NCHITTEST, 0, MAKELPARAM(lr.left + 50, lr.bottom - 50));
  EXPECT_EQ(adapter->HotColumn, -1);
  EXPECT_EQ(adapter->DownColumn, -1);

  // Leaving the header window resets the hot column too.
  SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(p1.x, p1.y));
  SendMessageA(h, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(adapter->HotColumn, -1);
}

TEST_F(ListViewWndTest, HotColumnIsTheItemShownUnderTheMouseWhenColumnsAreReordered) {
  MakeList(LVS_REPORT, 3, 5);
  // The array gives item indexes from left to right: item 2 is shown first, then 0, then 1. Over
  // the leftmost column HotColumn must therefore be 2, the item's index, and not 0, its place on
  // screen.
  int order[3] = {2, 0, 1};
  ASSERT_TRUE(SendMessageA(list, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
  Adapt();
  // The leftmost column on screen is item 2.
  RECT r{};
  SendMessageA(Header(), HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  ASSERT_EQ(r.left, 0);
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(Header(), &p);
  SendMessageA(Header(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  EXPECT_EQ(adapter->HotColumn, 2);
}

TEST_F(ListViewWndTest, HeaderGetsItsProcedureBackOnRelease) {
  MakeList(LVS_REPORT, 2, 1);
  const WNDPROC original = ProcOf(Header());
  // Counted before the adapter takes any procedure slot. The same number afterwards proves that
  // the slots for both the list and the header were given back.
  const int slots = FreeAdapterProcSlots();
  Adapt();
  ASSERT_NE(ProcOf(Header()), original);
  TacMainWnd* a = adapter;
  adapter = nullptr;
  UnsubclassWnd(list, true, false, a);
  EXPECT_EQ(ProcOf(Header()), original);
  EXPECT_EQ(FreeAdapterProcSlots(), slots);
}

TEST_F(ListViewWndTest, HeaderGivenBackAtSkinRemovalIsSkinnedAgainWithTheNextSkin) {
  MakeList(LVS_REPORT, 2, 1);
  const WNDPROC original = ProcOf(Header());
  Adapt();
  // Only the skin goes here; the adapter stays on the list. It must let go of the header and still
  // be able to take it again, which the SetSkinParams call below checks.
  SendOwnMessage(list, SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
  EXPECT_EQ(ProcOf(Header()), original);
  EXPECT_EQ(adapter->HeaderWnd, nullptr);
  adapter->SetSkinParams();  // the list's next paint with a skin
  EXPECT_EQ(adapter->HeaderWnd, Header());
  EXPECT_NE(ProcOf(Header()), original);
}

// A second party subclassing the header over the adapter's procedure.
struct HeaderParty {
  static inline int Paints = 0;
  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (m == WM_PAINT) ++Paints;
    return DefSubclassProc(w, m, wp, lp);
  }
};

TEST_F(ListViewWndTest, HeaderUnderASecondSubclasserKeepsAWorkingChain) {
  MakeList(LVS_REPORT, 2, 1);
  const WNDPROC original = ProcOf(Header());
  const int slots = FreeAdapterProcSlots();
  Adapt();
  HeaderParty::Paints = 0;
  // Installed after Adapt, so this party now holds the header's procedure and has the adapter's as
  // the next one down.
  ASSERT_TRUE(SetWindowSubclass(Header(), &HeaderParty::Proc, 3, 0));
  const WNDPROC party = ProcOf(Header());
  TacMainWnd* a = adapter;
  adapter = nullptr;
  // Writing the original procedure back at this point would cut the other party off. The header
  // must keep the party's procedure, with something beneath it that still passes messages on.
  UnsubclassWnd(list, true, false, a);
  // The other party stays on top and still reaches the header's own painting.
  EXPECT_EQ(ProcOf(Header()), party);
  RECT cr{};
  GetClientRect(Header(), &cr);
  Canvas32 c(cr.right, cr.bottom);
  SendMessageA(Header(), WM_PAINT, reinterpret_cast<WPARAM>(c.dc()), 0);
  EXPECT_EQ(HeaderParty::Paints, 1);
  ASSERT_TRUE(RemoveWindowSubclass(Header(), &HeaderParty::Proc, 3));
  // WM_NULL does nothing by itself; it only gives the forwarder a message to run on. After that
  // the original procedure is back and the slot is free again.
  SendMessageA(Header(), WM_NULL, 0, 0);  // the forwarder takes itself out
  EXPECT_EQ(ProcOf(Header()), original);
  EXPECT_EQ(FreeAdapterProcSlots(), slots);
}

TEST_F(ListViewWndTest, DestroyedListLeavesNoHookBehind) {
  MakeList(LVS_REPORT, 2, 1);
  const int slots = FreeAdapterProcSlots();
  Adapt();
  // The window goes while the adapter is still on it, so the adapter has to let go of list and
  // header by itself.
  DestroyWindow(list);
  EXPECT_TRUE(adapter->Released);
  EXPECT_EQ(adapter->HeaderWnd, nullptr);
  EXPECT_EQ(FreeAdapterProcSlots(), slots);
  TacMainWnd* a = adapter;
  // There is no window left to unsubclass, so the test frees the adapter directly and clears the
  // member to keep TearDown away from the destroyed list.
  adapter = nullptr;
  Free(a);
}

TEST_F(ListViewWndTest, HeaderMadeLaterIsHooked) {
  MakeList(LVS_ICON, 0, 3);
  Adapt();
  const HWND before = Header();
  // Holds in both cases: if an icon view has no header yet, both sides are null.
  EXPECT_EQ(adapter->HeaderWnd, before);
  SendMessageA(list, LVM_SETVIEW, LV_VIEW_DETAILS, 0);
  LVCOLUMNA c{};
  char text[] = "Name";
  c.mask = LVCF_TEXT | LVCF_WIDTH;
  c.cx = 80;
  c.pszText = text;
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&c));
  ASSERT_TRUE(Header());
  // The adapter must have noticed the header from the messages sent to the list, since nothing in
  // this test asks it to look again.
  EXPECT_EQ(adapter->HeaderWnd, Header());
  EXPECT_NE(adapter->HeaderOldProc(), nullptr);
}

TEST_F(ListViewWndTest, ListTakesTheSkinsColoursAndGetsItsOwnBack) {
  MakeList(LVS_REPORT, 1, 3);
  // Three different colours, set before Adapt so that they are the list's own. A background given
  // back as the text background, for example, would be noticed.
  SendMessageA(list, LVM_SETBKCOLOR, 0, RGB(1, 2, 3));
  SendMessageA(list, LVM_SETTEXTBKCOLOR, 0, RGB(4, 5, 6));
  SendMessageA(list, LVM_SETTEXTCOLOR, 0, RGB(7, 8, 9));
  Adapt();
  adapter->SetSkinParams();
  const TsGeneralData& s = manager->Tables().Sections()[static_cast<size_t>(adapter->SkinData->SectionIndex)];
  // The section holds component colours, while the list view's messages deal in plain RGB values,
  // so both sides are compared after ColorToRGB.
  EXPECT_EQ(SendMessageA(list, LVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(ColorToRGB(s.Color)));
  EXPECT_EQ(SendMessageA(list, LVM_GETTEXTBKCOLOR, 0, 0), static_cast<LRESULT>(ColorToRGB(s.Color)));
  EXPECT_EQ(SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(ColorToRGB(s.FontColor)));
  TacMainWnd* a = adapter;
  adapter = nullptr;
  UnsubclassWnd(list, true, false, a);
  EXPECT_EQ(SendMessageA(list, LVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(1, 2, 3)));
  EXPECT_EQ(SendMessageA(list, LVM_GETTEXTBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(4, 5, 6)));
  EXPECT_EQ(SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(RGB(7, 8, 9)));
}

TEST_F(ListViewWndTest, DialogListKeepsTheWindowColours) {
  MakeList(LVS_REPORT, 1, 3);
  // The flag is up only while the adapter is made. SetSkinParams runs after it is down again, so
  // the adapter must have remembered that it belongs to a dialog.
  AdaptingDialog = true;
  Adapt();
  AdaptingDialog = false;
  adapter->SetSkinParams();
  EXPECT_EQ(SendMessageA(list, LVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(ColorToRGB(clWindow)));
  EXPECT_EQ(SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(ColorToRGB(clWindowText)));
}

TEST_F(ListViewWndTest, ThumbTrackingScrollsTheListItself) {
  MakeList(LVS_REPORT, 1, 100);
  Adapt();
  // The low word names the scroll code and the high word the scroll message. The answer 1 is
  // expected before the thumb messages below are sent.
  EXPECT_EQ(SendAlphaCmd(list, AC_BEFORESCROLL, MAKELONG(SB_THUMBTRACK, WM_VSCROLL)), 1);
  // Goes down first and then back up to the top, so scrolling by a negative step and reaching row
  // 0 are both covered.
  for (int pos : {40, 10, 0}) {
    SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, pos), pos);
    EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), pos);
  }
}

// A drag of the skinned bar's thumb moves the list by each step of the thumb, counted from
// the previous tracking position: a list scrolled meanwhile by someone else keeps that offset.
TEST_F(ListViewWndTest, DraggingTheSkinnedThumbMovesTheListByTheThumbsSteps) {
  ShowWindow(top, SW_SHOWNOACTIVATE);
  MakeList(LVS_REPORT, 1, 300);
  Adapt();
  Pump(20);
  adapter->VertBar->ReadInfo(list);
  RECT bar{};
  adapter->GetVertBarRect(bar);
  ASSERT_GT(bar.bottom - bar.top, 60);
  const TacThumbGeometry g =
      ThumbGeometry(*adapter->VertBar, bar, GetScrollMetric(*adapter->VertBar, kMetricArrow, false, nullptr));
  const int x = (bar.left + bar.right) / 2;
  auto moveTo = [&](int y) {
    // The real cursor and the message must name the same place. The cursor is set in screen
    // coordinates, and the point is then turned into client coordinates for WM_MOUSEMOVE.
    POINT p{x, y};
    SetCursorPos(p.x, p.y);
    ScreenToClient(list, &p);
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  };
  SetCursorPos(x, g.Start + 2);
  // Two pixels into the thumb, so the press catches the thumb and not the arrow or the track. This
  // message takes screen coordinates.
  SendMessageA(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(x, g.Start + 2));
  ASSERT_TRUE(adapter->ThumbTracking);
  moveTo(g.Start + 2 + (bar.bottom - bar.top) / 5);
  const int64_t first = ScrollOperation().LastTrackPos;
  ASSERT_GT(first, 0);
  EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), first);
  // Someone else scrolls the list by three items while the thumb is held.
  RECT item{LVIR_BOUNDS, 0, 0, 0};
  ASSERT_TRUE(SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)));
  // LVM_SCROLL counts in pixels in report view, so three items are three times the item height:
  // with items 17 high, that is 51.
  SendMessageA(list, LVM_SCROLL, 0, 3 * (item.bottom - item.top));
  ASSERT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), first + 3);
  moveTo(g.Start + 2 + (bar.bottom - bar.top) / 3);
  const int64_t second = ScrollOperation().LastTrackPos;
  ASSERT_GT(second, first);
  // With a first position of 50 and a second of 80, the list must stand at 50 + 3 + 30 = 83. An
  // adapter that scrolled to the thumb's own position would end at 80 and lose the three items.
  EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), first + 3 + (second - first));
  SendMessageA(list, WM_LBUTTONUP, 0, 0);
  if (GetCapture()) ReleaseCapture();
}

TEST_F(ListViewWndTest, ThumbTrackingInListViewScrollsByColumns) {
  // Built without MakeList, since this needs no columns and a smaller window: 200 items then fill
  // many columns side by side, and the horizontal bar counts those columns.
  list = Child(WC_LISTVIEWA, LVS_LIST, 10, 10, 200, 120);
  for (int i = 0; i < 200; ++i) {
    char text[16];
    wsprintfA(text, "Item %d", i);
    LVITEMA it{};
    it.mask = LVIF_TEXT;
    it.iItem = i;
    it.pszText = text;
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
  }
  Adapt();
  SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, 0, 0};
  SendMessageA(list, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), 3);
  GetScrollInfo(list, SB_HORZ, &si);
  EXPECT_EQ(si.nPos, 3);
}

TEST_F(ListViewWndTest, AControlOfTheListTellsItsViewAndGivesTheHeaderImages) {
  MakeList(LVS_REPORT, 2, 3);
  auto* owner = Create<TGtListOwner>(nullptr);
  auto* images = Create<TGtMarkedImages>(nullptr);
  HICON icon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  ASSERT_EQ(images->AddIcon(icon), 0);
  // Lives on the stack of this test, so the adapter that uses it is taken off before the end and
  // not left to TearDown.
  TsCommonData data(nullptr, true);
  data.SetSkinManager(manager);
  data.OwnerControl = owner;
  adapter = Create<TacListViewWnd>(list, &data, manager, "EDIT", true);
  ASSERT_TRUE(adapter->HeaderWnd);
  struct Case {
    int Style;
    TacListViewStyle Expected;
  };
  // The control's word, whatever the window's own view is.
  for (const Case& c : {Case{0, TacListViewStyle::Icon}, Case{1, TacListViewStyle::SmallIcon},
                        Case{2, TacListViewStyle::List}, Case{3, TacListViewStyle::Report}}) {
    owner->SetViewStyle(c.Style);
    EXPECT_EQ(adapter->ViewStyle(), c.Expected) << c.Style;
  }
  // Header items with an image show it from the control's small images.
  HDITEMA item{};
  item.mask = HDI_FORMAT | HDI_IMAGE;
  item.fmt = HDF_LEFT | HDF_STRING | HDF_IMAGE;
  item.iImage = 0;
  SendMessageA(Header(), HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  // Counts the pixels of item 0 in the mark colour. The mark is a COLORREF and the picture keeps
  // red and blue the other way round, so they are exchanged; for pure green the value stays the
  // same.
  auto marks = [&](Canvas32& c) {
    const RECT r = ItemRect(0);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += c.At(x, y) == (ExchangeRedBlue(TGtMarkedImages::kMark) & 0xFFFFFF);
    return n;
  };
  // The item already asks for image 0 here, but the owner has no small images yet. The zero count
  // also shows that the skin's own header holds no pixel of the mark colour.
  auto none = PaintedHeader();
  EXPECT_EQ(marks(*none), 0) << "an image without small images";
  owner->SetSmallImages(images);
  auto shown = PaintedHeader();
  EXPECT_GT(marks(*shown), 0) << "the header image was not drawn by the control's list";
  TacMainWnd* a = adapter;
  adapter = nullptr;
  // The adapter goes first, while the owner and the images it draws from still exist.
  UnsubclassWnd(list, true, false, a);
  Free(images);
  Free(owner);
}

}  // namespace
}  // namespace qv::skin::test
