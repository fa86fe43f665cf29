// General copies between pictures: stretched, keyed on a colour, keyed and laid over, one
// byte channel to a plane and back.
#include <gtest/gtest.h>

#include <vector>

#include "core/bitmap32.h"
#include "core/pixel_blits.h"
#include "core/pixel_math.h"
#include "paint_fixtures.h"

namespace qv::skin {
namespace {

using test::Image;
using test::Pic;
using test::Px;

// A rectangle limited to a picture, as every copy and fill cuts its area first.
TEST(PixRect, ClippedToAPicture) {
  const PixRect bounds{0, 0, 20, 10};
  struct Case {
    PixRect r, clipped;
    bool empty;
  } cases[] = {
      {{2, 3, 8, 9}, {2, 3, 8, 9}, false},            // inside: unchanged
      {{-5, -4, 8, 9}, {0, 0, 8, 9}, false},          // over the top-left corner
      {{12, 6, 30, 25}, {12, 6, 20, 10}, false},      // over the bottom-right corner
      {{-3, -3, 40, 40}, {0, 0, 20, 10}, false},      // around the picture
      {{25, 2, 30, 5}, {25, 2, 20, 5}, true},         // right of it
      {{2, -9, 5, -1}, {2, 0, 5, -1}, true},          // above it
      {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 20, 10}, false},
  };
  for (const Case& c : cases) {
    const PixRect got = c.r.ClippedTo(bounds);
    EXPECT_EQ(got, c.clipped) << c.r.Left << "," << c.r.Top << "," << c.r.Right << "," << c.r.Bottom;
    EXPECT_EQ(got.Empty(), c.empty);
  }
}

// The row and column maps against the plain formula: source (sx + i * sw div dw).
TEST(StretchPixels, NearestNeighbourEnlargingShrinkingAndClipped) {
  const uint32_t Z = 0x12345678;
  Pic src(3, 2);
  src.Pattern(11);
  struct Case {
    PixRect dr, sr;
  } cases[] = {
      {{0, 0, 11, 2}, {0, 0, 2, 2}},    // enlarging: runs of 5 and 6 columns
      {{0, 0, 13, 4}, {1, 0, 3, 2}},    // enlarging both ways
      {{0, 0, 2, 1}, {0, 0, 3, 2}},     // shrinking
      {{-4, -1, 9, 3}, {0, 0, 3, 2}},   // partly outside the destination
      {{0, 0, 6, 2}, {-2, 0, 2, 2}},    // partly outside the source: those columns are left
  };
  for (const auto& c : cases) {
    Pic dst(11, 3, Z);
    StretchPixels(dst.View(), c.dr, src.View(), c.sr);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 11; ++x) {
        uint32_t want = Z;
        if (x >= c.dr.Left && x < c.dr.Right && y >= c.dr.Top && y < c.dr.Bottom) {
          const int sx = c.sr.Left + (x - c.dr.Left) * c.sr.Width() / c.dr.Width();
          const int sy = c.sr.Top + (y - c.dr.Top) * c.sr.Height() / c.dr.Height();
          if (sx >= 0 && sx < 3 && sy >= 0 && sy < 2) want = src(sx, sy);
        }
        EXPECT_EQ(dst(x, y), want) << x << "," << y;
      }
    EXPECT_TRUE(dst.GuardsIntact());
  }
}

// A destination column left of the picture ends the row of the keyed colour copy.
TEST(CopyImageKeyedColor, ColumnOutsideTheDestinationEndsTheRow) {
  auto src = Image(3, 1, {Px(0, 1, 0, 0), Px(0, 2, 0, 0), Px(0, 3, 0, 0)});
  Pic left(3, 1, 0x33333333);
  CopyImageKeyedColor(left.View(), src->View(), -1, 0, {0, 0, 2, 0}, 0xFF00FF);
  EXPECT_EQ(left.Pixels(), Pic(3, 1, 0x33333333).Pixels());
  Pic right(3, 1, 0x33333333);
  CopyImageKeyedColor(right.View(), src->View(), 1, 0, {0, 0, 2, 0}, 0xFF00FF);
  EXPECT_EQ(right(0, 0), 0x33333333u);
  EXPECT_EQ(right(1, 0), Px(0, 1, 0, 0));
  EXPECT_EQ(right(2, 0), Px(0, 2, 0, 0));
  EXPECT_TRUE(right.GuardsIntact());
}

TEST(CopyByteChannel, ChannelIntoAPlaneAndBack) {
  Pic bmp(3, 2, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) bmp.Ref(x, y) = Px(uint32_t(10 * x + y), 1, 2, 3);
  std::vector<uint8_t> plane(4 * 2, 0xEE);  // rows of 4 bytes: one spare byte each
  ByteImageView v{plane.data(), 4, 3, 2, 1};
  CopyByteChannel(bmp.View(), v, 3, true);
  EXPECT_EQ(plane, (std::vector<uint8_t>{0, 10, 20, 0xEE, 1, 11, 21, 0xEE}));
  for (auto& b : plane) b = uint8_t(b == 0xEE ? b : b + 100);
  CopyByteChannel(bmp.View(), v, 0, false);  // into the blue byte
  EXPECT_EQ(bmp(2, 1), Px(21, 1, 2, 121));
  EXPECT_TRUE(bmp.GuardsIntact());
  CopyByteChannel(bmp.View(), v, 4, true);  // no such channel: nothing
  EXPECT_EQ(plane[0], 100);
}

// The block a copy between two pictures touches: the smaller size, moved inward past
// negative edges of either rectangle, limited to both pictures and to the mask rows below
// the source.
TEST(ClipBlock, SmallerSizeMovedInwardAndLimitedToBothPictures) {
  Pic dst(10, 8), src(6, 5);
  struct Case {
    PixRect dr, sr;
    int64_t extraRows;
    bool ok;
    PixBlock want;
  } cases[] = {
      {{1, 2, 5, 4}, {0, 0, 6, 5}, 0, true, {1, 2, 0, 0, 4, 2}},       // the destination's size
      {{-2, 0, 4, 3}, {1, 1, 6, 5}, 0, true, {0, 0, 3, 1, 3, 3}},      // left edge below 0: both move
      {{0, -1, 5, 5}, {0, 0, 5, 5}, 0, true, {0, 0, 0, 1, 5, 4}},      // top edge below 0
      {{8, 6, 20, 20}, {0, 0, 6, 5}, 0, true, {8, 6, 0, 0, 2, 2}},     // the destination ends
      {{0, 0, 10, 8}, {3, 2, 9, 9}, 0, true, {0, 0, 3, 2, 3, 3}},      // the source ends
      {{0, 0, 10, 8}, {0, 0, 6, 5}, 2, true, {0, 0, 0, 0, 6, 3}},      // mask rows below
      {{0, 0, 10, 8}, {0, 0, 6, 5}, 5, false, {}},                     // no room for the mask
      {{0, 0, 10, 8}, {0, 0, 6, 5}, -1, false, {}},
      {{10, 0, 12, 8}, {0, 0, 6, 5}, 0, false, {}},                    // outside the destination
      {{0, 0, 3, 3}, {-5, 0, 0, 3}, 0, false, {}},                     // nothing of the source
      {{INT32_MIN, 0, INT32_MAX, 8}, {0, 0, 6, 5}, 0, false, {}},      // moved past the source
      {{0, 0, INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN, 6, 5}, 0, false, {}},
  };
  for (const auto& c : cases) {
    PixBlock b{};
    ASSERT_EQ(ClipBlock(c.dr, c.sr, dst.View(), src.View(), b, c.extraRows), c.ok) << c.dr.Left << "," << c.sr.Left;
    if (!c.ok) continue;
    EXPECT_EQ(std::vector<int32_t>({b.dl, b.dt, b.sl, b.st, b.w, b.h}),
              std::vector<int32_t>({c.want.dl, c.want.dt, c.want.sl, c.want.st, c.want.w, c.want.h}))
        << c.dr.Left << "," << c.dr.Top << " " << c.sr.Left << "," << c.sr.Top;
  }
  PixBlock b{};
  EXPECT_FALSE(ClipBlock({0, 0, 2, 2}, {0, 0, 2, 2}, PixelView{}, src.View(), b));
}

// The keyed copy laid over the destination truncates the destination's share, where the
// row blend of premultiplied pixels (and the nine-part painters) round it: one apart
// wherever b * (255 - a) mod 255 is 128 or more. Opaque and colour-above-alpha pixels are
// copied, clear ones and the key leave the destination.
TEST(CopyImageKeyedOver, PartlyCoveredPixelsTruncateTheDestinationsShare) {
  struct Case {
    uint32_t s, d, keyed, row;
  } cases[] = {
      {Px(128, 0, 0, 0), Px(255, 128, 128, 128), Px(255, 63, 63, 63), Px(255, 64, 64, 64)},
      {Px(254, 10, 0, 254), Px(255, 200, 127, 0), Px(255, 10, 0, 254), Px(255, 11, 0, 254)},
      {Px(1, 1, 0, 0), Px(255, 255, 128, 1), Px(255, 255, 127, 0), Px(255, 255, 127, 1)},
      {Px(200, 100, 50, 0), Px(255, 255, 255, 255), Px(255, 155, 105, 55), Px(255, 155, 105, 55)},
      {Px(255, 1, 2, 3), Px(255, 9, 9, 9), Px(255, 1, 2, 3), Px(255, 1, 2, 3)},      // opaque
      {Px(0, 0, 0, 0), Px(77, 9, 9, 9), Px(77, 9, 9, 9), Px(77, 9, 9, 9)},           // clear
      {Px(10, 200, 0, 0), Px(255, 9, 9, 9), Px(10, 200, 0, 0), 0},                   // no alpha data
      {Px(0, 255, 0, 255), Px(255, 9, 9, 9), Px(255, 9, 9, 9), 0},                   // the key
  };
  for (const auto& c : cases) {
    auto src = Image(1, 1, {c.s});
    Pic dst(1, 1, c.d);
    CopyImageKeyedOver(dst.View(), src->View(), 0, 0, {0, 0, 0, 0}, kHoleColor);
    EXPECT_EQ(dst(0, 0), c.keyed) << std::hex << c.s << " over " << c.d;
    if (c.row == 0) continue;  // not laid over: the blends take premultiplied pixels only
    EXPECT_EQ(OverPixelTruncated(c.s, c.d), c.keyed) << std::hex << c.s;
    uint32_t row = c.d;
    OverPremultipliedRow(&row, &c.s, 1);
    EXPECT_EQ(row, c.row) << std::hex << c.s << " over " << c.d;
    EXPECT_EQ(OverPixel(c.s, c.d), c.row) << std::hex << c.s;
  }
}

}  // namespace
}  // namespace qv::skin
