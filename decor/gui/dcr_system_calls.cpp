/*
 * Supplies the default system calls and the one process-wide table through which they are reached.
 * DecorSystem returns a reference to that table, so a replaced member takes effect at the next
 * call, and ResetDecorSystem overwrites the table in place. Opening a target depends on OSIsNT:
 * until InitSystemInfo has set it, the ANSI branch is taken.
 */
#include "gui/dcr_system_calls.h"

#include <mmsystem.h>
#include <shellapi.h>

#include "gui/dcr_system.h"
#include "rtl/string_utils.h"
#include "rtl/system_library.h"

namespace qv::decor {

namespace {

bool SystemOpenTarget(const std::wstring& target) {
  HANDLE process = nullptr;
  if (OSIsNT) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // NOCLOSEPROCESS hands the process handle to the caller, who must close it.
    info.fMask = SEE_MASK_FLAG_DDEWAIT | SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"Open";
    info.lpFile = target.c_str();
    info.nShow = 0;
    if (!ShellExecuteExW(&info)) return false;
    process = info.hProcess;
  } else {
    // A named string, so that the pointer in lpFile lives until the call returns.
    const std::string ansi = WideToAnsi(target);
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_DDEWAIT | SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "Open";
    info.lpFile = ansi.c_str();
    info.nShow = 0;
    if (!ShellExecuteExA(&info)) return false;
    process = info.hProcess;
  }
  // Success can come without a handle, for instance when a running program takes the target.
  if (process) CloseHandle(process);
  return true;
}

TDCRSystemCalls RealSystem() {
  TDCRSystemCalls s;
  s.OpenTarget = &SystemOpenTarget;
  s.StartApplication = [](HWND owner, const std::string& target) {
    ShellExecuteA(owner, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  };
  s.WaveDevices = [] { return waveOutGetNumDevs(); };
  s.PlaySoundMemory = [](const void* sound, UINT flags) { return sndPlaySoundA(static_cast<LPCSTR>(sound), flags); };
  s.FreeThemeLibrary = &FreeSystemLibrary;
  s.DebugOutput = [](const std::string&) {};
  return s;
}

}  // namespace

TDCRSystemCalls& DecorSystem() {
  static TDCRSystemCalls system = RealSystem();
  return system;
}

void ResetDecorSystem() { DecorSystem() = RealSystem(); }

}  // namespace qv::decor
