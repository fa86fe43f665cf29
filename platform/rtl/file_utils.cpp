// The file system through the class library (declared in rtl/file_utils.h).
#include "rtl/file_utils.h"

#include <windows.h>

#include <algorithm>

#include "rtl/file_names.h"
#include "rtl/string_utils.h"

// windows.h maps DeleteFile to DeleteFileA; ours is the class library's helper.
#undef DeleteFile

namespace qv {

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
  if (path.empty()) return false;
  DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(const std::string& path) {
  std::string dir = ExcludeTrailingPathDelimiter(path);
  if (dir.empty()) return false;
  if (dir.size() < 3 && dir.back() == ':') return true;  // a drive
  if (DirectoryExists(dir)) return true;
  std::string parent = ExtractFileDir(dir);
  if (!parent.empty() && parent != dir && !ForceDirectories(parent)) return false;
  return CreateDirectoryA(dir.c_str(), nullptr) != 0 || DirectoryExists(dir);
}

bool DeleteFile(const std::string& path) { return ::DeleteFileA(path.c_str()) != 0; }
bool DeleteFileA(const std::string& path) { return ::DeleteFileA(path.c_str()) != 0; }

bool ReadCapped(const TReadChunk& Read, std::string& bytes, size_t limit, size_t chunkSize) {
  if (chunkSize == 0) chunkSize = 1;
  while (bytes.size() < limit) {
    // Straight into the string: grown by what is asked for, cut back to what came.
    const size_t at = bytes.size(), want = std::min(chunkSize, limit - at);
    bytes.resize(at + want);
    const int64_t got = Read(&bytes[at], want);
    bytes.resize(at + static_cast<size_t>(got > 0 ? got : 0));
    if (got < 0) return false;
    if (got == 0) break;
  }
  return true;
}

bool ReadHandleBytes(void* handle, std::string& bytes, size_t limit, size_t chunkSize) {
  return ReadCapped(
      [handle](char* buffer, size_t count) -> int64_t {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(count, 0x40000000));
        return ReadFile(static_cast<HANDLE>(handle), buffer, want, &got, nullptr) ? int64_t(got) : -1;
      },
      bytes, limit, chunkSize);
}

std::string ExpandFileName(const std::string& path) {
  if (path.empty()) return std::string();
  char buf[MAX_PATH];
  char* filePart = nullptr;
  DWORD len = GetFullPathNameA(path.c_str(), MAX_PATH, buf, &filePart);
  if (len == 0) return path;
  if (len < MAX_PATH) return std::string(buf, len);
  std::string big(len, '\0');
  len = GetFullPathNameA(path.c_str(), static_cast<DWORD>(big.size()), big.data(), &filePart);
  if (len == 0 || len >= big.size()) return path;
  big.resize(len);
  return big;
}

std::string GetCurrentDir() {
  char buf[MAX_PATH];
  DWORD len = GetCurrentDirectoryA(MAX_PATH, buf);
  if (len > 0 && len < MAX_PATH) return std::string(buf, len);
  // Longer than the buffer: the ANSI call either asks for more room or refuses outright;
  // the wide call has no such limit.
  std::wstring wide(32768, L'\0');
  DWORD wlen = GetCurrentDirectoryW(static_cast<DWORD>(wide.size()), wide.data());
  if (wlen == 0 || wlen >= wide.size()) return std::string();
  wide.resize(wlen);
  return WideToAnsi(wide);
}

bool SetCurrentDir(const std::string& dir) { return SetCurrentDirectoryA(dir.c_str()) != 0; }

namespace {

// Moves rec to the first entry at or after the current one that the attribute mask lets
// through; 0 or a system error code.
int FindMatching(TSearchRec& rec, WIN32_FIND_DATAA& data, uint32_t excludeAttr) {
  for (;;) {
    if ((data.dwFileAttributes & excludeAttr) == 0) {
      rec.Name = data.cFileName;
      rec.Attr = data.dwFileAttributes;
      rec.Size = (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
      return 0;
    }
    if (!FindNextFileA(static_cast<HANDLE>(rec.FindHandle), &data)) return static_cast<int>(GetLastError());
  }
}

// The attributes a search for attr skips (hidden, system, volume and directory entries
// unless asked for).
uint32_t ExcludeFor(uint32_t attr) { return ~attr & (faHidden | faSysFile | 8u /*volume*/ | faDirectory); }

}  // namespace

int FindFirst(const std::string& pattern, uint32_t attr, TSearchRec& rec) {
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA(pattern.c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) {
    rec.FindHandle = nullptr;
    return static_cast<int>(GetLastError());
  }
  rec.FindHandle = h;
  rec.ExcludeAttr = ExcludeFor(attr);
  int r = FindMatching(rec, data, rec.ExcludeAttr);
  if (r != 0) FindClose(rec);
  return r;
}

int FindNext(TSearchRec& rec) {
  if (!rec.FindHandle) return ERROR_NO_MORE_FILES;
  WIN32_FIND_DATAA data;
  if (!FindNextFileA(static_cast<HANDLE>(rec.FindHandle), &data)) return static_cast<int>(GetLastError());
  return FindMatching(rec, data, rec.ExcludeAttr);
}

void FindClose(TSearchRec& rec) {
  if (rec.FindHandle) ::FindClose(static_cast<HANDLE>(rec.FindHandle));
  rec.FindHandle = nullptr;
}

}  // namespace qv
