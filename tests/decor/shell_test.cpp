// Link targets opened through the shell call of the system calls, with the prefix the link rules give them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/dcr_shell.h"
#include "gui/dcr_system_calls.h"

namespace qv::decor {
namespace {

TEST(OpenURL, GoesThroughTheSystemCallsWithItsPrefix) {
  std::vector<std::wstring> opened;
  bool answer = true;
  DecorSystem().OpenTarget = [&](const std::wstring& t) {
    opened.push_back(t);
    return answer;
  };
  EXPECT_TRUE(OpenURL(L"www.example.org", false));
  EXPECT_TRUE(OpenURL(L"www.example.org", true));
  EXPECT_TRUE(OpenURL(L"someone@example.org", false));
  answer = false;
  EXPECT_FALSE(OpenURL(L"http://example.org", false));
  ResetDecorSystem();
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"http://www.example.org", L"www.example.org",
                                               L"mailto:someone@example.org", L"http://example.org"}));
}

}  // namespace
}  // namespace qv::decor
