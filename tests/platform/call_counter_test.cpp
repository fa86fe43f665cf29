// The tests' call counter (tests/support/call_counter.h): what it counts by name and by total,
// timed or not, and that each call still reaches a hook that held the import entry before it.
#include <windows.h>

#include <gtest/gtest.h>

#include "support/call_counter.h"

namespace {

int earlierHookCalls = 0;
decltype(&CreateRectRgn) beforeEarlierHook = nullptr;
HRGN WINAPI EarlierCreateRectRgn(int L, int T, int R, int B) {
  ++earlierHookCalls;
  return beforeEarlierHook(L, T, R, B);
}

TEST(CallCounter, PassesEachCallOnToAnEarlierHookOfTheSameFunction) {
  earlierHookCalls = 0;
  qv_test::TImportHook earlier("gdi32.dll", "CreateRectRgn", reinterpret_cast<void*>(&EarlierCreateRectRgn));
  ASSERT_TRUE(earlier.Installed());
  beforeEarlierHook = earlier.Original<decltype(&CreateRectRgn)>();
  for (const bool timed : {false, true}) {
    qv_test::TCallCounter count(0, timed);
    HRGN r = CreateRectRgn(0, 0, 4, 4);
    ASSERT_NE(r, nullptr);
    DeleteObject(r);
    EXPECT_EQ(count.RegionCalls, 1) << timed;
    EXPECT_EQ(count.CallsOf("CreateRectRgn"), 1) << timed;
    EXPECT_EQ(count.CallsOf("DeleteObject"), 1) << timed;
    EXPECT_EQ(count.DCCalls + count.BitmapCalls + count.Sends, 0) << timed;
  }
  EXPECT_EQ(earlierHookCalls, 2);
  // Without a counter the earlier hook has the entry again.
  DeleteObject(CreateRectRgn(0, 0, 1, 1));
  EXPECT_EQ(earlierHookCalls, 3);
}

}  // namespace
