// The machine-dependent calls of the decorative set: the shell opening link targets and
// starting programs, the wave output, the freeing of the theme library and the debug output
// of the shut-down. The defaults are the system's calls; tests replace members and put them
// back with ResetDecorSystem.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace qv::decor {

struct TDCRSystemCalls {
  // Opens Target with the verb "Open" (ShellExecuteEx); true on success.
  std::function<bool(const std::wstring& Target)> OpenTarget;
  // Starts a program or document (ShellExecute, SW_SHOWNORMAL); the result is not used.
  std::function<void(HWND Owner, const std::string& Target)> StartApplication;
  std::function<UINT()> WaveDevices;                                   // waveOutGetNumDevs
  std::function<BOOL(const void* Sound, UINT Flags)> PlaySoundMemory;  // sndPlaySoundA
  // Gives the theme library back when its last user went (FreeSystemLibrary).
  std::function<void(HMODULE Module)> FreeThemeLibrary;
  // Receives "ERROR finalization DCRUxTheme: " and the message of an exception raised while
  // the theme library is given back; the programs' output does nothing.
  std::function<void(const std::string& Line)> DebugOutput;
};

TDCRSystemCalls& DecorSystem();
void ResetDecorSystem();  // back to the system's calls

}  // namespace qv::decor
