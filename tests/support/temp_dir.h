// A fresh folder under the system's temporary path for one test, removed with its files.
#pragma once
#include <windows.h>

#include <string>

namespace qv_test {

// Creates a uniquely named folder on construction and deletes it with everything in it, subfolders
// included, on destruction. File builds paths inside it for the static ReadAll and WriteAll, which
// take full paths. ReadAll gives an empty string for a file it cannot open.
class TempDir {
 public:
  explicit TempDir(const std::string& tag = "qv") {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static unsigned counter = 0;
    for (;;) {
      // GetTempPathA ends its result with a backslash, so none is added here. The counter keeps
      // names apart within one process and tick, as in "-1" and "-2", and moves on when a name is
      // taken.
      path_ = std::string(base) + "quorvel-" + tag + "-" + std::to_string(GetCurrentProcessId()) + "-" +
              std::to_string(GetTickCount()) + "-" + std::to_string(++counter);
      if (CreateDirectoryA(path_.c_str(), nullptr)) break;
    }
  }
  ~TempDir() { RemoveTree(path_); }
  // A copy's destructor would delete the folder while the original still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "\\" + name; }

  static std::string ReadAll(const std::string& file) {
    std::string data;
    HANDLE h = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return data;
    char buf[4096];
    DWORD got;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) data.append(buf, got);
    CloseHandle(h);
    return data;
  }
  static void WriteAll(const std::string& file, const std::string& data) {
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD put;
    WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &put, nullptr);
    CloseHandle(h);
  }

  static void RemoveTree(const std::string& dir) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        std::string name = fd.cFileName;
        // Following these entries would recurse into the same folder again and into its parent.
        if (name == "." || name == "..") continue;
        std::string full = dir + "\\" + name;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          RemoveTree(full);
        else
          DeleteFileA(full.c_str());
      } while (FindNextFileA(h, &fd));
      FindClose(h);
    }
    // Only an empty folder can be removed, so the contents go first.
    RemoveDirectoryA(dir.c_str());
  }

 private:
  std::string path_;
};

}  // namespace qv_test
