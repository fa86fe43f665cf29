/*
 * Reads a window's class name and compares it with a given one, ignoring case.
 */
#include "gdi/system/window_class_name.h"

#include <cstddef>

namespace qv::skin {

std::string GetClassNameStr(HWND Wnd) {
  // 128 characters and the terminator; a longer name is cut.
  char buf[129] = {};
  const int n = GetClassNameA(Wnd, buf, sizeof buf);
  // A failed call returns 0 and gives an empty name.
  return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

bool WindowClassIs(HWND Wnd, const char* ClassName) { return lstrcmpiA(GetClassNameStr(Wnd).c_str(), ClassName) == 0; }

}  // namespace qv::skin
