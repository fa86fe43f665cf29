// The check glyphs: which of the skin's images a button type and check state shows, and the
// size of one state frame of a glyph strip.
#include "gdi/control_paint/check_glyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/skin_tables.h"

namespace qv::skin {
namespace {

TEST(CheckGlyphTest, RadioTypesGetRadioGlyphsAndIndeterminateIsAlwaysTheBox) {
  const char* names[] = {"BOXCHECKED", "BOXUNCHECKED", "BOXGRAYED", "RADIOCHECKED", "RADIOUNCHECKED", "RADIOGRAYED"};
  TsMaskArray masks;
  for (const char* n : names) {
    TsMaskData m;
    m.SectionName = "GLOBALINFO";
    m.PropertyName = n;
    masks.push_back(m);
  }
  TsGeneralDataArray sections(1);
  sections[0].SectionName = "GLOBALINFO";
  TacSkinTables t;
  t.SetTables(std::move(masks), {}, std::move(sections));
  t.ComputeCachedIndexes();
  struct Case {
    LONG type;
    int state;
    const char* name;
  };
  const Case cases[] = {
      {BS_CHECKBOX, 0, "BOXUNCHECKED"},        {BS_CHECKBOX, 1, "BOXCHECKED"},
      {BS_3STATE, 2, "BOXGRAYED"},             {BS_RADIOBUTTON, 1, "RADIOCHECKED"},
      {BS_AUTORADIOBUTTON, 0, "RADIOUNCHECKED"}, {12, 1, "RADIOCHECKED"},
      {BS_RADIOBUTTON, 2, "BOXGRAYED"},        {BS_PUSHBOX, 1, "BOXCHECKED"},
      {BS_OWNERDRAW, 0, "BOXUNCHECKED"},       {BS_AUTORADIOBUTTON | BS_LEFTTEXT | WS_CHILD, 1, "RADIOCHECKED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int index = t.Cached.CheckGlyph(IsRadioButtonType(c.type), c.state);
    ASSERT_TRUE(t.IsValidImgIndex(index));
    EXPECT_EQ(t.Masks()[static_cast<size_t>(index)].PropertyName, c.name);
  }
}

TEST(CheckGlyphTest, FrameIsWhatTheImagePainterDraws) {
  // A picture of its own, 48 x 16: three frames in one row (no mask row below them), as
  // the project's skin has them; and the same over a mask row, 48 x 32.
  struct OwnCase {
    int height;
    int16_t maskType;
    LONG h;
  };
  for (const OwnCase& c : {OwnCase{16, 0, 16}, OwnCase{32, 1, 16}}) {
    TsMaskData own;
    own.Bmp = std::make_shared<TacSkinImage>();
    own.Bmp->Width = 48;
    own.Bmp->Height = c.height;
    own.R = TacRect{0, 0, 48, c.height};
    own.ImageCount = 3;
    own.MaskType = c.maskType;
    const SIZE o = CheckGlyphFrameSize(own);
    EXPECT_EQ(o.cx, 16) << c.height;
    EXPECT_EQ(o.cy, c.h) << c.height;
  }

  TsMaskData m;
  m.R = TacRect{0, 0, 48, 32};
  struct Case {
    int16_t count, maskType;
    LONG w, h;
  };
  // Three frames over two rows (mask below); no frames; no mask (nothing to paint, no
  // division by zero); image only.
  const Case cases[] = {{3, 1, 16, 16}, {0, 1, 0, 16}, {3, -1, 16, 0}, {3, 0, 16, 32}};
  for (const Case& c : cases) {
    m.ImageCount = c.count;
    m.MaskType = c.maskType;
    const SIZE s = CheckGlyphFrameSize(m);
    EXPECT_EQ(s.cx, c.w) << c.count << "/" << c.maskType;
    EXPECT_EQ(s.cy, c.h) << c.count << "/" << c.maskType;
  }
}

}  // namespace
}  // namespace qv::skin
