// Sends messages from a process of its own, as any program on the desktop can (a UI
// automation or accessibility tool, for one):
//
//   alpha_cmd_sender <window> <lparam> <sub-command>...
//     Window and LParam are hexadecimal; each sub-command (decimal) is sent once as the
//     command message with that LParam.
//   alpha_cmd_sender --msg <window> <msg> <wparam> <lparam> [<msg> <wparam> <lparam>]...
//     All hexadecimal; each message is sent once, in order.
//
// The exit code is kSenderRan plus the number of sends the window answered (a window that
// hangs or crashes answers none); any other exit code means the sender did not get to run
// (Wine now and then ends a process at its start when many start at once).
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "core/alpha_commands.h"

namespace {

constexpr int kSenderRan = 0x5100;

uintptr_t Hex(const char* s) { return static_cast<uintptr_t>(std::strtoull(s, nullptr, 16)); }

bool Send(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(Wnd, Msg, WParam, LParam, SMTO_NORMAL, 10000, &result) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--msg") == 0) {
    if (argc < 3) return -1;
    const HWND wnd = reinterpret_cast<HWND>(Hex(argv[2]));
    int answered = 0;
    for (int i = 3; i + 2 < argc; i += 3)
      if (Send(wnd, static_cast<UINT>(Hex(argv[i])), static_cast<WPARAM>(Hex(argv[i + 1])),
               static_cast<LPARAM>(Hex(argv[i + 2]))))
        ++answered;
    return kSenderRan + answered;
  }
  if (argc < 3) return -1;
  const HWND wnd = reinterpret_cast<HWND>(Hex(argv[1]));
  const LPARAM lparam = static_cast<LPARAM>(Hex(argv[2]));
  int answered = 0;
  for (int i = 3; i < argc; ++i) {
    const auto cmd = static_cast<uint16_t>(std::strtoul(argv[i], nullptr, 10));
    if (Send(wnd, qv::skin::kAlphaCmdMessage, qv::skin::MakeAlphaWParam(0, cmd), lparam)) ++answered;
  }
  return kSenderRan + answered;
}
