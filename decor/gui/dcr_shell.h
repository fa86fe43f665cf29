// Opening link targets through the shell, behind a seam so that tests launch nothing.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace qv::decor {

// The shell calls of the links. Tests replace them; ResetDecorShell puts back the system's.
struct TDCRShellSeam {
  // Opens Target with the verb "Open" (ShellExecuteEx); true on success.
  std::function<bool(const std::wstring& Target)> OpenTarget;
  // Starts a program or document (ShellExecute, SW_SHOWNORMAL); the result is not used.
  std::function<void(HWND Owner, const std::string& Target)> StartApplication;
};
TDCRShellSeam& DecorShell();
void ResetDecorShell();

// Opens a link target (see LinkURL for the prefixes); the result is the shell's success.
bool OpenURL(const std::wstring& Target, bool NoHttp);

}  // namespace qv::decor
