// Start-up and shut-down of the window adapters: the optional system functions are bound
// from libraries the adapters hold, and shut-down lets go of them (no pointer into a library
// that was given back stays bound).
#include <windows.h>

#include "skin_windows/adapter_fixture.h"
#include "windows/scroll_wnd.h"

namespace qv::skin::test {
namespace {

using WindowAdaptersStartupTest = AdapterTest;

TEST_F(WindowAdaptersStartupTest, ShutDownFreesTheLibrariesAndStartUpBindsAgain) {
  ASSERT_TRUE(ScrollBarLibrariesHeld());
  ASSERT_NE(BoundGetScrollBarInfo(), nullptr);
  ASSERT_NE(BoundInitializeFlatSB(), nullptr);
  // Starting again takes no second reference.
  InitWindowAdapters();
  DoneWindowAdapters();
  EXPECT_FALSE(ScrollBarLibrariesHeld());
  EXPECT_EQ(BoundGetScrollBarInfo(), nullptr);
  EXPECT_EQ(BoundInitializeFlatSB(), nullptr);
  EXPECT_EQ(BoundUninitializeFlatSB(), nullptr);
  InitWindowAdapters();
  EXPECT_TRUE(ScrollBarLibrariesHeld());
  EXPECT_NE(BoundGetScrollBarInfo(), nullptr);
  EXPECT_NE(BoundUninitializeFlatSB(), nullptr);
}

}  // namespace
}  // namespace qv::skin::test
