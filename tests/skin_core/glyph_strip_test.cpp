// Glyph strips: which frame a state draws.
#include <gtest/gtest.h>

#include <vector>

#include "core/glyph_strip.h"
#include "paint_fixtures.h"

namespace qv::skin {
namespace {

using test::Image;
using test::Pic;
using test::Px;

TEST(DrawGlyphStrip, FrameChoice) {
  // Four 2 x 2 frames: top row the frame's colour, bottom row its key.
  std::vector<uint32_t> px(8 * 2);
  for (int f = 0; f < 4; ++f)
    for (int x = 0; x < 2; ++x) {
      px[f * 2 + x] = Px(0, 10 * (f + 1), 0, 0);
      px[8 + f * 2 + x] = Px(0, 0, 0, 1 + f);
    }
  struct Case {
    int32_t state;
    bool down, enabled;
    int32_t frame;  // -1: nothing drawn
  } cases[] = {{0, false, true, 0}, {1, false, true, 1}, {2, false, true, 2}, {2, true, true, 3},
               {3, false, true, -1}, {2, true, false, 0}};
  for (const auto& c : cases) {
    auto g = Image(8, 2, px);
    Pic dst(2, 2, 0x55555555);
    DrawGlyphStrip(g->View(), false, dst.View(), {0, 0, 2, 2}, 4, c.enabled, 0, c.state, 0, c.down);
    const uint32_t want = c.frame < 0 ? 0x55555555u : Px(0, 10 * (c.frame + 1), 0, 0);
    EXPECT_EQ(dst(1, 0), want) << c.state << c.down << c.enabled;
    EXPECT_EQ(dst(0, 1), 0x55555555u);  // the key row stays
  }
  auto g = Image(8, 2, px);
  Pic dst(2, 2, 0x55555555);
  DrawGlyphStrip(g->View(), false, dst.View(), {0, 0, 2, 2}, 0, true, 0, 0, 0, false);
  DrawGlyphStrip(g->View(), false, dst.View(), {0, 0, 2, 2}, 100, true, 0, 0, 0, false);  // frames 0 wide
  EXPECT_EQ(dst.Pixels(), Pic(2, 2, 0x55555555).Pixels());
}

}  // namespace
}  // namespace qv::skin
