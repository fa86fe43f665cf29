// The machine-dependent calls of the client: the tray icon, the sound, the foreground
// window, the cursor position, the popup menu, the two names and the message text file. The defaults are the
// real calls; tests replace members to record calls and to fix the names.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <memory>
#include <string>

namespace qv {
class TPopupMenu;
class TStream;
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
  // The message text file opened for reading (shared with its writer); raises EFOpenError
  // when it cannot be opened. What reading it gives is the file's, errors included (a share
  // that went away after the open).
  std::function<std::unique_ptr<qv::TStream>(const std::string& FileName)> OpenText;
  // Notes on each tick and each shown message for an observer in the process (the tests);
  // by default nothing.
  std::function<void(const std::string& Line)> Trace;
};

TClientSystem& System();
void ResetSystem();  // back to the real calls

// Separates the fields of a trace line.
inline constexpr char kTraceSeparator = '\x1F';

}  // namespace client
