// The extended frame's shadow with the frame's corners laid into it, as forms and dialogs
// paint it: which border image gives the top corners (the title's with a caption, else the
// frame's own), and the bottom corners always from the frame's own.
#include "forms/frame/frame_shadow.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/skin_tables.h"
#include "skin_core/paint_fixtures.h"

namespace qv::skin {
namespace {

using test::H;

constexpr uint32_t kFrame = 0xFF112233u;

// A 12 x 12 picture whose pixel (x, y) is Base + y * 16 + x, opaque; border widths 10.
TsMaskData Numbered(uint32_t Base) {
  std::vector<uint32_t> px;
  for (uint32_t y = 0; y < 12; ++y)
    for (uint32_t x = 0; x < 12; ++x) px.push_back(0xFF000000u | (Base + y * 16 + x));
  return test::OwnImage(test::Image(12, 12, px), 1, 0, 10, 10, 10, 10, 0);
}
uint32_t OwnPx(int x, int y) { return 0xFF000000u | (0x1000u + y * 16 + x); }
uint32_t TitlePx(int x, int y) { return 0xFF000000u | (0x2000u + y * 16 + x); }

TEST(PaintFrameShadow, TopCornersFromTitleOrOwnImageBottomFromOwn) {
  auto tables = test::EmptyTables();
  test::AddMask(tables, Numbered(0x1000));  // 0: the frame's own
  test::AddMask(tables, Numbered(0x2000));  // 1: the title's
  struct Case {
    const char* name;
    int32_t title;
    bool caption;
    bool fromTitle;
  } cases[] = {
      {"caption and a title image", 1, true, true},
      {"caption without a title image", -1, true, false},
      {"caption, title index not an image", 7, true, false},
      {"no caption", 1, false, false},
  };
  const TacRect sh{5, 5, 5, 5};
  const TacSkinImage shadow(12, 12, H);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A 40 x 40 cache, frame (5, 5)-(35, 35), its corners 10 x 10 holes.
    TacSkinImage cache(40, 40, kFrame);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        cache.At(5 + x, 5 + y) = H;
        cache.At(34 - x, 5 + y) = H;
        cache.At(5 + x, 34 - y) = H;
      }
    PaintFrameShadow(cache.View(), sh, tables, &shadow, 0, c.title, c.caption, 0);
    if (c.fromTitle) {
      EXPECT_EQ(cache.At(5, 5), TitlePx(0, 0));
      EXPECT_EQ(cache.At(34, 5), TitlePx(11, 0));
    } else {
      EXPECT_EQ(cache.At(5, 5), OwnPx(0, 0));
      EXPECT_EQ(cache.At(34, 5), OwnPx(11, 0));
    }
    EXPECT_EQ(cache.At(5, 34), OwnPx(0, 11)) << "bottom corners from the own image";
    EXPECT_EQ(cache.At(20, 20), kFrame) << "the frame stays";
  }
}

}  // namespace
}  // namespace qv::skin
