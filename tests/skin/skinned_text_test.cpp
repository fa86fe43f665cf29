// The text writers: alpha kept on 32-bit caches, the disabled blend, the glow through a
// reused mask, and the ellipsis.
#include "gdi/control_paint/skinned_text.h"

#include "core/pixel_math.h"

#include "skin_probes.h"

namespace qv::skin::probes {
namespace {

using SkinnedText = SkinDataTest;

std::unique_ptr<TBitmap> Canvas32(int w, int h, uint32_t pixel) {
  std::unique_ptr<TBitmap> b = NewBitmap32(w, h);
  PixelView v = PixelViewOf(b.get());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v.Set(x, y, pixel);
  b->Canvas()->Font()->SetName("Arial");
  b->Canvas()->Font()->SetHeight(-32);
  b->Canvas()->Font()->SetStyle(fsBold);
  return b;
}

TEST_F(SkinnedText, ContourWriterKeepsTheAlphaChannel) {
  TsGeneralData s = MakeSection("CAPTION", clWhite);
  s.FontColor = s.Props[0].FontColor = s.Props[1].FontColor = RGB(0x40, 0x50, 0x60);  // as the loader fills them
  InstallSkin(manager, {s});
  const uint32_t d = 0x80102030;
  std::unique_ptr<TBitmap> b = Canvas32(100, 50, d);
  DrawSkinTextContour(b.get(), "MW", false, RECT{5, 5, 95, 45}, DT_LEFT | DT_TOP | DT_SINGLELINE, 0, false, manager);
  PixelView v = PixelViewOf(b.get());
  int solid = 0, changed = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) {
      const uint32_t p = v.At(x, y);
      if (p == d) continue;
      ++changed;
      ASSERT_EQ(p >> 24, 0xFFu) << x << "," << y;  // written pixels are opaque
      if (p == 0xFF405060u) ++solid;
      ASSERT_TRUE(x >= 5 && x < 95 && y >= 5 && y < 45);  // nothing outside R
    }
  EXPECT_GT(changed, 50);
  EXPECT_GT(solid, 10);  // the inside of the strokes is exactly the font colour
}

TEST_F(SkinnedText, ContourWriterWithoutAValidSectionUsesTheCanvasColour) {
  InstallSkin(manager, {MakeSection("X", clWhite)});
  std::unique_ptr<TBitmap> b = Canvas32(60, 40, 0x00FFFFFF);
  b->Canvas()->Font()->SetColor(RGB(0, 0, 255));
  DrawSkinTextContour(b.get(), "M", false, RECT{0, 0, 60, 40}, DT_LEFT | DT_TOP | DT_SINGLELINE, 5, false, manager);
  PixelView v = PixelViewOf(b.get());
  bool found = false;
  for (int y = 0; y < 40 && !found; ++y)
    for (int x = 0; x < 60 && !found; ++x) found = v.At(x, y) == 0xFF0000FFu;
  EXPECT_TRUE(found);
}

TEST_F(SkinnedText, DisabledSectionTextIsBlendedTowardTheSectionColour) {
  TsGeneralData s = MakeSection("LABEL", clWhite);
  s.FontColor = clBlack;
  InstallSkin(manager, {s});
  std::unique_ptr<TBitmap> b = Canvas32(100, 50, 0x00FFFFFF);
  WriteSectionText(b->Canvas(), "MW", false, RECT{0, 0, 100, 50}, DT_LEFT | DT_TOP | DT_SINGLELINE, 0, 0, manager);
  // Round(0.4 * 0 + 0.6 * 255) = 153: the darkest pixel of the text.
  PixelView v = PixelViewOf(b.get());
  uint32_t darkest = 255;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) darkest = std::min(darkest, v.At(x, y) & 0xFF);
  EXPECT_EQ(darkest, 153u);
  EXPECT_EQ(b->Canvas()->Font()->Color(), static_cast<TColor>(0x999999)) << "the canvas font takes the colour";
}

// A disabled control's caption: FONTCOLOR mixed 0.4 with the skin's global colour, and the
// canvas font keeps that colour afterwards.
TEST_F(SkinnedText, DisabledSkinDataTextGoesThroughTheCanvasFont) {
  TsGeneralData s = MakeSection("LABEL", clWhite);
  s.FontColor = s.Props[0].FontColor = s.Props[1].FontColor = clBlack;
  InstallSkin(manager, {s});
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  c->Data->SetSkinSection("LABEL");
  ASSERT_TRUE(manager->Tables().IsValidSkinIndex(c->Data->SectionIndex));
  std::unique_ptr<TBitmap> b = Canvas32(100, 50, 0x00FFFFFF);
  b->Canvas()->Font()->SetColor(RGB(0, 0, 255));
  WriteSkinDataText(b->Canvas(), "MW", false, RECT{0, 0, 100, 50}, DT_LEFT | DT_TOP | DT_SINGLELINE, c->Data.get(),
                    false);
  const TColor want = static_cast<TColor>(MixColors(0, static_cast<uint32_t>(manager->GetGlobalColor()), 0.4));
  EXPECT_EQ(b->Canvas()->Font()->Color(), want);
  PixelView v = PixelViewOf(b.get());
  uint32_t darkest = 255;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) darkest = std::min(darkest, v.At(x, y) & 0xFF);
  EXPECT_EQ(darkest, uint32_t(want) >> 16 & 0xFF);  // blue channel of the mixed colour
}

TEST_F(SkinnedText, GlowOfSizeZeroDrawsNothing) {
  std::unique_ptr<TBitmap> b = Canvas32(40, 30, 0x12345678);
  std::unique_ptr<TBitmap> mask;
  DrawGlowingText(b.get(), "M", RECT{5, 5, 35, 25}, 0, 15, 0, clRed, mask);
  EXPECT_EQ(mask, nullptr);
  EXPECT_EQ(PixelViewOf(b.get()).At(10, 10), 0x12345678u);
}

TEST_F(SkinnedText, GlowMaskOfTheRightSizeIsUsedAsItIs) {
  const RECT r{10, 10, 30, 20};
  const int glow = 2, pad = glow + 4;
  const int aw = (r.right - r.left) + 2 * pad, ah = (r.bottom - r.top) + 2 * pad;
  std::unique_ptr<TBitmap> mask = std::make_unique<TBitmap>();
  mask->SetPixelFormat(pf8bit);
  mask->SetSize(aw, ah);
  for (int y = 0; y < ah; ++y) std::fill_n(static_cast<uint8_t*>(mask->ScanLine(y)), aw, uint8_t(255));
  static_cast<uint8_t*>(mask->ScanLine(0))[0] = 0;
  TBitmap* before = mask.get();
  std::unique_ptr<TBitmap> b = Canvas32(60, 40, 0x40204060);
  DrawGlowingText(b.get(), "MMMM", r, 0, 15, glow, RGB(0, 0, 255), mask);
  EXPECT_EQ(mask.get(), before);
  PixelView v = PixelViewOf(b.get());
  EXPECT_EQ(v.At(r.left - pad, r.top - pad), 0xFF0000FFu);  // the one dark mask pixel: all glow
  int changed = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) changed += v.At(x, y) != 0x40204060u;
  EXPECT_EQ(changed, 1);  // no text was drawn into the reused mask
}

TEST_F(SkinnedText, FreshGlowMaskSurroundsTheText) {
  std::unique_ptr<TBitmap> b = Canvas32(80, 60, 0x00000000);
  std::unique_ptr<TBitmap> mask;
  const RECT r{20, 15, 60, 45};
  DrawGlowingText(b.get(), "M", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 15, 3, RGB(255, 0, 0), mask);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->Width(), 40 + 14);
  EXPECT_EQ(mask->Height(), 30 + 14);
  PixelView v = PixelViewOf(b.get());
  EXPECT_EQ(v.At(0, 0), 0u);                   // far outside the glow
  EXPECT_NE(v.At(40, 30) & 0x00FF0000u, 0u);  // red at the text's centre
}

TEST_F(SkinnedText, HugeGlowSizeIsLimited) {
  std::unique_ptr<TBitmap> b = Canvas32(20, 20, 0);
  std::unique_ptr<TBitmap> mask;
  DrawGlowingText(b.get(), "M", RECT{0, 0, 10, 10}, 0, 15, 1 << 24, RGB(255, 0, 0), mask);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->Width(), 10 + 2 * (255 + 4));
}

TEST_F(SkinnedText, EllipsisCases) {
  std::unique_ptr<TBitmap> b = Canvas32(10, 10, 0);
  TCanvas* c = b->Canvas();
  std::string out;
  FitTextEllipsis(c, "ABCDEF", c->TextWidth("ABC..."), out);
  EXPECT_EQ(out, "ABC...");
  FitTextEllipsis(c, "ABCDEF", c->TextWidth("ABCDEF"), out);
  EXPECT_EQ(out, "ABCDEF");
  FitTextEllipsis(c, "ABCDEF", 0, out);
  EXPECT_EQ(out, "");
  FitTextEllipsis(c, "ABCDEF", c->TextWidth("A...") - 1, out);
  EXPECT_EQ(out, "");
}

// The skin data's hue offset turns the section's font and contour colours (pure red moved
// by 120 degrees is pure green; blue by 120 is red); the left contour lies one pixel left of
// the text.
TEST_F(SkinnedText, SkinDataTextColoursGoThroughTheHueOffset) {
  TsGeneralData s = MakeSection("LABEL", clWhite);
  for (TsGenState& p : s.Props) {
    p.FontColor = RGB(255, 0, 0);
    p.TCLeft = RGB(0, 0, 255);
  }
  s.FontColor = RGB(255, 0, 0);
  InstallSkin(manager, {s});
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  c->Data->SetSkinSection("LABEL");
  c->Data->SetHUEOffset(120);
  std::unique_ptr<TBitmap> b = Canvas32(100, 50, 0x00FFFFFF);
  WriteSkinDataText(b->Canvas(), "I", true, RECT{10, 0, 100, 50}, DT_LEFT | DT_TOP | DT_SINGLELINE, c->Data.get(),
                    false);
  PixelView v = PixelViewOf(b.get());
  int green = 0, red = 0, blue = 0, firstGreen = 100, firstRed = 100;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) {
      const uint32_t p = v.At(x, y) & 0xFFFFFF;  // $RRGGBB
      if (p == 0x00FF00) ++green, firstGreen = std::min(firstGreen, x);
      if (p == 0xFF0000) ++red, firstRed = std::min(firstRed, x);
      if (p == 0x0000FF) ++blue;
    }
  EXPECT_GT(green, 10) << "the text in the turned font colour";
  EXPECT_GT(red, 5) << "the left contour in its turned colour";
  EXPECT_EQ(blue, 0);
  EXPECT_EQ(firstRed, firstGreen - 1);
}

TEST_F(SkinnedText, HotWebButtonUnderlinesOnlyForTheWrite) {
  InstallSkin(manager, {MakeSection("WEBBUTTON", clWhite)});
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  c->Data->SetSkinSection("WEBBUTTON");
  std::unique_ptr<TBitmap> plain = Canvas32(100, 50, 0x00FFFFFF), hot = Canvas32(100, 50, 0x00FFFFFF);
  const RECT r{0, 0, 100, 50};
  WriteSkinDataText(plain->Canvas(), "ab", true, r, DT_LEFT | DT_TOP | DT_SINGLELINE, c->Data.get(), false);
  WriteSkinDataText(hot->Canvas(), "ab", true, r, DT_LEFT | DT_TOP | DT_SINGLELINE, c->Data.get(), true);
  EXPECT_EQ(hot->Canvas()->Font()->Style(), fsBold);  // the caller's font is given back
  // The underline adds dark pixels below the letters.
  auto darkCount = [](TBitmap* bmp) {
    PixelView v = PixelViewOf(bmp);
    int n = 0;
    for (int y = 0; y < v.Height; ++y)
      for (int x = 0; x < v.Width; ++x) n += (v.At(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
  };
  EXPECT_GT(darkCount(hot.get()), darkCount(plain.get()));
  // A later normal write on the same canvas, whose font the next texts reuse, is not
  // underlined: it gives exactly the plain write's pixels.
  FillBitmapRect32(PixelViewOf(hot.get()), PixRect{0, 0, 100, 50}, 0x00FFFFFF);
  WriteSkinDataText(hot->Canvas(), "ab", true, r, DT_LEFT | DT_TOP | DT_SINGLELINE, c->Data.get(), false);
  const PixelView a = PixelViewOf(hot.get()), b = PixelViewOf(plain.get());
  int differing = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) differing += (a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF);
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace qv::skin::probes

namespace qv::skin::probes {
namespace {

using SkinDataText = SkinDataTest;

constexpr UINT kLine = DT_LEFT | DT_TOP | DT_SINGLELINE;

// Writes Text in Color with the bitmap's canvas font, background transparent: the plain
// DrawText against which the skin writer's output is compared.
// Clipped to Clip, as the writer clips to its rectangle.
void Put(TBitmap* b, const char* text, RECT r, COLORREF color, RECT clip) {
  HDC dc = b->Canvas()->Handle();
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  HGDIOBJ old = SelectObject(dc, b->Canvas()->Font()->Handle());
  SetTextColor(dc, color);
  SetBkMode(dc, TRANSPARENT);
  DrawTextA(dc, text, -1, &r, kLine);
  SelectObject(dc, old);
  RestoreDC(dc, saved);
  GdiFlush();
}

int CountPixels(TBitmap* b, COLORREF color) {
  int n = 0;
  for (int y = 0; y < b->Height(); ++y)
    for (int x = 0; x < b->Width(); ++x) n += PixelAt(b, x, y) == color;
  return n;
}

bool SamePixels(TBitmap* a, TBitmap* b) {
  for (int y = 0; y < a->Height(); ++y)
    for (int x = 0; x < a->Width(); ++x)
      if ((PixelViewOf(a).At(x, y) & 0xFFFFFF) != (PixelViewOf(b).At(x, y) & 0xFFFFFF)) return false;
  return true;
}

// The contour copies are written left, top, right, bottom (each one pixel that way) and the
// text last; where two copies meet (inside the corners of the letters) the later one shows.
// A side without a colour is not written; the hot state has contours of its own.
TEST_F(SkinDataText, ContoursAreWrittenLeftTopRightBottomThenTheText) {
  const COLORREF side[4] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(200, 200, 0)};
  const COLORREF hotSide[4] = {RGB(0, 200, 200), RGB(200, 0, 200), RGB(90, 90, 90), RGB(250, 120, 0)};
  const COLORREF text = RGB(0, 0, 0), hotText = RGB(60, 0, 0);
  struct Case {
    bool set[4];
    bool hot;
  };
  const Case cases[] = {
      {{true, true, true, true}, false},
      {{true, false, false, true}, false},  // left and bottom: three writes
      {{false, true, true, false}, false},
      {{false, false, false, false}, false},
      {{true, true, true, true}, true},
  };
  const char* caption = "LEH7";
  const RECT r{10, 10, 190, 60};
  const int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
  for (const Case& k : cases) {
    TsGeneralData s = MakeSection("LABEL", clWhite);
    for (int f = 0; f < 2; ++f) {
      const COLORREF* sides = f ? hotSide : side;
      TsGenState& p = s.Props[f];
      p.FontColor = static_cast<TColor>(f ? hotText : text);
      TColor* slot[4] = {&p.TCLeft, &p.TCTop, &p.TCRight, &p.TCBottom};
      for (int i = 0; i < 4; ++i) *slot[i] = k.set[i] ? static_cast<TColor>(sides[i]) : TColor(-1);
    }
    s.FontColor = static_cast<TColor>(text);
    InstallSkin(manager, {s});
    auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
    c->Data->SetSkinSection("LABEL");

    std::unique_ptr<TBitmap> got = Canvas32(200, 70, 0x00FFFFFF);
    WriteSkinDataText(got->Canvas(), caption, true, r, kLine, c->Data.get(), k.hot);
    GdiFlush();
    const COLORREF* sides = k.hot ? hotSide : side;
    std::unique_ptr<TBitmap> want = Canvas32(200, 70, 0x00FFFFFF);
    for (int i = 0; i < 4; ++i)
      if (k.set[i]) Put(want.get(), caption, RECT{r.left + dx[i], r.top + dy[i], r.right + dx[i], r.bottom + dy[i]},
                        sides[i], r);
    Put(want.get(), caption, r, k.hot ? hotText : text, r);
    const std::string where = std::string("sides ") + char('0' + k.set[0]) + char('0' + k.set[1]) +
                              char('0' + k.set[2]) + char('0' + k.set[3]) + (k.hot ? " hot" : "");
    EXPECT_TRUE(SamePixels(got.get(), want.get())) << where;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CountPixels(got.get(), sides[i]) > 0, k.set[i]) << where << " side " << i;

    if (k.set[0] && k.set[1] && k.set[2] && k.set[3]) {
      // The comparison tells the orders apart: written the other way round, it differs.
      std::unique_ptr<TBitmap> reversed = Canvas32(200, 70, 0x00FFFFFF);
      for (int i = 3; i >= 0; --i)
        Put(reversed.get(), caption, RECT{r.left + dx[i], r.top + dy[i], r.right + dx[i], r.bottom + dy[i]},
            sides[i], r);
      Put(reversed.get(), caption, r, k.hot ? hotText : text, r);
      EXPECT_FALSE(SamePixels(reversed.get(), want.get()));
    }
    Free(c);
  }
}

// A disabled caption: the section's font colour mixed 0.4 with the skin's global colour,
// then turned by the hue offset and changed by the saturation; no contours.
TEST_F(SkinDataText, DisabledColourIsMixedThenTurned) {
  TsGeneralData global = MakeSection("GLOBALINFO", clBlack);
  TsGeneralData s = MakeSection("LABEL", clWhite);
  s.FontColor = static_cast<TColor>(RGB(255, 0, 0));
  for (TsGenState& p : s.Props) {
    p.FontColor = s.FontColor;
    p.TCLeft = static_cast<TColor>(RGB(0, 0, 255));
  }
  InstallSkin(manager, {global, s});
  struct Case {
    int32_t hue, saturation;
    COLORREF colour;
  };
  const Case cases[] = {
      {0, 0, RGB(102, 0, 0)},     // Round(0.4 * 255 + 0.6 * 0)
      {120, 0, RGB(0, 102, 0)},
      {120, 50, RGB(0, 136, 0)},  // 102 + (102 - 34) / 2; 0 - 34 / 2 is limited to 0
  };
  for (const Case& k : cases) {
    auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
    c->Data->SetSkinSection("LABEL");
    c->Data->SetHUEOffset(k.hue);
    c->Data->SetSaturation(k.saturation);
    std::unique_ptr<TBitmap> b = Canvas32(120, 50, 0x00FFFFFF);
    WriteSkinDataText(b->Canvas(), "MW", false, RECT{5, 5, 115, 45}, kLine, c->Data.get(), true);
    GdiFlush();
    const std::string where = "hue " + std::to_string(k.hue) + " saturation " + std::to_string(k.saturation);
    EXPECT_EQ(ColorToRGB(b->Canvas()->Font()->Color()), k.colour) << where;
    EXPECT_GT(CountPixels(b.get(), k.colour), 20) << where;
    EXPECT_EQ(CountPixels(b.get(), RGB(0, 0, 255)), 0) << where;
    EXPECT_EQ(CountPixels(b.get(), RGB(255, 0, 0)), 0) << where;
    Free(c);
  }
}

// Check boxes, radio buttons, group boxes and windowless controls that take their parent's
// font and see through their section write in the font colour of the enclosing section that
// gives its font; others, and opaque sections, keep their own.
TEST_F(SkinDataText, SeeThroughCaptionsTakeTheEnclosingSectionsFontColour) {
  const COLORREF own = RGB(255, 0, 0), enclosing = RGB(0, 160, 0);
  struct Case {
    bool graphic;
    int32_t kind;
    bool parentFont;
    int32_t transparency, hotTransparency;
    bool hot;
    bool givesFont;
    COLORREF colour;
  };
  const Case cases[] = {
      {false, 32, true, 50, 50, false, true, enclosing},
      {false, 33, true, 50, 50, false, true, enclosing},
      {false, 74, true, 50, 50, false, true, enclosing},
      {true, 0, true, 50, 50, false, true, enclosing},
      {false, 32, true, 0, 0, false, true, own},           // opaque
      {false, 32, false, 50, 50, false, true, own},        // its own font
      {false, 93, true, 50, 50, false, true, own},         // a button
      {false, 32, true, 50, 50, false, false, own},        // the parent keeps its font to itself
      {false, 32, true, 0, 50, true, true, enclosing},     // see-through in the hot state only
      {false, 32, true, 0, 50, false, true, own},
  };
  for (const Case& k : cases) {
    TsGeneralData host = MakeSection("HOST", clWhite);
    host.GiveOwnFont = k.givesFont;
    TsGeneralData box = MakeSection("BOX", clWhite, k.transparency);
    box.Props[1].Transparency = box.HotTransparency = k.hotTransparency;
    box.States = 2;
    for (int f = 0; f < 2; ++f) {
      host.Props[f].FontColor = static_cast<TColor>(enclosing);
      box.Props[f].FontColor = static_cast<TColor>(own);
    }
    host.FontColor = static_cast<TColor>(enclosing);
    box.FontColor = static_cast<TColor>(own);
    InstallSkin(manager, {host, box});
    auto* parent = Add<TSkinProbe>(form, 0, 0, 100, 80);
    parent->Data->SetSkinSection("HOST");
    TsCommonData* data;
    TControl* control;
    if (k.graphic) {
      auto* g = Add<TSkinGraphicProbe>(parent, 5, 5, 50, 20);
      data = g->Data.get();
      control = g;
    } else {
      auto* w = Add<TSkinProbe>(parent, 5, 5, 50, 20);
      data = w->Data.get();
      control = w;
    }
    control->SetParentFont(k.parentFont);
    data->KindCode = k.kind;
    data->SetSkinSection("BOX");
    std::unique_ptr<TBitmap> b = Canvas32(120, 50, 0x00FFFFFF);
    WriteSkinDataText(b->Canvas(), "MW", true, RECT{5, 5, 115, 45}, kLine, data, k.hot);
    GdiFlush();
    const std::string where = std::string(k.graphic ? "windowless" : "kind " + std::to_string(k.kind)) +
                              (k.parentFont ? " parent font" : "") + " T " + std::to_string(k.transparency) + "/" +
                              std::to_string(k.hotTransparency) + (k.hot ? " hot" : "") +
                              (k.givesFont ? "" : " parent keeps font");
    const COLORREF other = k.colour == own ? enclosing : own;
    EXPECT_GT(CountPixels(b.get(), k.colour), 20) << where;
    EXPECT_EQ(CountPixels(b.get(), other), 0) << where;
    Free(parent);
  }
}

// The glow of the state is laid into the control's cache (not onto the canvas) in the glow
// colour turned by the hue offset; no glow without a size or without a cache.
TEST_F(SkinDataText, GlowGoesIntoTheCacheInTheTurnedColour) {
  struct Case {
    uint8_t size, hotSize;
    bool hot;
    int32_t hue;
    bool cache;
    int glowChannel;  // 16 red, 8 green; -1 no glow
  };
  const Case cases[] = {
      {3, 0, false, 0, true, 16},
      {0, 0, false, 0, true, -1},
      {0, 3, true, 0, true, 16},
      {0, 3, false, 0, true, -1},
      {3, 0, true, 0, true, -1},
      {3, 0, false, 120, true, 8},
      {3, 0, false, 0, false, -1},
  };
  for (const Case& k : cases) {
    TsGeneralData s = MakeSection("LABEL", clWhite);
    s.States = 2;
    s.Props[0].GlowSize = s.GlowSize = k.size;
    s.Props[1].GlowSize = s.HotGlowSize = k.hotSize;
    for (TsGenState& p : s.Props) {
      p.GlowColor = static_cast<TColor>(RGB(255, 0, 0));
      p.FontColor = clBlack;
    }
    s.GlowColor = s.HotGlowColor = static_cast<TColor>(RGB(255, 0, 0));
    InstallSkin(manager, {s});
    auto* c = Add<TSkinProbe>(form, 0, 0, 120, 50);
    c->Data->SetSkinSection("LABEL");
    c->Data->SetHUEOffset(k.hue);
    if (k.cache) {
      c->Data->InitCacheBmp();
      FillBitmapRect32(PixelViewOf(c->Data->CacheBmp.get()), PixRect{0, 0, 120, 50}, RGB(0, 0, 0));
    } else {
      c->Data->CacheBmp.reset();
    }
    std::unique_ptr<TBitmap> b = Canvas32(120, 50, 0x00FFFFFF);
    const RECT r{20, 10, 100, 40};
    WriteSkinDataText(b->Canvas(), "MW", true, r, kLine, c->Data.get(), k.hot);
    GdiFlush();
    const std::string where = "size " + std::to_string(k.size) + "/" + std::to_string(k.hotSize) +
                              (k.hot ? " hot" : "") + " hue " + std::to_string(k.hue) + (k.cache ? "" : " no cache");
    // The canvas gets the text only.
    int notText = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 120; ++x) {
        const COLORREF p = PixelAt(b.get(), x, y);
        notText += GetRValue(p) != GetGValue(p) || GetGValue(p) != GetBValue(p);
      }
    EXPECT_EQ(notText, 0) << where;
    EXPECT_GT(CountPixels(b.get(), RGB(0, 0, 0)), 20) << where;
    if (!k.cache) {
      Free(c);
      continue;
    }
    int red = 0, green = 0, blue = 0;
    PixelView v = PixelViewOf(c->Data->CacheBmp.get());
    for (int y = 0; y < v.Height; ++y)
      for (int x = 0; x < v.Width; ++x) {
        const uint32_t p = v.At(x, y);
        red += ((p >> 16) & 0xFF) != 0;
        green += ((p >> 8) & 0xFF) != 0;
        blue += (p & 0xFF) != 0;
      }
    EXPECT_EQ(blue, 0) << where;
    EXPECT_EQ(red > 0, k.glowChannel == 16) << where;
    EXPECT_EQ(green > 0, k.glowChannel == 8) << where;
    Free(c);
  }
}

}  // namespace
}  // namespace qv::skin::probes
