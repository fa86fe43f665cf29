/*
 * Reads a file into memory with one open, sizing the buffer up front when a usable length is known
 * and growing it chunk by chunk otherwise.
 */
#include "gdi/loading/whole_file.h"

namespace qv::skin {

bool ReadWholeFile(const std::string& Path, TacUnsetBytes& Bytes, DWORD& Error) {
  Bytes.clear();
  Error = ERROR_SUCCESS;
  HANDLE h = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    Error = GetLastError();
    return false;
  }
  bool ok = true;
  LARGE_INTEGER size{};
  // A 5000-byte file takes this branch with one read; a length of 0 or one above 1073741824 goes
  // to the loop.
  if (GetFileSizeEx(h, &size) && size.QuadPart > 0 && size.QuadPart <= (LONGLONG(1) << 30)) {
    Bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    ok = ReadFile(h, Bytes.data(), static_cast<DWORD>(Bytes.size()), &got, nullptr);
    // Trimmed to the count really read, since the file may have shrunk after its size was asked.
    Bytes.resize(ok ? got : 0);
  } else {
    // No length to go by (a device, a pipe): read to the end.
    constexpr size_t kChunk = 65536;
    for (;;) {
      const size_t at = Bytes.size();
      Bytes.resize(at + kChunk);
      DWORD got = 0;
      ok = ReadFile(h, Bytes.data() + at, static_cast<DWORD>(kChunk), &got, nullptr);
      Bytes.resize(at + (ok ? got : 0));
      if (!ok || got == 0) break;
    }
  }
  if (!ok) {
    // The reason is fetched before CloseHandle, which could overwrite the thread's last error.
    Error = GetLastError();
    Bytes.clear();
  }
  CloseHandle(h);
  return ok;
}

bool IsNoSuchFileError(DWORD Error) { return Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND; }

}  // namespace qv::skin
