// Where the glyph buttons put their glyph and caption: the placement rule by layout, margin
// and spacing, and the plain bitmap button drawing by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "gui/buttons/bitbtn.h"
#include "gui/buttons/button_layout.h"
#include "gui/forms/forms.h"
#include "gui_test_support.h"

namespace {

using namespace qv;

struct PlacementCase {
  const char* name;
  RECT client;
  SIZE glyph, caption;
  TButtonLayout layout;
  int margin, spacing;
  RECT glyphRect, captionRect;
};

TEST(ButtonLayoutTest, PlacesGlyphAndCaptionByLayoutMarginAndSpacing) {
  const PlacementCase cases[] = {
      // Margin -1: the block of glyph, spacing and caption centred, (100 - 16 - 4 - 30) / 2 = 25.
      {"centred block", {0, 0, 100, 40}, {16, 16}, {30, 10}, blGlyphLeft, -1, 4, {25, 12, 41, 28}, {45, 15, 75, 25}},
      {"centred block, glyph right", {0, 0, 100, 40}, {16, 16}, {30, 10}, blGlyphRight, -1, 4, {59, 12, 75, 28},
       {25, 15, 55, 25}},
      {"fixed margin", {0, 0, 100, 40}, {16, 16}, {30, 10}, blGlyphLeft, 5, 2, {5, 12, 21, 28}, {23, 15, 53, 25}},
      {"fixed margin, glyph right", {0, 0, 100, 40}, {16, 16}, {30, 10}, blGlyphRight, 5, 2, {79, 12, 95, 28},
       {47, 15, 77, 25}},
      {"glyph above", {0, 0, 100, 40}, {16, 16}, {30, 10}, blGlyphTop, 3, 1, {42, 3, 58, 19}, {35, 20, 65, 30}},
      // (40 - 16 - 10 - 2) / 2 = 6 from the bottom.
      {"glyph below", {0, 0, 100, 40}, {16, 16}, {30, 10}, blGlyphBottom, -1, 2, {42, 18, 58, 34}, {35, 6, 65, 16}},
      // Spacing -1 with Margin -1: margin and spacing a third each of 100 - 16 - 30 = 54.
      {"even thirds", {0, 0, 100, 40}, {16, 16}, {30, 10}, blGlyphLeft, -1, -1, {18, 12, 34, 28}, {52, 15, 82, 25}},
      // Spacing -1 with Margin 10: half of 100 - 10 - 16 - 30 = 44.
      {"spacing spreads", {0, 0, 100, 40}, {16, 16}, {30, 10}, blGlyphLeft, 10, -1, {10, 12, 26, 28},
       {48, 15, 78, 25}},
      {"spacing spreads, glyph below", {0, 0, 100, 40}, {16, 16}, {30, 10}, blGlyphBottom, 2, -1, {42, 22, 58, 38},
       {35, 6, 65, 16}},
      // No caption: no spacing, the glyph centred alone.
      {"glyph alone", {0, 0, 100, 40}, {16, 16}, {0, 0}, blGlyphLeft, -1, 4, {42, 12, 58, 28}, {58, 20, 58, 20}},
      // No glyph: the caption alone, at the margin from its edge.
      {"caption alone", {0, 0, 100, 40}, {0, 0}, {30, 12}, blGlyphLeft, -1, 4, {35, 20, 35, 20}, {35, 14, 65, 26}},
      {"caption alone at the right", {0, 0, 100, 40}, {0, 0}, {30, 12}, blGlyphRight, 4, 4, {96, 20, 96, 20},
       {66, 14, 96, 26}},
      // An odd pixel across the direction goes below (and right).
      {"odd height", {0, 0, 100, 41}, {16, 16}, {30, 10}, blGlyphLeft, -1, 4, {25, 13, 41, 29}, {45, 16, 75, 26}},
      // The client's origin moves everything.
      {"client origin", {7, 3, 107, 43}, {16, 16}, {30, 10}, blGlyphLeft, -1, 4, {32, 15, 48, 31}, {52, 18, 82, 28}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    RECT g{}, t{};
    LayOutGlyphAndCaption(c.client, c.glyph, c.caption, c.layout, c.margin, c.spacing, g, t);
    EXPECT_TRUE(EqualRect(&g, &c.glyphRect)) << g.left << "," << g.top << "," << g.right << "," << g.bottom;
    EXPECT_TRUE(EqualRect(&t, &c.captionRect)) << t.left << "," << t.top << "," << t.right << "," << t.bottom;
  }
}

// The plain bitmap button drawn into a bitmap of its size: its glyph a red square, its caption
// in black on the button face.
class PlainBitBtn : public TBitBtn {
 public:
  using TBitBtn::TBitBtn;
  std::unique_ptr<TBitmap> Painted(bool Pressed) {
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf24bit);
    bmp->SetSize(Width(), Height());
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.hwndItem = Handle();
    dis.hDC = bmp->Canvas()->Handle();
    dis.rcItem = RECT{0, 0, Width(), Height()};
    dis.itemState = Pressed ? ODS_SELECTED : 0;
    DrawItem(dis);
    return bmp;
  }
};

// The smallest rectangle holding the pixels of B inside its frame (three pixels) for which Is
// holds (empty when none).
template <class F>
RECT PixelsWhere(TBitmap* B, F Is) {
  RECT r{B->Width(), B->Height(), 0, 0};
  HDC dc = B->Canvas()->Handle();
  for (int y = 3; y < B->Height() - 3; ++y)
    for (int x = 3; x < B->Width() - 3; ++x)
      if (Is(GetPixel(dc, x, y) & 0xFFFFFF)) {
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r;
}

class BitBtnLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = Create<TForm>(Application);
    form->SetBounds(-2000, -2000, 300, 200);
    form->HandleNeeded();
    button = Create<PlainBitBtn>(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 120, 60);
    button->SetCaption("MMM");
    button->Font()->SetColor(clBlack);
    TBitmap* g = button->Glyph();
    g->SetPixelFormat(pf24bit);
    g->SetSize(16, 16);
    HDC dc = g->Canvas()->Handle();
    RECT all{0, 0, 16, 16};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);
    DeleteObject(red);
    SetPixel(dc, 0, 15, RGB(0, 255, 0));  // the transparent colour: bottom-left
  }
  void TearDown() override { Free(form); }

  // How far the caption's ink lies inside the box its font measures: left and top from the
  // box's left and top, right and bottom from its right and bottom.
  RECT CaptionInk() {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.Canvas()->Font()->Assign(button->Font());
    const SIZE ts = b.Canvas()->TextExtent(button->Caption());
    b.SetSize(ts.cx + 8, ts.cy + 8);  // new pixels are white
    b.Canvas()->Font()->Assign(button->Font());
    b.Canvas()->Brush()->SetStyle(bsClear);
    b.Canvas()->TextOut(3, 3, button->Caption());
    const RECT i = PixelsWhere(&b, Ink);
    return RECT{i.left - 3, i.top - 3, 3 + ts.cx - i.right, 3 + ts.cy - i.bottom};
  }

  static bool Red(COLORREF c) { return c == RGB(255, 0, 0); }
  static bool Ink(COLORREF c) { return GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64; }

  qv_test::DialogRecorder dialogs;
  TForm* form = nullptr;
  PlainBitBtn* button = nullptr;
};

TEST_F(BitBtnLayoutTest, GlyphAndCaptionFollowLayoutMarginAndSpacing) {
  struct Case {
    TButtonLayout layout;
    int margin, spacing;
  };
  const Case cases[] = {
      {blGlyphLeft, -1, 4}, {blGlyphRight, -1, 10}, {blGlyphTop, -1, 6}, {blGlyphBottom, -1, 3},
      {blGlyphLeft, 9, 5},  {blGlyphRight, 9, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << " margin " << c.margin << " spacing " << c.spacing);
    button->SetLayout(c.layout);
    button->SetMargin(c.margin);
    button->SetSpacing(c.spacing);
    auto bmp = button->Painted(false);
    const RECT g = PixelsWhere(bmp.get(), Red);
    const RECT t = PixelsWhere(bmp.get(), Ink);
    ASSERT_EQ(g.right - g.left, 16);
    ASSERT_GT(t.right, t.left);
    // The caption's box (its ink less the letters' bearings) the whole spacing from the glyph,
    // the glyph the margin from its edge.
    const RECT ink = CaptionInk();
    switch (c.layout) {
      case blGlyphLeft:
        EXPECT_EQ(t.left - ink.left - g.right, c.spacing);
        if (c.margin >= 0) EXPECT_EQ(g.left, c.margin);
        break;
      case blGlyphRight:
        EXPECT_EQ(g.left - (t.right + ink.right), c.spacing);
        if (c.margin >= 0) EXPECT_EQ(g.right, button->Width() - c.margin);
        break;
      case blGlyphTop:
        EXPECT_EQ(t.top - ink.top - g.bottom, c.spacing);
        break;
      case blGlyphBottom:
        EXPECT_EQ(g.top - (t.bottom + ink.bottom), c.spacing);
        break;
    }
  }
  // Pressed, glyph and caption move one pixel down and right together.
  button->SetLayout(blGlyphLeft);
  button->SetMargin(-1);
  auto up = button->Painted(false);
  auto down = button->Painted(true);
  const RECT gu = PixelsWhere(up.get(), Red), gd = PixelsWhere(down.get(), Red);
  const RECT tu = PixelsWhere(up.get(), Ink), td = PixelsWhere(down.get(), Ink);
  EXPECT_EQ(gd.left, gu.left + 1);
  EXPECT_EQ(gd.top, gu.top + 1);
  EXPECT_EQ(td.left, tu.left + 1);
  EXPECT_EQ(td.top, tu.top + 1);
}

}  // namespace
