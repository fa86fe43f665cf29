// The glyph painter of the skinned buttons, the glyph and caption layout, the small drawing
// routines and the list of class names that are never adopted.
#include "gdi/control_paint/glyph_paint.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include "gdi/pictures/alpha_image_list.h"
#include "gdi/paint/dc_fills.h"
#include "skin_core/png_test_encoder.h"
#include "skin_probes.h"
#include "windows/adoption/adopted_windows.h"

namespace qv::skin {
namespace {

using namespace probes;

struct LayoutCase {
  int32_t Layout, Alignment, Margin, Spacing;
  uint32_t BiDi;
  POINT Glyph;
  RECT Text;
};

TEST(GlyphCaptionLayout, PlacesGlyphAndTextForEveryLayout) {
  // Client (10, 20, 110, 50), glyph 16 x 16, text 40 x 13.
  const LayoutCase cases[] = {
      // Automatic margin and spacing: M = S = (100 - 56) div 3 = 14.
      {0, 0, -1, -1, 0, {24, 27}, {54, 29, 94, 42}},
      // Right-to-left: the glyph goes right of the text.
      {0, 0, -1, -1, DT_RIGHT, {78, 27}, {24, 29, 64, 42}},
      // Fixed spacing 4, automatic margin, left aligned: M = 2.
      {0, 0, -1, 4, 0, {12, 27}, {32, 29, 72, 42}},
      // Right aligned, margin 5, spacing 4: text ends at 100 - 5.
      {0, 1, 5, 4, 0, {45, 27}, {65, 29, 105, 42}},
      // Centred: M = (100 - 40 - 4 - 16) div 2 = 20.
      {0, 2, -1, 4, 0, {30, 27}, {50, 29, 90, 42}},
      {1, 0, 3, 4, 0, {57, 27}, {13, 29, 53, 42}},
      {1, 1, 3, 4, 0, {91, 27}, {47, 29, 87, 42}},
      // Glyph above: (30 - 16 - 1 - 13) div 2 = 0, text below it by the spacing.
      {2, 2, 0, 1, 0, {52, 20}, {40, 37, 80, 50}},
      // Glyph below.
      {3, 2, 0, 1, 0, {52, 34}, {40, 20, 80, 33}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.Layout << " alignment " << c.Alignment << " bidi " << c.BiDi);
    POINT g{};
    RECT t{};
    CalcGlyphCaptionLayout(RECT{10, 20, 110, 50}, POINT{16, 16}, POINT{40, 13}, c.Layout, c.Alignment, c.Margin,
                           c.Spacing, g, t, c.BiDi);
    EXPECT_EQ(g.x, c.Glyph.x);
    EXPECT_EQ(g.y, c.Glyph.y);
    EXPECT_EQ(t.left, c.Text.left);
    EXPECT_EQ(t.top, c.Text.top);
    EXPECT_EQ(t.right, c.Text.right);
    EXPECT_EQ(t.bottom, c.Text.bottom);
  }
}

TEST(GlyphCaptionLayout, LongTextIsCutAtTheMarginAndNoTextMeansNoSpacing) {
  POINT g{};
  RECT t{};
  // Text wider than what is left: right edge at Client.Right - M.
  CalcGlyphCaptionLayout(RECT{0, 0, 100, 30}, POINT{16, 16}, POINT{120, 13}, 0, 0, 2, 4, g, t, 0);
  EXPECT_EQ(t.left, 22);
  EXPECT_EQ(t.right, 98);
  // No text: spacing 0, centred glyph.
  CalcGlyphCaptionLayout(RECT{0, 0, 100, 30}, POINT{16, 16}, POINT{0, 0}, 0, 2, -1, 10, g, t, 0);
  EXPECT_EQ(g.x, 42);
}

TEST(GlyphHelpers, ListCount) { EXPECT_EQ(GetImageListCount(nullptr), 0); }

TEST(GlyphHelpers, SkipAdoptListMatchesExactly) {
  EXPECT_TRUE(IsSkipAdoptClass("TApplication"));
  EXPECT_TRUE(IsSkipAdoptClass("TfcPopup"));
  EXPECT_FALSE(IsSkipAdoptClass("TForm"));
  EXPECT_FALSE(IsSkipAdoptClass("tapplication"));  // the hook compares the name exactly
  EXPECT_FALSE(IsSkipAdoptClass("TApplicationX"));
  EXPECT_TRUE(std::is_sorted(SkipAdoptClassList().begin(), SkipAdoptClassList().end()));
}

// A 12 x 9 canvas, white.
std::unique_ptr<TBitmap> WhiteCanvas(int w, int h) { return NewBitmap32(w, h); }

TEST(GlyphHelpers, DottedFrameStaysInsideItsRectangle) {
  auto b = WhiteCanvas(12, 9);
  DrawDottedFrame(b->Canvas(), RECT{1, 1, 11, 8}, clBlack, clRed);
  GdiFlush();
  EXPECT_EQ(PixelAt(b.get(), 1, 1), RGB(255, 0, 0));    // every third pixel Color1
  EXPECT_EQ(PixelAt(b.get(), 4, 1), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(b.get(), 3, 1), RGB(0, 0, 0));      // the one before it Color2
  EXPECT_EQ(PixelAt(b.get(), 7, 7), RGB(255, 0, 0));    // bottom row
  EXPECT_EQ(PixelAt(b.get(), 10, 4), RGB(255, 0, 0));   // right column
  EXPECT_EQ(PixelAt(b.get(), 0, 1), RGB(0, 0, 0));      // the first dot's Color2 lies left of R
  EXPECT_EQ(PixelAt(b.get(), 1, 0), RGB(0, 0, 0));      // and above it on the left edge
  EXPECT_EQ(PixelAt(b.get(), 10, 3), RGB(0, 0, 0));     // Color2 above a right-edge dot
  EXPECT_EQ(PixelAt(b.get(), 2, 1), RGB(255, 255, 255)); // between the dots untouched
  EXPECT_EQ(PixelAt(b.get(), 5, 5), RGB(255, 255, 255)); // inside untouched
}

TEST(GlyphHelpers, BevelFrameDrawsWidthFramesAndShrinksTheRectangle) {
  auto b = WhiteCanvas(10, 10);
  RECT r{0, 0, 10, 10};
  int32_t width = 2;
  DrawBevelFrame(b->Canvas()->Handle(), r, clRed, RGB(0, 0, 255), width);
  GdiFlush();
  EXPECT_EQ(width, 0);
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.right, 8);
  EXPECT_EQ(PixelAt(b.get(), 0, 5), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(b.get(), 1, 5), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(b.get(), 9, 5), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(b.get(), 5, 8), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(b.get(), 5, 5), RGB(255, 255, 255));
}

TEST(GlyphHelpers, FontTextExtent) {
  SIZE s{};
  GetFontTextExtent(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), "Quorvel", s);
  EXPECT_GT(s.cx, 0);
  EXPECT_GT(s.cy, 0);
  GetFontTextExtent(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), "", s);
  EXPECT_EQ(s.cx, 0);
}

// A skinned probe with a glyph.
class TGlyphProbe : public TSkinProbe, public IacGlyphSource {
  QV_CLASS(TGlyphProbe)
 public:
  using TSkinProbe::TSkinProbe;
  std::unique_ptr<TBitmap> Glyph;
  int32_t Count = 1, State = 0, Blend = 0;
  bool Grayed = false;
  TsDisabledGlyphKind Kind = 1u << dgBlended;
  RECT Rect{2, 3, 6, 7};
  TBitmap* GlyphBitmap() override { return Glyph.get(); }
  int32_t GlyphCount() override { return Count; }
  TCustomImageList* List = nullptr;
  TCustomImageList* GlyphImages() override { return List; }
  int32_t GlyphImageIndex() override { return List ? 0 : -1; }
  TsCommonData* GlyphSkinData() override { return Data.get(); }
  RECT GlyphRect() override { return Rect; }
  int32_t GlyphState() override { return State; }
  int32_t GlyphBlend() override { return Blend; }
  bool GlyphDown() override { return false; }
  bool GlyphGrayed() override { return Grayed; }
  TsDisabledGlyphKind GlyphDisabledKind() override { return Kind; }
  bool Reflected = false;
  bool GlyphReflected() override { return Reflected; }
};
QV_BEGIN_CLASS(TGlyphProbe, TSkinProbe)
QV_END_CLASS

bool Near(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= 1 && std::abs(GetGValue(a) - GetGValue(b)) <= 1 &&
         std::abs(GetBValue(a) - GetBValue(b)) <= 1;
}

class GlyphPaint : public SkinDataTest {
 protected:
  TGlyphProbe* Probe() {
    InstallSkin(manager, {MakeSection("BTN", clBlue)});
    auto* c = Add<TGlyphProbe>(form, 0, 0, 10, 10);
    c->Data->SetSkinSection("BTN");
    c->Data->InitCacheBmp();
    return c;
  }
  // A strip of frames of 4 x 4, frame i filled with colours[i] (colour order) at alpha a.
  static std::unique_ptr<TBitmap> Strip(std::vector<uint32_t> colours, uint32_t a) {
    auto b = NewBitmap32(int32_t(4 * colours.size()), 4);
    PixelView v = PixelViewOf(b.get());
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < v.Width; ++x) v.Row(y)[x] = (a << 24) | colours[size_t(x / 4)];
    return b;
  }
};

TEST_F(GlyphPaint, ThirtyTwoBitStripPaintsTheFrameOfTheState) {
  auto* c = Probe();
  c->Glyph = Strip({0xFF0000, 0x00FF00}, 0xFF);
  c->Count = 2;
  struct Case {
    int32_t State;
    COLORREF Want;
  } cases[] = {{0, RGB(255, 0, 0)}, {1, RGB(0, 255, 0)}, {2, RGB(0, 255, 0)}};  // state 2: last frame
  for (auto& k : cases) {
    SCOPED_TRACE(k.State);
    c->State = k.State;
    PaintButtonGlyph(c, nullptr);
    TBitmap* cache = c->Data->CacheBmp.get();
    // Opaque pixels go through the alpha painter, which may round a channel down by one.
    EXPECT_TRUE(Near(PixelAt(cache, 2, 3), k.Want)) << std::hex << PixelAt(cache, 2, 3);
    EXPECT_TRUE(Near(PixelAt(cache, 5, 6), k.Want)) << std::hex << PixelAt(cache, 5, 6);
  }
  EXPECT_EQ(PixelAt(c->Data->CacheBmp.get(), 6, 3), PixelAt(c->Data->CacheBmp.get(), 9, 9));  // outside untouched
}

TEST_F(GlyphPaint, ThirtyTwoBitGlyphWithoutAlphaIsPaintedAsTwentyFourBitsWithItsBottomLeftKey) {
  auto* c = Probe();
  c->Glyph = Strip({0x0000FF}, 0);
  PixelView v = PixelViewOf(c->Glyph.get());
  v.Row(3)[0] = 0xFF00FF;  // bottom-left: the transparent colour
  v.Row(0)[0] = 0xFF00FF;  // the same colour elsewhere is transparent too
  TBitmap* cache = c->Data->CacheBmp.get();
  const COLORREF before = PixelAt(cache, 2, 6);
  PaintButtonGlyph(c, nullptr);
  EXPECT_EQ(c->Glyph->PixelFormat(), pf24bit);
  EXPECT_EQ(PixelAt(cache, 3, 4), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(cache, 2, 6), before);
  EXPECT_EQ(PixelAt(cache, 2, 3), before);
}

TEST_F(GlyphPaint, OtherControlsAndMissingGlyphsPaintNothing) {
  auto* c = Probe();
  TBitmap* cache = c->Data->CacheBmp.get();
  const COLORREF before = PixelAt(cache, 3, 4);
  PaintButtonGlyph(c, nullptr);  // no glyph, no list
  EXPECT_EQ(PixelAt(cache, 3, 4), before);
  // A skinned control that is no glyph source, with a cache of its own and a glyph-coloured
  // canvas beside it: neither its cache nor the canvas is painted.
  auto* plain = Add<TSkinProbe>(form, 0, 0, 10, 10);
  plain->Data->SetSkinSection("BTN");
  plain->Data->InitCacheBmp();
  TBitmap* plainCache = plain->Data->CacheBmp.get();
  ASSERT_NE(plainCache, nullptr);
  PaintSolidRect(plainCache->Canvas()->Handle(), RECT{0, 0, 10, 10}, RGB(10, 20, 30));
  auto canvas = WhiteCanvas(10, 10);
  const auto pixels = [](TBitmap* b) {
    GdiFlush();
    std::vector<COLORREF> all;
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Width(); ++x) all.push_back(PixelAt(b, x, y));
    return all;
  };
  const auto cacheBefore = pixels(plainCache), canvasBefore = pixels(canvas.get()), ownBefore = pixels(cache);
  PaintButtonGlyph(plain, nullptr);
  PaintButtonGlyph(plain, canvas->Canvas());
  PaintButtonGlyph(nullptr, nullptr);
  PaintButtonGlyph(nullptr, canvas->Canvas());
  EXPECT_EQ(pixels(plainCache), cacheBefore);
  EXPECT_EQ(pixels(canvas.get()), canvasBefore);
  EXPECT_EQ(pixels(cache), ownBefore);
  EXPECT_EQ(PixelAt(plainCache, 4, 4), RGB(10, 20, 30));
}

// A glyph that is not 32-bit is painted onto a given canvas too (an unskinned bitmap button
// paints its BMP glyph this way).
TEST_F(GlyphPaint, TwentyFourBitGlyphOntoACanvas) {
  auto* c = Probe();
  c->Glyph = Strip({0x0000FF}, 0);
  PixelView v = PixelViewOf(c->Glyph.get());
  v.Row(3)[0] = 0xFF00FF;  // bottom-left: the transparent colour
  c->Glyph->SetPixelFormat(pf24bit);
  auto canvas = WhiteCanvas(12, 12);
  PaintButtonGlyph(c, canvas->Canvas());
  GdiFlush();
  EXPECT_EQ(PixelAt(canvas.get(), 3, 4), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(canvas.get(), 2, 6), RGB(255, 255, 255));  // the key pixel stays the canvas's
  EXPECT_EQ(PixelAt(canvas.get(), 7, 4), RGB(255, 255, 255));  // outside the glyph rectangle
}

// A 32-bit glyph painted onto a canvas shows its reflection below it when asked.
TEST_F(GlyphPaint, ThirtyTwoBitGlyphOntoACanvasIsReflected) {
  auto* c = Probe();
  c->Glyph = Strip({0xFF0000}, 0xFF);
  for (bool reflected : {false, true}) {
    SCOPED_TRACE(reflected);
    c->Reflected = reflected;
    auto canvas = WhiteCanvas(12, 12);
    PaintButtonGlyph(c, canvas->Canvas());
    GdiFlush();
    EXPECT_TRUE(Near(PixelAt(canvas.get(), 3, 4), RGB(255, 0, 0)));
    // The glyph covers rows 3 to 6; its faded mirror image starts one row below.
    EXPECT_EQ(PixelAt(canvas.get(), 3, 8) != RGB(255, 255, 255), reflected) << std::hex << PixelAt(canvas.get(), 3, 8);
  }
}

// A 32-bit glyph painted onto a canvas is faded by Blend in the normal state only; a
// disabled one with the blended kind is faded by at least half, greyed with the grey kind.
TEST_F(GlyphPaint, ThirtyTwoBitGlyphOntoACanvasFadesOnlyInTheNormalState) {
  auto* c = Probe();
  c->Glyph = Strip({0xFF0000, 0xFF0000, 0xFF0000}, 0xFF);
  c->Count = 3;
  struct Case {
    const char* name;
    int32_t state, blend;
    bool enabled;
    TsDisabledGlyphKind kind;
    COLORREF want;  // red over white at alpha (100 - fade) per cent, truncated
  } cases[] = {
      {"normal, no blend", 0, 0, true, 1u << dgBlended, RGB(255, 0, 0)},
      {"normal, blend 40", 0, 40, true, 1u << dgBlended, RGB(255, 102, 102)},
      {"hot, blend 40", 1, 40, true, 1u << dgBlended, RGB(255, 0, 0)},
      {"pressed, blend 40", 2, 40, true, 1u << dgBlended, RGB(255, 0, 0)},
      {"disabled, blended kind", 0, 20, false, 1u << dgBlended, RGB(255, 128, 128)},
      {"disabled, blended kind over a larger blend", 0, 70, false, 1u << dgBlended, RGB(255, 179, 179)},
      {"disabled in the hot state: no fade", 1, 40, false, 1u << dgBlended, RGB(255, 0, 0)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c->State = k.state;
    c->Blend = k.blend;
    c->Kind = k.kind;
    c->SetEnabled(k.enabled);
    auto canvas = WhiteCanvas(12, 12);
    PaintButtonGlyph(c, canvas->Canvas());
    GdiFlush();
    const COLORREF got = PixelAt(canvas.get(), 3, 4);
    EXPECT_LE(std::abs(GetGValue(got) - GetGValue(k.want)), 2) << std::hex << got;
    EXPECT_LE(std::abs(GetRValue(got) - GetRValue(k.want)), 2) << std::hex << got;
  }
  c->SetEnabled(true);
}

// An alpha list with one opaque red 4 x 4 image.
TsAlphaImageList* RedList() {
  auto* list = Create<TsAlphaImageList>(nullptr);
  list->SetSize(4, 4);
  pngtest::Image img;
  img.width = img.height = 4;
  img.colorType = 6;
  img.depth = 8;
  for (int i = 0; i < 16; ++i)
    for (uint16_t v : {uint16_t(255), uint16_t(0), uint16_t(0), uint16_t(255)}) img.samples.push_back(v);
  const auto bytes = pngtest::Encode(img);
  TsImgListItem* item = list->Items()->Add();
  item->SetImageFormat(ifPNG);
  item->ImgData()->WriteBuffer(bytes.data(), int64_t(bytes.size()));
  list->GenerateImages();
  return list;
}

TEST_F(GlyphPaint, AlphaListImageBlendsByStateAndDisabledKind) {
  auto* c = Probe();
  TsAlphaImageList* list = RedList();
  c->List = list;
  struct Case {
    const char* Name;
    bool Enabled;
    int32_t State, Blend;
    int Green;  // red image over the white cache: green = 255 * transparency
  } cases[] = {
      {"normal, blend 20", true, 0, 20, 51},
      {"hot: no blend", true, 1, 20, 0},
      {"disabled, blended kind: at least 50", false, 0, 20, 128},
      {"disabled, blend above 50 kept", false, 0, 70, 178},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    PixelView v = PixelViewOf(c->Data->CacheBmp.get());
    for (int y = 0; y < v.Height; ++y) std::fill(v.Row(y), v.Row(y) + v.Width, 0xFFFFFFFFu);
    c->SetEnabled(k.Enabled);
    c->State = k.State;
    c->Blend = k.Blend;
    PaintButtonGlyph(c, nullptr);
    const COLORREF p = PixelAt(c->Data->CacheBmp.get(), 3, 4);
    EXPECT_GE(GetRValue(p), 254);
    EXPECT_NEAR(GetGValue(p), k.Green, 2);
    EXPECT_EQ(PixelAt(c->Data->CacheBmp.get(), 7, 4), RGB(255, 255, 255));  // right of the image
  }
  c->List = nullptr;
  Free(list);
}

// A plain image list of 4 x 4 images, one per colour.
TImageList* PlainList(std::vector<COLORREF> colours) {
  auto* list = Create<TImageList>(nullptr);
  list->SetSize(4, 4);
  for (COLORREF c : colours) {
    std::unique_ptr<TBitmap> b = NewBitmap32(4, 4);
    PaintSolidRect(b->Canvas()->Handle(), RECT{0, 0, 4, 4}, c);
    ImageList_Add(list->Handle(), b->Handle(), nullptr);
  }
  return list;
}

// An image of a plain list: into the cache keyed, blended or greyed by state and disabled
// kind; onto a canvas keyed, greyed when disabled with the greyed kind.
TEST_F(GlyphPaint, PlainListImageIntoTheCacheAndOntoACanvas) {
  auto* c = Probe();
  TImageList* list = PlainList({RGB(255, 0, 0)});
  c->List = list;
  enum Look { kRed, kHalfRed, kFifthRed, kGrey };
  struct Case {
    const char* Name;
    bool Canvas, Enabled, Grayed;
    int32_t Blend;
    TsDisabledGlyphKind Kind;
    Look Want;
  } cases[] = {
      {"enabled: copied", false, true, false, 0, SetOf(dgBlended), kRed},
      {"enabled, blend 80", false, true, false, 80, SetOf(dgBlended), kFifthRed},
      {"enabled, grey while not hot", false, true, true, 0, SetOf(dgBlended), kGrey},
      {"disabled, blended kind", false, false, false, 0, SetOf(dgBlended), kHalfRed},
      {"disabled, greyed kind", false, false, false, 0, SetOf(dgGrayed), kGrey},
      {"canvas: copied", true, true, false, 0, SetOf(dgGrayed), kRed},
      {"canvas, disabled, greyed kind", true, false, false, 0, SetOf(dgGrayed), kGrey},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    PixelView v = PixelViewOf(c->Data->CacheBmp.get());
    for (int y = 0; y < v.Height; ++y) std::fill(v.Row(y), v.Row(y) + v.Width, 0xFFFFFFFFu);
    c->SetEnabled(k.Enabled);
    c->Grayed = k.Grayed;
    c->Blend = k.Blend;
    c->Kind = k.Kind;
    auto canvas = WhiteCanvas(12, 12);
    PaintButtonGlyph(c, k.Canvas ? canvas->Canvas() : nullptr);
    GdiFlush();
    TBitmap* painted = k.Canvas ? canvas.get() : c->Data->CacheBmp.get();
    const COLORREF p = PixelAt(painted, 3, 4);
    switch (k.Want) {
      case kRed:
        EXPECT_EQ(p, RGB(255, 0, 0)) << std::hex << p;
        break;
      case kHalfRed:
      case kFifthRed:
        EXPECT_GE(GetRValue(p), 254) << std::hex << p;
        EXPECT_NEAR(GetGValue(p), k.Want == kHalfRed ? 128 : 204, 3) << std::hex << p;
        EXPECT_EQ(GetGValue(p), GetBValue(p));
        break;
      case kGrey:
        EXPECT_NEAR(GetRValue(p), GetGValue(p), 2) << std::hex << p;
        EXPECT_NEAR(GetGValue(p), GetBValue(p), 2) << std::hex << p;
        EXPECT_LT(GetGValue(p), 200) << std::hex << p;
        break;
    }
    EXPECT_EQ(PixelAt(painted, 7, 4), RGB(255, 255, 255));  // right of the image
  }
  c->SetEnabled(true);
  c->List = nullptr;
  Free(list);
}

// A tool button's image: placed as the system bar places it, from the hot list when hot or
// pressed, pressed one pixel right and down.
TEST_F(GlyphPaint, ToolButtonImagePlacedByStateAndStyle) {
  auto* bar = Create<TToolBar>(form);
  bar->SetParent(form);
  TImageList* images = PlainList({RGB(255, 0, 0)});
  TImageList* hot = PlainList({RGB(0, 255, 0)});
  bar->SetImages(images);
  bar->SetHotImages(hot);
  auto* button = Create<TToolButton>(form);
  button->SetParent(bar);
  button->SetImageIndex(0);
  struct Case {
    const char* Name;
    TCustomDrawState State;
    bool List, DropDown;
    int X, Y;
    COLORREF Want;
  } cases[] = {
      {"normal", 0, false, false, 10, 9, RGB(255, 0, 0)},
      {"focused counts as normal", cdsDisabled, false, false, 10, 9, RGB(255, 0, 0)},
      {"hot: the hot list", cdsHot, false, false, 10, 9, RGB(0, 255, 0)},
      {"checked: pressed", cdsChecked, false, false, 11, 10, RGB(0, 255, 0)},
      {"list style", 0, true, false, 5, 9, RGB(255, 0, 0)},
      {"drop-down", 0, false, true, 2, 9, RGB(255, 0, 0)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    bar->SetList(k.List);
    button->SetStyle(k.DropDown ? tbsDropDown : tbsButton);
    std::unique_ptr<TBitmap> b = NewBitmap32(bar->ButtonWidth(), bar->ButtonHeight());
    CopyToolButtonImage(bar, button, k.State, b.get());
    EXPECT_EQ(PixelAt(b.get(), k.X, k.Y), k.Want);
    EXPECT_EQ(PixelAt(b.get(), k.X + 3, k.Y + 3), k.Want);
    EXPECT_EQ(PixelAt(b.get(), k.X - 1, k.Y), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(b.get(), k.X + 4, k.Y + 4), RGB(255, 255, 255));
  }
  Free(bar);
  Free(images);
  Free(hot);
}

}  // namespace
}  // namespace qv::skin
