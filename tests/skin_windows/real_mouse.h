// Real mouse input for the tests: a press, a drag in steps and a release sent with SendInput
// from another thread, while the test's thread pumps its messages (the input reaches whatever
// window lies under the cursor, as a user's would).
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

#include "adapter_fixture.h"

namespace qv::skin::test {

inline void DragWithTheMouse(POINT From, POINT To) {
  std::atomic<bool> done{false};
  std::thread mouse([&] {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    auto send = [&](int x, int y, DWORD flags) {
      INPUT in{};
      in.type = INPUT_MOUSE;
      in.mi.dx = x * 65535 / (sw - 1);
      in.mi.dy = y * 65535 / (sh - 1);
      in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
      SendInput(1, &in, sizeof(in));
      Sleep(40);
    };
    send(From.x, From.y, 0);
    send(From.x, From.y, MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 4; ++i) send(From.x + (To.x - From.x) * i / 4, From.y + (To.y - From.y) * i / 4, 0);
    send(To.x, To.y, MOUSEEVENTF_LEFTUP);
    Sleep(60);
    done = true;
  });
  while (!done) Pump(10);
  mouse.join();
  Pump(30);
}

}  // namespace qv::skin::test
