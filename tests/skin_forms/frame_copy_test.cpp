// The frame's strips around the client area that a frame paint copies from the cache, and the
// copy itself.
#include "forms/frame/frame_copy.h"

#include <gtest/gtest.h>

#include "gdi/pictures/bitmap32_gdi.h"

namespace qv::skin {
namespace {

// Rectangles are compared as text, so a mismatch prints all four edges of both.
std::string Text(const TacRect& R) {
  return "{" + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
         std::to_string(R.Bottom) + "}";
}

// The top and bottom bands span the full width and the side strips fill only the rows between
// them, so no pixel is copied twice. fromY trims just the top band: at 12 it becomes
// {0,12,100,30}, while the sides still start at 30.
TEST(FrameCopyTest, StripsAroundTheClient) {
  // A missing strip must equal the default rectangle, not merely have no area: with inner.Left at
  // 0, a left strip of {0,30,0,80} would fail.
  const TacRect none{};
  struct Case {
    const char* what;
    int32_t width, height;
    TacRect inner;
    int32_t fromY;
    TacRect top, left, right, bottom;
  } cases[] = {
      {"a frame on every side", 100, 80, {4, 30, 96, 76}, 0, {0, 0, 100, 30}, {0, 30, 4, 76}, {96, 30, 100, 76},
       {0, 76, 100, 80}},
      {"a scroll bar on the left makes the left strip wider", 100, 80, {21, 30, 96, 76}, 0, {0, 0, 100, 30},
       {0, 30, 21, 76}, {96, 30, 100, 76}, {0, 76, 100, 80}},
      {"the top band from a row on (a border window draws the rest)", 100, 80, {4, 30, 96, 76}, 12,
       {0, 12, 100, 30}, {0, 30, 4, 76}, {96, 30, 100, 76}, {0, 76, 100, 80}},
      {"a row below the band leaves no band", 100, 80, {4, 30, 96, 76}, 40, none, {0, 30, 4, 76}, {96, 30, 100, 76},
       {0, 76, 100, 80}},
      {"a row above the window starts at its top", 100, 80, {4, 30, 96, 76}, -5, {0, 0, 100, 30}, {0, 30, 4, 76},
       {96, 30, 100, 76}, {0, 76, 100, 80}},
      {"no side frame", 100, 80, {0, 30, 100, 80}, 0, {0, 0, 100, 30}, none, none, none},
      {"no client height: no side strips, the bottom band below the top one", 100, 34, {4, 30, 96, 30}, 0,
       {0, 0, 100, 30}, none, none, {0, 30, 100, 34}},
      {"a client bottom above its top (a minimised window): only the top band", 100, 30, {4, 30, 96, 26}, 0,
       {0, 0, 100, 30}, none, none, none},
      {"an empty window", 0, 0, {0, 0, 0, 0}, 0, none, none, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TacFrameStrips s = FrameStrips(c.width, c.height, c.inner, c.fromY);
    EXPECT_EQ(Text(s.Top), Text(c.top));
    EXPECT_EQ(Text(s.Left), Text(c.left));
    EXPECT_EQ(Text(s.Right), Text(c.right));
    EXPECT_EQ(Text(s.Bottom), Text(c.bottom));
  }
}

TEST(FrameCopyTest, EachStripComesFromItsPlaceInTheSourceMovedByTheOffset) {
  // The source holds its own coordinates in every pixel; the copy moves by (3, 5).
  std::unique_ptr<TBitmap> src = NewBitmap32(40, 40);
  std::unique_ptr<TBitmap> dst = NewBitmap32(30, 30);
  const PixelView s = PixelViewOf(src.get()), d = PixelViewOf(dst.get());
  // Coordinates stay below 40, so x and y each fit a byte and every source pixel is unique.
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x) s.Set(x, y, static_cast<uint32_t>(x << 8 | y));
  // The highest source value is 0x2727, so white marks a pixel the copy left alone.
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 30; ++x) d.Set(x, y, 0xFFFFFF);
  GdiFlush();
  // Strips are in target coordinates and the offset is added for the source: target (0,0) reads
  // (3,5), which holds 0x0305.
  CopyFrameStrips(dst->Canvas()->Handle(), src->Canvas()->Handle(), FrameStrips(30, 30, TacRect{2, 6, 27, 28}), 3, 5);
  // GDI may batch the copy, so it must be flushed before the pixels are read directly.
  GdiFlush();
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 30; ++x) {
      // Right and bottom are exclusive: column 27 and row 28 already belong to the strips.
      const bool client = x >= 2 && x < 27 && y >= 6 && y < 28;
      const uint32_t want = client ? 0xFFFFFFu : static_cast<uint32_t>((x + 3) << 8 | (y + 5));
      // The top byte is masked off, as only the colour is checked.
      ASSERT_EQ(d.At(x, y) & 0xFFFFFF, want) << x << "," << y;
    }
}

}  // namespace
}  // namespace qv::skin
