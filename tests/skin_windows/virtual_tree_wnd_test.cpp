// The virtual tree adapter on a stand-in control that publishes what the foreign virtual
// tree publishes: its colours, its header and the two header-paint events.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "classes/publish.h"
#include "core/section_paint.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/controls/lists/virtual_tree_wnd.h"

namespace qv::skin::test {

// Makes a field that starts at 0 with a getter and a setter, the pair that the property tables
// below take. For Color these are Color_, Color() and SetColor().
#define QV_VT_COLOR(N)              \
  TColor N##_ = 0;                  \
  TColor N() const { return N##_; } \
  void Set##N(TColor v) { N##_ = v; }

// Holds the three text colours as separate properties, so a test can see each one changed and put
// back by itself.
class TVtColors : public TPersistent {
  QV_CLASS(TVtColors)
 public:
  QV_VT_COLOR(CompressedTextColor)
  QV_VT_COLOR(FileTextColor)
  QV_VT_COLOR(FolderTextColor)
};
QV_BEGIN_CLASS(TVtColors, TPersistent)
  p.Int("CompressedTextColor", &TVtColors::CompressedTextColor, &TVtColors::SetCompressedTextColor);
  p.Int("FileTextColor", &TVtColors::FileTextColor, &TVtColors::SetFileTextColor);
  p.Int("FolderTextColor", &TVtColors::FolderTextColor, &TVtColors::SetFolderTextColor);
QV_END_CLASS

const std::vector<std::string> kVtHeaderOptions{"hoAutoResize", "hoVisible", "hoOwnerDraw", "hoDrag"};

class TVtHeader : public TPersistent {
  QV_CLASS(TVtHeader)
 public:
  QV_VT_COLOR(Color)
  int Options() const { return options_; }
  void SetOptions(int v) { options_ = v; }
  // Height and SortDirection are fixed answers; their table entries have no setter, which makes
  // them read-only.
  int Height() const { return 20; }
  int SortDirection() const { return 0; }
  // The header keeps ownership; callers change the font through the pointer and must not free it.
  TFont* Font() const { return font_.get(); }

 private:
  int options_ = 2;  // hoVisible
  std::unique_ptr<TFont> font_ = std::make_unique<TFont>();
};
QV_BEGIN_CLASS(TVtHeader, TPersistent)
  p.Int("Color", &TVtHeader::Color, &TVtHeader::SetColor);
  // The place of a name in the list gives its bit: hoVisible is second, so 2, and hoOwnerDraw
  // third, so 4, the value of kOwnerDraw. Reordering the list would break both numbers.
  p.Set("Options", kVtHeaderOptions, &TVtHeader::Options, &TVtHeader::SetOptions);
  p.Int("Height", &TVtHeader::Height, nullptr);
  p.Int("SortDirection", &TVtHeader::SortDirection, nullptr);
  p.Obj("Font", &TVtHeader::Font);
QV_END_CLASS

class TVtInfoColumn : public TPersistent {
  QV_CLASS(TVtInfoColumn)
 public:
  QV_VT_COLOR(Color)
  int Style() const { return style_; }
  void SetStyle(int v) { style_ = v; }

 private:
  int style_ = 0;
};
QV_BEGIN_CLASS(TVtInfoColumn, TPersistent)
  p.Int("Color", &TVtInfoColumn::Color, &TVtInfoColumn::SetColor);
  // Published as a plain number, not as a named value, so the test compares it with 1 directly.
  p.Int("Style", &TVtInfoColumn::Style, &TVtInfoColumn::SetStyle);
QV_END_CLASS

class TVtColumn : public TPersistent {
  QV_CLASS(TVtColumn)
 public:
  std::string Text() const { return "Name"; }
};
QV_BEGIN_CLASS(TVtColumn, TPersistent)
  p.Str("Text", &TVtColumn::Text, nullptr);
QV_END_CLASS

class TVtTree : public TWinControl {
  QV_CLASS(TVtTree)
 public:
  explicit TVtTree(TComponent* AOwner) : TWinControl(AOwner) {}
  // The tree owns its colours, header and info column. The pointers handed out here stay valid
  // until the tree is freed.
  TVtColors* VETColors() const { return colors_.get(); }
  TVtHeader* Header() const { return header_.get(); }
  TVtInfoColumn* PaintInfoColumn() const { return info_.get(); }
  bool Themed() const { return themed_; }
  void SetThemed(bool v) { themed_ = v; }
  // Both events are public fields, so a test can call them as the control would, or compare them
  // with a handler of its own.
  TacVTHeaderDrawEvent OnAdvancedHeaderDraw;
  TacVTHeaderQueryElementsEvent OnHeaderDrawQueryElements;
  // A program's own handler.
  void ProgramDraw(TObject*, TacVTHeaderPaintInfo&, uint32_t) {}

 private:
  std::unique_ptr<TVtColors> colors_ = std::make_unique<TVtColors>();
  std::unique_ptr<TVtHeader> header_ = std::make_unique<TVtHeader>();
  std::unique_ptr<TVtInfoColumn> info_ = std::make_unique<TVtInfoColumn>();
  // Starts as true, so that false after skinning and true after the release both show a real
  // change.
  bool themed_ = true;
};
QV_BEGIN_CLASS(TVtTree, TWinControl)
  p.Obj("VETColors", &TVtTree::VETColors);
  p.Obj("Header", &TVtTree::Header);
  p.Obj("PaintInfoColumn", &TVtTree::PaintInfoColumn);
  p.Bool("Themed", &TVtTree::Themed, &TVtTree::SetThemed);
  p.Event("OnAdvancedHeaderDraw", &TVtTree::OnAdvancedHeaderDraw);
  p.Event("OnHeaderDrawQueryElements", &TVtTree::OnHeaderDrawQueryElements);
QV_END_CLASS

namespace {

constexpr int kOwnerDraw = 4;

// The form owns the tree, while the fixture owns data and releases the adapter. SetUp stops short
// of creating the adapter, so each test can first prepare the tree and then call Adapt.
class VirtualTreeWndTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    form = Create<TForm>(Application);
    tree = Create<TVtTree>(form);
    tree->SetParent(form);
    tree->HandleNeeded();
    // Three different values, so a restore that mixed up the properties would show.
    tree->VETColors()->SetCompressedTextColor(RGB(1, 1, 1));
    tree->VETColors()->SetFileTextColor(RGB(2, 2, 2));
    tree->VETColors()->SetFolderTextColor(RGB(3, 3, 3));
    data = new TsCommonData(tree, true);
    data->SetSkinSection("EDIT");
    data->UpdateIndexes();
  }
  // The order matters: the adapter uses data and the tree's window, so it goes first, then data,
  // and last the form together with the tree.
  void TearDown() override {
    Release();
    delete data;
    Free(form);
    AdapterTest::TearDown();
  }
  void Adapt() { adapter = Create<TacVirtualTreeViewWnd>(tree->Handle(), data, manager, "EDIT", true); }
  // Safe to repeat, as the field is cleared on the first call. A test that frees the adapter in
  // another way has to clear the field itself.
  void Release() {
    if (!adapter) return;
    TacMainWnd* a = adapter;
    adapter = nullptr;
    UnsubclassWnd(a->CtrlHandle, true, false, a);
  }
  // Valid only while data has found its section; the index is used without a check.
  const TsGeneralData& Section() { return manager->Tables().Sections()[static_cast<size_t>(data->SectionIndex)]; }

  TForm* form = nullptr;
  TVtTree* tree = nullptr;
  TsCommonData* data = nullptr;
  TacVirtualTreeViewWnd* adapter = nullptr;
};

TEST_F(VirtualTreeWndTest, SkinnedAndRestored) {
  Adapt();
  adapter->SetSkinParams();
  const TColor hotFont = Section().HotFontColor;
  EXPECT_EQ(tree->VETColors()->CompressedTextColor(), hotFont);
  EXPECT_EQ(tree->VETColors()->FileTextColor(), hotFont);
  EXPECT_EQ(tree->VETColors()->FolderTextColor(), hotFont);
  EXPECT_TRUE(tree->OnAdvancedHeaderDraw.Assigned());
  // The handler must be bound to the adapter itself. That is why it has to be taken off again
  // before the adapter dies.
  EXPECT_EQ(tree->OnAdvancedHeaderDraw.Data(), static_cast<TObject*>(adapter));
  EXPECT_TRUE(tree->OnHeaderDrawQueryElements.Assigned());
  EXPECT_TRUE(tree->Header()->Options() & kOwnerDraw);
  EXPECT_EQ(tree->PaintInfoColumn()->Color(), manager->GetGlobalColor());
  EXPECT_EQ(tree->PaintInfoColumn()->Style(), 1);
  EXPECT_EQ(tree->Header()->Color(), manager->GetGlobalHotColor());
  EXPECT_EQ(tree->Header()->Font()->Color(), manager->GetGlobalFontColor());
  EXPECT_FALSE(tree->Themed());

  Release();
  EXPECT_EQ(tree->VETColors()->CompressedTextColor(), RGB(1, 1, 1));
  EXPECT_EQ(tree->VETColors()->FileTextColor(), RGB(2, 2, 2));
  EXPECT_EQ(tree->VETColors()->FolderTextColor(), RGB(3, 3, 3));
  EXPECT_FALSE(tree->OnAdvancedHeaderDraw.Assigned());
  EXPECT_FALSE(tree->OnHeaderDrawQueryElements.Assigned());
  EXPECT_FALSE(tree->Header()->Options() & kOwnerDraw);
  EXPECT_TRUE(tree->Themed());
  EXPECT_EQ(tree->PaintInfoColumn()->Color(), clBtnFace);
  EXPECT_EQ(tree->Header()->Color(), clBtnFace);
  EXPECT_EQ(tree->Header()->Font()->Color(), clBtnText);
}

TEST_F(VirtualTreeWndTest, TheProgramsOwnHeaderHandlerIsLeftAlone) {
  tree->OnAdvancedHeaderDraw = TacVTHeaderDrawEvent(tree, &TVtTree::ProgramDraw);
  // A copy to compare with later, both while the adapter is there and after it has gone.
  const TacVTHeaderDrawEvent own = tree->OnAdvancedHeaderDraw;
  Adapt();
  adapter->SetSkinParams();
  EXPECT_TRUE(tree->OnAdvancedHeaderDraw == own);
  // With the drawing event taken by the program, the adapter must leave the query event and the
  // owner-draw option alone too. One without the others would change how the program's header is
  // drawn.
  EXPECT_FALSE(tree->OnHeaderDrawQueryElements.Assigned());
  EXPECT_FALSE(tree->Header()->Options() & kOwnerDraw);
  Release();
  EXPECT_TRUE(tree->OnAdvancedHeaderDraw == own);
}

TEST_F(VirtualTreeWndTest, AnAdapterFreedWithoutRestoringLeavesNoHandlerBehind) {
  Adapt();
  adapter->SetSkinParams();
  ASSERT_TRUE(tree->OnAdvancedHeaderDraw.Assigned());
  // A skinned form freeing its adapter items leaves the controls as they are...
  FreeingAdapterItems = true;
  // Freed directly instead of through Release, and the field is cleared first so that TearDown
  // does not release a dead adapter.
  TacMainWnd* a = adapter;
  adapter = nullptr;
  Free(a);
  FreeingAdapterItems = false;
  // ...but the control never calls the freed adapter.
  EXPECT_FALSE(tree->OnAdvancedHeaderDraw.Assigned());
  EXPECT_FALSE(tree->OnHeaderDrawQueryElements.Assigned());
}

TEST_F(VirtualTreeWndTest, QueryAnswersAllElementsWhateverItIsGiven) {
  Adapt();
  adapter->SetSkinParams();
  TacVTHeaderPaintInfo info;
  // The inputs tell an assignment from bit operations: adding bits would leave 0xFFFFFFFF as it
  // is, and masking would leave 0 at 0. Only setting the value gives 27 for all four.
  for (uint32_t given : {0u, 1u, 27u, 0xFFFFFFFFu}) {
    uint32_t elements = given;
    tree->OnHeaderDrawQueryElements(tree, info, elements);
    EXPECT_EQ(elements, 27u) << given;
  }
}

TEST_F(VirtualTreeWndTest, HeaderBackgroundIsPaintedFromTheSkin) {
  Adapt();
  adapter->SetSkinParams();
  const int w = 90, h = 20;
  // Larger than the header by 20 and 10, with the header placed at 10, 5, so there is a margin in
  // which stray painting would show.
  auto target = NewBitmap32(w + 20, h + 10);
  TVtColumn column;
  TacVTHeaderPaintInfo info;
  info.TargetCanvas = target->Canvas();
  info.PaintRectangle = RECT{10, 5, 10 + w, 5 + h};
  info.TextRectangle = info.PaintRectangle;

  // Behind the last column: the section's colour.
  tree->OnAdvancedHeaderDraw(tree, info, kVTElementBackground);
  GdiFlush();
  const PixelView v = PixelViewOf(target.get());
  const COLORREF c = ColorToRGB(Section().Color);
  // A COLORREF has red in its lowest byte, the bitmap has blue there. RGB(10, 20, 30) is 0x1E140A
  // as a colour and 0x0A141E as a pixel.
  const uint32_t pixel = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  EXPECT_EQ(v.At(10, 5) & 0xFFFFFF, pixel);
  EXPECT_EQ(v.At(10 + w - 1, 5 + h - 1) & 0xFFFFFF, pixel);

  // A hovered column: the column header section in its hot state, at the paint rectangle.
  // The column header section, or the button's in a skin without one.
  std::string name = "COLHEADER";
  int section = manager->GetSkinIndex(name);
  // The name is changed within the call, because the painting and the two texture lookups below
  // need the name that belongs to the section found.
  if (section < 0) section = manager->GetSkinIndex(name = "BUTTON");
  ASSERT_GE(section, 0);
  info.Column = &column;
  info.IsHoverIndex = true;
  data->CacheBmp.reset();  // no picture of the control yet: the background is a plain colour
  tree->OnAdvancedHeaderDraw(tree, info, kVTElementBackground);
  GdiFlush();
  // The reference picture holds the header alone, so its x and y are 10 and 5 less than in the
  // target.
  auto expected = NewBitmap32(w, h);
  TacBgSource bg;
  bg.FillColor = ColorToRGB(clBtnFace);
  // State 1 is the hot state that IsHoverIndex asks for. The offset 10, 5 tells the painter where
  // the item lies in the target.
  PaintSectionItem(manager->Tables(), section, name, bg, 1, PixRect{0, 0, w, h}, PixPoint{10, 5},
                   PixelViewOf(expected.get()), manager->GetTextureIndex(section, name, "PATTERN"),
                   manager->GetTextureIndex(section, name, "HOTPATTERN"));
  const PixelView e = PixelViewOf(expected.get());
  // Compares one row at half height, 15 in the target against 10 in the reference, leaving out two
  // pixels at each end.
  for (int x = 2; x < w - 2; ++x) ASSERT_EQ(v.At(10 + x, 5 + h / 2) & 0xFFFFFF, e.At(x, h / 2) & 0xFFFFFF) << "x " << x;
  // Nothing outside it.
  EXPECT_EQ(v.At(5, 5) & 0xFFFFFF, 0xFFFFFFu);
}

// The other elements of a column's header: the text at the top of its rectangle, the drop
// mark's text centred (and written once when both are asked), the sort glyph only when the
// control shows it, and nothing for no element.
TEST_F(VirtualTreeWndTest, HeaderElementsAreDrawnAsAsked) {
  Adapt();
  adapter->SetSkinParams();
  const int w = 120, h = 40;
  TVtColumn column;
  // The box around all pixels that are not white, edges included; -1 means that nothing was drawn.
  struct Ink {
    int Top = -1, Bottom = -1, Left = -1, Right = -1;
    std::vector<uint32_t> Pixels;
  };
  // Each call draws on a fresh white bitmap, so the results do not affect each other and can be
  // compared as whole pictures.
  auto draw = [&](uint32_t elements, bool sortGlyph) {
    auto target = NewBitmap32(w + 20, h + 10);
    RECT all{0, 0, w + 20, h + 10};
    FillRect(target->Canvas()->Handle(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    TacVTHeaderPaintInfo info;
    info.TargetCanvas = target->Canvas();
    info.Column = &column;
    info.PaintRectangle = RECT{10, 5, 10 + w, 5 + h};
    info.TextRectangle = info.PaintRectangle;
    info.ShowSortGlyph = sortGlyph;
    // The x is 110, near the right end. The y of 0 lies above the header, which starts at 5, yet
    // the checks at the end want the glyph inside the header's height.
    info.SortGlyphPos = POINT{10 + w - 20, 0};
    tree->OnAdvancedHeaderDraw(tree, info, elements);
    GdiFlush();
    const PixelView v = PixelViewOf(target.get());
    Ink ink;
    for (int y = 0; y < h + 10; ++y)
      for (int x = 0; x < w + 20; ++x) {
        const uint32_t px = v.At(x, y) & 0xFFFFFF;
        // Kept for white pixels too, so that two drawings can be compared pixel by pixel.
        ink.Pixels.push_back(px);
        if (px == 0xFFFFFF) continue;
        // Rows come from top to bottom, so the first one with ink is the top and the last one seen
        // the bottom. Columns start anew in each row and need a minimum and a maximum.
        if (ink.Top < 0) ink.Top = y;
        ink.Bottom = y;
        if (ink.Left < 0 || x < ink.Left) ink.Left = x;
        ink.Right = std::max(ink.Right, x);
      }
    return ink;
  };
  const Ink none = draw(0, true);
  EXPECT_EQ(none.Top, -1) << "no element, nothing drawn";
  const Ink text = draw(kVTElementText, false);
  const Ink mark = draw(kVTElementDropMark, false);
  // Also rules out -1, since the comparisons below mean nothing if no text was drawn.
  ASSERT_GE(text.Top, 5);
  ASSERT_GE(mark.Top, 5);
  EXPECT_LT(text.Top, 5 + 6) << "the text sits at the top of its rectangle";
  EXPECT_GT(mark.Top, text.Top + 6) << "the drop mark's text is centred";
  EXPECT_LT(mark.Bottom, 5 + h - 6);
  EXPECT_LT(text.Right, 10 + w / 2) << "both start at the left";
  // Text written at both heights would leave ink at the top as well, and the picture would differ
  // from the drop mark's alone.
  EXPECT_EQ(draw(kVTElementText | kVTElementDropMark, false).Pixels, mark.Pixels) << "the text is written once";
  EXPECT_EQ(draw(kVTElementSortGlyph, false).Top, -1) << "no glyph unless the control shows it";
  const Ink glyph = draw(kVTElementSortGlyph, true);
  ASSERT_GE(glyph.Top, 0);
  // Not left of the given position: 10 + 120 - 20 = 110.
  EXPECT_GE(glyph.Left, 10 + w - 20);
  EXPECT_GT(glyph.Top, 5);
  EXPECT_LT(glyph.Bottom, 5 + h - 1);
}

}  // namespace
}  // namespace qv::skin::test
