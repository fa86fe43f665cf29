// Skin images painted in nine parts and unsliced, their masked frames, the parent's picture
// in border corners and a border into a control's cache.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/bitmap32.h"
#include "core/skin_image_on_bitmap.h"
#include "core/skin_image_paint.h"
#include "core/skin_image_region_runs.h"
#include "paint_fixtures.h"

namespace qv::skin {
namespace {

using test::H;
using test::Image;
using test::OwnImage;
using test::Pic;
using test::Px;

// Distinct opaque pixels named by number (plain images with fuchsia holes).
constexpr uint32_t P(uint32_t id) { return 0xFF000000u | id; }
constexpr uint32_t Opaque(uint32_t p) { return p | 0xFF000000u; }

// A 4 x 4 plain border frame: hole in the top-left corner, 1-pixel borders, 2 x 2 centre.
TacSkinImagePtr PlainFrame() {
  return Image(4, 4, {H,     P(0x12), P(0x13), P(0x14),   //
                      P(0x21), P(0x22), P(0x23), P(0x24),  //
                      P(0x31), P(0x32), P(0x33), P(0x34),  //
                      P(0x41), P(0x42), P(0x43), P(0x44)});
}

TEST(PaintSkinImageRect, NinePartsTiledOrStretchedWithHoleFilledFromBackground) {
  auto tables = test::EmptyTables();
  Pic back(12, 12);
  back.Pattern(3);
  const TacBgSource bg = MakeBgSource(back.View(), 2, 1);
  const uint32_t T1 = P(0x12), T2 = P(0x13), L1 = P(0x21), L2 = P(0x31), C1 = P(0x22), C2 = P(0x23), C3 = P(0x32),
                 C4 = P(0x33), R1 = P(0x24), R2 = P(0x34), B1 = P(0x42), B2 = P(0x43);
  const uint32_t TL = Opaque(back(2, 1)), TR = Opaque(P(0x14)), BL = Opaque(P(0x41)), BR = Opaque(P(0x44));
  struct Case {
    int16_t drawMode;
    std::vector<uint32_t> want;  // 7 x 6
  } cases[] = {
      {4,  // sides and centre tiled, the last piece cut
       {TL, T1, T2, T1, T2, T1, TR,  //
        L1, C1, C2, C1, C2, C1, R1,  //
        L2, C3, C4, C3, C4, C3, R2,  //
        L1, C1, C2, C1, C2, C1, R1,  //
        L2, C3, C4, C3, C4, C3, R2,  //
        BL, B1, B2, B1, B2, B1, BR}},
      {5,  // stretched nearest-neighbour: 2 source pixels over 5 columns (0,0,0,1,1) and 4 rows (0,0,1,1)
       {TL, T1, T1, T1, T2, T2, TR,  //
        L1, C1, C1, C1, C2, C2, R1,  //
        L1, C1, C1, C1, C2, C2, R1,  //
        L2, C3, C3, C3, C4, C4, R2,  //
        L2, C3, C3, C3, C4, C4, R2,  //
        BL, B1, B1, B1, B2, B2, BR}},
  };
  auto img = PlainFrame();
  for (const auto& c : cases) {
    const TsMaskData m = OwnImage(img, 1, 0, 1, 1, 1, 1, c.drawMode);
    Pic dst(7, 6, 0x11111111);
    PaintSkinImageRect(dst.View(), {0, 0, 7, 6}, bg, tables, m, 0, true);
    EXPECT_EQ(dst.Pixels(), c.want) << "DrawMode " << c.drawMode;
    EXPECT_TRUE(dst.GuardsIntact());
  }
}

TEST(PaintSkinImageRect, ModesThatLeaveTheTarget) {
  auto tables = test::EmptyTables();
  const TacSkinImagePtr img = PlainFrame();
  Pic back(8, 8, Px(255, 1, 2, 3));
  struct Case {
    const char* what;
    TsMaskData m;
    int32_t state;
    PixRect r;
  } cases[] = {
      {"state 0 skipped by DrawMode 2", OwnImage(img, 1, 0, 1, 1, 1, 1, 2 | 4), 0, {0, 0, 6, 6}},
      {"one pixel wide", OwnImage(img, 1, 0, 1, 1, 1, 1, 4), 0, {0, 0, 1, 6}},
      {"no frames", OwnImage(img, 0, 0, 1, 1, 1, 1, 4), 0, {0, 0, 6, 6}},
      {"negative frame count", OwnImage(img, -3, 0, 1, 1, 1, 1, 4), 0, {0, 0, 6, 6}},
      {"borders wider than the frame", OwnImage(img, 1, 0, 3, 1, 3, 1, 4), 0, {0, 0, 6, 6}},
  };
  for (auto& c : cases) {
    Pic dst(6, 6, 0x22222222);
    PaintSkinImageRect(dst.View(), c.r, MakeBgSource(back.View(), 0, 0), tables, c.m, c.state, true);
    EXPECT_EQ(dst.Pixels(), Pic(6, 6, 0x22222222).Pixels()) << c.what;
    EXPECT_TRUE(dst.GuardsIntact()) << c.what;
  }
}

// A plain image with an alpha channel (a premultiplied PNG) is laid over what lies below: its
// corners over the parent's picture, its sides and centre over the target.
TEST(PaintSkinImageRect, AlphaChannelFramesLieOverTheBackground) {
  auto tables = test::EmptyTables();
  const uint32_t O = Px(255, 10, 20, 30), half = Px(128, 100, 50, 0);
  const TsMaskData m = OwnImage(Image(3, 3, {0, half, O,  half, O, O,  O, O, O}), 1, 0, 1, 1, 1, 1, 4);
  Pic back(4, 4, Px(255, 200, 200, 200));
  Pic dst(3, 3, Px(255, 0, 0, 0));
  PaintSkinImageRect(dst.View(), {0, 0, 3, 3}, MakeBgSource(back.View(), 0, 0), tables, m, 0, true);
  EXPECT_EQ(dst(0, 0), Px(255, 200, 200, 200));  // fully transparent corner: the parent
  EXPECT_EQ(dst(1, 0), Px(255, 100, 50, 0));     // half cover over the black target
  EXPECT_EQ(dst(0, 1), Px(255, 100, 50, 0));
  EXPECT_EQ(dst(1, 1), O);
  Pic corner(3, 3, Px(255, 0, 0, 0));  // a half-covered corner pixel over the parent
  const TsMaskData c = OwnImage(Image(3, 3, {half, O, O,  O, O, O,  O, O, O}), 1, 0, 1, 1, 1, 1, 4);
  PaintSkinImageRect(corner.View(), {0, 0, 3, 3}, MakeBgSource(back.View(), 0, 0), tables, c, 0, true);
  EXPECT_EQ(corner(0, 0), Px(255, 200, 150, 100));  // s + b * 127 / 255
}

TEST(PaintSkinImageRect, NarrowAreaShrinksTheBordersOddWidthFromTheRight) {
  // wl = wr = 4 over 5 columns: e = 1, wl = 3, wr = 4 - 1 - 1 = 2.
  auto tables = test::EmptyTables();
  std::vector<uint32_t> px(9 * 2);
  for (int x = 0; x < 9; ++x) px[x] = px[9 + x] = P(0x100 + x);
  const TsMaskData m = OwnImage(Image(9, 2, px), 1, 0, 4, 1, 4, 1, 0);
  Pic dst(5, 2, 0);
  PaintSkinImageRect(dst.View(), {0, 0, 5, 2}, TacBgSource{}, tables, m, 0, false);
  for (int x = 0; x < 5; ++x) {
    const int from[] = {0, 1, 2, 7, 8};
    EXPECT_EQ(dst(x, 0), P(0x100 + from[x])) << x;
  }
}

TEST(SkinImagePainters, CornersThatOverlapInANarrowAreaCoverEachOtherInOneOrder) {
  // Widths 3 and 2 over 4 pixels overlap by one column and one row: the middle bands are
  // empty and the corners cover each other there, the later one on top (top-left,
  // bottom-left, bottom-right, top-right), whichever painter lays the frame.
  auto tables = test::EmptyTables();
  std::vector<uint32_t> px(5 * 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) px[size_t(y) * 5 + x] = P(0x100 + uint32_t(y) * 16 + uint32_t(x));
  const TsMaskData m = OwnImage(Image(5, 5, px), 1, 0, 3, 3, 2, 2, 0);
  auto src = [](int x, int y) { return P(0x100 + uint32_t(y) * 16 + uint32_t(x)); };
  struct Painter {
    const char* name;
    void (*paint)(const PixelView&, const TacSkinTables&, const TsMaskData&);
  };
  const Painter painters[] = {
      {"PaintSkinImageRect",
       [](const PixelView& v, const TacSkinTables& t, const TsMaskData& mk) {
         PaintSkinImageRect(v, {0, 0, 4, 4}, TacBgSource{}, t, mk, 0, false);
       }},
      {"PaintSkinImageOnBitmap",
       [](const PixelView& v, const TacSkinTables& t, const TsMaskData& mk) {
         PaintSkinImageOnBitmap(v, nullptr, true, t, mk, 0);
       }},
  };
  for (const Painter& p : painters) {
    SCOPED_TRACE(p.name);
    Pic dst(4, 4, 0);
    p.paint(dst.View(), tables, m);
    EXPECT_EQ(dst(0, 0), src(0, 0));  // top-left alone
    EXPECT_EQ(dst(0, 2), src(0, 3));  // bottom-left over top-left
    EXPECT_EQ(dst(1, 3), src(1, 4));  // bottom-left alone
    EXPECT_EQ(dst(2, 3), src(3, 4));  // bottom-right over bottom-left
    EXPECT_EQ(dst(2, 0), src(3, 0));  // top-right over top-left
    EXPECT_EQ(dst(2, 2), src(3, 2));  // top-right over all three
    EXPECT_EQ(dst(3, 2), src(4, 2));  // top-right over bottom-right
    EXPECT_EQ(dst(3, 3), src(4, 4));  // bottom-right alone
    EXPECT_TRUE(dst.GuardsIntact());
  }
}

TEST(BorderWidthsFor, OppositeWidthsThatDoNotFitGiveUpHalfTheExcessEach) {
  struct Case {
    int16_t nearW, farW;
    int32_t size;
    int32_t wantNear, wantFar;
  } cases[] = {
      {3, 3, 10, 3, 3},   // room enough
      {3, 3, 6, 3, 3},    // exactly enough
      {3, 3, 5, 3, 2},    // odd size: the far one one more
      {3, 3, 4, 2, 2},    // even excess shared
      {3, 3, 1, 1, 0},    //
      {3, 3, 0, 0, 0},    //
      {5, 1, 3, 4, 0},    // unequal widths lose the same amount, never below 0
      {-4, 2, 10, 0, 2},  // a negative width counts as 0
  };
  for (const Case& c : cases) {
    TsMaskData m;
    m.WL = m.WT = c.nearW;
    m.WR = m.WB = c.farW;
    const SkinBorderWidths across = BorderWidthsFor(m, c.size, 100), down = BorderWidthsFor(m, 100, c.size);
    SCOPED_TRACE(testing::Message() << c.nearW << "/" << c.farW << " in " << c.size);
    EXPECT_EQ(across.l, c.wantNear);
    EXPECT_EQ(across.r, c.wantFar);
    EXPECT_EQ(down.t, c.wantNear);
    EXPECT_EQ(down.b, c.wantFar);
    EXPECT_EQ(across.t, std::max<int32_t>(c.nearW, 0));  // the other axis fits and is kept
    EXPECT_EQ(down.r, c.farW);
  }
}

TEST(PaintSkinImageRect, StateBeyondTheFramesPaintsTheLast) {
  auto tables = test::EmptyTables();
  // Two 2 x 2 frames of one colour each, no borders: the centre shows the frame.
  const TsMaskData m = OwnImage(Image(4, 2, {P(1), P(1), P(2), P(2), P(1), P(1), P(2), P(2)}), 2, 0, 0, 0, 0, 0, 4);
  Pic dst(3, 3, 0);
  PaintSkinImageRect(dst.View(), {0, 0, 3, 3}, TacBgSource{}, tables, m, 3, false);
  EXPECT_EQ(dst(2, 2), P(2));
  PaintSkinImageRect(dst.View(), {0, 0, 3, 3}, TacBgSource{}, tables, m, 0, false);
  EXPECT_EQ(dst(2, 2), P(1));
}

TEST(PaintSkinImageRect, MaskTypeOneBlendsOverTheMask) {
  auto tables = test::EmptyTables();
  const uint32_t S = Px(0, 200, 100, 50);
  // 3 x 3 image over its 3 x 3 mask: mask 0 everywhere but 128 at the top-right corner and
  // 255 in the centre; the top-left image pixel is a hole.
  const TsMaskData m = OwnImage(Image(3, 6, {H, S, S,  S, S, S,  S, S, S,  //
                                             0, 0, Px(0, 128, 128, 128),  0, Px(0, 255, 255, 255), 0,  0, 0, 0}),
                                1, 1, 1, 1, 1, 1, 4);
  const uint32_t D = Px(0x40, 10, 20, 100);
  Pic back(4, 4, Px(0, 7, 8, 9));
  {
    Pic dst(3, 3, D);
    PaintSkinImageRect(dst.View(), {0, 0, 3, 3}, MakeBgSource(back.View(), 0, 0), tables, m, 0, true);
    EXPECT_EQ(dst(0, 0), Px(255, 7, 8, 9));      // hole: the background, alpha 255
    EXPECT_EQ(dst(2, 0), Px(255, 105, 60, 75));  // ((d - s) * 128 + s * 256) shr 8 per channel
    EXPECT_EQ(dst(1, 0), Px(0x40, 200, 100, 50));  // a side under mask 0: exactly the image
    EXPECT_EQ(dst(1, 1), Px(0x40, 10, 20, 99));    // mask 255: (255 * d + s) shr 8
    EXPECT_EQ(dst(0, 2), Px(255, 200, 100, 50));   // a corner with a ready background gets alpha 255
  }
  {
    Pic dst(3, 3, D);  // no background known: the hole is skipped without filling
    PaintSkinImageRect(dst.View(), {0, 0, 3, 3}, TacBgSource{}, tables, m, 0, false);
    EXPECT_EQ(dst(0, 0), D);
    Pic filled(3, 3, D);  // with filling: the fill colour (colour order $00BBGGRR)
    PaintSkinImageRect(filled.View(), {0, 0, 3, 3}, ColorBgSource(0x0000FF), tables, m, 0, true);
    EXPECT_EQ(filled(0, 0), Px(0, 255, 0, 0));
  }
}

TEST(PaintSkinImageRect, MasterBitmapFramesAndNoPicture) {
  auto tables = test::EmptyTables();
  TsMaskData m;
  m.R = {2, 1, 4, 3};  // a 2 x 2 frame inside the master bitmap
  m.ImageCount = 1;
  m.DrawMode = 4;
  Pic dst(2, 2, 0);
  PaintSkinImageRect(dst.View(), {0, 0, 2, 2}, TacBgSource{}, tables, m, 0, false);  // empty master
  EXPECT_EQ(dst(0, 0), 0u);
  tables.MasterBitmap = Image(5, 4, {});
  tables.MasterBitmap->At(3, 2) = P(9);
  PaintSkinImageRect(dst.View(), {0, 0, 2, 2}, TacBgSource{}, tables, m, 0, false);
  EXPECT_EQ(dst(1, 1), P(9));
}

TEST(PaintSkinImageAt, NegativePositionSkipsIntoTheFrameOnly) {
  auto tables = test::EmptyTables();
  std::vector<uint32_t> px(10 * 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 10; ++x) px[y * 10 + x] = Px(0, 0, y, x + 1);
  const TsMaskData m = OwnImage(Image(10, 2, px), 2, 0, 0, 0, 0, 0, 0);
  Pic dst(6, 2, 0x33333333);
  PaintSkinImageAt(dst.View(), {-3, 0}, 0, 1, tables, m, TacBgSource{});
  EXPECT_EQ(dst(0, 0), Px(0, 0, 0, 4));
  EXPECT_EQ(dst(1, 1), Px(0, 0, 1, 5));
  EXPECT_EQ(dst(2, 0), 0x33333333u);  // nothing of frame 1
  EXPECT_TRUE(dst.GuardsIntact());
  Pic far(6, 2, 0x33333333);
  PaintSkinImageAt(far.View(), {-5, 0}, 0, 1, tables, m, TacBgSource{});
  EXPECT_EQ(far.Pixels(), Pic(6, 2, 0x33333333).Pixels());
}

TEST(PaintSkinImageAt, MasterFrameKeyedOrHalfBlended) {
  auto tables = test::EmptyTables();
  tables.MasterBitmap = Image(2, 1, {H, Px(0, 200, 0, 0)});
  TsMaskData m;
  m.R = {0, 0, 2, 1};
  m.ImageCount = 1;
  Pic dst(2, 1, Px(0, 0, 0, 100));
  Pic back(2, 1, Px(0, 1, 2, 3));
  PaintSkinImageAt(dst.View(), {0, 0}, 0, 1, tables, m, MakeBgSource(back.View(), 0, 0));
  EXPECT_EQ(dst(0, 0), Px(255, 1, 2, 3));  // the hole takes the background
  EXPECT_EQ(dst(1, 0), Px(255, 200, 0, 0));
  Pic half(2, 1, Px(0, 0, 0, 100));
  PaintSkinImageAt(half.View(), {0, 0}, 0, 0, tables, m, TacBgSource{});
  EXPECT_EQ(half(0, 0), Px(0, 0, 0, 100));
  EXPECT_EQ(half(1, 0), Px(0, 100, 0, 50));
}

// An own picture that does not hold the image's rectangle falls back to the master bitmap.
TEST(PaintSkinImageAt, OwnPictureWithoutTheRectangleUsesTheMasterBitmap) {
  auto tables = test::EmptyTables();
  tables.MasterBitmap = Image(4, 1, {Px(0, 1, 0, 0), Px(0, 2, 0, 0), Px(0, 3, 0, 0), Px(0, 4, 0, 0)});
  TsMaskData m = OwnImage(Image(1, 1, {Px(0, 9, 9, 9)}), 2, 0, 0, 0, 0, 0, 0);
  m.R = {0, 0, 4, 1};  // two frames of 2 x 1, beyond the 1 x 1 own picture
  Pic dst(2, 1, 0x33333333);
  PaintSkinImageAt(dst.View(), {0, 0}, 1, 1, tables, m, TacBgSource{});
  EXPECT_EQ(dst(0, 0), Px(0, 3, 0, 0));  // frame 1 of the master bitmap, keyed copy
  EXPECT_EQ(dst(1, 0), Px(0, 4, 0, 0));
  Pic none(2, 1, 0x33333333);  // without master bitmap nothing is painted
  auto bare = test::EmptyTables();
  bare.MasterBitmap = nullptr;
  PaintSkinImageAt(none.View(), {0, 0}, 1, 1, bare, m, TacBgSource{});
  EXPECT_EQ(none(0, 0), 0x33333333u);
}

TEST(DrawMaskedFrame, AlphaGrowsWithTheMask) {
  const uint32_t S = Px(0, 200, 100, 50);
  TsMaskData m = OwnImage(Image(1, 2, {S, Px(0, 0, 0, 0)}), 1, 1, 0, 0, 0, 0, 0);
  Pic dst(1, 1, Px(0, 10, 20, 30));
  DrawMaskedFrame({0, 0, 0, 0}, {0, 0, 0, 0}, dst.View(), m.Bmp->View(), 1, m);
  EXPECT_EQ(dst(0, 0), Px(255, 200, 100, 50));  // mask 0: the image, alpha + 255 * 255 / 255
}

TEST(PaintSkinImageAt, OwnPictureWithAlphaIsLaidOverTheDestination) {
  // A PNG picture arrives premultiplied: its clear pixels must not come out black.
  auto tables = test::EmptyTables();
  const uint32_t clear = Px(0, 0, 0, 0), half = Px(128, 64, 0, 0), opaque = Px(255, 1, 2, 3);
  const uint32_t noAlpha = Px(0, 200, 100, 50);  // a picture without alpha data
  TsMaskData m = OwnImage(Image(5, 1, {H, clear, half, opaque, noAlpha}), 1, 0, 0, 0, 0, 0, 0);
  const uint32_t D = Px(255, 0, 0, 200);
  Pic dst(5, 1, D);
  PaintSkinImageAt(dst.View(), {0, 0}, 0, 1, tables, m, TacBgSource{});
  EXPECT_EQ(dst(0, 0), D);
  EXPECT_EQ(dst(1, 0), D);
  EXPECT_EQ(dst(2, 0), Px(255, 64, 0, 99));
  EXPECT_EQ(dst(3, 0), opaque);
  EXPECT_EQ(dst(4, 0), noAlpha);
}

TEST(CopyParentIntoBorderCorners, HolesTakeTheParentOrItsColour) {
  auto tables = test::EmptyTables();
  const uint32_t S = Px(255, 1, 1, 1);
  const TsMaskData m = OwnImage(Image(3, 3, {H, S, S, S, S, S, S, S, H}), 1, 0, 1, 1, 1, 1, 0);
  Pic parent(12, 12);
  parent.Pattern(5);
  const uint32_t C = Px(0x77, 9, 9, 9);
  Pic cache(6, 4, C);
  CopyParentIntoBorderCorners(cache.View(), tables, m, 0, MakeBgSource(parent.View(), 1, 2));
  EXPECT_EQ(cache(0, 0), parent(1, 2) & 0x00FFFFFFu);  // plain images: written with alpha 0
  EXPECT_EQ(cache(5, 3), parent(6, 5) & 0x00FFFFFFu);
  EXPECT_EQ(cache(5, 0), C);
  EXPECT_EQ(cache(0, 3), C);
  Pic coloured(6, 4, C);
  CopyParentIntoBorderCorners(coloured.View(), tables, m, 0, ColorBgSource(0x0000FF));
  EXPECT_EQ(coloured(0, 0), Px(0, 255, 0, 0));
  // A masked border keeps the cache pixel's alpha.
  TsMaskData masked = OwnImage(Image(3, 6, {H, S, S, S, S, S, S, S, H}), 1, 1, 1, 1, 1, 1, 0);
  Pic keep(6, 4, C);
  CopyParentIntoBorderCorners(keep.View(), tables, masked, 0, ColorBgSource(0x0000FF));
  EXPECT_EQ(keep(0, 0), Px(0x77, 255, 0, 0));
}

TEST(SkinImagePainters, HostileImagesNeverWriteOutside) {
  auto tables = test::EmptyTables();
  tables.MasterBitmap = Image(6, 6, {});
  auto img = PlainFrame();
  std::vector<TsMaskData> images;
  for (int16_t count : {-1, 0, 1, 3, 200})
    for (int16_t maskType : {-2, -1, 0, 1, 3})
      for (int16_t w : {-5, 0, 1, 30}) {
        TsMaskData own = OwnImage(img, count, maskType, w, w, w, w, 5);
        images.push_back(own);
        own.R = {-3, 2, 40, -7};
        images.push_back(own);
        TsMaskData master = own;
        master.Bmp = nullptr;
        master.R = {1, 1, 9, 9};
        images.push_back(master);
      }
  Pic back(3, 3, 0);
  for (const TsMaskData& m : images) {
    Pic dst(7, 5, 0x66666666);
    const PixelView v = dst.View();
    for (int32_t state : {-1, 0, 2, 99}) {
      PaintSkinImageRect(v, {-2, -2, 9, 7}, MakeBgSource(back.View(), -4, 5), tables, m, state, true);
      PaintSkinImageAt(v, {-1, 3}, state, 1, tables, m, MakeBgSource(back.View(), 2, 2));
      PaintSkinImageAt(v, {4, -2}, state, 0, tables, m, TacBgSource{});
      CopyParentIntoBorderCorners(v, tables, m, state, MakeBgSource(back.View(), -1, -1));
      TAOR runs;
      PaintSkinImageOnBitmap(v, &runs, true, tables, m, state);
      const TacBgSource behind = MakeBgSource(back.View(), -2, 4);
      PaintSkinImageOnBitmap(v, &runs, true, tables, m, state, &behind);
      CollectTransparentRuns(runs, 7, tables, m, 0, state > 0);
    }
    ASSERT_TRUE(dst.GuardsIntact());
  }
}

TEST(BgRequestToSource, BitmapAnswersAreReadyColourAnswersNot) {
  Pic pic(2, 2);
  TacBgRequest req{};
  EXPECT_EQ(req.Kind, bgkNone);
  EXPECT_EQ(req.Bmp, nullptr);
  req.Kind = bgkBitmap;
  req.OffsetX = 3;
  req.OffsetY = 4;
  TacBgSource s = BgRequestToSource(req, pic.View());
  EXPECT_TRUE(s.HasPixels());
  EXPECT_EQ(s.X, 3);
  EXPECT_EQ(s.FillColor, kHoleColor);
  s = BgRequestToSource(req, PixelView{});  // a bitmap answer without pixels
  EXPECT_TRUE(s.Ready);
  EXPECT_FALSE(s.HasPixels());
  EXPECT_EQ(s.X, 3);
  EXPECT_EQ(s.FillColor, kHoleColor);
  req.Kind = bgkNone;
  req.Color = 0x123456;
  s = BgRequestToSource(req, pic.View());
  EXPECT_FALSE(s.Ready);
  EXPECT_EQ(s.FillColor, 0x123456u);
  EXPECT_EQ(s.Y, 4);
  EXPECT_TRUE(MakeBgSource(PixelView{}, 0, 0).Ready);  // ready as given, without pixels
  EXPECT_FALSE(MakeBgSource(PixelView{}, 0, 0).HasPixels());
}

}  // namespace
}  // namespace qv::skin

namespace qv::skin {
namespace {

TEST(PaintSkinBorderToCache, MaskedBorderOverColourStripsAndExtraFrame) {
  auto tables = test::EmptyTables();
  const uint32_t S = Px(0, 200, 100, 50);
  // 3 x 3 masked border, widths 1, mask 128 everywhere: half image, half what lay below.
  std::vector<uint32_t> px(9, S);
  px.resize(18, Px(0, 128, 128, 128));
  test::AddMask(tables, OwnImage(Image(3, 6, px), 1, 1, 1, 1, 1, 1, 0));
  const uint32_t C = Px(0x10, 1, 1, 1);
  Pic cache(6, 6, C);
  PixRect client{-1, -1, -1, -1};
  // Parent known only as a colour: the strips get the control colour ($0000FF) first.
  ASSERT_TRUE(PaintSkinBorderToCache(cache.View(), {0, 0, 6, 6}, 0, tables, 0, 1, 0, 0x0000FF, ColorBgSource(0xFFFFFF),
                                     client));
  EXPECT_EQ(cache(0, 3), Px(255, 227, 50, 25));  // ((255 - 200) * 128 + 200 * 256) shr 8 = 227, alpha 255
  EXPECT_EQ(cache(3, 3), C);                     // inside the border nothing changed
  EXPECT_EQ(client, (PixRect{1, 1, 5, 5}));
  // An extra width of 3 fills 2 more pixels of the colour inside the border.
  Pic extra(6, 6, C);
  ASSERT_TRUE(PaintSkinBorderToCache(extra.View(), {0, 0, 6, 6}, 3, tables, 0, 1, 0, 0x0000FF, ColorBgSource(0xFFFFFF),
                                     client));
  EXPECT_EQ(extra(2, 2), Px(255, 255, 0, 0));
  EXPECT_EQ(client, (PixRect{3, 3, 3, 3}));
  // Parent pixels go under the whole area before the image.
  Pic back(8, 8, Px(255, 0, 0, 0));
  Pic over(6, 6, C);
  ASSERT_TRUE(PaintSkinBorderToCache(over.View(), {0, 0, 6, 6}, 0, tables, 0, 1, 0, 0x0000FF,
                                     MakeBgSource(back.View(), 1, 1), client));
  EXPECT_EQ(over(3, 3), Px(255, 0, 0, 0));
  EXPECT_EQ(over(0, 3), Px(255, 100, 50, 25));
  // Without a border image nothing is painted and the caller paints its strips.
  EXPECT_FALSE(PaintSkinBorderToCache(over.View(), {0, 0, 6, 6}, 2, tables, 5, 1, 0, 0, TacBgSource{}, client));
}

}  // namespace
}  // namespace qv::skin

namespace qv::skin {
namespace {

// The key is a corner of a skin image lying in the master bitmap: two frames of 4 x 4 at
// (2, 1), WR 2 and WB 1, so the bottom-right corner's key block starts at (4, 4).
TEST(CopyFromSourceWhereKey, KeyFromASkinImageCorner) {
  auto tables = test::EmptyTables();
  tables.MasterBitmap = test::Image(12, 8, std::vector<uint32_t>(96, test::Px(255, 9, 9, 9)));
  tables.MasterBitmap->At(4, 4) = test::H;
  tables.MasterBitmap->At(5, 4) = 0x80FF00FFu;  // the hole colour whatever its alpha
  tables.MasterBitmap->At(2, 1) = test::H;      // the top-left corner's key
  TsMaskData m;
  m.R = {2, 1, 10, 5};
  m.ImageCount = 2;
  m.WL = m.WT = m.WR = 2;
  m.WB = 1;
  test::AddMask(tables, m);
  Pic src(4, 4, 0);
  src.Pattern(5);
  struct Case {
    int32_t corner;
    std::vector<std::pair<int, int>> taken;  // destination pixels that take the source
  } cases[] = {{17, {{0, 0}, {1, 0}}}, {13, {{0, 0}}}, {99, {{0, 0}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner);
    Pic d(3, 3, Px(0, 1, 1, 1));
    CopyFromSourceWhereKey(d.View(), src.View(), {0, 0, 2, 1}, {1, 1, 3, 2}, tables, 0, c.corner);
    int taken = 0;
    for (auto [x, y] : c.taken) {
      EXPECT_EQ(d(x, y), src(1 + x, 1 + y)) << x << "," << y;
      ++taken;
    }
    const std::vector<uint32_t> all = d.Pixels();
    EXPECT_EQ(std::count(all.begin(), all.end(), Px(0, 1, 1, 1)), 9 - taken);
  }
  // -1: the destination is its own key; an index naming no image copies nothing.
  Pic d(3, 3, Px(0, 1, 1, 1));
  d.Ref(2, 2) = test::H;
  CopyFromSourceWhereKey(d.View(), src.View(), {0, 0, 3, 3}, {0, 0, 3, 3}, tables, 5, 13);
  EXPECT_EQ(d(2, 2), test::H);
  CopyFromSourceWhereKey(d.View(), src.View(), {0, 0, 3, 3}, {0, 0, 3, 3}, tables, -1, 13);
  EXPECT_EQ(d(2, 2), src(2, 2));
  EXPECT_EQ(d(1, 1), Px(0, 1, 1, 1));
}

}  // namespace
}  // namespace qv::skin
namespace qv::skin {
namespace {

// A stretched border with an alpha channel against a pixel-by-pixel account of it: corners
// keyed (exact holes take the parent, the fill colour or stay) and laid over the parent or
// the target, sides and centre laid over the target when their piece has translucent
// pixels and copied otherwise. Random frames and areas, stretched or tiled; the parent
// sometimes ends inside the corners (their rows stop there), beside them or below them.
// Every area is painted three times: the first paint cuts the frame into pieces, the
// others come from what was prepared for the size (the third after its plan).
TEST(PaintSkinImageRect, TranslucentStretchedFrameMatchesPixelRule) {
  auto over = [](uint32_t s, uint32_t d) {
    const uint32_t k = 255 - (s >> 24);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      v |= std::min<uint32_t>(((s >> (8 * i)) & 255) + (((d >> (8 * i)) & 255) * k + 127) / 255, 255) << (8 * i);
    return v;
  };
  uint32_t seed = 11;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  auto tables = test::EmptyTables();
  for (int round = 0; round < 300; ++round) {
    const int wl = 1 + int(next() % 4), wt = 1 + int(next() % 4), wr = 1 + int(next() % 4), wb = 1 + int(next() % 4);
    const int fw = wl + wr + 1 + int(next() % 5), fh = wt + wb + 1 + int(next() % 5);
    std::vector<uint32_t> px(size_t(fw) * fh);
    const bool opaqueCentre = next() % 2;
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x) {
        const bool centre = x >= wl && x < fw - wr && y >= wt && y < fh - wb;
        const uint32_t pick = next() % 6;
        uint32_t v = pick == 0 ? H : pick == 1 ? 0 : pick == 2 ? next() : next() | 0xFF000000u;
        if (centre && opaqueCentre) v = next() | 0xFF000000u;
        px[size_t(y) * fw + x] = v;
      }
    px[0] = 0x80402010u;  // the frame has translucent pixels
    const bool stretch = next() % 3 != 0;
    const TsMaskData m =
        OwnImage(Image(fw, fh, px), 1, 0, int16_t(wl), int16_t(wt), int16_t(wr), int16_t(wb), stretch ? 5 : 4);
    const int w = wl + wr + 1 + int(next() % 30), h = wt + wb + 1 + int(next() % 12);
    const int left = int(next() % 3), top = int(next() % 3);
    Pic back(w + 6, h + 6);
    back.Pattern(next());
    Pic start(w + 4, h + 4);
    start.Pattern(next());
    // Parent: whole, narrow, colour only, parent without fill, ending above the bottom
    // corners, starting right of the left corners.
    const int kind = int(next() % 6);
    TacBgSource bg;
    bool fill = true;
    if (kind == 0 || kind == 3) bg = MakeBgSource(back.View(), 1, 2);
    if (kind == 1) bg = MakeBgSource(back.View(), w + 6 - left - wl / 2 - 1, 0);  // ends inside the left corners
    if (kind == 2) bg.FillColor = 0x00336699u;
    if (kind == 3) fill = false;
    if (kind == 4) bg = MakeBgSource(back.View(), 0, h + 6 - top - h + wb / 2);  // ends inside the bottom corners
    if (kind == 5) bg = MakeBgSource(back.View(), -left - 1, 0);                 // the left corners' first column
                                                                                  // lies left of it
    Pic dst = start;
    const PixRect r{left, top, left + w, top + h};
    PaintSkinImageRect(dst.View(), r, bg, tables, m, 0, fill);

    Pic want = start;
    auto piece = [&](int dl, int dt, int dw, int dh, int sl, int st, int sw, int sh, bool corner) {
      bool translucent = false;
      for (int y = st; y < st + sh; ++y)
        for (int x = sl; x < sl + sw; ++x) {
          const uint32_t v = px[size_t(y) * fw + x];
          translucent |= (v >> 24) != 255 && v != H;
        }
      for (int y = dt; y < dt + dh; ++y)
        for (int x = dl; x < dl + dw; ++x) {
          const int sy = stretch ? (y - dt) * sh / dh : (y - dt) % sh, sx = stretch ? (x - dl) * sw / dw : (x - dl) % sw;
          const uint32_t s = px[size_t(st + sy) * fw + sl + sx];
          uint32_t& d = want.Ref(x, y);
          // A colour under alpha 0 (a picture without alpha data) is copied as it is.
          const bool copied = (s >> 24) == 0 && (s & 0x00FFFFFFu) != 0 && s != H;
          if (copied) {
            d = s;
          } else if (!corner) {
            d = translucent ? over(s, d) : s;
          } else if (bg.HasPixels() && fill) {
            const int bx = bg.X + x, by = bg.Y + y;
            if (bx < 0 || by < 0 || bx >= back.W || by >= back.H) break;
            const uint32_t under = back(bx, by) | 0xFF000000u;
            d = s == H ? under : over(s, under);
          } else if (s == H) {
            if (!bg.HasPixels()) d = ExchangeRedBlue(bg.FillColor) | 0xFF000000u;
          } else {
            d = over(s, d);
          }
        }
    };
    const int L = left, T = top, R = left + w, B = top + h, cw = fw - wl - wr, ch = fh - wt - wb;
    piece(L, T, wl, wt, 0, 0, wl, wt, true);
    piece(L, T + wt, wl, h - wt - wb, 0, wt, wl, ch, false);
    piece(L + wl, T, w - wl - wr, wt, wl, 0, cw, wt, false);
    piece(L, B - wb, wl, wb, 0, fh - wb, wl, wb, true);
    piece(L + wl, B - wb, w - wl - wr, wb, wl, fh - wb, cw, wb, false);
    piece(R - wr, B - wb, wr, wb, fw - wr, fh - wb, wr, wb, true);
    piece(R - wr, T, wr, wt, fw - wr, 0, wr, wt, true);
    piece(R - wr, T + wt, wr, h - wt - wb, fw - wr, wt, wr, ch, false);
    piece(L + wl, T + wt, w - wl - wr, h - wt - wb, wl, wt, cw, ch, false);
    ASSERT_EQ(dst.Pixels(), want.Pixels()) << "round " << round << " kind " << kind;
    ASSERT_TRUE(dst.GuardsIntact());
    // Painted again at the same size (what was prepared for it is reused): the same.
    Pic again = start;
    PaintSkinImageRect(again.View(), r, bg, tables, m, 0, fill);
    ASSERT_EQ(again.Pixels(), want.Pixels()) << "second paint, round " << round << " kind " << kind;
    ASSERT_TRUE(again.GuardsIntact());
    Pic planned = start;
    const SkinImageRectPlan plan = PlanSkinImageRect(planned.View(), r, tables, m, 0);
    PaintSkinImageRect(planned.View(), r, bg, tables, m, 0, fill, &plan);
    ASSERT_EQ(planned.Pixels(), want.Pixels()) << "third paint, round " << round << " kind " << kind;
    ASSERT_TRUE(planned.GuardsIntact());
  }
}

}  // namespace
}  // namespace qv::skin

namespace qv::skin {
namespace {

// Painting a border again reuses what was prepared for its size, but never past a change:
// other sizes in between, the frame's pixels changed in place, or another picture in the
// same place all paint as a first paint of a fresh picture does.
TEST(PaintSkinImageRect, RepeatedPaintsFollowSizeAndFramePixels) {
  auto tables = test::EmptyTables();
  const TacBgSource bg = ColorBgSource(0x203040);
  auto paint = [&](const TsMaskData& m, int w, int h) {
    Pic p(w, h, Px(255, 70, 80, 90));
    PaintSkinImageRect(p.View(), {0, 0, w, h}, bg, tables, m, 0, true);
    return p.Pixels();
  };
  for (int16_t mode : {4, 5}) {
    SCOPED_TRACE(mode);
    const TacSkinImagePtr img = test::TranslucentFrames(1);
    TsMaskData m = OwnImage(img, 1, 0, 2, 2, 2, 2, mode);
    const auto first = paint(m, 11, 9);
    const auto other = paint(m, 13, 7);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(paint(m, 11, 9), first);
      EXPECT_EQ(paint(m, 13, 7), other);
    }
    // A side and a centre pixel changed in the same picture.
    img->Pixels[2] = Px(255, 1, 2, 3);
    img->Pixels[6 * 3 + 3] = Px(128, 4, 5, 6);
    const TsMaskData fresh = OwnImage(Image(6, 6, img->Pixels), 1, 0, 2, 2, 2, 2, mode);
    const auto changed = paint(fresh, 11, 9), changedOther = paint(fresh, 13, 7);
    EXPECT_NE(changed, first);
    for (int i = 0; i < 3; ++i) {  // found changed, then met again, then prepared anew
      EXPECT_EQ(paint(m, 11, 9), changed);
      EXPECT_EQ(paint(m, 13, 7), changedOther);
    }
  }
}

}  // namespace
}  // namespace qv::skin
