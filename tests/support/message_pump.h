// Runs the test thread's message loop, so that posted messages, timers and paints of the
// windows under test are handled.
#pragma once
#include <windows.h>

#include <cstdint>

namespace qv_test {

// Dispatches what is pending; with Milliseconds, goes on doing so for about that long.
inline void PumpMessages(DWORD Milliseconds = 0) {
  const DWORD end = GetTickCount() + Milliseconds;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (Milliseconds) Sleep(5);
  } while (static_cast<int32_t>(GetTickCount() - end) < 0);
}

}  // namespace qv_test
