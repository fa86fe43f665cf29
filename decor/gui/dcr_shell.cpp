#include "gui/dcr_shell.h"

#include <shellapi.h>

#include "core/link_target.h"
#include "gui/dcr_system.h"
#include "rtl/string_utils.h"

namespace qv::decor {

static bool SystemOpenTarget(const std::wstring& target) {
  HANDLE process = nullptr;
  if (OSIsNT) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_DDEWAIT | SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"Open";
    info.lpFile = target.c_str();
    info.nShow = 0;
    if (!ShellExecuteExW(&info)) return false;
    process = info.hProcess;
  } else {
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
  if (process) CloseHandle(process);
  return true;
}

static void SystemStartApplication(HWND owner, const std::string& target) {
  ShellExecuteA(owner, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

TDCRShellSeam& DecorShell() {
  static TDCRShellSeam seam{SystemOpenTarget, SystemStartApplication};
  return seam;
}

void ResetDecorShell() { DecorShell() = TDCRShellSeam{SystemOpenTarget, SystemStartApplication}; }

bool OpenURL(const std::wstring& target, bool noHttp) {
  const std::wstring url = LinkURL(target, noHttp);
  return DecorShell().OpenTarget ? DecorShell().OpenTarget(url) : false;
}

}  // namespace qv::decor
