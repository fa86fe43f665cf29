// Runs the sender tool (tools/alpha_cmd_sender.cpp) as a process of its own while this
// thread keeps serving its messages, as a program on the desktop would send to ours.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>
#include <string>

namespace qv::skin::test {

inline std::string WindowsPath(const std::string& p) {
  std::string w = p;
  for (char& c : w)
    if (c == '/') c = '\\';
  return !w.empty() && w[0] == '\\' ? "Z:" + w : w;
}

inline std::string Hex(uintptr_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(v));
  return buf;
}

// Runs the sender with Args and serves this thread's messages until it ends; its exit code
// less kSenderRan (the number of sends answered), -1 when it could not be started, -2 when
// it hung. Now and then a process dies at its start under Wine when many run at once, with
// any exit code: a sender whose exit code does not say it ran is started again.
constexpr DWORD kSenderRan = 0x5100;  // as in tools/alpha_cmd_sender.cpp
constexpr DWORD kMostSends = 0x1000;

inline int RunForeignSender(const std::string& Args) {
  int answered = -1;
  for (int attempt = 0; attempt < 3 && answered == -1; ++attempt) {
    std::string cmd = "\"" + WindowsPath(ALPHA_CMD_SENDER) + "\" " + Args;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) continue;
    const DWORD end = GetTickCount() + 60000;
    for (;;) {
      const DWORD r = MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 200, QS_ALLINPUT);
      if (r == WAIT_OBJECT_0) break;
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      if (static_cast<LONG>(end - GetTickCount()) < 0) {
        TerminateProcess(pi.hProcess, 1000);
        break;
      }
    }
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (code == 1000) return -2;  // hung: not started again
    if (code >= kSenderRan && code <= kSenderRan + kMostSends) answered = static_cast<int>(code - kSenderRan);
  }
  return answered;
}

struct TForeignMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

// Sends the messages to Wnd from another process, in order; the number answered.
inline int SendMessagesFromOtherProcess(HWND Wnd, const std::vector<TForeignMessage>& Messages) {
  std::string args = "--msg " + Hex(reinterpret_cast<uintptr_t>(Wnd));
  for (const TForeignMessage& m : Messages)
    args += " " + Hex(m.Msg) + " " + Hex(static_cast<uintptr_t>(m.WParam)) + " " + Hex(static_cast<uintptr_t>(m.LParam));
  return RunForeignSender(args);
}

}  // namespace qv::skin::test
