/*
 * Binds the client's replaceable calls to the real functions and keeps them in one shared set,
 * built on the first call of System.
 */
#include "client_system.h"

#include <mmsystem.h>

#include "gui/forms/menus.h"
#include "machine_names.h"
#include "classes/streams.h"

namespace client {

namespace {
TClientSystem RealSystem() {
  TClientSystem s;
  s.ShellNotifyIcon = [](DWORD message, NOTIFYICONDATAA* data) { return Shell_NotifyIconA(message, data); };
  s.PlayWave = [](const char* name, UINT flags) { return sndPlaySoundA(name, flags); };
  s.SetForegroundWindow = [](HWND wnd) { return ::SetForegroundWindow(wnd); };
  s.GetCursorPos = [](POINT* p) { return ::GetCursorPos(p); };
  s.Popup = [](qv::TPopupMenu* menu, int x, int y) { menu->Popup(x, y); };
  s.UserName = [] { return quorvel::CurrentUserName(); };
  s.ComputerName = [] { return quorvel::LocalComputerName(); };
  s.OpenText = [](const std::string& name) -> std::unique_ptr<qv::TStream> {
    // Denies nothing to others, so a program rewriting the text can keep it open meanwhile.
    return std::make_unique<qv::TFileStream>(name, qv::fmOpenRead | qv::fmShareDenyNone);
  };
  // An empty lambda, not an unset member: calling an empty std::function would throw, and the form
  // traces without testing.
  s.Trace = [](const std::string&) {};
  return s;
}
}  // namespace

TClientSystem& System() {
  static TClientSystem system = RealSystem();
  return system;
}

// Assigns into the same object, so references already taken from System stay valid.
void ResetSystem() { System() = RealSystem(); }

}  // namespace client
