// The machine-dependent calls of the client: the tray icon, the sound, the foreground
// window, the cursor position, the popup menu and the two names. The defaults are the
// real calls; tests replace members to record calls and to fix the names.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>

namespace qv {
class TPopupMenu;
}

namespace client {

struct TClientSystem {
  std::function<BOOL(DWORD Message, NOTIFYICONDATAA* Data)> ShellNotifyIcon;
  std::function<BOOL(const char* SoundName, UINT Flags)> PlayWave;
  std::function<BOOL(HWND Wnd)> SetForegroundWindow;
  std::function<BOOL(POINT* Point)> GetCursorPos;
  std::function<void(qv::TPopupMenu* Menu, int X, int Y)> Popup;
  std::function<std::string()> UserName;
  std::function<std::string()> ComputerName;
  // Notes on each tick and each shown message for an observer in the process (the tests);
  // by default nothing.
  std::function<void(const std::string& Line)> Trace;
};

TClientSystem& System();
void ResetSystem();  // back to the real calls

// Separates the fields of a trace line.
inline constexpr char kTraceSeparator = '\x1F';

}  // namespace client
