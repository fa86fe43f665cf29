// The logged-on user's name and the computer's name (declared in machine_names.h).
#include "machine_names.h"

#include <windows.h>

#include <cstring>

namespace quorvel {

namespace {
TNameCalls RealNameCalls() {
  TNameCalls c;
  c.QueryUserName = [](char* buffer, unsigned long* size) { return static_cast<int>(GetUserNameA(buffer, size)); };
  c.QueryComputerName = [](char* buffer, unsigned long* size) {
    return static_cast<int>(GetComputerNameA(buffer, size));
  };
  return c;
}
}  // namespace

// The static is built on the first call and handed out by reference, so a replaced call stays in
// force for both name routines until ResetNameCalls assigns the system's calls again.
TNameCalls& NameCalls() {
  static TNameCalls calls = RealNameCalls();
  return calls;
}

void ResetNameCalls() { NameCalls() = RealNameCalls(); }

std::string CurrentUserName() {
  char buffer[16] = {0};
  unsigned long size = 16;
  if (!NameCalls().QueryUserName(buffer, &size)) return std::string();
  // strnlen stops at the buffer's end, so even a replaced call that fills all 16 characters
  // without a zero gives a bounded string.
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

std::string LocalComputerName() {
  char buffer[20] = {0};
  unsigned long size = 16;
  if (!NameCalls().QueryComputerName(buffer, &size)) return std::string();
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

}  // namespace quorvel
