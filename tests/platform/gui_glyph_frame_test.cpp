// The frame of a glyph strip as the buttons measure it.
#include <gtest/gtest.h>

#include "gui/buttons/glyph_frame.h"

namespace qv {
namespace {

TEST(GlyphFrameSize, OneFrameOfTheStrip) {
  struct Case {
    int count;
    LONG cx;
  } const cases[] = {{1, 30}, {3, 10}, {4, 7}, {0, 30}, {-2, 30}};
  TBitmap strip;
  strip.SetSize(30, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const SIZE s = GlyphFrameSize(&strip, c.count);
    EXPECT_EQ(s.cx, c.cx);
    EXPECT_EQ(s.cy, 8);
    EXPECT_EQ(GlyphFrameSize(30, 8, c.count).cx, c.cx);
  }
}

TEST(GlyphFrameSize, NoGlyphHasNoFrame) {
  EXPECT_EQ(GlyphFrameSize(nullptr, 2).cx, 0);
  TBitmap widthOnly;
  widthOnly.SetWidth(20);  // no height yet: empty
  const SIZE s = GlyphFrameSize(&widthOnly, 2);
  EXPECT_EQ(s.cx, 0);
  EXPECT_EQ(s.cy, 0);
}

}  // namespace
}  // namespace qv
