// The tree view adapter on a real tree view: the skin's colours in, the tree's own out,
// and the background erased in the skin's colour.
#include <windows.h>

#include <algorithm>
#include <vector>
// after windows.h
#include <commctrl.h>

#include "classes/publish.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/manager/engine_flags.h"
#include "gui/forms/forms.h"
#include "gui/statics/panel.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/controls/lists/tree_view_wnd.h"

namespace qv::skin::test {
namespace {

// A tree control that draws its own background through its custom-draw event; its window
// procedure records what reaches it.
class TGtDrawnTree : public TWinControl {
  QV_CLASS(TGtDrawnTree)
 public:
  using TWinControl::TWinControl;
  // Left empty or given a handler by the last test; the state of this event is what separates its
  // two cases.
  TNotifyEvent OnCustomDraw;
  std::vector<UINT> Seen;
  // Notes the message number, then passes the message to the procedure saved by Watch, so the
  // control still handles it. Watch has to run first, or there is no procedure to pass it to.
  void Record(TMessage& m) {
    Seen.push_back(m.Msg);
    old(m);
  }
  // Saves the present window procedure before putting Record in its place. Call it once per
  // control: a second call would save Record as the old procedure, and Record would then call
  // itself without end.
  void Watch() {
    old = WindowProc;
    WindowProc = TWndMethod(this, &TGtDrawnTree::Record);
  }
  // The body is empty because the test needs an assigned handler, not its effect.
  void Drawn(TObject*) {}

 private:
  TWndMethod old;
};
QV_BEGIN_CLASS(TGtDrawnTree, TWinControl)
  p.Event("OnCustomDraw", &TGtDrawnTree::OnCustomDraw);
QV_END_CLASS

class TreeViewWndTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    tree = Child(WC_TREEVIEWA, TVS_HASLINES, 10, 10, 200, 200);
    ASSERT_TRUE(tree);
    TVINSERTSTRUCTA ins{};
    // pszText is not const, so the text sits in a writable array rather than a literal.
    char text[] = "Root";
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = text;
    SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins));
  }
  // The adapter goes first, while the tree and what the base fixture set up still exist.
  void TearDown() override {
    Release();
    AdapterTest::TearDown();
  }
  // Does nothing without an adapter, so a test may release early and TearDown may call it again.
  // The field is cleared before the adapter is handed over.
  void Release() {
    if (!adapter) return;
    TacMainWnd* a = adapter;
    adapter = nullptr;
    UnsubclassWnd(tree, true, false, a);
  }
  // Needs an adapter whose section was found: an index of -1 would become a huge subscript here.
  const TsGeneralData& Section() {
    return manager->Tables().Sections()[static_cast<size_t>(adapter->SkinData->SectionIndex)];
  }
  LRESULT Bk() { return SendMessageA(tree, TVM_GETBKCOLOR, 0, 0); }
  LRESULT Text() { return SendMessageA(tree, TVM_GETTEXTCOLOR, 0, 0); }

  HWND tree = nullptr;
  TacTreeViewWnd* adapter = nullptr;
};

TEST_F(TreeViewWndTest, TakesTheSkinsColoursAndGivesTheTreesOwnBack) {
  struct Case {
    const char* Name;
    COLORREF Bk, Text;  // CLR_INVALID: the system's colours
  };
  const Case cases[] = {{"system colours", CLR_INVALID, CLR_INVALID}, {"own colours", RGB(1, 2, 3), RGB(4, 5, 6)}};
  for (const Case& c : cases) {
    SendMessageA(tree, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(c.Bk));
    SendMessageA(tree, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(c.Text));
    // Read back from the control instead of taken from the table, so the check after the release
    // does not depend on how the control reports CLR_INVALID.
    const LRESULT bk = Bk(), text = Text();
    adapter = Create<TacTreeViewWnd>(tree, nullptr, manager, "EDIT", true);
    adapter->SetSkinParams();
    EXPECT_EQ(Bk(), static_cast<LRESULT>(ColorToRGB(Section().Color))) << c.Name;
    EXPECT_EQ(Text(), static_cast<LRESULT>(ColorToRGB(Section().FontColor))) << c.Name;
    Release();
    EXPECT_EQ(Bk(), bk) << c.Name;
    EXPECT_EQ(Text(), text) << c.Name;
  }
}

TEST_F(TreeViewWndTest, DialogTreeGetsTheWindowColour) {
  // The flag is on only while the adapter is created. SetSkinParams runs after it is off again, so
  // the window colour has to outlast the flag.
  AdaptingDialog = true;
  adapter = Create<TacTreeViewWnd>(tree, nullptr, manager, "EDIT", true);
  AdaptingDialog = false;
  adapter->SetSkinParams();
  EXPECT_EQ(Bk(), static_cast<LRESULT>(ColorToRGB(clWindow)));
}

TEST_F(TreeViewWndTest, BackgroundIsErasedInTheSkinsColour) {
  adapter = Create<TacTreeViewWnd>(tree, nullptr, manager, "EDIT", true);
  auto bmp = NewBitmap32(220, 220);
  HDC dc = bmp->Canvas()->Handle();
  // The bitmap is 220 wide and the tree 200, so this near-black fill stays visible where the erase
  // must not reach.
  PaintSolidRect(dc, RECT{0, 0, 220, 220}, RGB(1, 1, 1));
  SendMessageA(tree, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  // GDI may batch its drawing; it has to be finished before the pixels are read straight from
  // memory.
  GdiFlush();
  const PixelView v = PixelViewOf(bmp.get());
  const COLORREF want = ColorToRGB(Section().Color);
  // Pixels are $AARRGGBB, colours $00BBGGRR.
  const uint32_t pixel = (GetRValue(want) << 16) | (GetGValue(want) << 8) | GetBValue(want);
  RECT wr{};
  GetWindowRect(tree, &wr);
  EXPECT_EQ(v.At(0, 0) & 0xFFFFFF, pixel);
  EXPECT_EQ(v.At(wr.right - wr.left - 1, wr.bottom - wr.top - 1) & 0xFFFFFF, pixel);
  // Nothing beyond the window.
  EXPECT_EQ(v.At(wr.right - wr.left + 2, 0) & 0xFFFFFF, 0x010101u);
}

TEST_F(TreeViewWndTest, AnActiveTreeIsStillErasedInTheSectionsOwnColour) {
  // A tree of a control that has the focus, in a section whose active colour differs.
  auto* form = Create<TForm>(Application);
  auto* owner = Create<TPanel>(form);
  owner->SetParent(form);
  TsCommonData data(nullptr, true);
  data.SetSkinManager(manager);
  data.OwnerControl = owner;
  data.SetSkinSection("EDIT");
  const int section = manager->GetSkinIndex("EDIT");
  ASSERT_GE(section, 0);
  // The two colours differ so that the pixel read below tells which one was used: 10, 20, 30 is
  // the normal colour, 200, 100, 50 the active one.
  manager->Tables().EditSection(section, [](TsGeneralData& s) {
    s.States = 3;
    s.Color = static_cast<TColor>(RGB(10, 20, 30));
    s.HotColor = static_cast<TColor>(RGB(200, 100, 50));
  });
  data.UpdateIndexes();
  adapter = Create<TacTreeViewWnd>(tree, &data, manager, "EDIT", true);
  data.Focused = true;
  ASSERT_TRUE(data.ControlIsActive());
  auto bmp = NewBitmap32(220, 220);
  HDC dc = bmp->Canvas()->Handle();
  TMessage m{WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0, 0};
  adapter->WndProc(m);
  EXPECT_EQ(GetPixel(dc, 5, 5) & 0xFFFFFF, RGB(10, 20, 30));
  // The adapter was given the local data, so it is released here. Left to TearDown, it would
  // outlive both data and the form.
  Release();
  Free(form);
}

TEST_F(TreeViewWndTest, AnOwnerThatDrawsItsBackgroundGetsTheEraseItself) {
  // While an animation runs, the edit adapter would answer the erase without the control.
  ShowWindow(top, SW_SHOWNOACTIVATE);
  auto* form = Create<TForm>(Application);
  auto* owner = Create<TGtDrawnTree>(form);
  owner->SetParent(form);
  TsCommonData data(owner, true);
  data.SetSkinManager(manager);
  data.SetSkinSection("EDIT");
  data.UpdateIndexes();
  // Outside the loop, since the owner serves both passes and must be hooked only once.
  owner->Watch();
  for (bool drawn : {false, true}) {
    SCOPED_TRACE(drawn ? "custom-drawn background" : "plain tree");
    // Set before the adapter is created, so the adapter meets the event in its final state for
    // this pass.
    owner->OnCustomDraw = drawn ? TNotifyEvent(owner, &TGtDrawnTree::Drawn) : TNotifyEvent();
    owner->Seen.clear();
    adapter = Create<TacTreeViewWnd>(tree, &data, manager, "EDIT", true);
    auto bmp = NewBitmap32(220, 220);
    TMessage m{WM_ERASEBKGND, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), 0, 0};
    AnimationInProgress = true;
    adapter->WndProc(m);
    AnimationInProgress = false;
    // True if the erase sent to the adapter came through the owner's own window procedure. It must
    // do so only in the pass with a handler.
    const bool reached = std::find(owner->Seen.begin(), owner->Seen.end(), static_cast<UINT>(WM_ERASEBKGND)) !=
                         owner->Seen.end();
    EXPECT_EQ(reached, drawn);
    Release();
  }
  Free(form);
}

}  // namespace
}  // namespace qv::skin::test
