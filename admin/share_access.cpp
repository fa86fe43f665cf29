/*
 * Keeps one replaceable table of file functions for the whole program. ShareAccess fills it with
 * the system's calls on first use and hands out a reference, so a replaced member stays in force
 * until ResetShareAccess.
 */
#include "share_access.h"

namespace admin {

namespace {
TShareAccess RealShareAccess() {
  TShareAccess a;
  a.OpenFile = [](const std::string& name, DWORD access, DWORD disposition) {
    const DWORD share =
        (access & GENERIC_WRITE) ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    return CreateFileA(name.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  a.ReplaceFile = [](const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  };
  a.DeleteFile = [](const std::string& name) { return ::DeleteFileA(name.c_str()); };
  a.Pause = [](DWORD milliseconds) { Sleep(milliseconds); };
  return a;
}
}  // namespace

TShareAccess& ShareAccess() {
  static TShareAccess access = RealShareAccess();
  return access;
}

// Assigns into the same object, so references taken earlier remain valid and see the system's
// calls again.
void ResetShareAccess() { ShareAccess() = RealShareAccess(); }

}  // namespace admin
