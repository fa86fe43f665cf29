// The window classes of this program's own windows: each registered once, on first use.
#pragma once
#include <windows.h>

namespace qv {

// Registers the window class Name of Instance with Proc (and Icon and Cursor, when given)
// unless a class of that name is already registered there.
void RegisterWindowClassOnce(HINSTANCE Instance, const char* Name, WNDPROC Proc, HICON Icon = nullptr,
                             HCURSOR Cursor = nullptr);

}  // namespace qv
