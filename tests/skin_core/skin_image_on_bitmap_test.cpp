// A border over a whole window's picture: its corner holes cut out of the region, what lies
// behind in them, and translucent frames laid as the rectangle painter lays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/skin_image_on_bitmap.h"
#include "core/skin_image_paint.h"
#include "paint_fixtures.h"

namespace qv::skin {
namespace {

using test::H;
using test::Image;
using test::OwnImage;
using test::Pic;
using test::Px;

TEST(PaintSkinImageOnBitmap, CornerHolesBecomeRegionCutOuts) {
  auto tables = test::EmptyTables();
  const uint32_t S = Px(255, 5, 5, 5);
  const TsMaskData m = OwnImage(Image(4, 3, {H, H, S, S,  S, S, S, S,  S, S, S, H}), 1, 0, 2, 1, 1, 1, 4);
  Pic bmp(6, 4, 0x44444444);
  TAOR cut;
  PaintSkinImageOnBitmap(bmp.View(), &cut, true, tables, m, 0);
  const TAOR want = {{0, 0, 2, 1}, {5, 3, 6, 4}};
  EXPECT_EQ(cut, want);
  EXPECT_EQ(bmp(0, 0), 0x44444444u);  // cut pixels are not painted
  EXPECT_EQ(bmp(5, 3), 0x44444444u);
  EXPECT_EQ(bmp(2, 0), S);
  EXPECT_EQ(bmp(3, 2), S);  // the centre
  EXPECT_TRUE(bmp.GuardsIntact());
}

TEST(PaintSkinImageOnBitmap, TranslucentFrameLooksAsPaintSkinImageRectPaintsIt) {
  auto tables = test::EmptyTables();
  Pic back(20, 20);
  back.Pattern(5);
  struct Case {
    const char* name;
    int16_t drawMode;
    TacBgSource bg;
  } cases[] = {
      {"tiled, bitmap behind", 4, MakeBgSource(back.View(), 3, 2)},
      {"stretched, bitmap behind", 5, MakeBgSource(back.View(), 3, 2)},
      {"tiled, colour behind", 4, ColorBgSource(0x203040)},
      {"stretched, colour behind", 5, ColorBgSource(0x203040)},
  };
  const TsMaskData m = OwnImage(test::TranslucentFrames(2), 2, 0, 2, 2, 2, 2, 0);
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    TsMaskData img = m;
    img.DrawMode = c.drawMode;
    for (int32_t state : {0, 1}) {
      Pic want(11, 9, Px(255, 70, 80, 90));
      PaintSkinImageRect(want.View(), {0, 0, 11, 9}, c.bg, tables, img, state, true);
      Pic got(11, 9, Px(255, 70, 80, 90));
      TAOR cut;
      PaintSkinImageOnBitmap(got.View(), &cut, true, tables, img, state, &c.bg);
      EXPECT_EQ(got.Pixels(), want.Pixels()) << "state " << state;
      // The clear corner pixels, and only those, are cut out of the region.
      const TAOR corners = {{0, 0, 1, 1}, {0, 8, 1, 9}, {10, 8, 11, 9}, {10, 0, 11, 1}};
      EXPECT_EQ(cut, corners);
      EXPECT_TRUE(got.GuardsIntact());
    }
  }
  // Without a background the half covered corner pixels lie over the picture itself.
  Pic over(11, 9, Px(255, 70, 80, 90));
  PaintSkinImageOnBitmap(over.View(), nullptr, true, tables, m, 0);
  const uint32_t half = Px(128, 40, 0, 20);
  auto laid = [&](uint32_t s, uint32_t b) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      v |= std::min<uint32_t>(((s >> (8 * i)) & 0xFF) + (((b >> (8 * i)) & 0xFF) * 127 + 127) / 255, 255) << (8 * i);
    return v;
  };
  EXPECT_EQ(over(1, 0), laid(half, Px(255, 70, 80, 90)));
  EXPECT_EQ(over(5, 0), laid(half, Px(255, 70, 80, 90)));
  EXPECT_EQ(over(0, 0), Px(255, 70, 80, 90));  // clear: the picture stays
  EXPECT_EQ(over(5, 1), Px(255, 0, 100, 0));
}

// A 32-bit picture without alpha data (alpha 0 under its colours) is no PNG: both painters
// copy its pixels as they are instead of adding them to what lies below.
TEST(PaintSkinImageOnBitmap, PictureWithoutAlphaDataIsCopied) {
  auto tables = test::EmptyTables();
  const uint32_t f = 0x00404040u;
  std::vector<uint32_t> px(36, f);
  px[0] = px[5] = px[30] = px[35] = H;
  for (int16_t drawMode : {int16_t(0), int16_t(1)}) {
    SCOPED_TRACE(drawMode);
    const TsMaskData m = OwnImage(Image(6, 6, px), 1, 0, 2, 2, 2, 2, drawMode);
    Pic a(11, 9, Px(255, 70, 80, 90)), b(11, 9, Px(255, 70, 80, 90));
    TAOR cut;
    PaintSkinImageOnBitmap(a.View(), &cut, false, tables, m, 0);
    PaintSkinImageRect(b.View(), {0, 0, 11, 9}, TacBgSource{}, tables, m, 0, false);
    for (auto [x, y] : {std::pair{1, 4}, std::pair{5, 0}, std::pair{10, 4}, std::pair{5, 8}, std::pair{1, 1}}) {
      EXPECT_EQ(a(x, y), f) << x << "," << y;
      EXPECT_EQ(b(x, y), f) << x << "," << y;
    }
    const TAOR corners = {{0, 0, 1, 1}, {0, 8, 1, 9}, {10, 8, 11, 9}, {10, 0, 11, 1}};
    EXPECT_EQ(cut, corners);
  }
}

TEST(PaintSkinImageOnBitmap, KeyedCornerHolesTakeWhatLiesBehind) {
  auto tables = test::EmptyTables();
  const uint32_t S = Px(255, 5, 5, 5);
  const TsMaskData m = OwnImage(Image(4, 3, {H, H, S, S,  S, S, S, S,  S, S, S, H}), 1, 0, 2, 1, 1, 1, 4);
  Pic back(10, 10);
  back.Pattern(7);
  const TacBgSource bg = MakeBgSource(back.View(), 1, 2);
  Pic bmp(6, 4, 0x44444444);
  TAOR cut;
  PaintSkinImageOnBitmap(bmp.View(), &cut, true, tables, m, 0, &bg);
  const TAOR want = {{0, 0, 2, 1}, {5, 3, 6, 4}};
  EXPECT_EQ(cut, want);
  EXPECT_EQ(bmp(0, 0), back(1, 2) | 0xFF000000u);
  EXPECT_EQ(bmp(1, 0), back(2, 2) | 0xFF000000u);
  EXPECT_EQ(bmp(5, 3), back(6, 5) | 0xFF000000u);
  const TacBgSource colour = ColorBgSource(0x0000FF);
  Pic filled(6, 4, 0x44444444);
  PaintSkinImageOnBitmap(filled.View(), nullptr, true, tables, m, 0, &colour);
  EXPECT_EQ(filled(0, 0), Px(255, 255, 0, 0));
  EXPECT_EQ(filled(2, 0), S);
}

}  // namespace
}  // namespace qv::skin
