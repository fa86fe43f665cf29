// A window's class name, and whether it is a given one.
#pragma once
#include <windows.h>

#include <string>

namespace qv::skin {

// The class name of a window (at most 128 characters), and whether it is the given one (case
// ignored).
std::string GetClassNameStr(HWND Wnd);
bool WindowClassIs(HWND Wnd, const char* ClassName);

}  // namespace qv::skin
