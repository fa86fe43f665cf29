// A message to a window that may belong to another thread or process (the shell, a window
// under the shadow), with a bound wait.
#pragma once
#include <windows.h>

namespace qv::skin {

// Given up after kForeignSendTimeout ms, or at once when the receiving thread hangs. False
// when it was not answered; Result (when given) holds the answer.
inline constexpr UINT kForeignSendTimeout = 250;
bool SendBounded(HWND Wnd, UINT Msg, WPARAM W, LPARAM L, LRESULT* Result = nullptr);

}  // namespace qv::skin
