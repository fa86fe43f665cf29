// The text writers: alpha kept on 32-bit caches, the disabled blend, the glow through a
// reused mask, and the ellipsis.
#include "gdi/skinned_text.h"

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
}

}  // namespace
}  // namespace qv::skin::probes
