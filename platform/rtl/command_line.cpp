// The program's command line (declared in rtl/command_line.h).
#include "rtl/command_line.h"

#include <windows.h>

#include <vector>

namespace qv {

namespace {

// Splits the command line as the class library does: blanks separate, double quotes group
// and are dropped.
std::vector<std::string> CommandLineParams() {
  std::vector<std::string> params;
  const char* p = GetCommandLineA();
  if (!p) return params;
  for (;;) {
    while (*p && static_cast<unsigned char>(*p) <= ' ') ++p;
    if (!*p) break;
    std::string param;
    bool quoted = false;
    while (*p && (quoted || static_cast<unsigned char>(*p) > ' ')) {
      if (*p == '"')
        quoted = !quoted;
      else
        param += *p;
      ++p;
    }
    params.push_back(param);
  }
  return params;
}

}  // namespace

int ParamCount() {
  const size_t n = CommandLineParams().size();
  return n == 0 ? 0 : static_cast<int>(n) - 1;
}

std::string ParamStr(int index) {
  if (index == 0) {
    char buf[MAX_PATH];
    DWORD len = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    return std::string(buf, len < MAX_PATH ? len : 0);
  }
  if (index < 0) return std::string();
  std::vector<std::string> params = CommandLineParams();
  return static_cast<size_t>(index) < params.size() ? params[static_cast<size_t>(index)] : std::string();
}

}  // namespace qv
