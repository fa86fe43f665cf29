// Section backgrounds (colour, texture by DrawMode, gradient, transparency over the parent)
// and complete section items (corner images, border, hue and saturation).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/bitmap32.h"
#include "core/gradient.h"
#include "core/section_paint.h"
#include "core/skin_image_paint.h"
#include "paint_fixtures.h"
#include "skin_fixtures.h"

namespace qv::skin {
namespace {


using test::H;
using test::Image;
using test::OwnImage;
using test::Pic;
using test::Px;

// A 2 x 2 texture of four pixels named by column and row.
const uint32_t P00 = Px(255, 1, 0, 0), P10 = Px(255, 2, 0, 0), P01 = Px(255, 3, 0, 0), P11 = Px(255, 4, 0, 0);
constexpr uint32_t Z = 0x12345678;

TEST(TileTextureImage, DrawModeTable) {
  auto tex = Image(2, 2, {P00, P10, P01, P11});
  struct Check {
    int x, y;
    uint32_t want;
  };
  struct Case {
    int32_t mode;
    bool whole;
    std::optional<PixRect> rest;
    std::vector<Check> checks;
  } cases[] = {
      {0, false, std::nullopt, {{0, 0, P00}, {3, 1, P11}, {4, 4, P00}}},
      {1, false, std::nullopt, {{1, 1, P00}, {3, 3, P11}, {4, 0, P10}}},              // stretched 2 -> 5
      {2, false, PixRect{0, 2, 5, 5}, {{4, 1, P01}, {0, 2, Z}}},                      // band along the top
      {3, false, PixRect{2, 0, 5, 5}, {{1, 4, P10}, {2, 0, Z}}},                      // band along the left
      {4, false, PixRect{0, 2, 5, 5}, {{4, 0, P10}, {2, 1, P01}, {0, 2, Z}}},         // stretched to the width
      {5, false, PixRect{2, 0, 5, 5}, {{0, 4, P01}, {1, 2, P10}, {2, 2, Z}}},         // stretched to the height
      {6, false, PixRect{0, 0, 5, 3}, {{0, 3, P00}, {1, 4, P11}, {0, 2, Z}}},         // band along the bottom
      {7, false, PixRect{0, 0, 3, 5}, {{4, 4, P00}, {3, 0, P10}}},                    // tiled, rest left of the band
      {8, false, PixRect{3, 0, 5, 5}, {{4, 4, P00}}},                                 // tiled, rest the right band
      {13, false, PixRect{3, 0, 5, 5}, {{1, 1, P11}}},
      {10, false, std::nullopt, {{0, 3, P01}, {4, 2, P00}, {0, 4, Z}}},               // no row ends at the bottom
      {15, false, PixRect{0, 0, 5, 5}, {{0, 0, Z}}},                                  // not a mode: absent
      {-1, false, PixRect{0, 0, 5, 5}, {{0, 0, Z}}},
      {2, true, std::nullopt, {{4, 4, P00}, {1, 3, P11}}},                            // own picture: tiled whole
  };
  for (const auto& c : cases) {
    Pic dst(5, 5, Z);
    const auto rest = TileTextureImage(dst.View(), {0, 0, 5, 5}, tex->View(), {0, 0, 2, 2}, c.mode, c.whole);
    EXPECT_EQ(rest, c.rest) << "mode " << c.mode;
    for (const auto& k : c.checks) EXPECT_EQ(dst(k.x, k.y), k.want) << "mode " << c.mode << " at " << k.x << "," << k.y;
    EXPECT_TRUE(dst.GuardsIntact());
  }
  Pic dst(5, 5, Z);  // a texture without size is absent
  EXPECT_EQ(TileTextureImage(dst.View(), {0, 0, 5, 5}, tex->View(), {1, 1, 1, 3}, 0, false), (PixRect{0, 0, 5, 5}));
}

// Modes 4 and 5 stretch over the image's own height (width) also when the area is smaller:
// the area shows the image's first rows (columns), not the whole image squeezed.
TEST(TileTextureImage, StretchedBandsKeepTheImageSize) {
  const uint32_t A = Px(255, 1, 0, 0), B = Px(255, 2, 0, 0), C = Px(255, 3, 0, 0), D = Px(255, 4, 0, 0);
  auto column = Image(1, 4, {A, B, C, D});  // H = 4
  Pic dst(3, 4, Z);
  EXPECT_EQ(TileTextureImage(dst.View(), {0, 0, 3, 2}, column->View(), {0, 0, 1, 4}, 4, false), std::nullopt);
  EXPECT_EQ(dst(2, 0), A);
  EXPECT_EQ(dst(2, 1), B);  // row 1 of 4, not row 2 of a squeezed image
  EXPECT_EQ(dst(0, 2), Z);  // nothing below the area
  EXPECT_TRUE(dst.GuardsIntact());
  auto row = Image(4, 1, {A, B, C, D});  // W = 4
  Pic dst2(4, 3, Z);
  EXPECT_EQ(TileTextureImage(dst2.View(), {0, 0, 2, 3}, row->View(), {0, 0, 4, 1}, 5, false), std::nullopt);
  EXPECT_EQ(dst2(0, 2), A);
  EXPECT_EQ(dst2(1, 2), B);
  EXPECT_EQ(dst2(2, 0), Z);  // nothing right of the area
  EXPECT_TRUE(dst2.GuardsIntact());
}

TEST(TileMaskedImage, WholeFramesThenTheBackgroundInMode10) {
  auto tables = test::EmptyTables();
  const uint32_t S = Px(0, 50, 60, 70);
  // One 2 x 2 frame over a zero mask (the image shows unchanged); one hole.
  const TsMaskData m = OwnImage(Image(2, 4, {S, S, S, H, 0, 0, 0, 0}), 1, 1, 0, 0, 0, 0, 10);
  Pic back(10, 10);
  back.Pattern(4);
  const uint32_t SZ = (Z & 0xFF000000u) | S;  // the image's colour, the target's alpha
  Pic dst(5, 5, Z);
  const auto rest = TileMaskedImage(dst.View(), {0, 0, 5, 5}, MakeBgSource(back.View(), 1, 1), tables, m, 10);
  EXPECT_EQ(rest, std::nullopt);
  EXPECT_EQ(dst(0, 0), SZ);                                // rows at 0 and 2 (row 4 would end at the bottom)
  EXPECT_EQ(dst(1, 1), Px(255, 0, 0, 0) | back(2, 2));     // a hole takes the background
  EXPECT_EQ(dst(3, 2), SZ);
  EXPECT_EQ(dst(4, 0), back(5, 1));                        // right strip from the background
  EXPECT_EQ(dst(2, 4), back(3, 5));                        // bottom strip
  Pic plain(5, 5, Z);  // mode 0 cuts the last column and leaves the strip below
  TileMaskedImage(plain.View(), {0, 0, 5, 5}, TacBgSource{}, tables, m, 0);
  EXPECT_EQ(plain(4, 0), SZ);
  EXPECT_EQ(plain(0, 4), Z);
  Pic other(5, 5, Z);  // other modes draw nothing and leave the whole area
  EXPECT_EQ(TileMaskedImage(other.View(), {0, 0, 5, 5}, TacBgSource{}, tables, m, 2), (PixRect{0, 0, 5, 5}));
}

// Paints section 0 of `t` over a 3 x 3 picture and returns it.
struct Painted {
  std::vector<uint32_t> px;
  uint32_t At(int x, int y) const { return px[size_t(y) * 3 + x]; }
};
Painted PaintBackground(TacSkinTables& t, const TacBgSource& bg, PixPoint offset = {}, uint32_t custom = kHoleColor,
                        int32_t state = 0) {
  Pic dst(3, 3, Z);
  PaintSectionBackground(t, 0, t.Sections()[0].SectionName, bg, state, {0, 0, 3, 3}, offset, dst.View(), -1, -1, custom);
  EXPECT_TRUE(dst.GuardsIntact());
  return {dst.Pixels()};
}

TacSkinTables WithSection(const TsGeneralData& s) {
  auto t = test::EmptyTables();
  test::AddSection(t, s);
  return t;
}

constexpr TColor kRed = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

TEST(PaintSectionBackground, ColourAndTransparencyOverTheParent) {
  Pic back(8, 8);
  back.Pattern(7);
  back.Ref(4, 3) = Px(255, 0, 0, 200);
  const TacBgSource parent = MakeBgSource(back.View(), 2, 1);
  struct Case {
    const char* what;
    int32_t transparency;
    TacBgSource bg;
    uint32_t custom;
    uint32_t want11;  // pixel (1, 1); offset (1, 1)
  } cases[] = {
      {"opaque colour", 0, parent, kHoleColor, Px(255, 255, 0, 0)},
      {"fully transparent, parent known only as a colour", 100, ColorBgSource(kGreen), kHoleColor,
       Px(255, 0, 255, 0)},
      {"half over a parent colour", 50, ColorBgSource(kWhite), kHoleColor, Px(255, 255, 128, 128)},
      {"half over parent pixels", 50, parent, kHoleColor, Px(254, 127, 0, 99)},
      {"half over an unknown background: the plain colour", 50, ColorBgSource(kHoleColor), kHoleColor,
       Px(255, 255, 0, 0)},
      {"custom colour overrides the section", 50, parent, uint32_t(kGreen), Px(255, 0, 255, 0)},
  };
  for (const auto& c : cases) {
    auto t = WithSection(test::Section("PANEL", kRed, c.transparency));
    EXPECT_EQ(PaintBackground(t, c.bg, {1, 1}, c.custom).At(1, 1), c.want11) << c.what;
  }
  // Fully transparent over pixels: exactly the parent's pixels at the offset.
  auto t = WithSection(test::Section("PANEL", kRed, 100));
  const Painted p = PaintBackground(t, parent, {1, 1});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(p.At(x, y), back(2 + 1 + x, 1 + 1 + y));
}

TEST(PaintSectionBackground, GradientAndTextureLayers) {
  TsGradArray green{{uint32_t(kGreen), uint32_t(kGreen), 100, 0}};
  auto texture = [](int16_t drawMode, int16_t maskType) {
    const uint32_t W = Px(255, 255, 255, 255);  // white; a masked texture has its zero mask below
    TsMaskData m = maskType == 0 ? OwnImage(Image(3, 3, std::vector<uint32_t>(9, W)), 1, 0, 0, 0, 0, 0, drawMode)
                                 : OwnImage(Image(2, 4, {W, W, W, W}), 1, maskType, 0, 0, 0, 0, drawMode);
    m.SectionName = "PANEL";
    m.PropertyName = "PATTERN";
    return m;
  };
  struct Case {
    const char* what;
    int32_t g, i;
    std::optional<TsMaskData> tex;
    uint32_t want;
  } cases[] = {
      // The gradient, then 30 per cent of it kept against COLOR: Round(0.7 * 255) = 178 (half to even).
      {"gradient 30 without texture", 30, 0, std::nullopt, Px(255, 178, 76, 0)},
      // One pass: (102 * (X - P) + P * 256) shr 8, weight 40 * 255 div 100 = 102.
      {"gradient 60 and tiled texture 40", 60, 40, texture(0, 0), Px(255, 101, 255, 101)},
      // Stretched texture first, then the gradient blended keeping 40 per cent of it.
      {"gradient 60 and stretched texture 40", 60, 40, texture(1, 0), Px(254, 102, 254, 102)},
      {"masked texture in mode 2 leaves the colour", 0, 100, texture(2, 1), Px(255, 255, 0, 0)},
      {"texture named but missing leaves the colour", 0, 100, std::nullopt, Px(255, 255, 0, 0)},
  };
  for (const auto& c : cases) {
    TsGeneralData s = test::Section("PANEL", kRed, 0);
    s.Props[0].GradientPercent = c.g;
    s.Props[0].GradientArray = green;
    s.Props[0].ImagePercent = c.i;
    auto t = WithSection(s);
    if (c.tex) test::AddMask(t, *c.tex);
    EXPECT_EQ(PaintBackground(t, ColorBgSource(kWhite)).At(1, 1), c.want) << c.what;
  }
}

// A texture of the manager's texture table (no skin image of that name): tiled whole from
// the area's top-left, whatever lies in the table's picture; the hot state takes HOTPATTERN.
TEST(PaintSectionBackground, TextureTableTexturesAreTiledWhole) {
  TsGeneralData s = test::Section("PANEL", kRed, 0, 2);
  s.Props[0].ImagePercent = s.Props[1].ImagePercent = 100;
  auto t = WithSection(s);
  const uint32_t A = Px(255, 1, 2, 3), B = Px(255, 4, 5, 6), C = Px(255, 7, 8, 9);
  TsPatternData normal{Image(2, 1, {A, B}), nullptr, "PANEL", "PATTERN"};
  TsPatternData hot{Image(1, 1, {C}), nullptr, "PANEL", "HOTPATTERN"};
  t.SetTables(t.Masks(), TsPatternArray{normal, hot}, t.Sections());
  Painted p = PaintBackground(t, ColorBgSource(kWhite));
  EXPECT_EQ(p.At(0, 0), A);
  EXPECT_EQ(p.At(1, 2), B);
  EXPECT_EQ(p.At(2, 1), A);
  p = PaintBackground(t, ColorBgSource(kWhite), {}, kHoleColor, 1);
  EXPECT_EQ(p.At(2, 2), C);
}

// A given masked texture of DrawMode 10 lies once more over the finished background in the
// normal state, its strips taken from the parent; the hot state has no such overlay.
TEST(PaintSectionBackground, MaskedModeTenTextureOverlaysTheNormalState) {
  TsGeneralData s = test::Section("PANEL", kRed, 0, 2);
  auto t = WithSection(s);
  const uint32_t S = Px(0, 50, 60, 70);
  test::AddMask(t, OwnImage(Image(2, 4, {S, S, S, S, 0, 0, 0, 0}), 1, 1, 0, 0, 0, 0, 10));
  Pic back(10, 10);
  back.Pattern(4);
  const TacBgSource bg = MakeBgSource(back.View(), 1, 1);
  Pic dst(3, 3, Z);
  PaintSectionBackground(t, 0, "PANEL", bg, 0, {0, 0, 3, 3}, {2, 0}, dst.View(), 0, -1);
  EXPECT_EQ(dst(0, 0) & 0xFFFFFF, S & 0xFFFFFF);          // one whole 2 x 2 frame over the colour
  EXPECT_EQ(dst(2, 0), back(1 + 2 + 2, 1 + 0));           // right strip from the parent
  EXPECT_EQ(dst(0, 2), back(1 + 2 + 0, 1 + 2));           // bottom strip
  Pic hot(3, 3, Z);
  PaintSectionBackground(t, 0, "PANEL", bg, 1, {0, 0, 3, 3}, {2, 0}, hot.View(), 0, -1);
  EXPECT_EQ(hot(0, 0), Px(255, 255, 0, 0));  // the plain colour only
}

TEST(PaintSectionBackground, HotStateUsesTheHotValues) {
  TsGeneralData s = test::Section("BUTTON", kRed, 0, 2);
  s.Props[1].Color = kGreen;
  auto t = WithSection(s);
  EXPECT_EQ(PaintBackground(t, TacBgSource{}, {}, kHoleColor, 1).At(0, 0), Px(255, 0, 255, 0));
  EXPECT_EQ(PaintBackground(t, TacBgSource{}, {}, kHoleColor, 0).At(0, 0), Px(255, 255, 0, 0));
}

TEST(PaintSectionItem, AreaMustLieInsideThePicture) {
  auto t = WithSection(test::Section("PANEL", kRed, 0));
  for (PixRect r : {PixRect{0, 0, 4, 3}, PixRect{-1, 0, 3, 3}, PixRect{1, 1, 1, 3}, PixRect{0, 0, 3, 4}}) {
    Pic dst(3, 3, Z);
    PaintSectionItem(t, 0, "PANEL", TacBgSource{}, 0, r, {}, dst.View());
    EXPECT_EQ(dst.Pixels(), Pic(3, 3, Z).Pixels());
  }
  Pic dst(3, 3, Z);
  PaintSectionItem(t, 1, "PANEL", TacBgSource{}, 0, {0, 0, 3, 3}, {}, dst.View());  // no such section
  EXPECT_EQ(dst(0, 0), Z);
}

TEST(PaintSectionItem, CornerImagesAndBorderOverTheBackground) {
  auto t = test::EmptyTables();
  TsGeneralData s = test::Section("PANEL", kRed, 0, 1);
  const uint32_t B = Px(255, 0, 0, 9), K = Px(255, 0, 0, 7);
  // Border: 3 x 3, hole in the top-left, no centre. Corner image: 1 x 1 at the top-right.
  test::AddMask(t, OwnImage(Image(3, 3, {H, B, B, B, B, B, B, B, B}), 1, 0, 1, 1, 1, 1, 0));
  test::AddMask(t, OwnImage(Image(2, 1, {K, H}), 1, 0, 0, 0, 0, 0, 0));
  s.BorderMaskIndex = 0;
  s.ImgTR = 1;
  s.ImgBL = 7;  // not an image: skipped
  test::AddSection(t, s);
  Pic back(8, 8, Px(0, 1, 2, 3));
  Pic dst(5, 4, Z);
  PaintSectionItem(t, 0, "PANEL", MakeBgSource(back.View(), 0, 0), 4, {0, 0, 5, 4}, {2, 2}, dst.View());
  EXPECT_EQ(dst(0, 0), Px(255, 1, 2, 3));  // the border's hole shows the parent
  EXPECT_EQ(dst(2, 2), Px(255, 255, 0, 0));  // the background
  EXPECT_EQ(dst(1, 0), B);
  EXPECT_EQ(dst(3, 0), B);  // the border paints over the corner image's K
  EXPECT_TRUE(dst.GuardsIntact());
}

TEST(PaintSkinDataItem, HueOnlyWhenBorderedOrOpaque) {
  TsGeneralData s = test::Section("EDIT", kRed, 30, 1);
  auto t = WithSection(s);
  test::AddMask(t, OwnImage(Image(3, 3, std::vector<uint32_t>(9, Px(255, 255, 0, 0))), 1, 0, 1, 1, 1, 1, 0));
  TacItemSkin skin;
  skin.SkinIndex = 0;
  skin.SectionName = "EDIT";
  skin.HueOffset = 120;
  const TacBgSource parent = ColorBgSource(kRed);
  {
    Pic dst(5, 3, Px(255, 255, 0, 0));
    PaintSkinDataItem(t, skin, parent, 0, {0, 0, 3, 3}, {}, dst.View(), true);
    EXPECT_EQ(dst(1, 1), Px(255, 255, 0, 0));  // TRANSPARENCY 30, no border: no hue shift
    EXPECT_EQ(dst(4, 0), Px(255, 255, 0, 0));
  }
  skin.BorderIndex = 0;
  {
    Pic dst(5, 3, Px(255, 255, 0, 0));
    PaintSkinDataItem(t, skin, parent, 0, {0, 0, 3, 3}, {}, dst.View(), true);
    EXPECT_EQ(dst(1, 0), Px(255, 0, 255, 0));  // with a border the shift covers the whole picture
    EXPECT_EQ(dst(4, 2), Px(255, 0, 255, 0));
  }
}

TEST(PaintSectionItemBorder, TexturesByIndexOnly) {
  TsGeneralData s = test::Section("SCROLLBAR1H", kRed, 0, 2);
  s.Props[0].ImagePercent = 100;
  auto t = WithSection(s);
  test::AddMask(t, OwnImage(Image(1, 1, {Px(255, 9, 9, 9)}), 1, 0, 0, 0, 0, 0, 0));
  Pic dst(3, 3, Z);
  PaintSectionItemBorder(t, 0, -1, -1, -1, "SCROLLBAR1H", TacBgSource{}, 0, {0, 0, 3, 3}, {}, dst.View());
  EXPECT_EQ(dst(1, 1), Px(255, 255, 0, 0));  // no index: the colour
  PaintSectionItemBorder(t, 0, -1, 0, -1, "SCROLLBAR1H", TacBgSource{}, 0, {0, 0, 3, 3}, {}, dst.View());
  EXPECT_EQ(dst(1, 1), Px(255, 9, 9, 9));
}

// The project's skin: every section painted at a few sizes and states stays inside the
// picture.
TEST(ProjectSkinPainting, EverySectionStaysInside) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(QUORVEL_SOURCE_DIR) / "resources" / "skins" / "Snow Leopard";
  std::ifstream f(folder / "Options.dat", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(text.empty());
  TacSkinFiles files;
  files.SkinFolder = folder.string() + "/";
  auto t = LoadSkinTables(text, files, test::StandInDecoder());
  Pic back(400, 300);
  back.Pattern(2);
  for (size_t i = 0; i < t->Sections().size(); ++i) {
    for (auto [w, h] : {std::pair{97, 33}, std::pair{3, 2}, std::pair{1, 40}}) {
      Pic dst(w, h, Z);
      TacItemSkin skin;
      skin.SkinIndex = int32_t(i);
      skin.SectionName = t->Sections()[i].SectionName;
      skin.BorderIndex = t->Sections()[i].BorderMaskIndex;
      for (int32_t state : {0, 1, 2}) {
        PaintSkinDataItem(*t, skin, MakeBgSource(back.View(), 5, 7), state, {0, 0, w, h}, {3, 3}, dst.View(), true);
        PaintSectionItem(*t, int32_t(i), skin.SectionName, TacBgSource{}, state, {0, 0, w, h}, {}, dst.View());
      }
      ASSERT_TRUE(dst.GuardsIntact()) << t->Sections()[i].SectionName;
    }
  }
}

// The project's bordered controls (alpha-edged PNG borders) look the same when painted
// again at their size, from what was prepared for it, as at their first paint, which cuts
// the border into pieces: over the parent's picture, over its colour, and with the parent
// ending inside the bottom-right corner.
TEST(ProjectSkinPainting, BorderedControlsLookTheSameWhenPaintedAgain) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(QUORVEL_SOURCE_DIR) / "resources" / "skins" / "Snow Leopard";
  std::ifstream f(folder / "Options.dat", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  TacSkinFiles files;
  files.SkinFolder = folder.string() + "/";
  auto t = LoadSkinTables(text, files, test::StandInDecoder());
  Pic back(400, 300);
  back.Pattern(4);
  for (auto& v : back.mem) v |= 0xFF000000u;
  for (const char* name : {"BUTTON", "EDIT", "COMBOBTN"}) {
    TacItemSkin skin;
    skin.SkinIndex = t->GetSkinIndex(name);
    ASSERT_GE(skin.SkinIndex, 0) << name;
    skin.SectionName = name;
    skin.BorderIndex = t->Sections()[size_t(skin.SkinIndex)].BorderMaskIndex;
    ASSERT_TRUE(t->IsValidImgIndex(skin.BorderIndex)) << name;
    for (auto [w, h] : {std::pair{97, 33}, std::pair{305, 21}, std::pair{12, 10}})
      for (int32_t state : {0, 1, 2})
        for (int kind = 0; kind < 3; ++kind) {
          TacBgSource bg = ColorBgSource(0x336699);
          if (kind == 0) bg = MakeBgSource(back.View(), 12, 40);
          if (kind == 1) bg = MakeBgSource(back.View(), 400 - w + 2, 300 - h + 2);
          Pic start(w + 2, h + 2);
          start.Pattern(uint32_t(w + state));
          std::vector<uint32_t> first;
          for (int paint = 0; paint < 3; ++paint) {
            Pic dst = start;
            PaintSkinDataItem(*t, skin, bg, state, {1, 1, w + 1, h + 1}, {0, 0}, dst.View(), true);
            if (paint == 0) first = dst.Pixels();
            ASSERT_EQ(dst.Pixels(), first) << name << " " << w << "x" << h << " state " << state << " kind " << kind
                                           << " paint " << paint;
          }
        }
  }
}

}  // namespace
}  // namespace qv::skin

namespace qv::skin {
namespace {

// The corner mode goes to the installed painter with R already limited to the picture; a
// section of such a gradient at 100 per cent shows what the painter drew.
PixRect g_cornerArea;
size_t g_cornerStops = 0;
bool PaintCornersAsMarker(const PixelView& bmp, PixRect r, const TsGradArray& stops) {
  g_cornerArea = r;
  g_cornerStops = stops.size();
  FillBitmapRect32(bmp, r, 0x00336699);
  return true;
}

TEST(PaintGradient, CornerModeGoesToTheInstalledPainter) {
  TsGradArray corner;
  ParseGradientData("255;0;0;2;0;65280;0;0;0;0", corner);
  Pic p(6, 5, 0x12345678);
  SetCornerGradientPainter(&PaintCornersAsMarker);
  EXPECT_TRUE(PaintGradient(p.View(), {-2, 1, 9, 9}, corner));
  EXPECT_EQ(g_cornerArea, (PixRect{0, 1, 6, 5}));
  EXPECT_EQ(g_cornerStops, 2u);
  EXPECT_EQ(p(0, 0), 0x12345678u);
  EXPECT_EQ(p(5, 4) & 0xFFFFFF, 0x00996633u);

  TsGeneralData s = test::Section("FORM", kWhite, 0);
  s.Props[0].GradientPercent = 100;
  s.Props[0].GradientArray = corner;
  auto t = WithSection(s);
  Pic q(4, 4, 0x12345678);
  PaintSectionBackground(t, 0, "FORM", TacBgSource{}, 0, {0, 0, 4, 4}, {}, q.View(), -1, -1);
  EXPECT_EQ(q(2, 2) & 0xFFFFFF, 0x00996633u);
  SetCornerGradientPainter(nullptr);
  Pic r(4, 4, 0x12345678);
  EXPECT_FALSE(PaintGradient(r.View(), {0, 0, 4, 4}, corner));
  EXPECT_EQ(r(1, 1), 0x12345678u);
}

// An area away from the picture's origin: the colour step stays inside it, and the border's
// hole reads the parent at the offset of the area's own corner.
TEST(PaintSectionItem, AreaAwayFromTheOrigin) {
  TsGeneralData s = test::Section("PANEL", kRed, 0);
  s.Props[0].GradientPercent = 30;
  s.Props[0].GradientArray = {{uint32_t(kGreen), uint32_t(kGreen), 100, 0}};
  s.BorderMaskIndex = 0;
  auto t = WithSection(s);
  const uint32_t B = Px(255, 0, 0, 9);
  test::AddMask(t, OwnImage(Image(3, 3, {H, B, B, B, B, B, B, B, B}), 1, 0, 1, 1, 1, 1, 0));
  Pic back(12, 12);
  back.Pattern(8);
  Pic dst(7, 6, Z);
  PaintSectionItem(t, 0, "PANEL", MakeBgSource(back.View(), 1, 2), 0, {2, 1, 5, 4}, {4, 3}, dst.View());
  EXPECT_EQ(dst(2, 1), back(1 + 4, 2 + 3) | 0xFF000000u);  // parent pixel at the area's corner
  EXPECT_EQ(dst(3, 2), Px(255, 178, 76, 0));                // gradient mixed 30/70 with the colour
  EXPECT_EQ(dst(5, 4), Z);                                  // just outside the area
  EXPECT_EQ(dst(1, 1), Z);
  EXPECT_TRUE(dst.GuardsIntact());
}

}  // namespace
}  // namespace qv::skin

namespace qv::skin {
namespace {

TEST(PaintSectionByName, FallbackSectionWhenTheNameIsUnknown) {
  auto t = test::EmptyTables();
  test::AddSection(t, test::Section("PANEL", kRed, 0));
  test::AddSection(t, test::Section("GLASS", kGreen, 100));
  Pic dst(3, 3, Z);
  EXPECT_EQ(PaintSectionByName(t, dst.View(), "NOSUCH", "PANEL", 0, kWhite, false), 0);
  EXPECT_EQ(dst(1, 1), Px(255, 255, 0, 0));
  Pic none(3, 3, Z);
  EXPECT_EQ(PaintSectionByName(t, none.View(), "NOSUCH", "NEITHER", 0, kWhite, false), -1);
  EXPECT_EQ(none(1, 1), Z);
  // A fully transparent section over the picture's own pixels leaves them.
  Pic own(3, 3, Z);
  EXPECT_EQ(PaintSectionByName(t, own.View(), "GLASS", "PANEL", 0, kWhite, true), 1);
  EXPECT_EQ(own(2, 2), Z);
  Pic colour(3, 3, Z);  // without those pixels: the fill colour
  PaintSectionByName(t, colour.View(), "GLASS", "PANEL", 0, kWhite, false);
  EXPECT_EQ(colour(2, 2), Px(255, 255, 255, 255));
}

}  // namespace
}  // namespace qv::skin

namespace qv::skin {
namespace {

// A bordered item painted again at its size leaves out of its background what the border
// then copies whole; every paint equals the background and the border painted one after
// the other. Frames mix opaque, half-transparent, clear and hole pixels next to each other;
// backgrounds are a plain colour (the part left out) and a gradient.
TEST(PaintSkinDataItem, RepeatedPaintsEqualBackgroundThenBorder) {
  uint32_t seed = 5;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  Pic back(80, 60);
  back.Pattern(3);
  for (int round = 0; round < 120; ++round) {
    const int wl = 1 + int(next() % 3), wt = 1 + int(next() % 3), wr = 1 + int(next() % 3), wb = 1 + int(next() % 3);
    const int fw = wl + wr + 1 + int(next() % 4), fh = wt + wb + 1 + int(next() % 4);
    std::vector<uint32_t> px(size_t(fw) * fh);
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x) {
        const uint32_t pick = next() % 10;
        uint32_t v = next() | 0xFF000000u;  // mostly opaque
        if (pick == 0) v = 0;
        if (pick == 1) v = 0x80402010u;  // half-transparent (premultiplied)
        if (pick == 2) v = H;
        px[size_t(y) * fw + x] = v;
      }
    px[0] = 0x80402010u;  // the frame has translucent pixels
    TsGeneralData s = test::Section("EDIT", TColor(next() & 0xFFFFFF), 0);
    if (round % 3 == 0) {
      s.Props[0].GradientPercent = 100;
      ParseGradientData("16777215;0;50;0;0;0;16777215;50;0;0", s.Props[0].GradientArray);
    }
    auto t = WithSection(s);
    test::AddMask(t, OwnImage(Image(fw, fh, px), 1, 0, int16_t(wl), int16_t(wt), int16_t(wr), int16_t(wb),
                              int16_t(4 + next() % 2)));
    TacItemSkin skin;
    skin.SkinIndex = 0;
    skin.SectionName = "EDIT";
    skin.BorderIndex = 0;
    const int w = wl + wr + 1 + int(next() % 30), h = wt + wb + 1 + int(next() % 12);
    const int left = int(next() % 3), top = int(next() % 3);
    const PixRect r{left, top, left + w, top + h};
    const PixPoint offset{int32_t(next() % 5), int32_t(next() % 5)};
    const TacBgSource bg = MakeBgSource(back.View(), 1, 2);
    const bool fill = next() % 2;
    Pic start(w + 4, h + 4);
    start.Pattern(next());

    Pic want = start;
    PaintSkinDataBackground(t, skin, bg, 0, r, offset, want.View());
    PaintSkinImageRect(want.View(), r, bg.Moved(offset.X - r.Left, offset.Y - r.Top), t, t.Masks()[0], 0, fill);
    for (int paint = 0; paint < 3; ++paint) {
      Pic dst = start;
      PaintSkinDataItem(t, skin, bg, 0, r, offset, dst.View(), fill);
      ASSERT_EQ(dst.Pixels(), want.Pixels()) << "round " << round << " paint " << paint;
      ASSERT_TRUE(dst.GuardsIntact());
    }
  }
}

}  // namespace
}  // namespace qv::skin

namespace qv::skin {
namespace {

// An alpha-edged border of `frames` frames of fw x fh for 2-pixel borders: corners and
// edges mix clear, partly covered, opaque and hole pixels, the middle is opaque.
TacSkinImagePtr EdgedFrames(int fw, int fh, int frames) {
  const int W = fw * frames;
  std::vector<uint32_t> px(size_t(W) * fh);
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x) {
        const int edge = std::min({x, y, fw - 1 - x, fh - 1 - y});
        uint32_t v = Px(255, uint8_t(10 * f + x), uint8_t(y), uint8_t(7 * x + y));
        const int k = (x + y + f) % 4;
        if (edge == 0 && k < 3) v = k == 0 ? 0u : k == 1 ? 0x80402010u : uint32_t(H);
        else if (edge == 1) v = Px((x + y) % 2 ? 200 : 255, 150, uint8_t(x), uint8_t(y));
        px[size_t(y) * W + f * fw + x] = v;
      }
  return Image(W, fh, px);
}

// A target that shows its pixels: padded rows (Pic), rows one after the other with the
// area the whole picture (TacSkinImage), or bottom-up rows.
struct Target {
  enum Kind { Padded, Whole, BottomUp } kind;
  Pic pic;
  TacSkinImage whole;
  Target(Kind k, int w, int h, uint32_t seed) : kind(k), pic(w, h, 0, k == BottomUp), whole(w, h) {
    pic.Pattern(seed);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) whole.At(x, y) = pic(x, y);
  }
  PixelView View() { return kind == Whole ? whole.View() : pic.View(); }
  std::vector<uint32_t> Pixels() { return kind == Whole ? whole.Pixels : pic.Pixels(); }
};

// The item as its background and then its border paint it, one after the other.
std::vector<uint32_t> BackgroundThenBorder(const TacSkinTables& t, const TacItemSkin& skin, const TacBgSource& bg,
                                           int32_t state, PixRect r, PixPoint offset, Target target, bool fill) {
  const PixelView v = target.View();
  PaintSkinDataBackground(t, skin, bg, state, r, offset, v);
  PaintSkinImageRect(v, r, bg.Moved(offset.X - r.Left, offset.Y - r.Top), t, t.Masks()[size_t(skin.BorderIndex)],
                     state, fill);
  if (skin.HueOffset != 0) ApplyHueOffset(v, skin.HueOffset);
  return target.Pixels();
}

// A bordered item over a background of one colour is painted from what was prepared for
// its size, each pixel once; every paint looks as the background and the border painted one
// after the other: for each way the colour comes about, for backgrounds that are not one
// colour, for targets whose rows are padded, follow each other or run bottom-up, and for
// parents that end inside a corner or are not filled into the corners.
TEST(PaintSkinDataItem, BorderOverOneColourLooksAsPaintedOneAfterTheOther) {
  Pic back(60, 40);
  back.Pattern(6);
  for (auto& v : back.mem) v |= 0xFF000000u;
  struct Case {
    const char* name;
    int32_t transparency;
    int parent;  // 0 picture, 1 picture ending inside the bottom-right corner, 2 colour, 3 unknown
    uint32_t custom;
    int32_t gradient, image;
    int32_t hue;
  } cases[] = {
      {"opaque colour over a picture", 0, 0, kHoleColor, 0, 0, 0},
      {"opaque colour, parent ending in the corner", 0, 1, kHoleColor, 0, 0, 0},
      {"own colour given", 0, 0, 0x00123456, 0, 0, 0},
      {"transparent over a parent colour", 100, 2, kHoleColor, 0, 0, 0},
      {"half over a parent colour: mixed", 50, 2, kHoleColor, 0, 0, 0},
      {"half over an unknown parent: the colour", 50, 3, kHoleColor, 0, 0, 0},
      {"half over a picture: blended, not one colour", 50, 0, kHoleColor, 0, 0, 0},
      {"transparent over a picture", 100, 0, kHoleColor, 0, 0, 0},
      {"gradient", 0, 0, kHoleColor, 100, 0, 0},
      {"image percent without a texture", 0, 2, kHoleColor, 0, 60, 0},
      {"hue over the whole picture", 0, 0, kHoleColor, 0, 0, 40},
  };
  for (const Case& c : cases)
    for (int16_t mode : {4, 5})
      for (Target::Kind kind : {Target::Padded, Target::Whole, Target::BottomUp})
        for (bool fill : {true, false}) {
          SCOPED_TRACE(testing::Message() << c.name << " mode " << mode << " target " << kind << " fill " << fill);
          TsGeneralData s = test::Section("EDIT", 0x00C0A080, c.transparency, 2);
          for (TsGenState& p : s.Props) {
            p.GradientPercent = c.gradient;
            p.ImagePercent = c.image;
            if (c.gradient) ParseGradientData("16777215;0;50;0;0;0;16777215;50;0;0", p.GradientArray);
          }
          auto t = WithSection(s);
          test::AddMask(t, OwnImage(EdgedFrames(9, 8, 2), 2, 0, 2, 2, 2, 2, mode));
          TacItemSkin skin;
          skin.SkinIndex = 0;
          skin.SectionName = "EDIT";
          skin.BorderIndex = 0;
          skin.CustomColor = c.custom;
          skin.HueOffset = c.hue;
          const int w = 23, h = 13;
          const bool whole = kind == Target::Whole;
          const PixRect r = whole ? PixRect{0, 0, w, h} : PixRect{2, 1, 2 + w, 1 + h};
          const int pw = whole ? w : w + 4, ph = whole ? h : h + 3;
          const PixPoint offset{3, 4};
          TacBgSource bg = MakeBgSource(back.View(), 5, 6);
          if (c.parent == 1) bg = MakeBgSource(back.View(), 60 - w - offset.X + 1, 40 - h - offset.Y + 1);
          if (c.parent == 2) bg = ColorBgSource(0x00336699);
          if (c.parent == 3) bg = ColorBgSource(kHoleColor);
          for (int32_t state : {0, 1}) {
            const std::vector<uint32_t> want =
                BackgroundThenBorder(t, skin, bg, state, r, offset, Target(kind, pw, ph, 11), fill);
            for (int paint = 0; paint < 4; ++paint) {
              Target dst(kind, pw, ph, 11);
              PaintSkinDataItem(t, skin, bg, state, r, offset, dst.View(), fill);
              ASSERT_EQ(dst.Pixels(), want) << "state " << state << " paint " << paint;
              if (kind != Target::Whole) {
                ASSERT_TRUE(dst.pic.GuardsIntact());
              }
            }
          }
        }
}

// What was prepared for a border at a size is never used past a change: another colour
// under it, or its frame's pixels changed in place (in a frame's first row, in its last
// column and in its last row, for frames narrower and wider than a vector step).
TEST(PaintSkinDataItem, ColourOrFramePixelsChangedBetweenPaintsAreSeen) {
  for (int fw : {5, 9, 12, 40}) {
    SCOPED_TRACE(testing::Message() << "frame width " << fw);
    const int fh = 7;
    auto t = WithSection(test::Section("EDIT", 0x00C0A080, 0, 2));
    const TacSkinImagePtr img = EdgedFrames(fw, fh, 2);
    test::AddMask(t, OwnImage(img, 2, 0, 2, 2, 2, 2, 5));
    TacItemSkin skin;
    skin.SkinIndex = 0;
    skin.SectionName = "EDIT";
    skin.BorderIndex = 0;
    const TacBgSource bg = ColorBgSource(0x00336699);
    const int w = fw + 17, h = fh + 5;
    auto paint = [&](const TacSkinTables& tables, uint32_t custom) {
      TacItemSkin k = skin;
      k.CustomColor = custom;
      Target dst(Target::Whole, w, h, 3);
      PaintSkinDataItem(tables, k, bg, 0, {0, 0, w, h}, {}, dst.View(), true);
      return dst.Pixels();
    };
    auto fresh = [&](uint32_t custom) {  // the same pixels in a picture of their own
      auto t2 = WithSection(test::Section("EDIT", 0x00C0A080, 0, 2));
      test::AddMask(t2, OwnImage(Image(img->Width, img->Height, img->Pixels), 2, 0, 2, 2, 2, 2, 5));
      return paint(t2, custom);
    };
    const uint32_t kA = 0x00102030, kB = 0x00405060;
    const auto a = fresh(kA), b = fresh(kB);
    ASSERT_NE(a, b);
    for (uint32_t custom : {kA, kA, kA, kB, kB, kA, kB}) EXPECT_EQ(paint(t, custom), custom == kA ? a : b);
    const int W = img->Width;
    for (auto [x, y] : {std::pair{1, 0}, std::pair{fw - 1, 3}, std::pair{fw / 2, fh - 1}, std::pair{fw - 2, fh - 1}}) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
      for (int i = 0; i < 3; ++i) paint(t, kA);
      uint32_t& p = img->Pixels[size_t(y) * W + x];
      p = p == Px(255, 1, 2, 3) ? Px(255, 3, 2, 1) : Px(255, 1, 2, 3);
      const auto changed = fresh(kA);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(paint(t, kA), changed);
    }
  }
}

}  // namespace
}  // namespace qv::skin
