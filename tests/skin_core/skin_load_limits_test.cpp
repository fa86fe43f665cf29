// Values of a skin that painters divide by or step through, alpha of external PNG images
// and the error type of a broken gradient.
#include <gtest/gtest.h>

#include "rtl/exceptions.h"
#include "core/skin_errors.h"
#include "core/skin_loader.h"
#include "skin_fixtures.h"

namespace qv::skin {
namespace {

using test::LoadText;
using test::MemFolder;

TEST(SkinLimits, CountsBelowOneReadAsOne) {
  struct Case {
    const char* value;
    int16_t expected;
  } cases[] = {
      {"@0000@0000@0030@0010@0@0", 1},
      {"^0000^0000^0030^0010^0000^0000^0000^0000^0^0^0^0", 1},
      {"!F.PNG!-3!0!0", 1},  // a negative count gave negative frame widths
      {"!F.PNG!0!0!0", 1},
      {"!F.PNG!2!0!0", 2},
  };
  for (const auto& c : cases) {
    auto d = ParseImageDescriptor(c.value);
    ASSERT_TRUE(d) << c.value;
    EXPECT_EQ(d->Mask.ImageCount, c.expected) << c.value;
    d->Mask.R = {0, 0, 30, 10};
    EXPECT_GT(MaskFrameWidth(d->Mask), 0) << c.value;
  }
}

TEST(SkinLimits, StatesAndFadingIterations) {
  auto t = LoadText(
      "[NEG]\nSTATES=-2\nFADINGITERATIONS=-5\nHOTCOLOR=7\nCOLOR=3\n"
      "[ZERO]\nSTATES=0\nFADINGITERATIONS=0\n"
      "[KEEP]\nSTATES=3\nFADINGITERATIONS=9\n"
      "[CHILD]\nPARENTCLASS=NEG\n");
  struct Case {
    const char* section;
    int32_t states, iterations;
  } cases[] = {{"NEG", 1, 1}, {"ZERO", 1, 1}, {"KEEP", 3, 9}, {"CHILD", 1, 1}};
  for (const auto& c : cases) {
    const TsGeneralData& s = t->Sections()[t->GetSkinIndex(c.section)];
    EXPECT_EQ(s.States, c.states) << c.section;
    EXPECT_EQ(s.FadingIterations, c.iterations) << c.section;
  }
  // One state: the hot state is a copy of the normal one.
  EXPECT_EQ(t->Sections()[t->GetSkinIndex("NEG")].Props[1].Color, 3);
}

// A decoder that hands out one fixed picture for every file.
TacImageDecoder FixedPicture(std::vector<uint32_t> pixels, int w, int h, bool has32) {
  return [=](const std::string&, std::span<const uint8_t>) {
    auto img = std::make_shared<TacSkinImage>();
    img->Width = w;
    img->Height = h;
    img->Pixels = pixels;
    return TacDecodedImage{img, has32};
  };
}

TEST(SkinLimits, ExternalPngWithAlphaIsPremultiplied) {
  MemFolder folder;
  folder.Files["A.PNG"] = {1};
  folder.Files["A.BMP"] = {1};
  const std::vector<uint32_t> px = {0x80C86432u, 0xFF102030u, 0x00FF00FFu, 0x00000000u};
  struct Case {
    const char* text;
    bool has32;
    std::vector<uint32_t> expected;
  } cases[] = {
      // half alpha: every channel times 128/255; opaque pixels and exact holes unchanged
      {"[B]\nI=!A.PNG!1!0!0\n", true, {0x80643219u, 0xFF102030u, 0x00FF00FFu, 0x00000000u}},
      // a PNG without alpha is made opaque and not premultiplied
      {"[B]\nI=!A.PNG!1!0!0\n", false, {0xFFC86432u, 0xFF102030u, 0x00FF00FFu, 0xFF000000u}},
      // a 32-bit BMP keeps its straight alpha
      {"[B]\nI=!A.BMP!1!0!0\n", true, px},
  };
  for (const auto& c : cases) {
    auto t = LoadSkinTables(c.text, folder.AsFiles(), FixedPicture(px, 2, 2, c.has32));
    ASSERT_EQ(t->Masks().size(), 1u) << c.text;
    EXPECT_EQ(t->Masks()[0].Bmp->Pixels, c.expected) << c.text << " has32=" << c.has32;
  }
}

// A gradient field that is not a number fails the load with the class library's
// conversion error, as its integer conversion raises it.
TEST(SkinLimits, BrokenGradientFailsWithTheConversionError) {
  for (const char* text : {"[B]\nGRADIENTDATA=255;0;x;0;0\n", "[B]\nSTATES=2\nHOTGRADIENTDATA=1;2;3;4;zz\n"}) {
    try {
      LoadText(text);
      ADD_FAILURE() << text;
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find("ist kein g"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace qv::skin
