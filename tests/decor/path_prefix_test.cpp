// The base directories of the decorative components' file names.
#include <gtest/gtest.h>

#include <windows.h>

#include "gui/dcr_path_prefix.h"
#include "rtl/command_line.h"
#include "rtl/sysutils.h"

namespace qv::decor {
namespace {

// Checks the base directories PathOfPrefix returns, with expectations taken from Windows and the
// program's own path; for ppWindows the flag adds the closing backslash.
std::string WindowsDir() {
  char buf[MAX_PATH];
  const UINT n = GetWindowsDirectoryA(buf, MAX_PATH);
  return std::string(buf, n);
}

TEST(PathOfPrefix, Directories) {
  EXPECT_EQ(PathOfPrefix(ppFixed, true), "");
  EXPECT_EQ(PathOfPrefix(ppWindows, false), WindowsDir());
  EXPECT_EQ(PathOfPrefix(ppWindows, true), WindowsDir() + "\\");
  EXPECT_EQ(PathOfPrefix(ppProgram, true), ExtractFilePath(ParamStr(0)));
  // Only the form is checked here: not empty, and no closing backslash without the flag.
  const std::string sys = PathOfPrefix(ppSystem, false);
  EXPECT_FALSE(sys.empty());
  EXPECT_NE(sys.back(), '\\');
}

}  // namespace
}  // namespace qv::decor
