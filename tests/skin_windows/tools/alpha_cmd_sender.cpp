// Sends the command message from a process of its own, as any program on the desktop can:
//
//   alpha_cmd_sender <window> <lparam> <sub-command>...
//
// Window and LParam are hexadecimal; each sub-command (decimal) is sent once with that
// LParam. The exit code is the number of sends the window answered (a window that hangs or
// crashes answers none).
#include <windows.h>

#include <cstdlib>

#include "core/alpha_commands.h"

int main(int argc, char** argv) {
  if (argc < 3) return -1;
  const HWND wnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(argv[1], nullptr, 16)));
  const LPARAM lparam = static_cast<LPARAM>(std::strtoull(argv[2], nullptr, 16));
  int answered = 0;
  for (int i = 3; i < argc; ++i) {
    const auto cmd = static_cast<uint16_t>(std::strtoul(argv[i], nullptr, 10));
    DWORD_PTR result = 0;
    if (SendMessageTimeoutA(wnd, qv::skin::kAlphaCmdMessage, qv::skin::MakeAlphaWParam(0, cmd), lparam,
                            SMTO_NORMAL, 10000, &result))
      ++answered;
  }
  return answered;
}
