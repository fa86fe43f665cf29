// The class library's speed button: clicks, presses dragged out and back, groups of which
// one button stays down, the layout of glyph and caption, and the glyph frame drawn in each
// state. (The mouse coming and going is the class library's: see the notification tests.)
#include <gtest/gtest.h>

#include <windowsx.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "gui/statics/caption_text.h"
#include "gui/forms/forms.h"
#include "gui/buttons/speed_button.h"
#include "gui_test_support.h"

namespace {

using namespace qv;

class SpeedButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = Create<TForm>(Application);
    form->SetBounds(-2000, -2000, 300, 200);
    form->HandleNeeded();
  }
  void TearDown() override { Free(form); }
  TSpeedButton* Add(int groupIndex = 0, int left = 10) {
    auto* b = Create<TSpeedButton>(form);
    b->SetParent(form);
    b->SetBounds(left, 10, 40, 30);
    b->SetGroupIndex(groupIndex);
    b->OnClick = TNotifyEvent(&counter, &Counter::Clicked);
    return b;
  }
  static void Press(TControl* c, int x = 5, int y = 5) { c->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
  static void Move(TControl* c, int x, int y) { c->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
  static void Release(TControl* c, int x = 5, int y = 5) { c->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
  static void ClickAt(TControl* c) {
    Press(c);
    Release(c);
  }

  struct Counter : TObject {
    std::vector<TObject*> Clicks;
    void Clicked(TObject* Sender) { Clicks.push_back(Sender); }
  } counter;
  qv_test::DialogRecorder dialogs;
  TForm* form = nullptr;
};

TEST_F(SpeedButtonTest, APressReleasedInsideClicksOnceAndOutsideNotAtAll) {
  TSpeedButton* b = Add();
  Press(b);
  EXPECT_EQ(b->State(), bsDown);
  Release(b);
  EXPECT_EQ(b->State(), bsUp);
  ASSERT_EQ(counter.Clicks.size(), 1u);
  EXPECT_EQ(counter.Clicks[0], b);

  // Dragged out the button looks up, dragged back it looks pressed; released outside it
  // does not click.
  Press(b);
  Move(b, 100, 5);
  EXPECT_EQ(b->State(), bsUp);
  Move(b, 5, 5);
  EXPECT_EQ(b->State(), bsDown);
  Move(b, -3, 5);
  Release(b, -3, 5);
  EXPECT_EQ(counter.Clicks.size(), 1u);
  EXPECT_EQ(b->State(), bsUp);
}

TEST_F(SpeedButtonTest, ADisabledButtonNeitherPressesNorClicks) {
  TSpeedButton* b = Add();
  b->SetEnabled(false);
  ClickAt(b);
  EXPECT_TRUE(counter.Clicks.empty());
  EXPECT_NE(b->State(), bsDown);
}

TEST_F(SpeedButtonTest, OneButtonOfAGroupIsDown) {
  TSpeedButton* a = Add(1, 10);
  TSpeedButton* b = Add(1, 60);
  TSpeedButton* other = Add(2, 110);
  other->SetDown(true);
  ClickAt(a);
  EXPECT_TRUE(a->Down());
  EXPECT_EQ(a->State(), bsExclusive);
  ClickAt(b);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  EXPECT_EQ(a->State(), bsUp);
  // Another group is not touched.
  EXPECT_TRUE(other->Down());
  // Without AllowAllUp the down button stays down when clicked again (the click still fires).
  const size_t clicks = counter.Clicks.size();
  ClickAt(b);
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(counter.Clicks.size(), clicks + 1);
  // SetDown from code works the same way.
  a->SetDown(true);
  EXPECT_TRUE(a->Down());
  EXPECT_FALSE(b->Down());
}

TEST_F(SpeedButtonTest, AllowAllUpLetsTheWholeGroupGoUp) {
  TSpeedButton* a = Add(3, 10);
  TSpeedButton* b = Add(3, 60);
  // Setting it on one button tells the group.
  a->SetAllowAllUp(true);
  EXPECT_TRUE(b->AllowAllUp());
  ClickAt(b);
  EXPECT_TRUE(b->Down());
  ClickAt(b);
  EXPECT_FALSE(b->Down());
  EXPECT_FALSE(a->Down());
}

TEST_F(SpeedButtonTest, OnlyAButtonOfAGroupStaysDown) {
  TSpeedButton* b = Add(0);
  b->SetDown(true);
  EXPECT_FALSE(b->Down());
  ClickAt(b);
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(b->State(), bsUp);
}

struct LayoutCase {
  TButtonLayout Layout;
  int Margin, Spacing;
  SIZE Text;
  bool Pressed;
  RECT Glyph, Caption;
};

TEST_F(SpeedButtonTest, GlyphAndCaptionArePlacedByLayoutMarginAndSpacing) {
  // Button 100 x 40, glyph 16 x 16 (two frames of a 32 x 16 strip).
  const LayoutCase cases[] = {
      // Centred block: (100 - 16 - 4 - 30) / 2 = 25.
      {blGlyphLeft, -1, 4, {30, 10}, false, {25, 12, 41, 28}, {45, 15, 75, 25}},
      {blGlyphRight, -1, 4, {30, 10}, false, {59, 12, 75, 28}, {25, 15, 55, 25}},
      {blGlyphLeft, 5, 2, {30, 10}, false, {5, 12, 21, 28}, {23, 15, 53, 25}},
      {blGlyphTop, 3, 1, {30, 10}, false, {42, 3, 58, 19}, {35, 20, 65, 30}},
      {blGlyphBottom, -1, 2, {30, 10}, false, {42, 18, 58, 34}, {35, 6, 65, 16}},
      // Pressed: both move by one pixel.
      {blGlyphLeft, -1, 4, {30, 10}, true, {26, 13, 42, 29}, {46, 16, 76, 26}},
      // Without caption the glyph is centred alone.
      {blGlyphLeft, -1, 4, {0, 0}, false, {42, 12, 58, 28}, {58, 20, 58, 20}},
  };
  TSpeedButton* b = Add();
  b->SetBounds(0, 0, 100, 40);
  b->Glyph()->SetSize(32, 16);
  b->SetNumGlyphs(2);
  for (const LayoutCase& c : cases) {
    b->SetLayout(c.Layout);
    b->SetMargin(c.Margin);
    b->SetSpacing(c.Spacing);
    b->SetState(c.Pressed ? bsDown : bsUp);
    RECT g, t;
    b->CalcLayout(RECT{0, 0, 100, 40}, c.Text, g, t);
    SCOPED_TRACE(testing::Message() << "layout " << c.Layout << " margin " << c.Margin);
    EXPECT_TRUE(EqualRect(&g, &c.Glyph)) << g.left << "," << g.top << "," << g.right << "," << g.bottom;
    EXPECT_TRUE(EqualRect(&t, &c.Caption)) << t.left << "," << t.top << "," << t.right << "," << t.bottom;
  }
}

// Paints the button into a white bitmap of its size.
std::unique_ptr<TBitmap> Painted(TSpeedButton* b) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(b->Width(), b->Height());
  b->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), 0);
  return bmp;
}

TEST_F(SpeedButtonTest, TheGlyphFrameFollowsTheState) {
  // Four 8 x 8 frames: up red, disabled green, pressed blue, down yellow; the bottom-left
  // pixel (white) is transparent.
  const COLORREF frames[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
  TSpeedButton* b = Add(4);
  b->SetBounds(0, 0, 30, 30);
  b->Glyph()->SetSize(32, 8);
  for (int f = 0; f < 4; ++f) {
    b->Glyph()->Canvas()->Brush()->SetColor(static_cast<TColor>(frames[f]));
    b->Glyph()->Canvas()->FillRect(RECT{f * 8, 0, f * 8 + 8, 8});
  }
  b->Glyph()->Canvas()->SetPixel(0, 7, static_cast<TColor>(RGB(255, 255, 255)));
  b->SetNumGlyphs(4);
  // The glyph stands centred at (11, 11); (14, 14) lies inside it in every state.
  EXPECT_EQ(Painted(b)->Canvas()->Pixel(14, 14), frames[0]);
  b->SetDown(true);
  EXPECT_EQ(Painted(b)->Canvas()->Pixel(14, 14), frames[3]);
  b->SetAllowAllUp(true);
  b->SetDown(false);
  Press(b);
  EXPECT_EQ(Painted(b)->Canvas()->Pixel(14, 14), frames[2]);
  Move(b, 100, 100);
  Release(b, 100, 100);
  b->SetEnabled(false);
  EXPECT_EQ(Painted(b)->Canvas()->Pixel(14, 14), frames[1]);
  // A strip of fewer frames shows the first one for the missing states.
  b->SetEnabled(true);
  b->Glyph()->SetSize(16, 8);
  for (int f = 0; f < 2; ++f) {
    b->Glyph()->Canvas()->Brush()->SetColor(static_cast<TColor>(frames[f]));
    b->Glyph()->Canvas()->FillRect(RECT{f * 8, 0, f * 8 + 8, 8});
  }
  b->Glyph()->Canvas()->SetPixel(0, 7, static_cast<TColor>(RGB(255, 255, 255)));
  b->SetNumGlyphs(2);
  b->SetDown(true);
  EXPECT_EQ(Painted(b)->Canvas()->Pixel(14, 14), frames[0]);
}

TEST(ButtonFaceTest, EdgeByFlatPushedAndRaised) {
  const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF navy = RGB(0, 0, 128);
  ASSERT_NE(hi, sh);
  // A 20 x 20 picture of navy, neither edge colour.
  auto picture = [&] {
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf24bit);
    bmp->SetSize(20, 20);
    HBRUSH b = CreateSolidBrush(navy);
    RECT all{0, 0, 20, 20};
    FillRect(bmp->Canvas()->Handle(), &all, b);
    DeleteObject(b);
    return bmp;
  };
  struct Case {
    const char* name;
    bool flat, pushed, raised;
    bool drawn;
    COLORREF topLeft;  // the face's top-left pixel afterwards (navy: untouched)
    int inset;         // how far R moved in at the left
  };
  const Case cases[] = {
      {"flat, resting: nothing", true, false, false, false, navy, 1},
      {"flat, under the mouse: raised", true, false, true, true, hi, 1},
      {"flat, pushed: sunken", true, true, false, true, sh, 1},
      {"flat, pushed wins over raised", true, true, true, true, sh, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bmp = picture();
    RECT r{0, 0, 20, 20};
    EXPECT_EQ(DrawButtonFace(bmp->Canvas()->Handle(), r, c.flat, c.pushed, c.raised), c.drawn);
    EXPECT_EQ(GetPixel(bmp->Canvas()->Handle(), 0, 0) & 0xFFFFFF, c.topLeft);
    EXPECT_EQ(r.left, c.inset);
    EXPECT_EQ(r.right, 20 - c.inset);
  }
  // Not flat: a push button's frame, the room inside it smaller than a flat edge's.
  for (bool pushed : {false, true}) {
    const auto bmp = picture();
    RECT r{0, 0, 20, 20};
    EXPECT_TRUE(DrawButtonFace(bmp->Canvas()->Handle(), r, false, pushed, false));
    EXPECT_GT(r.left, 1);
    EXPECT_NE(GetPixel(bmp->Canvas()->Handle(), 10, 10) & 0xFFFFFF, navy) << "the face is filled";
  }
}

TEST(CaptionTextTest, DisabledCaptionIsEmbossedInHighlightAndShadow) {
  const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF bg = RGB(0, 0, 128);
  const RECT r{4, 4, 60, 24};
  auto draw = [&](bool enabled) {
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf24bit);
    bmp->SetSize(64, 28);
    HDC dc = bmp->Canvas()->Handle();
    HBRUSH b = CreateSolidBrush(bg);
    RECT all{0, 0, 64, 28};
    FillRect(dc, &all, b);
    DeleteObject(b);
    // Letters without smoothed edges: every pixel of them in one of the colours.
    HFONT font = CreateFontA(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Tahoma");
    HGDIOBJ old = SelectObject(dc, font);
    DrawCaptionText(dc, "III", r, DT_LEFT | DT_TOP | DT_SINGLELINE, enabled, clRed);
    SelectObject(dc, old);
    DeleteObject(font);
    return bmp;
  };
  // Counts the pixels of each colour, and finds the leftmost column of each ink.
  struct Inks {
    int hi = 0, sh = 0, red = 0, hiLeft = 100, shLeft = 100;
  };
  auto inks = [&](TBitmap* b) {
    Inks k;
    HDC dc = b->Canvas()->Handle();
    for (int y = 0; y < 28; ++y)
      for (int x = 0; x < 64; ++x) {
        const COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
        if (c == hi) ++k.hi, k.hiLeft = std::min(k.hiLeft, x);
        if (c == sh) ++k.sh, k.shLeft = std::min(k.shLeft, x);
        if (c == RGB(255, 0, 0)) ++k.red;
      }
    return k;
  };
  const auto on = draw(true);
  const Inks e = inks(on.get());
  EXPECT_GT(e.red, 0);
  EXPECT_EQ(e.hi + e.sh, 0);
  const auto off = draw(false);
  const Inks d = inks(off.get());
  EXPECT_EQ(d.red, 0);
  ASSERT_GT(d.sh, 0);
  ASSERT_GT(d.hi, 0);
  // The highlight copy lies one pixel right of the shadow copy, which covers the rest of it.
  EXPECT_EQ(d.hiLeft, d.shLeft + 1);
}

}  // namespace
