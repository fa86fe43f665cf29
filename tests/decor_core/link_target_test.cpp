// The address a decorative label's link opens.
#include <gtest/gtest.h>

#include "core/link_target.h"

namespace qv::decor {
namespace {

TEST(LinkURL, Prefixes) {
  struct { const char* in; bool noHttp; const char* out; } cases[] = {
      {"www.example.org", false, "http://www.example.org"},
      {"www.example.org", true, "www.example.org"},
      {"ftp.example.org", false, "ftp://ftp.example.org"},
      {"user@example.org", false, "mailto:user@example.org"},
      {"@example.org", false, "@example.org"},
      {"mailto:user@example.org", false, "mailto:user@example.org"},
      {"http://www.example.org", false, "http://www.example.org"},
      {"WWW.example.org", false, "WWW.example.org"},  // case-sensitive
      {"notepad.exe", false, "notepad.exe"},
      {"", false, ""},
  };
  for (auto c : cases) EXPECT_EQ(LinkURL(c.in, c.noHttp), c.out) << c.in;
}

}  // namespace
}  // namespace qv::decor
