// The command line's parameters and the executable's path.
#include <windows.h>

#include <gtest/gtest.h>

#include "rtl/command_line.h"
#include "rtl/file_names.h"
#include "rtl/string_utils.h"

using namespace qv;

namespace {

TEST(RtlParams, ExecutableAndRange) {
  char buf[MAX_PATH];
  GetModuleFileNameA(nullptr, buf, MAX_PATH);
  EXPECT_EQ(ParamStr(0), buf);
  EXPECT_GE(ParamCount(), 0);
  EXPECT_EQ(ParamStr(ParamCount() + 1), "");
  EXPECT_EQ(ParamStr(-1), "");
}

}  // namespace
