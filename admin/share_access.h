// The file calls a send makes in the shared folder, and its pause between tries. The defaults are the system's calls;
// tests replace members to play a share that grants fewer rights.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace admin {

struct TShareAccess {
  // CreateFileA with the given access and disposition; writers share reading only, readers
  // share everything. The system's last error tells why a call failed.
  std::function<HANDLE(const std::string& Name, DWORD Access, DWORD Disposition)> OpenFile;
  // MoveFileExA with MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH.
  std::function<BOOL(const std::string& From, const std::string& To)> ReplaceFile;
  std::function<BOOL(const std::string& Name)> DeleteFile;
  // Sleep: the pause before a file another program holds is tried again.
  std::function<void(DWORD Milliseconds)> Pause;
};

TShareAccess& ShareAccess();
void ResetShareAccess();  // back to the system's calls

}  // namespace admin
