// The frame's corners laid into the extended-border shadow where the stretched template has
// holes: which image gives which corner, the limit of the top corners, and that the
// template's own pixels stay.
#include <gtest/gtest.h>

#include <vector>

#include "core/shadow_corners.h"
#include "paint_fixtures.h"

namespace qv::skin {
namespace {

using test::H;
using test::Image;
using test::OwnImage;
using test::Pic;

// A 6 x 6 picture whose pixel (x, y) is Base + y * 16 + x, opaque.
TacSkinImagePtr Numbered(uint32_t Base) {
  std::vector<uint32_t> px;
  for (uint32_t y = 0; y < 6; ++y)
    for (uint32_t x = 0; x < 6; ++x) px.push_back(0xFF000000u | (Base + y * 16 + x));
  return Image(6, 6, px);
}

TEST(CopyFrameCornersIntoShadow, TopAndBottomCornersFromTheirImagesOnlyOverHoles) {
  auto tables = test::EmptyTables();
  const TsMaskData top = OwnImage(Numbered(0x1000), 1, 0, 5, 5, 5, 5, 0);
  const TsMaskData bottom = OwnImage(Numbered(0x2000), 1, 0, 2, 2, 2, 2, 0);
  Pic tpl(24, 20, H);
  const uint32_t kept = 0xFF123456u;
  tpl.Ref(3, 3) = kept;  // a pixel of the template itself
  const PixRect frame{2, 2, 22, 18};
  CopyFrameCornersIntoShadow(tpl.View(), frame, tables, &top, 3, &bottom, 0);
  const TacSkinImage& t = *top.Bmp;
  const TacSkinImage& b = *bottom.Bmp;
  // Top-left: 3 x 3 of the top image (its border is 5, the limit 3).
  EXPECT_EQ(tpl(2, 2), t.View().At(0, 0));
  EXPECT_EQ(tpl(4, 4), t.View().At(2, 2));
  EXPECT_EQ(tpl(3, 3), kept);
  EXPECT_EQ(tpl(5, 2), H) << "beyond the limit";
  EXPECT_EQ(tpl(2, 5), H);
  // Top-right: the image's right columns at the frame's right edge.
  EXPECT_EQ(tpl(21, 2), t.View().At(5, 0));
  EXPECT_EQ(tpl(19, 4), t.View().At(3, 2));
  EXPECT_EQ(tpl(18, 2), H);
  // Bottom corners: 2 x 2 of the bottom image.
  EXPECT_EQ(tpl(2, 16), b.View().At(0, 4));
  EXPECT_EQ(tpl(3, 17), b.View().At(1, 5));
  EXPECT_EQ(tpl(21, 17), b.View().At(5, 5));
  EXPECT_EQ(tpl(20, 16), b.View().At(4, 4));
  EXPECT_EQ(tpl(4, 17), H);
  // Outside the frame nothing changes.
  EXPECT_EQ(tpl(1, 1), H);
  EXPECT_EQ(tpl(22, 18), H);
}

TEST(CopyFrameCornersIntoShadow, StateFramesAndMissingImages) {
  auto tables = test::EmptyTables();
  // Two state frames side by side (3 wide each): state 1 takes the second.
  std::vector<uint32_t> px(6 * 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) px[size_t(y) * 6 + x] = 0xFF000000u | uint32_t(x < 3 ? 0xAA : 0xBB);
  const TsMaskData two = OwnImage(Image(6, 3, px), 2, 0, 1, 1, 1, 1, 0);
  Pic tpl(10, 10, H);
  CopyFrameCornersIntoShadow(tpl.View(), PixRect{0, 0, 10, 10}, tables, &two, 0, nullptr, 1);
  EXPECT_EQ(tpl(0, 0), 0xFF0000BBu);
  EXPECT_EQ(tpl(9, 0), 0xFF0000BBu);
  EXPECT_EQ(tpl(0, 9), H) << "no bottom image";
  Pic none(10, 10, H);
  CopyFrameCornersIntoShadow(none.View(), PixRect{0, 0, 10, 10}, tables, nullptr, 8, nullptr, 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(none(x, y), H);
  // A frame partly outside the template writes nothing outside it.
  Pic small(4, 4, H);
  CopyFrameCornersIntoShadow(small.View(), PixRect{-2, -2, 3, 3}, tables, &two, 0, &two, 0);
  EXPECT_TRUE(small.GuardsIntact());
}

}  // namespace
}  // namespace qv::skin
