/*
 * Replaces a file by way of a temporary one and offers whole-file reading and writing to go with
 * it. The order is to construct, check Created, fill TempName, close it and call Commit; without a
 * successful Commit the destructor deletes the temporary file. Commit and ReadExisting share the
 * same retry limits.
 */
#include "file_replacement.h"

#include <windows.h>

#include "rtl/sysutils.h"

namespace admin {

namespace {

// About a second of retries in short steps: long enough for a client that reads the file
// at that moment, short enough for the administrator waiting on "Senden".
constexpr int kAttempts = 20;
constexpr DWORD kRetryPauseMs = 50;

bool Transient(DWORD error) {
  // Windows also reports access denied when the target of a move is open elsewhere, so it counts
  // as passing. A directory gives the same error, which is why Commit rules that out first.
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

bool IsDirectory(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

TFileReplacement::TFileReplacement(std::string Target) : target_(std::move(Target)) {
  char name[MAX_PATH + 16] = {0};
  // Passing 0 makes Windows choose a unique name and create the file. Using the target's folder
  // keeps both on one volume, which the later move needs.
  if (GetTempFileNameA(FolderOf(target_).c_str(), "QVT", 0, name)) temp_ = name;
}

TFileReplacement::~TFileReplacement() {
  if (!temp_.empty() && !committed_) DeleteFileA(temp_.c_str());
}

bool TFileReplacement::Commit() {
  // A repeated call after success returns true without a second move; without a temporary file the
  // result is false.
  if (temp_.empty() || committed_) return committed_;
  // A folder of that name is in the way for good: no point in waiting for it.
  if (IsDirectory(target_)) return false;
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExA(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      committed_ = true;
      return true;
    }
    // The last attempt returns without sleeping, so 20 attempts hold 19 pauses: 19 * 50 = 950 ms.
    if (attempt >= kAttempts || !Transient(GetLastError())) return false;
    Sleep(kRetryPauseMs);
  }
}

bool TFileReplacement::ReadExisting(const std::string& FileName, std::string& Bytes) {
  Bytes.clear();
  for (int attempt = 1;; ++attempt) {
    HANDLE f = CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
      DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND) return true;
      if (attempt >= kAttempts || !Transient(error)) return false;
      Sleep(kRetryPauseMs);
      continue;
    }
    std::string bytes;
    // Read into a local string, so Bytes stays empty if every attempt fails.
    bool ok = qv::ReadHandleBytes(f, bytes);
    CloseHandle(f);
    if (ok) {
      Bytes = std::move(bytes);
      return true;
    }
    if (attempt >= kAttempts) return false;
    Sleep(kRetryPauseMs);
  }
}

bool TFileReplacement::WriteAll(const std::string& FileName, const std::string& Bytes) {
  HANDLE f = CreateFileA(FileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = Bytes.empty() ||
            (WriteFile(f, Bytes.data(), static_cast<DWORD>(Bytes.size()), &written, nullptr) && written == Bytes.size());
  // CloseHandle stands first so that the handle is closed even after a failed write.
  ok = CloseHandle(f) && ok;
  return ok;
}

}  // namespace admin
