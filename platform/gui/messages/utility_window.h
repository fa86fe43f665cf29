// Hidden utility windows whose messages go to a method (timers, popup lists, hooks).
#pragma once
#include <windows.h>

#include "gui/messages/messages.h"

namespace qv {

// Creates a hidden window whose messages go to Method; unhandled ones should end in
// DefWindowProc (Message.Result is preset by nothing: call DefWindowProcA yourself).
HWND AllocateHWnd(const TWndMethod& Method);
void DeallocateHWnd(HWND Wnd);

}  // namespace qv
