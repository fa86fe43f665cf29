// Helpers for end-to-end tests that start the programs as their own processes (under
// Wine, like the test itself) and drive their windows with real window messages.
#pragma once
#include <windows.h>

#include "support/temp_dir.h"

#include <chrono>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// A Unix path of the build as the Windows side sees it (Wine maps / to Z:).
inline std::string WindowsPath(const std::string& unixPath) {
  std::string p = unixPath;
  for (char& c : p)
    if (c == '/') c = '\\';
  return (!p.empty() && p[0] == '\\') ? "Z:" + p : p;
}

// Polls Condition every 50 ms until it holds or Seconds pass; true when it held.
inline bool WaitUntil(const std::function<bool()>& Condition, double Seconds = 30.0) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (Condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return Condition();
}

// A fresh folder under the temporary directory, removed with everything in it.
using TempDir = qv_test::TempDir;

inline bool FileExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

inline std::string ReadFile(const std::string& path) { return TempDir::ReadAll(path); }
inline void WriteFile(const std::string& path, const std::string& bytes) { TempDir::WriteAll(path, bytes); }

// A program started by a test; terminated when the object goes (also when a test fails).
class Process {
 public:
  // Extra environment entries "NAME=value" are added to the test's own environment.
  Process(const std::string& exe, const std::string& startDir, const std::vector<std::string>& extraEnv = {}) {
    std::string env;
    char* block = GetEnvironmentStringsA();
    for (char* p = block; *p; p += std::strlen(p) + 1) env.append(p, std::strlen(p) + 1);
    FreeEnvironmentStringsA(block);
    for (const std::string& x : extraEnv) {
      env += x;
      env += '\0';
    }
    env += '\0';
    STARTUPINFOA si{};
    si.cb = sizeof si;
    std::string cmd = "\"" + exe + "\"";
    if (!CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, env.data(), startDir.c_str(), &si,
                        &pi_))
      throw std::runtime_error("cannot start " + exe + " (error " + std::to_string(GetLastError()) + ")");
  }
  ~Process() { Kill(); }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  DWORD Id() const { return pi_.dwProcessId; }
  bool Running() const { return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }
  bool WaitExit(double Seconds) {
    return pi_.hProcess && WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(Seconds * 1000)) == WAIT_OBJECT_0;
  }
  void Kill() {
    if (!pi_.hProcess) return;
    if (Running()) {
      TerminateProcess(pi_.hProcess, 1);
      WaitForSingleObject(pi_.hProcess, 10000);
    }
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
    pi_ = PROCESS_INFORMATION{};
  }

  // A top-level window of this process with the class and (if given) caption.
  HWND FindTopWindow(const std::string& className, const std::string& caption = std::string()) const;

  HWND WaitTopWindow(const std::string& className, const std::string& caption = std::string(),
                     double Seconds = 30.0) const {
    HWND h = nullptr;
    WaitUntil([&] { return (h = FindTopWindow(className, caption)) != nullptr; }, Seconds);
    return h;
  }

  // A visible dialog box of this process (a message box is one), waited for; null when none
  // appeared within Seconds.
  HWND WaitDialog(const std::string& caption = std::string(), double Seconds = 30.0) const;

 private:
  PROCESS_INFORMATION pi_{};
};

// A top-level window of the process Pid with the class and (if given) caption; with
// VisibleOnly only a visible one. Null when there is none.
inline HWND FindTopWindowOf(DWORD Pid, const std::string& className, const std::string& caption = std::string(),
                            bool VisibleOnly = false) {
  struct Ctx {
    DWORD pid;
    const std::string* cls;
    const std::string* cap;
    bool visibleOnly;
    HWND found;
  } ctx{Pid, &className, &caption, VisibleOnly, nullptr};
  EnumWindows(
      [](HWND h, LPARAM lp) -> BOOL {
        auto* c = reinterpret_cast<Ctx*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (pid != c->pid) return TRUE;
        if (c->visibleOnly && !IsWindowVisible(h)) return TRUE;
        char cls[256], text[512];
        GetClassNameA(h, cls, sizeof cls);
        GetWindowTextA(h, text, sizeof text);
        if (*c->cls == cls && (c->cap->empty() || *c->cap == text)) {
          c->found = h;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return ctx.found;
}

// The system's dialog class: message boxes and dialog boxes of every process.
inline constexpr const char* kDialogClass = "#32770";

// A visible dialog box (a message box is one) of the process Pid with the caption (if
// given), waited for up to Seconds; null when none appeared.
inline HWND WaitDialogOf(DWORD Pid, const std::string& caption = std::string(), double Seconds = 30.0) {
  HWND h = nullptr;
  WaitUntil([&] { return (h = FindTopWindowOf(Pid, kDialogClass, caption, true)) != nullptr; }, Seconds);
  return h;
}

inline HWND Process::FindTopWindow(const std::string& className, const std::string& caption) const {
  return FindTopWindowOf(pi_.dwProcessId, className, caption);
}

inline HWND Process::WaitDialog(const std::string& caption, double Seconds) const {
  return WaitDialogOf(pi_.dwProcessId, caption, Seconds);
}

// A child window (any depth) with the class and (if given) text.
inline HWND FindChild(HWND parent, const std::string& className, const std::string& text = std::string()) {
  struct Ctx {
    const std::string* cls;
    const std::string* text;
    HWND found;
  } ctx{&className, &text, nullptr};
  EnumChildWindows(
      parent,
      [](HWND h, LPARAM lp) -> BOOL {
        auto* c = reinterpret_cast<Ctx*>(lp);
        char cls[256], t[512];
        GetClassNameA(h, cls, sizeof cls);
        GetWindowTextA(h, t, sizeof t);
        if (*c->cls == cls && (c->text->empty() || *c->text == t)) {
          c->found = h;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return ctx.found;
}

// A value of section "SET" of a profile file, "<missing>" when absent.
inline std::string IniValue(const std::string& file, const char* key) {
  char buf[2048] = {0};
  GetPrivateProfileStringA("SET", key, "<missing>", buf, sizeof buf, file.c_str());
  return buf;
}

// The number of lines of a text file for which Take holds.
inline int CountLines(const std::string& file, const std::function<bool(const std::string&)>& Take) {
  std::string text = ReadFile(file);
  int n = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    if (Take(text.substr(pos, end - pos))) ++n;
    pos = end + 1;
  }
  return n;
}

// The text of a window of any length, read with WM_GETTEXTLENGTH and WM_GETTEXT through
// SendMessageTimeout, so a busy target cannot hang the test (empty after 10 seconds).
inline std::string WindowText(HWND h) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 10000, &length)) return std::string();
  std::vector<char> buf(length + 1, '\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutA(h, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()), SMTO_ABORTIFHUNG,
                           10000, &got))
    return std::string();
  return std::string(buf.data(), strnlen(buf.data(), buf.size()));
}

// The message text of a message box: the text of its static control that holds text (the
// other static shows the icon).
inline std::string DialogText(HWND box) {
  std::string found;
  for (HWND c = GetWindow(box, GW_CHILD); c && found.empty(); c = GetWindow(c, GW_HWNDNEXT)) {
    char cls[64] = {0};
    GetClassNameA(c, cls, sizeof cls);
    if (lstrcmpiA(cls, "Static") == 0) found = WindowText(c);
  }
  return found;
}

// Presses the button with the control id (IDOK, IDCANCEL...) of a dialog box as a click
// does; false when the box has no such button.
inline bool PressDialogButton(HWND box, int id) {
  HWND button = GetDlgItem(box, id);
  if (!button) return false;
  PostMessageA(button, BM_CLICK, 0, 0);
  return true;
}

// Waits until the window is gone (destroyed or hidden), at most Seconds.
inline bool WaitGone(HWND h, double Seconds = 30.0) {
  return WaitUntil([&] { return !IsWindow(h) || !IsWindowVisible(h); }, Seconds);
}

// A left click on a button or check box, posted (so it is handled in turn after what was
// posted before it). BM_CLICK makes the control send itself the button-down and button-up
// messages in one go: a real mouse move on the display cannot slip in between and release
// the button outside itself, as it can with separately posted mouse messages.
inline void Click(HWND h) { PostMessageA(h, BM_CLICK, 0, 0); }

// Types text into a control character by character (CR LF becomes Enter).
inline void Type(HWND h, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') continue;
    PostMessageA(h, WM_CHAR, static_cast<unsigned char>(c), 1);
  }
}

}  // namespace e2e
