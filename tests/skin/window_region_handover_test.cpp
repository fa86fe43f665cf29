// A window's region: made from a rectangle less cut-outs, handed to a window (the system owns a
// region it takes; one it refuses must not be left behind undeleted), and handed over only when
// it differs from what the window has.
#include <gtest/gtest.h>

#include "gdi/paint/border_paint_win.h"
#include <vector>

#include "gdi/layered/window_region_win.h"
#include "support/call_counter.h"

namespace qv::skin {
namespace {

// Makes a hidden 40 x 30 popup far off the screen; the caller destroys it. The tests below give 40
// and 30 as the window's full size, so both places change together.
HWND NewPlainWindow() {
  return CreateWindowExA(0, "STATIC", "", WS_POPUP, -3000, -3000, 40, 30, nullptr, nullptr, nullptr, nullptr);
}

// The region as the cut-outs were taken away before, one CombineRgn each.
HRGN CutOneByOne(const TAOR& Cuts, int32_t Width, int32_t Height) {
  HRGN rgn = CreateRectRgn(0, 0, Width, Height);
  for (const TacRect& r : Cuts) {
    // A cut-out without width or height takes nothing away: {5, 5, 5, 9} is skipped because Right
    // 5 is not beyond Left 5.
    if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
    HRGN part = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
    CombineRgn(rgn, rgn, part, RGN_DIFF);
    // CombineRgn put the difference into rgn and kept no hold on part, so part has to be deleted
    // in each pass.
    DeleteObject(part);
  }
  return rgn;
}

// The first GetRegionData call, given no buffer, returns the bytes needed; the second fills them
// with a header and then nCount rectangles. Rgn must be a valid region and stays the caller's; an
// empty one gives an empty list.
std::vector<RECT> RectsOf(HRGN Rgn) {
  const DWORD size = GetRegionData(Rgn, 0, nullptr);
  std::vector<uint8_t> data(size);
  GetRegionData(Rgn, size, reinterpret_cast<RGNDATA*>(data.data()));
  const auto* d = reinterpret_cast<const RGNDATA*>(data.data());
  const auto* r = reinterpret_cast<const RECT*>(d->Buffer);
  return std::vector<RECT>(r, r + d->rdh.nCount);
}

TEST(WindowRegion, MadeInOneCallItEqualsTheCutOutsTakenAwayOneByOne) {
  struct Case {
    const char* what;
    int32_t w, h;
    TAOR cuts;
  };
  const std::vector<Case> cases = {
      {"no cut-outs", 100, 16, {}},
      {"a button's rounded corners, one row each",
       100,
       16,
       {{0, 0, 3, 1}, {97, 0, 100, 1}, {0, 1, 1, 2}, {99, 1, 100, 2}, {0, 14, 1, 15}, {99, 14, 100, 15},
        {0, 15, 3, 16}, {97, 15, 100, 16}}},
      {"overlapping and touching cut-outs", 20, 10, {{0, 0, 5, 3}, {3, 1, 8, 4}, {8, 1, 10, 2}, {2, 2, 4, 9}}},
      {"cut-outs reaching beyond the rectangle", 20, 10, {{-5, -2, 3, 2}, {18, 8, 30, 20}, {25, 0, 30, 5}, {0, 12, 5, 14}}},
      {"empty cut-outs are left alone", 20, 10, {{5, 5, 5, 9}, {2, 3, 8, 3}}},
      {"a whole row and a whole column", 20, 10, {{0, 0, 20, 1}, {19, 0, 20, 10}}},
      {"everything", 8, 4, {{0, 0, 8, 2}, {0, 2, 8, 4}}},
      {"a frame's corners of several rows", 300, 200,
       {{0, 0, 7, 1}, {0, 1, 4, 2}, {0, 2, 2, 4}, {0, 4, 1, 7}, {293, 0, 300, 1}, {296, 1, 300, 2}, {298, 2, 300, 4},
        {299, 4, 300, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HRGN got = RegionWithoutCutOuts(c.cuts, c.w, c.h), want = CutOneByOne(c.cuts, c.w, c.h);
    // Cut-outs that cover the whole 8 x 4 rectangle still give a region, an empty one; null is the
    // answer for a width or height that is not positive, as the last two checks show.
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(EqualRgn(got, want));
    // The same pixels, and the same rectangles as the system keeps them.
    for (int y = -1; y <= c.h; ++y)
      for (int x = -1; x <= c.w; ++x) ASSERT_EQ(PtInRegion(got, x, y), PtInRegion(want, x, y)) << x << "," << y;
    const std::vector<RECT> a = RectsOf(got), b = RectsOf(want);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(EqualRect(&a[i], &b[i])) << i;
    DeleteObject(got);
    DeleteObject(want);
  }
  EXPECT_EQ(RegionWithoutCutOuts({}, 0, 10), nullptr);
  EXPECT_EQ(RegionWithoutCutOuts({}, 10, -1), nullptr);
}

TEST(WindowRegionHandOver, ARefusedRegionIsDeletedATakenOneBelongsToTheWindow) {
  HWND gone = NewPlainWindow();
  ASSERT_TRUE(gone);
  DestroyWindow(gone);
  HRGN refused = CreateRectRgn(0, 0, 10, 10);
  // The handle is live here, so the 0 that GetObjectType gives after the refusal shows that the
  // region has been deleted in between.
  ASSERT_EQ(GetObjectType(refused), static_cast<DWORD>(OBJ_REGION));
  EXPECT_FALSE(HandWindowRegion(gone, refused, false));
  EXPECT_EQ(GetObjectType(refused), 0u) << "the refused region was left behind";

  HWND wnd = NewPlainWindow();
  ASSERT_TRUE(wnd);
  // From here the window owns this region, so the test keeps no handle to it and deletes nothing.
  EXPECT_TRUE(HandWindowRegion(wnd, CreateRectRgn(0, 0, 20, 10), false));
  HRGN now = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(wnd, now), SIMPLEREGION);
  RECT box{};
  GetRgnBox(now, &box);
  EXPECT_EQ(box.right, 20);
  DeleteObject(now);
  HRGN copy = CopyOfWindowRegion(wnd);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(GetRgnBox(copy, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 20);
  DeleteObject(copy);
  EXPECT_TRUE(HandWindowRegion(wnd, nullptr, false));
  EXPECT_EQ(CopyOfWindowRegion(wnd), nullptr);
  DestroyWindow(wnd);
}

TEST(WindowRegionHandOver, AnEqualRegionIsNotHandedOverAgain) {
  HWND wnd = NewPlainWindow();
  ASSERT_TRUE(wnd);
  const TAOR corners = {{0, 0, 2, 1}, {38, 0, 40, 1}};
  // Nothing set yet: a region is handed over, none is not.
  {
    // A fresh counter for each block: the null over a window without region adds no call, so the
    // one SetWindowRgn counted is the second line's.
    qv_test::TCallCounter count;
    EXPECT_FALSE(HandWindowRegionIfChanged(wnd, nullptr, false));
    EXPECT_TRUE(HandWindowRegionIfChanged(wnd, RegionWithoutCutOuts(corners, 40, 30), false));
    EXPECT_EQ(count.CallsOf("SetWindowRgn"), 1);
  }
  // The same shape again: kept, and the region given is deleted.
  {
    HRGN again = RegionWithoutCutOuts(corners, 40, 30);
    qv_test::TCallCounter count;
    EXPECT_FALSE(HandWindowRegionIfChanged(wnd, again, true));
    EXPECT_EQ(count.CallsOf("SetWindowRgn"), 0);
    EXPECT_EQ(GetObjectType(again), 0u) << "the region not handed over was left behind";
  }
  EXPECT_FALSE(WindowRegionEquals(wnd, nullptr)) << "the window has a region";
  // Another shape, and taking the region away, go through.
  EXPECT_TRUE(HandWindowRegionIfChanged(wnd, RegionWithoutCutOuts({{0, 0, 3, 1}}, 40, 30), false));
  HRGN now = CopyOfWindowRegion(wnd);
  ASSERT_NE(now, nullptr);
  // Pixel (2, 0) tells the two shapes apart: the old corners cut columns 0 and 1 of the top row
  // there, the new cut-out columns 0 to 2. Row 1 is whole in both.
  EXPECT_TRUE(PtInRegion(now, 2, 1));
  EXPECT_FALSE(PtInRegion(now, 2, 0));
  DeleteObject(now);
  EXPECT_TRUE(HandWindowRegionIfChanged(wnd, nullptr, false));
  EXPECT_EQ(CopyOfWindowRegion(wnd), nullptr);
  DestroyWindow(wnd);
}

TEST(WindowRegionHandOver, AWindowWithoutRegionEqualsARectangleOverAllOfItOnlyWhenTheSizeIsGiven) {
  HWND wnd = NewPlainWindow();
  ASSERT_TRUE(wnd);
  struct Case {
    RECT r;
    int32_t w, h;
    bool equal;
  };
  // A rectangle equals no region when it hides nothing of the window: {-2, -2, 50, 40} reaches
  // past all edges of 40 x 30 and passes, while a bottom of 29 loses the last row and a left of 1
  // the first column. With 0, 0 for the size, even the exact rectangle counts as different.
  const Case cases[] = {
      {{0, 0, 40, 30}, 40, 30, true},   {{-2, -2, 50, 40}, 40, 30, true}, {{0, 0, 40, 29}, 40, 30, false},
      {{1, 0, 40, 30}, 40, 30, false},  {{0, 0, 40, 30}, 0, 0, false},
  };
  for (const Case& c : cases) {
    HRGN r = CreateRectRgnIndirect(&c.r);
    EXPECT_EQ(WindowRegionEquals(wnd, r, c.w, c.h), c.equal) << c.r.left << "," << c.r.bottom << " " << c.w;
    // Comparing does not take the region over, unlike handing it to a window, so it is deleted
    // here.
    DeleteObject(r);
  }
  // A region with a hole is never the window without one.
  HRGN holed = RegionWithoutCutOuts({{0, 0, 1, 1}}, 40, 30);
  EXPECT_FALSE(WindowRegionEquals(wnd, holed, 40, 30));
  DeleteObject(holed);
  EXPECT_TRUE(WindowRegionEquals(wnd, nullptr));
  DestroyWindow(wnd);
}

}  // namespace
}  // namespace qv::skin
