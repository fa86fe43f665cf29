// Handing a window its region: the system owns a region it takes; one it refuses must not
// be left behind undeleted.
#include <gtest/gtest.h>

#include "gdi/border_paint_win.h"

namespace qv::skin {
namespace {

HWND NewPlainWindow() {
  return CreateWindowExA(0, "STATIC", "", WS_POPUP, -3000, -3000, 40, 30, nullptr, nullptr, nullptr, nullptr);
}

TEST(WindowRegionHandOver, ARefusedRegionIsDeletedATakenOneBelongsToTheWindow) {
  HWND gone = NewPlainWindow();
  ASSERT_TRUE(gone);
  DestroyWindow(gone);
  HRGN refused = CreateRectRgn(0, 0, 10, 10);
  ASSERT_EQ(GetObjectType(refused), static_cast<DWORD>(OBJ_REGION));
  EXPECT_FALSE(HandWindowRegion(gone, refused, false));
  EXPECT_EQ(GetObjectType(refused), 0u) << "the refused region was left behind";

  HWND wnd = NewPlainWindow();
  ASSERT_TRUE(wnd);
  EXPECT_TRUE(HandWindowRegion(wnd, CreateRectRgn(0, 0, 20, 10), false));
  HRGN now = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(wnd, now), SIMPLEREGION);
  RECT box{};
  GetRgnBox(now, &box);
  EXPECT_EQ(box.right, 20);
  DeleteObject(now);
  DestroyWindow(wnd);
}

}  // namespace
}  // namespace qv::skin
