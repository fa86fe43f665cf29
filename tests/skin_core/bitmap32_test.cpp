// Fills, tints, keyed and alpha copies, fades and the 32-bit picture painter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/bitmap32.h"
#include "core/pixel_math.h"
#include "core/skin_records.h"
#include "pixel_fixture.h"

namespace qv::skin {
namespace {

using test::Pic;
using test::Px;

// Counts the pixels of a picture equal to v.
int Count(Pic& p, uint32_t v) {
  int n = 0;
  for (uint32_t x : p.Pixels()) n += x == v;
  return n;
}

TEST(TacFast32, BindNeedsTwoByTwo) {
  for (auto [w, h, ok] : {std::tuple{1, 100, false}, {100, 1, false}, {2, 2, true}, {0, 0, false}}) {
    Pic p(std::max(w, 1), std::max(h, 1));
    PixelView v = p.View();
    v.Width = w;
    v.Height = h;
    TacFast32 f;
    f.Width = 77;
    EXPECT_EQ(f.BindBitmap(v), ok) << w << "x" << h;
    EXPECT_EQ(f.Width, ok ? w : 0);
  }
}

TEST(TacFast32, PixelsInColourOrder) {
  for (bool bottomUp : {false, true}) {
    Pic p(3, 3, 0, bottomUp);
    TacFast32 f;
    ASSERT_TRUE(f.BindBitmap(p.View()));
    EXPECT_EQ(f.RowStep, (bottomUp ? -1 : 1) * ptrdiff_t(p.Stride()) * 4);
    f.SetPixel(2, 1, 0x80112233);
    EXPECT_EQ(p(2, 1), 0x80332211u);
    EXPECT_EQ(f.GetPixel(2, 1), 0x80112233u);
  }
}

TEST(FillBitmapRect32, ClipsAtEveryEdge) {
  struct { PixRect r; int painted; } cases[] = {
      {{0, 0, 6, 5}, 30},    {{-3, -3, 2, 2}, 4},   {{4, 3, 100, 100}, 4}, {{-5, 1, 100, 2}, 6},
      {{2, -9, 3, 100}, 5},  {{6, 0, 9, 5}, 0},     {{0, 5, 6, 9}, 0},     {{3, 3, 1, 1}, 0},
      {{-10, -10, -1, -1}, 0}, {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 30},
  };
  for (bool bottomUp : {false, true})
    for (auto c : cases) {
      Pic p(6, 5, 0x01020304, bottomUp);
      FillBitmapRect32(p.View(), c.r, 0x0000FF);  // red
      EXPECT_EQ(Count(p, 0xFFFF0000u), c.painted) << c.r.Left << "," << c.r.Top << "," << c.r.Right << "," << c.r.Bottom;
      EXPECT_TRUE(p.GuardsIntact());
    }
}

TEST(FillBitmapRect32, NothingUnderTwoByTwo) {
  Pic p(1, 5, 0);
  FillBitmapRect32(p.View(), {0, 0, 1, 5}, 0xFFFFFF);
  EXPECT_EQ(Count(p, 0), 5);
}

// The whole picture, any size (FillBitmapRect32 leaves pictures under 2 x 2 alone), either
// row order; nothing beside it.
TEST(ClearPixels, EveryPixelTransparentBlackAndNothingBeside) {
  const struct {
    int32_t W, H;
  } sizes[] = {{1, 1}, {1, 5}, {6, 1}, {6, 5}, {33, 3}};
  for (bool bottomUp : {false, true})
    for (auto s : sizes) {
      SCOPED_TRACE(testing::Message() << s.W << "x" << s.H << (bottomUp ? " bottom-up" : ""));
      Pic p(s.W, s.H, 0xFF102030u, bottomUp);
      p.Pattern();
      ClearPixels(p.View());
      EXPECT_EQ(Count(p, 0), s.W * s.H);
      EXPECT_TRUE(p.GuardsIntact());
    }
  ClearPixels(PixelView{});  // no picture: nothing happens
}

TEST(TacFast32, FillRectSetsAlphaOfCallersValue) {
  Pic p(4, 4, 0);
  TacFast32 f;
  ASSERT_TRUE(f.BindBitmap(p.View()));
  uint32_t c = 0x00123456;
  f.FillRect({1, 1, 3, 3}, c);
  EXPECT_EQ(c, 0xFF123456u);
  EXPECT_EQ(Count(p, 0xFF123456u), 4);
}

TEST(FillBitmapFrame32, FourStrips) {
  Pic p(10, 8, 0);
  FillBitmapFrame32(p.View(), {0, 0, 10, 8}, 1, 2, 3, 1, 0xFFFFFF);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool frame = y < 2 || x < 1 || y >= 7 || x >= 7;
      EXPECT_EQ(p(x, y), frame ? 0xFFFFFFFFu : 0u) << x << "," << y;
    }
  // Strips hanging out of the picture are clipped.
  Pic q(4, 4, 0);
  FillBitmapFrame32(q.View(), {-2, -2, 6, 6}, 3, 3, 3, 3, 0xFFFFFF);
  EXPECT_EQ(Count(q, 0xFFFFFFFFu), 12);
  EXPECT_TRUE(q.GuardsIntact());
}

TEST(SetRectAlpha, SparesHolesAndClips) {
  Pic p(4, 3, 0x00102030);
  p.Ref(1, 1) = kHoleColor;
  p.Ref(2, 1) = 0x77FF00FF;  // hole colour but not an exact hole
  SetRectAlpha(p.View(), {-5, -5, 3, 100}, 0x80, true);
  EXPECT_EQ(p(0, 0), 0x80102030u);
  EXPECT_EQ(p(1, 1), kHoleColor);
  EXPECT_EQ(p(2, 1), 0x80FF00FFu);
  EXPECT_EQ(p(3, 0), 0x00102030u);
  SetRectAlpha(p.View(), {0, 0, 4, 3}, 0x40, false);
  EXPECT_EQ(p(1, 1), 0x40FF00FFu);
  SetRectAlpha(p.View(), {3, 3, 0, 0}, 0x00, false);  // inverted: nothing
  EXPECT_EQ(p(0, 0), 0x40102030u);
  EXPECT_TRUE(p.GuardsIntact());
}

TEST(BlendRectToColor, InclusiveRectClampedToLastPixel) {
  {
    Pic p(5, 4, 0x11000000);
    BlendRectToColor(p.View(), {0, 0, 5, 4}, 0, 0xFFFFFF);
    EXPECT_EQ(Count(p, 0x11FFFFFFu), 20);
    EXPECT_TRUE(p.GuardsIntact());
  }
  {
    Pic p(8, 8, 0);
    BlendRectToColor(p.View(), {2, 2, 4, 4}, 0, 0xFFFFFF);
    EXPECT_EQ(Count(p, 0x00FFFFFFu), 9);
    EXPECT_EQ(p(2, 2), 0x00FFFFFFu);
    EXPECT_EQ(p(4, 4), 0x00FFFFFFu);
  }
  {
    Pic p(3, 3, 0);
    BlendRectToColor(p.View(), {-4, -4, -1, -1}, 0, 0xFFFFFF);
    EXPECT_EQ(Count(p, 0), 9);
  }
}

TEST(BlendRectToColor, RoundsHalvesToEvenPerChannel) {
  Pic p(2, 2, Px(0x22, 1, 3, 5));
  // p = 0.5: red Round(0.5) = 0, green Round(1.5) = 2, blue Round(2.5) = 2 toward black.
  BlendRectToColor(p.View(), {0, 0, 1, 1}, 50, 0x000000);
  EXPECT_EQ(p(0, 0), Px(0x22, 0, 2, 2));
  // Red of the pixel mixes with the colour's low byte.
  Pic q(2, 2, Px(0, 0, 0, 0));
  BlendRectToColor(q.View(), {0, 0, 1, 1}, 0, 0x0000FF);
  EXPECT_EQ(q(1, 1), Px(0, 255, 0, 0));
  // Percents above 100 stay within a byte.
  Pic r(2, 2, Px(0, 200, 200, 200));
  BlendRectToColor(r.View(), {0, 0, 1, 1}, 255, 0);
  EXPECT_EQ(r(0, 0), Px(0, 255, 255, 255));
}

TEST(BlendBitmapToColor, SkipsExactHoles) {
  Pic p(3, 2, Px(0x80, 100, 50, 0));
  p.Ref(0, 0) = kHoleColor;
  p.Ref(1, 0) = 0xFFFF00FF;
  BlendBitmapToColor(p.View(), 0x0000C8, 0.5);  // red 200
  EXPECT_EQ(p(0, 0), kHoleColor);
  EXPECT_EQ(p(1, 0), Px(0xFF, 228, 0, 128));  // 0.5 * (255 - 200) + 200 = 227.5 -> 228
  EXPECT_EQ(p(2, 1), Px(0x80, 150, 25, 0));
}

TEST(TintByMask, WhiteKeepsBlackGivesColour) {
  Pic img(3, 3, Px(0x44, 10, 20, 30)), mask(3, 3, 0x00FFFFFF);
  mask.Ref(1, 1) = 0;
  mask.Ref(2, 2) = Px(0, 0, 128, 0);  // only green half
  TintByMask(img.View(), mask.View(), 0xFF0000);  // blue
  EXPECT_EQ(img(0, 0), Px(0x44, 9, 19, 30));      // (c - k) * 255 + k * 256 shr 8
  EXPECT_EQ(img(1, 1), Px(0x44, 0, 0, 255));
  EXPECT_EQ(img(2, 2), Px(0x44, 0, 10, 255));
  Pic other(3, 2, 0);
  TintByMask(img.View(), other.View(), 0xFFFFFF);  // sizes differ: nothing
  EXPECT_EQ(img(0, 0), Px(0x44, 9, 19, 30));
}

TEST(GrayBitmap, ThirdOfTheSum) {
  Pic p(2, 2, Px(0x55, 10, 11, 13));
  p.Ref(1, 1) = Px(0, 1, 2, 3);
  GrayBitmapKeyed(p.View(), Px(0, 1, 2, 3));
  EXPECT_EQ(p(0, 0), Px(0x55, 11, 11, 11));
  EXPECT_EQ(p(1, 1), Px(0, 1, 2, 3));
  GrayBitmap(p.View());
  EXPECT_EQ(p(1, 1), Px(0, 2, 2, 2));
}

TEST(HueAndSaturation, SpareGreyAndHoles) {
  Pic p(4, 1 + 1, Px(0x7F, 255, 0, 0));
  p.Ref(1, 0) = Px(0, 90, 90, 90);
  p.Ref(2, 0) = kHoleColor;
  p.Ref(3, 0) = 0xFFFF00FF;  // not an exact hole: hue turns
  ApplyHueOffset(p.View(), 120);
  EXPECT_EQ(p(0, 0), Px(0x7F, 0, 255, 0));
  EXPECT_EQ(p(1, 0), Px(0, 90, 90, 90));
  EXPECT_EQ(p(2, 0), kHoleColor);
  EXPECT_EQ(p(3, 0), ShiftHue(120, 0xFFFF00FF));
  ApplySaturation(p.View(), -100);
  EXPECT_EQ(p(0, 1), Px(0x7F, 85, 85, 85));
  EXPECT_EQ(p(2, 0), kHoleColor);
  ApplyHueOffset(PixelView{}, 10);  // nothing, no crash
  ApplySaturation(PixelView{}, 10);
}

TEST(PaintDisabledLook, GreyAndBlendVariants) {
  {
    Pic p(2, 2, Px(0, 0, 0, 0));
    TacBgSource bg;
    bg.FillColor = 0xFFFFFF;
    PaintDisabledLook(p.View(), SetOf(dkBlended), bg, {}, 0);
    EXPECT_EQ(p(1, 1), Px(0, 128, 128, 128));  // Round(127.5)
  }
  {
    Pic p(2, 2, Px(0, 30, 60, 90));
    TacBgSource bg;
    bg.FillColor = kHoleColor;  // unknown: the control's colour
    PaintDisabledLook(p.View(), SetOf(dkGrayed) | SetOf(dkBlended), bg, {}, 0x000000);
    EXPECT_EQ(p(0, 0), Px(0, 30, 30, 30));  // grey 60, then half toward black
  }
  {
    Pic p(2, 2, Px(0, 100, 100, 100)), back(6, 6, Px(0, 200, 200, 200));
    back.Ref(3, 3) = kHoleColor;  // a hole in the background keeps the control pixel
    TacBgSource bg{back.View(), 1, 1, 0, true};
    PaintDisabledLook(p.View(), SetOf(dkBlended), bg, {1, 1}, 0);
    EXPECT_EQ(p(0, 0), Px(0, 160, 160, 160));  // 0.6 * 200 + 0.4 * 100
    EXPECT_EQ(p(1, 1), Px(0, 100, 100, 100));
  }
  {
    // A "ready" background without a picture falls back to the fill colour.
    Pic p(2, 2, Px(0, 0, 0, 0));
    TacBgSource bg{PixelView{}, 0, 0, 0xFFFFFF, true};
    PaintDisabledLook(p.View(), SetOf(dkBlended), bg, {}, 0);
    EXPECT_EQ(p(0, 0), Px(0, 128, 128, 128));
  }
  {
    // Nothing known behind and no control colour: no blend toward the hole colour.
    Pic p(2, 2, Px(255, 10, 20, 30));
    PaintDisabledLook(p.View(), SetOf(dkBlended), MakeBgSource(PixelView{}, 0, 0), {}, kHoleColor);
    EXPECT_EQ(p(1, 1), Px(255, 10, 20, 30));
  }
}

// The fallback a caller passes in: its colour only when the fill colour is unknown, the share
// kept of the picture, and whether exact holes stay holes; pixels behind ignore it.
TEST(PaintDisabledLook, FallbackChosenByTheCaller) {
  const TacBlendFallback button{0x000000, 40, true};
  struct Case {
    const char* name;
    uint32_t fill;
    TacBlendFallback fallback;
    uint32_t want, wantHole;
  } cases[] = {
      {"unknown fill: the fallback colour, 40 kept, hole spared", kHoleColor, button, Px(0, 40, 40, 40), kHoleColor},
      {"known fill wins over the fallback colour", 0xFFFFFF, button, Px(0, 193, 193, 193), kHoleColor},
      {"half, holes not spared", 0x000000, TacBlendFallback{0x000000, 50, false}, Px(0, 50, 50, 50),
       Px(0, 128, 0, 128)},
      {"unknown fill and hole fallback: nothing", kHoleColor, TacBlendFallback{kHoleColor, 40, true},
       Px(0, 100, 100, 100), kHoleColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pic p(2, 1, Px(0, 100, 100, 100));
    p.Ref(1, 0) = kHoleColor;
    TacBgSource bg;
    bg.FillColor = c.fill;
    PaintDisabledLook(p.View(), SetOf(dkBlended), bg, {}, c.fallback);
    EXPECT_EQ(p(0, 0), c.want);
    EXPECT_EQ(p(1, 0), c.wantHole);
  }
  // Pixels behind: 40 per cent kept over them whatever the fallback says.
  Pic p(1, 1, Px(0, 100, 100, 100)), back(1, 1, Px(0, 200, 200, 200));
  PaintDisabledLook(p.View(), SetOf(dkBlended), TacBgSource{back.View(), 0, 0, 0, true}, {}, button);
  EXPECT_EQ(p(0, 0), Px(0, 160, 160, 160));
}

TEST(TacFastSum32, WeightEdges) {
  struct { uint8_t w; uint32_t d, s, out; } cases[] = {
      {255, 0xFF00FFFF, 0x12345678, 0xFE00FEFE},  // 255 -> 254, 0 stays 0
      {0, 0x00000000, 0xFF80FF01, 0xFE7FFE01},    // copies the source, 255 -> 254
      {128, 0xFF000000, 0x00FF0000, 0x7F7F0000},  // (255 * 128 + 127) shr 8 = 127
  };
  for (auto c : cases) {
    Pic d(2, 2, c.d), s(2, 2, c.s);
    BlendBitmapsEqualSize(d.View(), s.View(), c.w);
    EXPECT_EQ(d(1, 0), c.out) << int(c.w);
  }
  Pic d(2, 2, 0), s(3, 2, 0xFFFFFFFF);
  BlendBitmapsEqualSize(d.View(), s.View(), 0);  // sizes differ
  EXPECT_EQ(Count(d, 0), 4);
  Pic d1(1, 1, 0), s1(1, 1, 0xFFFFFFFF);
  BlendBitmapsEqualSize(d1.View(), s1.View(), 0);  // under 2 x 2
  EXPECT_EQ(d1(0, 0), 0u);
}

// Reference of BlendBitmapPart: the destination pixel at DstPos + o takes the blend of the
// source pixel SrcRect.TopLeft + o, for o inside both pictures after the edge rules.
TEST(BlendBitmapPart, ClipsAgainstBothPictures) {
  struct { PixRect sr; PixPoint pos; } cases[] = {
      {{0, 0, 4, 4}, {0, 0}},   {{0, 0, 4, 4}, {-2, -1}}, {{-2, -1, 3, 3}, {1, 1}},
      {{1, 1, 9, 9}, {4, 3}},   {{0, 0, 4, 4}, {6, 0}},   {{0, 0, 4, 4}, {0, 5}},
      {{4, 0, 9, 9}, {0, 0}},   {{2, 2, 2, 5}, {0, 0}},   {{0, 0, 100, 100}, {-100, -100}},
      {{-50, -50, 4, 4}, {0, 0}},
  };
  for (auto c : cases) {
    Pic d(6, 5, 0), s(4, 4, 0);
    s.Pattern(7);
    BlendBitmapPart(d.View(), s.View(), 0, c.sr, c.pos);
    // Expected by walking the rules in 64 bits.
    int64_t l = c.sr.Left, t = c.sr.Top, r = c.sr.Right, b = c.sr.Bottom, x = c.pos.X, y = c.pos.Y;
    if (x < 0) { l -= x; x = 0; }
    if (y < 0) { t -= y; y = 0; }
    if (l < 0) { x -= l; l = 0; }
    if (t < 0) { y -= t; t = 0; }
    for (int dy = 0; dy < 5; ++dy)
      for (int dx = 0; dx < 6; ++dx) {
        const int64_t sx = dx - x + l, sy = dy - y + t;
        const bool in = dx >= x && dy >= y && sx < r && sy < b && sx >= l && sy >= t && sx < 4 && sy < 4;
        uint32_t want = 0;
        if (in)
          for (int k = 0; k < 4; ++k)
            want |= ((((s(int(sx), int(sy)) >> (8 * k)) & 0xFF) * 255 + 127) >> 8) << (8 * k);
        EXPECT_EQ(d(dx, dy), want) << "case " << c.sr.Left << "," << c.sr.Top << " at " << dx << "," << dy;
      }
    EXPECT_TRUE(d.GuardsIntact());
  }
}

TEST(BlendBitmapPart, SamePictureOverlapping) {
  Pic p(6, 6, 0);
  p.Pattern(3);
  BlendBitmapPart(p.View(), p.View(), 0, {0, 0, 4, 4}, {1, 1});
  EXPECT_TRUE(p.GuardsIntact());
}

TEST(BlendKeyedBitmap, WalksAndStops) {
  Pic src(3, 3, Px(0, 200, 100, 0));
  src.Ref(1, 1) = 0x00FF00FF;
  {
    Pic d(4, 4, Px(0x33, 0, 0, 100));
    BlendKeyedBitmap(d.View(), 0, 0, src.View(), {0, 0, 2, 2}, 0.0, 0x00FF00FF);  // inclusive: 3 x 3
    EXPECT_EQ(d(2, 2), Px(0x33, 200, 100, 0));
    EXPECT_EQ(d(1, 1), Px(0x33, 0, 0, 100));  // key skipped
    EXPECT_EQ(d(3, 3), Px(0x33, 0, 0, 100));
  }
  {
    Pic d(4, 4, Px(0, 0, 0, 100));
    BlendKeyedBitmap(d.View(), -1, 0, src.View(), {0, 0, 2, 2}, 0.0, 0x00FF00FF);
    EXPECT_EQ(Count(d, Px(0, 0, 0, 100)), 16);  // a negative destination column ends every row
  }
  {
    Pic d(4, 4, Px(0, 0, 0, 100));
    BlendKeyedBitmap(d.View(), 0, 0, src.View(), {0, 0, 2, 2}, 1.0, 0x00FF00FF);
    EXPECT_EQ(Count(d, Px(0, 0, 0, 100)), 16);  // Blend 1 keeps the destination
    BlendKeyedBitmap(d.View(), 0, 0, src.View(), {0, 0, 2, 2}, 0.5, 0x00FF00FF);
    EXPECT_EQ(d(0, 0), Px(0, 100, 50, 50));
  }
  {
    // A negative source top moves the destination down; bottom and right are limited.
    Pic d(5, 5, 0);
    BlendKeyedBitmap(d.View(), 3, 3, src.View(), {-1, -1, 50, 50}, 0.0, 0x12345678);
    EXPECT_EQ(d(4, 4), Px(0, 200, 100, 0));
    EXPECT_EQ(d(3, 4), 0u);
    EXPECT_TRUE(d.GuardsIntact());
  }
  {
    Pic d(3, 3, 0);
    BlendKeyedBitmap(d.View(), 1, 1, src.View(), {0, 0, 2, 2}, std::nan(""), 0x12345678);
    EXPECT_TRUE(d.GuardsIntact());
  }
}

TEST(CrossFadeBitmaps, WeightsAndMask) {
  Pic a(3, 2, Px(0x11, 200, 0, 100)), b(3, 2, Px(0x22, 0, 200, 100));
  struct { uint16_t w; uint32_t out; } cases[] = {
      {256, Px(0x99, 200, 0, 100)}, {0, Px(0x99, 0, 200, 100)}, {128, Px(0x99, 100, 100, 100)},
      {1000, Px(0x99, 255, 0, 100)},  // out-of-range weights stay within a byte
  };
  for (auto c : cases) {
    Pic d(3, 2, 0x99000000);
    CrossFadeBitmaps(d.View(), a.View(), b.View(), nullptr, c.w);
    EXPECT_EQ(d(2, 1), c.out) << c.w;
  }
  Pic mask(3, 2, Px(0, 255, 0, 128));
  Pic d(3, 2, 0x99000000);
  PixelView mv = mask.View();
  CrossFadeBitmaps(d.View(), a.View(), b.View(), &mv, 0);
  EXPECT_EQ(d(0, 0), Px(0x99, 199, 200, 100));  // (255 * 200 + 0) shr 8 = 199
  // Smaller destination or mask: nothing.
  Pic small(2, 2, 0x5);
  CrossFadeBitmaps(small.View(), a.View(), b.View(), nullptr, 256);
  EXPECT_EQ(Count(small, 0x5), 4);
  PixelView smv = small.View();
  Pic d2(3, 2, 0x7);
  CrossFadeBitmaps(d2.View(), a.View(), b.View(), &smv, 256);
  EXPECT_EQ(Count(d2, 0x7), 6);
}

TEST(CopyBitmapKeyed, KeyAlphaAndClipping) {
  Pic s(3, 3, Px(0x10, 1, 2, 3));
  s.Ref(1, 1) = Px(0, 0x40, 0x50, 0x60);  // the key $605040 in pixel order, alpha 0
  s.Ref(2, 2) = Px(0x80, 0x40, 0x50, 0x60);  // same colour but alpha 128
  for (auto [x, y] : {std::pair{0, 0}, {-1, -1}, {2, 2}, {-3, 0}, {4, 4}, {-2, 3}}) {
    Pic d(4, 4, 0);
    CopyBitmapKeyed(d.View(), s.View(), x, y, 0x605040);
    for (int dy = 0; dy < 4; ++dy)
      for (int dx = 0; dx < 4; ++dx) {
        const int sx = dx - x, sy = dy - y;
        uint32_t want = 0;
        if (sx >= 0 && sy >= 0 && sx < 3 && sy < 3 && !(sx == 1 && sy == 1)) want = s(sx, sy) | 0xFF000000u;
        EXPECT_EQ(d(dx, dy), want) << x << "," << y << " at " << dx << "," << dy;
      }
    EXPECT_TRUE(d.GuardsIntact());
  }
  Pic d(3, 3, 0);
  CopyBitmapKeyed(d.View(), s.View(), 0, 0, 0x605040, true);  // 24-bit compare ignores alpha
  EXPECT_EQ(d(2, 2), 0u);
}

TEST(CopyFromSourceWhereKey, HolesTakeTheSource) {
  Pic src(4, 4, 0);
  src.Pattern(5);
  Pic d(4, 4, Px(0, 1, 1, 1));
  d.Ref(0, 0) = 0x00FF00FF;
  d.Ref(1, 0) = 0xAAFF00FF;
  d.Ref(3, 3) = 0x00FF00FF;
  CopyFromSourceWhereKey(d.View(), src.View(), {0, 0, 10, 10}, {1, 1, 3, 3}, nullptr, {});
  EXPECT_EQ(d(0, 0), src(1, 1));
  EXPECT_EQ(d(1, 0), src(2, 1));
  EXPECT_EQ(d(3, 3), 0x00FF00FFu);  // block limited to the source's width minus SrcRect.Left
  EXPECT_EQ(d(2, 2), Px(0, 1, 1, 1));
  // With a key picture.
  Pic key(8, 8, 0);
  key.Ref(6, 5) = 0x00FF00FF;  // corner 17 of a 8 x 8 image, frame 8 x 8, WR 2, WB 3 -> (6, 5)
  const PixPoint o = MaskCornerOrigin({0, 0, 8, 8}, 8, 8, 2, 3, 17);
  EXPECT_EQ(o, (PixPoint{6, 5}));
  EXPECT_EQ(MaskCornerOrigin({1, 2, 9, 10}, 8, 8, 2, 3, 14), (PixPoint{7, 2}));
  EXPECT_EQ(MaskCornerOrigin({1, 2, 9, 10}, 8, 8, 2, 3, 16), (PixPoint{1, 7}));
  EXPECT_EQ(MaskCornerOrigin({1, 2, 9, 10}, 8, 8, 2, 3, 99), (PixPoint{1, 2}));
  Pic d2(4, 4, Px(0, 1, 1, 1));
  PixelView kv = key.View();
  CopyFromSourceWhereKey(d2.View(), src.View(), {-1, -1, 3, 3}, {0, 0, 4, 4}, &kv, o);
  EXPECT_EQ(Count(d2, Px(0, 1, 1, 1)), 16);  // that key pixel maps to (-1, -1): clipped
  CopyFromSourceWhereKey(d2.View(), src.View(), {1, 1, 3, 3}, {0, 0, 4, 4}, &kv, o);
  EXPECT_EQ(d2(1, 1), src(0, 0));
  EXPECT_EQ(Count(d2, Px(0, 1, 1, 1)), 15);
  EXPECT_TRUE(d2.GuardsIntact());
}

TEST(DrawAlphaBitmap, PerPixelAlpha) {
  Pic s(3, 1 + 1, 0);
  s.Ref(0, 0) = Px(0, 255, 255, 255);
  s.Ref(1, 0) = Px(128, 255, 0, 0);
  s.Ref(2, 0) = Px(255, 10, 20, 30);
  Pic d(3, 2, Px(0, 0, 0, 200));
  DrawAlphaBitmap({0, 0, 3, 1}, {0, 0, 3, 1}, d.View(), s.View(), TacBgSource{}, false);
  EXPECT_EQ(d(0, 0), Px(0, 0, 0, 200));       // alpha 0: unchanged
  EXPECT_EQ(d(1, 0), Px(128, 127, 0, 100));   // ((255 - 0) * 128 + 0) shr 8; alpha 0 -> 128
  EXPECT_EQ(d(2, 0), Px(255, 9, 19, 30));     // (s * 255 + d) shr 8
  EXPECT_EQ(d(0, 1), Px(0, 0, 0, 200));
}

TEST(DrawAlphaBitmap, BlockClipping) {
  struct { PixRect dr, sr; } cases[] = {
      {{0, 0, 4, 4}, {0, 0, 4, 4}},   {{-2, -1, 2, 3}, {0, 0, 4, 4}}, {{0, 0, 4, 4}, {-1, -3, 3, 1}},
      {{3, 2, 9, 9}, {0, 0, 9, 9}},   {{0, 0, 2, 9}, {2, 1, 9, 9}},   {{5, 0, 9, 9}, {0, 0, 4, 4}},
      {{-9, -9, -1, -1}, {0, 0, 8, 8}}, {{1, 1, 3, 3}, {1, 1, 1, 3}},
  };
  for (auto c : cases) {
    Pic s(4, 4, 0), d(5, 4, 0);
    s.Pattern(11);
    for (uint32_t& v : s.mem) v |= 0xFF000000u;  // opaque: a copy
    DrawAlphaBitmap(c.dr, c.sr, d.View(), s.View(), TacBgSource{}, false);
    int64_t w = std::min(c.dr.Width(), c.sr.Width()), h = std::min(c.dr.Height(), c.sr.Height());
    int64_t dl = c.dr.Left, sl = c.sr.Left, dt = c.dr.Top, st = c.sr.Top;
    if (std::min(dl, sl) < 0) { const int64_t m = -std::min(dl, sl); dl += m; sl += m; w -= m; }
    if (std::min(dt, st) < 0) { const int64_t m = -std::min(dt, st); dt += m; st += m; h -= m; }
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        const int64_t sx = x - dl + sl, sy = y - dt + st;
        const bool in = x >= dl && y >= dt && x < dl + w && y < dt + h && sx < 4 && sy < 4;
        uint32_t want = 0;
        if (in) {
          const uint32_t sp = s(int(sx), int(sy));
          // (s * 255 + 0) shr 8 per channel, alpha 255.
          want = 0xFF000000u;
          for (int k = 0; k < 3; ++k) want |= ((((sp >> (8 * k)) & 0xFF) * 255) >> 8) << (8 * k);
        }
        EXPECT_EQ(d(x, y), want) << c.dr.Left << "," << c.dr.Top << " at " << x << "," << y;
      }
    EXPECT_TRUE(d.GuardsIntact());
  }
}

TEST(DrawAlphaBitmap, ReadyBackgroundFillsHoles) {
  Pic s(4, 1 + 1, Px(255, 9, 9, 9));
  s.Ref(1, 0) = kHoleColor;
  s.Ref(3, 0) = kHoleColor;
  Pic back(4, 4, Px(0, 70, 70, 70));
  TacBgSource bg{back.View(), 1, 0, 0, true};
  Pic d(4, 2, Px(0, 1, 2, 3));
  DrawAlphaBitmap({0, 0, 4, 2}, {0, 0, 4, 2}, d.View(), s.View(), bg, false);
  EXPECT_EQ(d(1, 0), Px(0, 1, 2, 3));  // skipped
  Pic d2(4, 2, Px(0, 1, 2, 3));
  DrawAlphaBitmap({0, 0, 4, 2}, {0, 0, 4, 2}, d2.View(), s.View(), bg, true);
  EXPECT_EQ(d2(1, 0), Px(255, 70, 70, 70));
  EXPECT_EQ(d2(2, 0), Px(255, 8, 8, 8));
  EXPECT_EQ(d2(3, 0), Px(0, 1, 2, 3));  // background column 4 lies outside: rest of row untouched
  // A ready answer without a picture is taken as not ready.
  Pic d3(4, 2, Px(0, 1, 2, 3));
  DrawAlphaBitmap({0, 0, 4, 2}, {0, 0, 4, 2}, d3.View(), s.View(), TacBgSource{PixelView{}, 0, 0, 0, true}, true);
  EXPECT_TRUE(d3.GuardsIntact());
}

TEST(DrawBitmap32, TransparencyAndAlpha) {
  struct { uint32_t s, d; int32_t tr; uint32_t out; } cases[] = {
      {Px(0, 255, 255, 255), Px(7, 1, 2, 3), 0, Px(7, 1, 2, 3)},
      {Px(255, 200, 0, 100), Px(7, 0, 100, 100), 50, Px(7, (200 * 127) >> 8, (100 * 129) >> 8, (100 * 127 + 100 * 129) >> 8)},
      {Px(255, 200, 0, 100), Px(7, 0, 100, 100), 100, Px(7, 0, 100, 100)},
      {Px(255, 200, 0, 100), Px(7, 0, 100, 100), 250, Px(7, 0, 100, 100)},   // limited to 100
      {Px(255, 200, 0, 100), Px(7, 0, 100, 100), -40, Px(7, 199, 0, 100)},   // limited to 0
  };
  for (auto c : cases) {
    Pic s(2, 2, c.s), d(2, 2, c.d);
    DrawBitmap32({0, 0, 2, 2}, {0, 0, 2, 2}, d.View(), s.View(), TacBgSource{}, false, kClNone, c.tr, false);
    EXPECT_EQ(d(1, 1), c.out) << c.tr;
  }
}

TEST(DrawBitmap32, BlendColourAndBackgroundAlpha) {
  Pic s(2, 2, Px(255, 30, 60, 90));  // grey 60
  Pic d(2, 2, Px(0, 0, 0, 0));
  DrawBitmap32({0, 0, 2, 2}, {0, 0, 2, 2}, d.View(), s.View(), TacBgSource{}, false, 0x0080FF, 0, false);
  // Target: red min(Round(60 * 255 / 255), 255) = 60, green Round(60 * 128 / 255) = 30, blue 0.
  EXPECT_EQ(d(0, 0), Px(0, (60 * 255) >> 8, (30 * 255) >> 8, 0));
  // A ready background raises the destination alpha to the source's.
  Pic back(2, 2, 0);
  Pic s2(2, 2, Px(0x90, 0, 0, 0)), d2(2, 2, Px(0x20, 0, 0, 0));
  s2.Ref(1, 1) = kHoleColor;
  DrawBitmap32({0, 0, 2, 2}, {0, 0, 2, 2}, d2.View(), s2.View(), TacBgSource{back.View(), 0, 0, 0, true}, false,
               kClNone, 0, false);
  EXPECT_EQ(d2(0, 0) >> 24, 0x90u);
  EXPECT_EQ(d2(1, 1), Px(0x20, 0, 0, 0));
}

TEST(DrawBitmap32, ReflectionFadesBelow) {
  Pic s(2, 8, 0);
  for (int y = 0; y < 8; ++y) s.Ref(0, y) = s.Ref(1, y) = Px(255, 30 * y, 0, 0);
  s.Ref(1, 5) = kHoleColor;
  Pic d(2, 20, 0);
  DrawBitmap32({0, 0, 2, 8}, {0, 0, 2, 8}, d.View(), s.View(), TacBgSource{}, false, kClNone, 0, true);
  // n = min(20 - 8 - 1, 8 div 2 - 1) = 3 rows; F = 255, 192, 129 (step 255 div 4 = 63).
  const int f[3] = {255, 192, 129};
  for (int i = 1; i <= 3; ++i) {
    const int srcRow = 8 - 1 - i;
    const int w = (255 / 3) * f[i - 1] / 255;
    EXPECT_EQ(d(0, 8 + i), Px(0, (30 * srcRow * w) >> 8, 0, 0)) << i;
  }
  EXPECT_EQ(d(1, 10), 0u);  // source row 5 of column 1 is a hole
  EXPECT_EQ(d(0, 12), 0u);
  // A destination without room below: no reflection, no writes outside.
  Pic d2(2, 9, 0);
  DrawBitmap32({0, 0, 2, 8}, {0, 0, 2, 8}, d2.View(), s.View(), TacBgSource{}, false, kClNone, 0, true);
  EXPECT_TRUE(d2.GuardsIntact());
  // Rectangles far outside both pictures.
  Pic d3(4, 4, 0);
  DrawBitmap32({-100, -100, 2, 2}, {0, 0, 102, 102}, d3.View(), s.View(), TacBgSource{}, false, kClNone, 0, true);
  DrawBitmap32({0, -50, 2, -40}, {0, 0, 2, 10}, d3.View(), s.View(), TacBgSource{}, false, kClNone, 0, true);
  EXPECT_TRUE(d3.GuardsIntact());
}

}  // namespace
}  // namespace qv::skin
namespace qv::skin {
namespace {

// The per-frame blends against their per-pixel formulas on random pixels, for widths that
// are and are not multiples of four.
TEST(FrameBlends, MatchPerPixelFormulas) {
  auto ch = [](uint32_t v, int k) { return int((v >> (8 * k)) & 255); };
  for (int w : {1 + 1, 4, 7, 13, 33}) {
    test::Pic a(w, 3, 0), b(w, 3, 0), d0(w, 3, 0);
    a.Pattern(1);
    b.Pattern(2);
    d0.Pattern(3);
    for (uint8_t weight : {0, 1, 100, 254, 255}) {
      test::Pic d = d0;
      BlendBitmapsEqualSize(d.View(), a.View(), weight);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < w; ++x) {
          uint32_t want = 0;
          for (int k = 0; k < 4; ++k)
            want |= uint32_t((ch(d0(x, y), k) * weight + ch(a(x, y), k) * (255 - weight) + 127) >> 8) << (8 * k);
          ASSERT_EQ(d(x, y), want) << w << " " << int(weight);
        }
    }
    for (uint16_t weight : {0, 77, 256}) {
      test::Pic d = d0;
      CrossFadeBitmaps(d.View(), a.View(), b.View(), nullptr, weight);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < w; ++x) {
          uint32_t want = d0(x, y) & 0xFF000000u;
          for (int k = 0; k < 3; ++k)
            want |= uint32_t((weight * (ch(a(x, y), k) - ch(b(x, y), k)) + ch(b(x, y), k) * 256) >> 8) << (8 * k);
          ASSERT_EQ(d(x, y), want) << w << " " << weight;
        }
    }
    {
      test::Pic d = d0;
      DrawAlphaBitmap({0, 0, w, 3}, {0, 0, w, 3}, d.View(), a.View(), TacBgSource{}, false);
      test::Pic e = d0;
      DrawBitmap32({0, 0, w, 3}, {0, 0, w, 3}, e.View(), a.View(), TacBgSource{}, false, kClNone, 0, false);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < w; ++x) {
          const uint32_t s = a(x, y), dp = d0(x, y);
          const int al = ch(s, 3), da = ch(dp, 3);
          uint32_t colour = 0;
          for (int k = 0; k < 3; ++k) colour |= uint32_t(((ch(s, k) - ch(dp, k)) * al + ch(dp, k) * 256) >> 8) << (8 * k);
          ASSERT_EQ(d(x, y), colour | (uint32_t(da + al * (255 - da) / 255) << 24)) << w;
          ASSERT_EQ(e(x, y), colour | (dp & 0xFF000000u)) << w;
        }
    }
  }
}

// Every source alpha over every destination alpha (colour bytes from both), in rows of four
// and of sixteen pixels: the four- and the eight-pixel steps each meet every pair.
TEST(FrameBlends, EveryAlphaPairInVectorSteps) {
  for (int32_t w : {4, 16}) {
    const int32_t h = 256 * 256 / w;
    test::Pic src(w, h, 0), d0(w, h, 0);
    for (int32_t i = 0; i < 256 * 256; ++i) {
      const uint32_t a = uint32_t(i) >> 8, da = uint32_t(i) & 255;
      src.Ref(i % w, i / w) = a << 24 | (255 - da) << 16 | a << 8 | da;
      d0.Ref(i % w, i / w) = da << 24 | a << 16 | (255 - a) << 8 | (da ^ 0x5A);
    }
    test::Pic d = d0, e = d0;
    DrawAlphaBitmap({0, 0, w, h}, {0, 0, w, h}, d.View(), src.View(), TacBgSource{}, false);
    DrawBitmap32({0, 0, w, h}, {0, 0, w, h}, e.View(), src.View(), TacBgSource{}, false, kClNone, 0, false);
    for (int32_t i = 0; i < 256 * 256; ++i) {
      const uint32_t s = src(i % w, i / w), dp = d0(i % w, i / w), a = s >> 24, da = dp >> 24;
      uint32_t colour = 0;
      for (int k = 0; k < 3; ++k) {
        const uint32_t sc = (s >> (8 * k)) & 255, dc = (dp >> (8 * k)) & 255;
        colour |= ((sc * a + dc * (256 - a)) >> 8) << (8 * k);
      }
      ASSERT_EQ(d(i % w, i / w), colour | (da + a * (255 - da) / 255) << 24) << w << " " << a << " " << da;
      ASSERT_EQ(e(i % w, i / w), colour | (dp & 0xFF000000u)) << w << " " << a << " " << da;
    }
  }
}

TEST(FrameBlends, PictureOntoItself) {
  test::Pic p(9, 3, 0);
  p.Pattern(4);
  test::Pic q = p;
  DrawAlphaBitmap({1, 0, 9, 3}, {0, 0, 8, 3}, p.View(), p.View(), TacBgSource{}, false);
  // Left to right, each pixel reads its already drawn left neighbour.
  for (int y = 0; y < 3; ++y)
    for (int x = 1; x < 9; ++x) {
      const uint32_t s = q(x - 1, y), dp = q(x, y);
      const uint32_t a = s >> 24;
      uint32_t c = 0;
      for (int k = 0; k < 3; ++k) {
        const uint32_t sc = (s >> (8 * k)) & 255, dc = (dp >> (8 * k)) & 255;
        c |= ((sc * a + dc * (256 - a)) >> 8) << (8 * k);
      }
      const uint32_t da = dp >> 24;
      q.Ref(x, y) = c | ((da + a * (255 - da) / 255) << 24);
    }
  EXPECT_EQ(p.Pixels(), q.Pixels());
  CrossFadeBitmaps(p.View(), p.View(), q.View(), nullptr, 128);  // the same pixels in place
  EXPECT_TRUE(p.GuardsIntact());
}

}  // namespace
}  // namespace qv::skin
namespace qv::skin {
namespace {

// Coordinates at the ends of the 32-bit range: nothing overflows, nothing is written outside.
TEST(ExtremeCoordinates, EveryRoutineStaysInside) {
  const int32_t lo = INT32_MIN, hi = INT32_MAX;
  const PixRect rects[] = {{lo, lo, hi, hi}, {hi, hi, lo, lo}, {lo, 0, 3, hi}, {hi - 1, hi - 1, hi, hi},
                           {lo, lo, lo + 1, lo + 1}, {-1, -1, 2, 2}};
  const PixPoint points[] = {{lo, lo}, {hi, hi}, {lo, hi}, {-1, 2}};
  for (const PixRect& r : rects) {
    test::Pic d(5, 4, 0), s(4, 3, 0), k(4, 3, kHoleColor);
    s.Pattern(2);
    const PixelView dv = d.View(), sv = s.View(), kv = k.View();
    FillBitmapRect32(dv, r, 0x123456);
    FillBitmapFrame32(dv, r, hi, lo, hi, lo, 0x123456);
    FillBitmapFrame32(dv, r, 1, 1, 1, 1, 0x123456);
    SetRectAlpha(dv, r, 9, true);
    BlendRectToColor(dv, r, 50, 0xFFFFFF);
    BlendKeyedBitmap(dv, r.Left, r.Top, sv, r, 0.5, 0);
    DrawAlphaBitmap(r, r, dv, sv, TacBgSource{sv, lo, hi, 0, true}, true);
    DrawBitmap32(r, r, dv, sv, TacBgSource{sv, hi, lo, 0, true}, true, 0x808080, 30, true);
    DrawBitmap32(r, {0, 0, 4, 3}, dv, sv, TacBgSource{}, false, kClNone, 0, true);
    for (const PixPoint& p : points) {
      BlendBitmapPart(dv, sv, 7, r, p);
      CopyBitmapKeyed(dv, sv, p.X, p.Y, 0);
      CopyFromSourceWhereKey(dv, sv, r, r, &kv, p);
      CopyFromSourceWhereKey(dv, sv, r, {p.X, p.Y, 0, 0}, nullptr, {});
      PaintDisabledLook(dv, SetOf(dkBlended), TacBgSource{sv, hi, hi, 0, true}, p, 0);
      (void)MaskCornerOrigin(r, hi, hi, lo, lo, 17);
    }
    EXPECT_TRUE(d.GuardsIntact());
    EXPECT_TRUE(s.GuardsIntact());
  }
}

}  // namespace
}  // namespace qv::skin
namespace qv::skin {
namespace {

TEST(HueAndSaturation, ZeroLeavesPixelsAlone) {
  // Hue 10.3 degrees: a literal turn by 0 would round it to 10 and change the pixel.
  const uint32_t px = Px(0x40, 200, 34, 3);
  ASSERT_NE(ShiftHue(0, px), px);
  test::Pic p(3, 2, px);
  ApplyHueOffset(p.View(), 0);
  ApplySaturation(p.View(), 0);
  for (uint32_t v : p.Pixels()) EXPECT_EQ(v, px);
}

}  // namespace
}  // namespace qv::skin

namespace qv::skin {
namespace {

// Premultiplied over against its per-byte formula, for every width up to two vector blocks
// and tails of each length; pixels with colour above their alpha saturate at 255.
TEST(OverPremultipliedRow, MatchesThePerByteFormula) {
  auto over = [](uint32_t s, uint32_t d) {
    const uint32_t k = 255 - (s >> 24);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const uint32_t c = ((s >> (8 * i)) & 255) + (((d >> (8 * i)) & 255) * k + 127) / 255;
      v |= std::min<uint32_t>(c, 255) << (8 * i);
    }
    return v;
  };
  uint32_t seed = 7;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int n = 0; n <= 19; ++n) {
    for (int round = 0; round < 200; ++round) {
      std::vector<uint32_t> s(size_t(n) + 1), d(size_t(n) + 1);
      for (int i = 0; i < n; ++i) {
        const uint32_t pick = next() % 5;
        s[size_t(i)] = pick == 0 ? 0 : pick == 1 ? next() | 0xFF000000u : pick == 2 ? kHoleColor : next();
        d[size_t(i)] = next();
      }
      s[size_t(n)] = d[size_t(n)] = 0x5A5A5A5Au;  // one past the end stays untouched
      std::vector<uint32_t> want = d;
      for (int i = 0; i < n; ++i) want[size_t(i)] = over(s[size_t(i)], d[size_t(i)]);
      OverPremultipliedRow(d.data(), s.data(), n);
      ASSERT_EQ(d, want) << n;
    }
  }
  // Every alpha over every destination byte: the division by 255 is exact.
  std::vector<uint32_t> s(256 * 256), d(256 * 256), want(256 * 256);
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t b = 0; b < 256; ++b) {
      const size_t i = a * 256 + b;
      s[i] = a << 24 | (a / 2) << 16 | (a / 3);
      d[i] = b * 0x01010101u;
      want[i] = over(s[i], d[i]);
    }
  OverPremultipliedRow(d.data(), s.data(), int32_t(d.size()));
  EXPECT_EQ(d, want);
}

}  // namespace
}  // namespace qv::skin

namespace qv::skin {
// The whole-picture premultiply against the per-pixel rule: every alpha with every channel
// value, the exact hole colour and the hole colour with alpha.
TEST(PremultiplyAlpha, MatchesThePerPixelRule) {
  TacSkinImage img;
  img.Width = 256;
  img.Height = 258;
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t c = 0; c < 256; ++c) img.Pixels.push_back(a << 24 | c << 16 | (255 - c) << 8 | (c * 37 & 0xFF));
  for (uint32_t p : {kHoleColor, 0xFFFF00FFu, 0x80FF00FFu, 0x00FFFFFFu, 0u, 0xFFFFFFFFu}) img.Pixels.push_back(p);
  img.Pixels.resize(size_t(img.Width) * size_t(img.Height), 0x7F123456u);
  const std::vector<uint32_t> before = img.Pixels;
  PremultiplyAlpha(img);
  for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(img.Pixels[i], PremultipliedPixel(before[i])) << std::hex << before[i];
  // Pictures whose pixel count is no multiple of the vector width: the tail too.
  for (int w = 1; w <= 9; ++w) {
    TacSkinImage small;
    small.Width = w;
    small.Height = 1;
    small.Pixels.assign(before.begin() + 65530, before.begin() + 65530 + w);  // opaque ones, then the holes
    PremultiplyAlpha(small);
    for (int i = 0; i < w; ++i) ASSERT_EQ(small.Pixels[i], PremultipliedPixel(before[65530 + i])) << w << " " << i;
  }
  // Runs of one kind (opaque, alpha 0) beside the hole colour and mixed runs, at every
  // position of a vector step (eight pixels, then four, then one by one).
  const uint32_t runs[][4] = {
      {0xFF102030u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFF00FFu}, {0x00102030u, 0x00FFFFFFu, 0u, 0x00000001u},
      {0x00102030u, kHoleColor, 0x00FFFFFFu, 0u},          {kHoleColor, kHoleColor, kHoleColor, kHoleColor},
      {0xFF102030u, 0x00102030u, 0xFF102030u, 0x00102030u}, {0xFF102030u, 0xFF102030u, 0xFF102030u, kHoleColor},
      {0x80FF00FFu, 0x00FF00FEu, 0x01FFFFFFu, 0x00FFFFFFu},
  };
  for (const auto& run : runs)
    for (int shift = 0; shift < 12; ++shift) {
      TacSkinImage r;
      r.Width = 19;
      r.Height = 1;
      r.Pixels.assign(19, 0xFF404040u);
      for (int i = 0; i < 4; ++i) r.Pixels[shift + i] = run[i];
      const std::vector<uint32_t> was = r.Pixels;
      PremultiplyAlpha(r);
      for (int i = 0; i < 19; ++i) ASSERT_EQ(r.Pixels[i], PremultipliedPixel(was[i])) << shift << " " << std::hex << was[i];
    }
}

// The decoders' form: from a source row in the other byte order into another row, every
// alpha with every channel value, the holes, and runs starting at every pixel of a step.
TEST(PremultiplyPixels, FromTheOtherByteOrderIntoAnotherRow) {
  std::vector<uint32_t> source;
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t c = 0; c < 256; ++c) source.push_back(a << 24 | c << 16 | (255 - c) << 8 | (c * 37 & 0xFF));
  for (uint32_t p : {kHoleColor, 0xFFFF00FFu, 0x80FF00FFu, 0x00FFFFFFu, 0u, 0xFFFFFFFFu}) source.push_back(p);
  for (int k = 0; k < 16; ++k) source.push_back(k % 3 ? 0xFF102030u : kHoleColor);
  for (size_t start = 0; start < 9; ++start) {
    const size_t n = source.size() - start;
    std::vector<uint32_t> target(n, 0x12345678u);
    PremultiplyPixels<true>(target.data(), source.data() + start, n);
    for (size_t i = 0; i < n; ++i)
      ASSERT_EQ(target[i], PremultipliedPixel(ExchangeRedBlue(source[start + i]))) << start << " " << std::hex << source[start + i];
  }
}

// Pictures without alpha of their own made opaque: alpha 255 everywhere but on the hole colour
// of any alpha, which becomes the exact hole; rows of every length up to past two vector steps
// and starting at every pixel of a step, so that the eight-, four- and one-pixel bodies each
// meet every kind of pixel.
TEST(MakePixelsOpaque, MatchesThePerPixelRule) {
  EXPECT_EQ(OpaquePixel(0x00123456u), 0xFF123456u);
  EXPECT_EQ(OpaquePixel(0x80FF00FFu), kHoleColor);
  EXPECT_EQ(OpaquePixel(0xFFFF00FFu), kHoleColor);
  EXPECT_EQ(OpaquePixel(kHoleColor), kHoleColor);
  EXPECT_EQ(OpaquePixel(0x00FF00FEu), 0xFFFF00FEu);
  const uint32_t kinds[] = {0x00123456u, kHoleColor, 0xFFFF00FFu, 0x7FFF00FFu, 0x00FF00FEu, 0xFFFFFFFFu, 0u, 0x01FE00FFu};
  std::vector<uint32_t> source;
  for (int k = 0; k < 40; ++k) source.push_back(kinds[(k * 5 + k / 8) % 8]);
  for (size_t start = 0; start < 9; ++start)
    for (size_t n = 0; start + n <= source.size(); ++n) {
      std::vector<uint32_t> row(source.begin() + static_cast<ptrdiff_t>(start), source.begin() + static_cast<ptrdiff_t>(start + n));
      MakePixelsOpaque(row.data(), row.size());
      for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(row[i], OpaquePixel(source[start + i])) << start << " " << n << " " << std::hex << source[start + i];
    }
}
}  // namespace qv::skin

namespace qv::skin {
namespace {

// Whether a picture has any alpha, or any fully opaque pixel: the one pixel that answers may
// stand anywhere, the last pixel of the last row too, in pictures stored either way up.
TEST(AnyPixelAlpha, FindsTheOnePixelThatAnswers) {
  struct Case {
    const char* what;
    int32_t w, h;
    int32_t x, y;    // the one pixel that differs, (-1, -1) for none
    uint32_t pixel;  // its value; every other pixel is kNewPixel (alpha 0)
    uint8_t atLeast;
    bool want;
  };
  const Case cases[] = {
      {"no alpha anywhere", 5, 4, -1, -1, 0, 1, false},
      {"alpha 1 at the first pixel", 5, 4, 0, 0, 0x01FFFFFFu, 1, true},
      {"alpha 1 at the last pixel", 5, 4, 4, 3, 0x01000000u, 1, true},
      {"alpha 1 is not opaque", 5, 4, 4, 3, 0x01000000u, 255, false},
      {"alpha 254 is not opaque", 5, 4, 2, 1, 0xFE123456u, 255, false},
      {"an opaque pixel at the last pixel", 5, 4, 4, 3, 0xFF000000u, 255, true},
      {"an opaque hole colour", 1, 1, 0, 0, 0xFFFF00FFu, 255, true},
      {"the exact hole has no alpha", 3, 3, 1, 1, kHoleColor, 1, false},
  };
  for (const Case& c : cases)
    for (bool bottomUp : {false, true}) {
      SCOPED_TRACE(c.what);
      Pic p(c.w, c.h, kNewPixel, bottomUp);
      if (c.x >= 0) p.Ref(c.x, c.y) = c.pixel;
      EXPECT_EQ(AnyPixelAlpha(p.View(), c.atLeast), c.want) << (bottomUp ? "bottom-up" : "top-down");
    }
  // The guard band around the rows is not read as part of the picture (it has alpha 0xDE).
  Pic guarded(3, 2);
  EXPECT_FALSE(AnyPixelAlpha(guarded.View()));
  EXPECT_FALSE(AnyPixelAlpha(PixelView{}));
}

// A picture made opaque but its holes: each pixel as OpaquePixel has it, rows of any length
// in pictures stored either way up, nothing written beside the rows.
TEST(MakeOpaqueButHoles, EveryPixelByTheOneRuleAndNothingBeside) {
  for (int32_t w : {1, 3, 9, 17})
    for (bool bottomUp : {false, true}) {
      Pic p(w, 3, kNewPixel, bottomUp);
      p.Pattern(uint32_t(w));
      p.Ref(0, 0) = kHoleColor;
      p.Ref(w - 1, 2) = 0x80FF00FFu;
      const std::vector<uint32_t> before = p.Pixels();
      MakeOpaqueButHoles(p.View());
      const std::vector<uint32_t> after = p.Pixels();
      for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(after[i], OpaquePixel(before[i])) << w << " " << i;
      EXPECT_EQ(p(0, 0), kHoleColor);
      EXPECT_EQ(p(w - 1, 2), kHoleColor);
      EXPECT_TRUE(p.GuardsIntact()) << w;
    }
  MakeOpaqueButHoles(PixelView{});  // an empty picture: nothing to do, nothing read
}

}  // namespace
}  // namespace qv::skin
