/*
 * Asks Windows for the user's and the computer's name as ANSI text, and returns an empty string
 * when the call fails.
 */
#include "machine_names.h"

#include <windows.h>

#include <cstring>

namespace quorvel {

std::string CurrentUserName() {
  char buffer[16] = {0};
  DWORD size = 16;
  if (!GetUserNameA(buffer, &size)) return std::string();
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

std::string LocalComputerName() {
  char buffer[20] = {0};
  DWORD size = 16;
  if (!GetComputerNameA(buffer, &size)) return std::string();
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

}  // namespace quorvel
