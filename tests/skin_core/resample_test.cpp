// Separable resampling with the seven filters.
#include <gtest/gtest.h>

#include <cmath>

#include "rtl/exceptions.h"
#include "core/resample.h"
#include "pixel_fixture.h"

namespace qv::skin {
namespace {

using test::Pic;
using test::Px;

// Each case gives a filter, a distance from the centre and the weight expected there. The last two
// use numbers outside the seven filters, which must weigh 0.
TEST(ResampleFilters, KernelValues) {
  struct { int32_t f; float x, w; } cases[] = {
      {rfBox, 0.0f, 1},       {rfBox, 0.5f, 1},        {rfBox, 0.505f, 0},     {rfBox, 0.6f, 0},
      {rfTriangle, 0.25f, 0.75f}, {rfTriangle, 1.0f, 0}, {rfCubic, 0.5f, 0.5f}, {rfCubic, 0.0f, 1},
      {rfBell, 0.0f, 0.75f},  {rfBell, 1.0f, 0.125f},  {rfBell, 1.5f, 0},      {rfBSpline, 0.0f, 2.0f / 3},
      {rfBSpline, 1.0f, 1.0f / 6}, {rfBSpline, 2.0f, 0}, {rfSinc, 0.0f, 1},     {rfSinc, 3.0f, 0},
      {rfMitchell, 0.0f, 8.0f / 9}, {rfMitchell, 1.0f, 1.0f / 18}, {rfMitchell, 2.0f, 0},
      {7, 0.0f, 0}, {-1, 0.0f, 0},
  };
  for (auto c : cases) EXPECT_NEAR(ResampleFilterWeight(c.f, c.x), c.w, 1e-5) << c.f << " at " << c.x;
  // The windowed sinc at 1 is sin(pi) * sin(1) / pi: practically zero.
  EXPECT_NEAR(ResampleFilterWeight(rfSinc, 1.0f), 0, 1e-6);
  // The kernel is sin(pi * x) * sin(x) / (pi * x * x). At 0.5 the first sine is 1, which leaves
  // sin(0.5) / (pi * 0.25), about 0.61.
  EXPECT_NEAR(ResampleFilterWeight(rfSinc, 0.5f), std::sin(0.5) / (3.14159265 * 0.25), 1e-5);
}

// Halving 100 pixels to 50 doubles the triangle's reach, so target i takes source 2i and its two
// neighbours. Their raw weights 0.5, 1, 0.5 are scaled to 1/4, 1/2, 1/4, held as fractions of
// 65536: 16384, 32768, 16384.
TEST(ResampleContributions, TriangleHalving) {
  const auto t = ResampleContributions(50, 100, rfTriangle);
  ASSERT_EQ(t.size(), 50u);
  for (int i = 1; i < 50; ++i) {
    std::vector<int32_t> idx{2 * i - 1, 2 * i};
    std::vector<int32_t> w{16384, 32768};
    if (2 * i + 1 < 100) {
      idx.push_back(2 * i + 1);
      w.push_back(16384);
    } else {
      idx.push_back(100 - 1 - (2 * i + 1 - 100));  // mirrored at the right edge
      w.push_back(16384);
    }
    EXPECT_EQ(t[i].Index, idx) << i;
    EXPECT_EQ(t[i].Weight, w) << i;
  }
  // Entry 0 is checked apart from the loop because its left neighbour falls outside. Source 1 is
  // then listed twice, and its two weights are not merged.
  EXPECT_EQ(t[0].Index, (std::vector<int32_t>{1, 0, 1}));  // -1 mirrored to 1
}

TEST(ResampleContributions, BoxDropsTheMinusHalfSide) {
  const auto t = ResampleContributions(2, 4, rfBox);
  // Target 1 is centred on source 2, with sources 1 and 3 half a target pixel away on either side.
  // The box takes in just one of these two ends, so source 1 counts and source 3 does not, and two
  // equal weights of 1/2 remain.
  EXPECT_EQ(t[1].Index, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(t[1].Weight, (std::vector<int32_t>{32768, 32768}));
}

// In a source this small, one reflection can land outside again: in a single pixel, -1 mirrors to
// 1, which does not exist either.
TEST(ResampleContributions, MirroredIndexesStayInsideTinySources) {
  for (int32_t f = rfBox; f <= rfMitchell; ++f)
    for (int32_t m : {1, 2, 3})
      for (int32_t n : {1, 2, 7, 40}) {
        for (const auto& c : ResampleContributions(n, m, f))
          for (int32_t k : c.Index) {
            EXPECT_GE(k, 0);
            EXPECT_LT(k, m);
          }
      }
  // An empty target, an empty source and an unknown filter each give an empty table.
  EXPECT_TRUE(ResampleContributions(0, 10, rfTriangle).empty());
  EXPECT_TRUE(ResampleContributions(10, 0, rfTriangle).empty());
  EXPECT_TRUE(ResampleContributions(10, 10, 9).empty());
}

TEST(ResampleContributions, MitchellSumsToOneWhenEnlarging) {
  for (const auto& c : ResampleContributions(37, 9, rfMitchell)) {
    int32_t sum = 0;
    for (int32_t w : c.Weight) sum += w;
    // Weights are whole numbers, so their rounding may move the sum a little away from 65536,
    // which stands for 1.
    EXPECT_NEAR(sum, 65536, 3);
  }
}

TEST(ResampleBitmap, ConstantAreasStayConstant) {
  // Up to rounding: each of the two passes truncates (shr 16) once.
  for (int32_t f : {rfTriangle, rfCubic, rfMitchell}) {
    // The target has its rows in the opposite direction to the source, so this covers both row
    // orders too.
    Pic src(5, 4, Px(200, 10, 128, 250)), dst(13, 11, 0, true);
    ResampleBitmap(ByteImageView::Of(src.View()), ByteImageView::Of(dst.View()), f);
    for (uint32_t v : dst.Pixels())
      for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(int((v >> (8 * k)) & 255), int((Px(200, 10, 128, 250) >> (8 * k)) & 255), 2) << f;
    EXPECT_TRUE(dst.GuardsIntact());
  }
}

TEST(ResampleBitmap, EveryFilterEverySizeStaysInside) {
  for (int32_t f = rfBox; f <= rfMitchell; ++f)
    for (auto [sw, sh, dw, dh] : {std::tuple{2, 2, 40, 3}, {30, 20, 3, 2}, {7, 9, 7, 30}, {64, 2, 1, 1}, {2, 50, 9, 1}}) {
      // The lowest bit of the filter number picks the row direction, and source and target get
      // opposite ones. The sizes also mix enlarging one axis with shrinking the other.
      Pic src(sw, sh, 0, f & 1), dst(dw, dh, 0x11111111, !(f & 1));
      src.Pattern(uint32_t(f + sw));
      ResampleBitmap(ByteImageView::Of(src.View()), ByteImageView::Of(dst.View()), f);
      EXPECT_TRUE(dst.GuardsIntact()) << f;
    }
}

TEST(ResampleBitmap, NegativeLobesClampToZero) {
  // A hard edge enlarged with the windowed sinc rings below 0 and above 255.
  Pic src(8, 2, 0), dst(40, 2, 0x11111111);
  // The right half becomes white. The edge at source column 4 lies at target column 20, as the
  // picture grows five times.
  for (int x = 4; x < 8; ++x) src.Ref(x, 0) = src.Ref(x, 1) = 0xFFFFFFFF;
  ResampleBitmap(ByteImageView::Of(src.View()), ByteImageView::Of(dst.View()), rfSinc);
  // Sums below 0 give 0 and sums beyond 255 give 255, never a wrapped byte.
  for (int x = 0; x < 12; ++x) EXPECT_LT(dst(x, 0) & 255, 40u) << x;
  // Columns 12 to 25, around the edge, are not checked, since the values change from dark to light
  // there.
  for (int x = 26; x < 40; ++x) EXPECT_GT(dst(x, 0) & 255, 215u) << x;
}

TEST(ResampleBitmap, SameSizeCopiesAndTinySourcesRaise) {
  Pic src(4, 3, 0), dst(4, 3, 0);
  src.Pattern(9);
  // Equal sizes must give an exact copy, without the rounding that a real resampling may bring.
  ResampleBitmap(ByteImageView::Of(src.View()), ByteImageView::Of(dst.View()), rfMitchell);
  EXPECT_EQ(dst.Pixels(), src.Pixels());
  ResampleBitmap(ByteImageView::Of(src.View()), ByteImageView::Of(src.View()), rfMitchell);  // Dst is Src

  Pic thin(5, 1, 0), out(4, 4, 0);
  try {
    ResampleBitmap(ByteImageView::Of(thin.View()), ByteImageView::Of(out.View()), rfTriangle);
    // Reached only if nothing was raised. The try block is written out because the message is
    // compared as well.
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Source bitmap is too small");
  }
  Pic narrow(1, 5, 0);
  // A width of 1 is refused just like a height of 1.
  EXPECT_THROW(ResampleBitmap(ByteImageView::Of(narrow.View()), ByteImageView::Of(out.View()), 0), Exception);
  // Height 0: nothing, not even the size check. Width 0 comes after the size check: a tiny
  // source still raises, a sound one gives nothing.
  ByteImageView none = ByteImageView::Of(out.View());
  // The view still points at the pixels of out, so the loop further down can show that none of
  // these calls wrote there.
  none.Height = 0;
  EXPECT_NO_THROW(ResampleBitmap(ByteImageView::Of(thin.View()), none, rfTriangle));
  none = ByteImageView::Of(out.View());
  none.Width = 0;
  EXPECT_THROW(ResampleBitmap(ByteImageView::Of(thin.View()), none, rfTriangle), Exception);
  EXPECT_NO_THROW(ResampleBitmap(ByteImageView::Of(src.View()), none, rfTriangle));
  for (uint32_t v : out.Pixels()) EXPECT_EQ(v, 0u);
  // Filters outside the table do nothing.
  Pic o2(3, 3, 0x42);
  // 7 is the first number past the seven filters.
  ResampleBitmap(ByteImageView::Of(src.View()), ByteImageView::Of(o2.View()), 7);
  for (uint32_t v : o2.Pixels()) EXPECT_EQ(v, 0x42u);
}

TEST(ResampleBitmap, TwentyFourBitRows) {
  // 3 bytes a pixel, rows padded to 4 bytes as in a DIB.
  std::vector<uint8_t> src(8 * 4, 0), dst(12 * 2 + 8, 0xAB);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) {
      src[y * 8 + x * 3 + 0] = 30;
      src[y * 8 + x * 3 + 1] = 60;
      src[y * 8 + x * 3 + 2] = 90;
    }
  // The views are given as data, bytes per row, width, height and bytes per pixel. Two pixels take
  // 6 bytes, padded to 8; three take 9, padded to 12.
  ResampleBitmap({src.data(), 8, 2, 4, 3}, {dst.data(), 12, 3, 2, 3}, rfTriangle);
  // Shrinking 4 rows to 2 with weights 1/4, 1/2, 1/4 keeps the colour.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(dst[y * 12 + x * 3 + 0], 30);
      EXPECT_EQ(dst[y * 12 + x * 3 + 2], 90);
    }
  EXPECT_EQ(dst[9], 0xAB);  // padding of row 0 untouched
  // The first byte after the two 12-byte rows, where a write past the picture would show.
  EXPECT_EQ(dst[24], 0xAB);
}

}  // namespace
}  // namespace qv::skin
