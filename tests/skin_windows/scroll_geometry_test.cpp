// Geometry of one skinned bar: thumb, hit parts and the position a thumb stands for, over
// small, empty and huge ranges.
#include <climits>

#include "skin_windows/adapter_fixture.h"

namespace qv::skin::test {
namespace {

SCROLLINFO Info(int nMin, int nMax, UINT nPage, int nPos) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  si.nMin = nMin;
  si.nMax = nMax;
  si.nPage = nPage;
  si.nPos = nPos;
  return si;
}

// A vertical bar with the given scroll values; the other fields keep their defaults.
TacScrollBar VBar(const SCROLLINFO& si) {
  TacScrollBar b;
  b.Kind = SB_VERT;
  b.ScrollInfo = si;
  return b;
}

constexpr int kArrow = 17;
const RECT kBar{0, 0, 17, 200};  // track 166 pixels between the arrows

struct ThumbCase {
  const char* Name;
  SCROLLINFO Si;
  // Start is in the coordinates of the bar's rectangle, so it includes the arrow; a Len of 0 means
  // there is no thumb.
  int Start, Len;
};

// For 0..99 with page 10 the thumb is 166 * 10 / 100 = 16.6, rounded to 17, which leaves 149
// pixels of travel for positions 0..90. Position 45 gives 74.5, rounded to 75 past the arrow.
// Positions outside are clamped, a thumb is at least 10 long, and without a page it takes the
// arrow's length. The 32-bit rows span 2^32 values, too many for int arithmetic.
TEST(ScrollGeometry, ThumbStartAndLength) {
  const ThumbCase cases[] = {
      {"top of a list", Info(0, 99, 10, 0), 17, 17},
      {"end of a list", Info(0, 99, 10, 90), 166, 17},
      {"middle", Info(0, 99, 10, 45), 17 + 75, 17},
      {"no page: arrow long", Info(0, 99, 0, 0), 17, 17},
      {"minimum thumb", Info(0, 1000000, 1, 0), 17, 10},
      {"range with negative minimum", Info(-50, 49, 10, -50), 17, 17},
      {"whole 32-bit range, start", Info(INT_MIN, INT_MAX, 0x80000000u, INT_MIN), 17, 83},
      {"whole 32-bit range, end", Info(INT_MIN, INT_MAX, 0x80000000u, 0), 17 + 83, 83},
      {"whole 32-bit range, page 1, middle", Info(INT_MIN, INT_MAX, 1, 0), 17 + 78, 10},
      {"inverted range", Info(10, 5, 3, 7), 17, 0},
      {"position past the end", Info(0, 99, 10, 500), 166, 17},
      {"position before the start", Info(0, 99, 10, -500), 17, 17},
  };
  for (const auto& c : cases) {
    const TacThumbGeometry g = ThumbGeometry(VBar(c.Si), kBar, kArrow);
    EXPECT_EQ(g.Start, c.Start) << c.Name;
    EXPECT_EQ(g.Len, c.Len) << c.Name;
  }
}

TEST(ScrollGeometry, HorizontalBarsMeasureAlongX) {
  TacScrollBar b = VBar(Info(0, 99, 10, 90));
  b.Kind = SB_HORZ;
  // The same 200 pixels of length, now from x = 100: the start is 100 + 17 + 149 = 266.
  const TacThumbGeometry g = ThumbGeometry(b, RECT{100, 5, 300, 22}, kArrow);
  EXPECT_EQ(g.Start, 100 + 166);
  EXPECT_EQ(g.Len, 17);
}

struct HitCase {
  const char* Name;
  SCROLLINFO Si;
  RECT R;
  int X, Y;
  int Part;
};

TEST(ScrollGeometry, HitParts) {
  // Position 50 puts the thumb at 17 + 83 = 100, covering 100..116. That makes 50 a page before
  // it, 105 the thumb and 150 a page after it.
  const SCROLLINFO top = Info(0, 99, 10, 0), mid = Info(0, 99, 10, 50);
  // Edges are half open: pixel 16 is still the arrow and 17 already the thumb. A bar too short for
  // two arrows of 17 is split into halves: 30 pixels give 0..14 and 15..29, while 31 leave pixel
  // 15 to neither.
  const HitCase cases[] = {
      {"up arrow", top, kBar, 8, 0, kPartFirstArrow},
      {"up arrow last pixel", top, kBar, 8, 16, kPartFirstArrow},
      {"thumb right after the arrow", top, kBar, 8, 17, kPartThumb},
      {"down arrow", top, kBar, 8, 199, kPartSecondArrow},
      {"thumb", mid, kBar, 8, 105, kPartThumb},
      {"page before the thumb", mid, kBar, 8, 50, kPartPageBefore},
      {"page after the thumb", mid, kBar, 8, 150, kPartPageAfter},
      {"beside the bar", mid, kBar, 17, 50, kPartNone},
      {"above the bar", mid, kBar, 8, -1, kPartNone},
      {"thumb longer than the track: no pages", Info(0, 99, 200, 0), kBar, 8, 100, kPartNone},
      {"short bar: first half", top, RECT{0, 0, 17, 30}, 8, 14, kPartFirstArrow},
      {"short bar: second half", top, RECT{0, 0, 17, 30}, 8, 15, kPartSecondArrow},
      {"short odd bar: between the halves", top, RECT{0, 0, 17, 31}, 8, 15, kPartNone},
      {"huge range, page after", Info(INT_MIN, INT_MAX, 1, INT_MIN), kBar, 8, 150, kPartPageAfter},
  };
  for (const auto& c : cases) {
    TacScrollBar b = VBar(c.Si);
    EXPECT_EQ(HitTestScrollBar(b, c.R, c.X, c.Y, kArrow), c.Part) << c.Name;
  }
}

struct PosCase {
  const char* Name;
  SCROLLINFO Si;
  // Offset counts from the start of the track, without the arrow.
  int Offset, Track, Thumb;
  int64_t Pos;
};

TEST(ScrollGeometry, PositionOfADraggedThumb) {
  // The inverse of the thumb's start: offset 75 of 149 gives 75 * 90 / 149 = 45.3, so 45, and
  // offset 170 is clamped to 149. Half of the 32-bit range is 78 of 156 pixels, which rounds to
  // 2^31 above INT_MIN, that is 0. An empty range has no positions to scale to, so the offset
  // comes back as it is.
  const PosCase cases[] = {
      {"start", Info(0, 99, 10, 0), 0, 166, 17, 0},
      {"end: the last position a page fits", Info(0, 99, 10, 0), 149, 166, 17, 90},
      {"past the end", Info(0, 99, 10, 0), 170, 166, 17, 90},
      {"half way", Info(0, 99, 10, 0), 75, 166, 17, 45},
      {"minimum counts", Info(100, 199, 10, 0), 0, 166, 17, 100},
      {"minimum counts at the end", Info(100, 199, 10, 0), 149, 166, 17, 190},
      {"no page", Info(0, 99, 0, 0), 149, 166, 17, 99},
      {"whole 32-bit range, start", Info(INT_MIN, INT_MAX, 1, 0), 0, 166, 10, INT_MIN},
      {"whole 32-bit range, end", Info(INT_MIN, INT_MAX, 1, 0), 156, 166, 10, INT_MAX},
      {"whole 32-bit range, half", Info(INT_MIN, INT_MAX, 1, 0), 78, 166, 10, 0},
      {"empty range: pixels", Info(0, 0, 0, 0), 12, 166, 17, 12},
  };
  for (const auto& c : cases) EXPECT_EQ(ThumbPosition(c.Si, c.Offset, c.Track, c.Thumb), c.Pos) << c.Name;
}

TEST(ScrollGeometry, MulDivRoundsAndSurvivesZero) {
  // 16.6 rounds to 17, and the negative case mirrors it. A zero divisor gives -1 instead of a
  // division fault, and the last product needs more than 32 bits.
  EXPECT_EQ(MulDiv64(10, 166, 100), 17);
  EXPECT_EQ(MulDiv64(-10, 166, 100), -17);
  EXPECT_EQ(MulDiv64(5, 5, 0), -1);
  EXPECT_EQ(MulDiv64(int64_t(1) << 31, 166, int64_t(1) << 32), 83);
}

TEST_F(AdapterTest, ArrowLengthFollowsTheSkinOnlyWhenItAsksForIt) {
  LoadSkin();
  TacScrollBar h;
  h.Kind = SB_HORZ;
  const int sys = GetSystemMetrics(SM_CXHSCROLL);
  // Until the section's flag is set below, the system size is returned even when the skin's size
  // is allowed.
  EXPECT_EQ(GetScrollMetric(h, kMetricArrow, true, manager), sys);
  EXPECT_EQ(GetScrollMetric(h, kMetricThickness, true, manager), GetSystemMetrics(SM_CYHSCROLL));
  auto& t = manager->Tables();
  const int left = t.Cached.ScrollBtnLeft.Section;
  ASSERT_TRUE(t.IsValidSkinIndex(left));
  ASSERT_TRUE(t.IsValidImgIndex(t.Cached.ScrollBtnLeft.Border));
  t.EditSection(left, [](TsGeneralData& s) { s.ReservedBoolean = true; });
  const int frame = MaskFrameWidth(t.Masks()[static_cast<size_t>(t.Cached.ScrollBtnLeft.Border)]);
  // The skin can lengthen the arrow but not make it shorter than the system's.
  EXPECT_EQ(GetScrollMetric(h, kMetricArrow, true, manager), std::max(sys, frame));
  EXPECT_EQ(GetScrollMetric(h, kMetricArrow, false, manager), sys);  // layout and hits keep the system size
  // A negative ArrowSize is a multiple of the system size, so -2 gives 2 * sys. A positive one is
  // a length in pixels and wins even over the skin's flag, which is still set here.
  h.ArrowSize = -2;
  EXPECT_EQ(GetScrollMetric(h, kMetricArrow, false, manager), 2 * sys);
  h.ArrowSize = 9;
  EXPECT_EQ(GetScrollMetric(h, kMetricArrow, true, manager), 9);
}

}  // namespace
}  // namespace qv::skin::test
