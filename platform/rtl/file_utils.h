// The file system through the class library: files and folders asked about, made and
// deleted, a source read to its end with a cap, the current folder, and the search for files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace qv {

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool ForceDirectories(const std::string& path);
bool DeleteFile(const std::string& path);
// The same; windows.h renames DeleteFile to DeleteFileA in units that include it, so both
// names exist whatever the include order.
bool DeleteFileA(const std::string& path);
// Appends what Read gives to bytes until it gives nothing (the end, read as it is then, not up
// to a size taken first) or bytes holds limit bytes, asking for at most chunkSize at a time.
// Read returns how many bytes it put into Buffer, or a negative number when reading failed:
// then false, with the bytes read before kept.
using TReadChunk = std::function<int64_t(char* Buffer, size_t Count)>;
bool ReadCapped(const TReadChunk& Read, std::string& bytes, size_t limit, size_t chunkSize = 65536);
// ReadCapped of an open file handle, from its position.
bool ReadHandleBytes(void* handle, std::string& bytes, size_t limit = SIZE_MAX, size_t chunkSize = 65536);
std::string ExpandFileName(const std::string& path);
std::string GetCurrentDir();  // GetCurrentDirectoryA into a buffer of MAX_PATH (260)
bool SetCurrentDir(const std::string& dir);

struct TSearchRec {
  std::string Name;
  int64_t Size = 0;
  uint32_t Attr = 0;
  void* FindHandle = nullptr;
  uint32_t ExcludeAttr = 0;  // attributes the search skips
};
enum : uint32_t { faReadOnly = 1, faHidden = 2, faSysFile = 4, faDirectory = 0x10, faArchive = 0x20, faAnyFile = 0x3F };
int FindFirst(const std::string& pattern, uint32_t attr, TSearchRec& rec);  // 0 on success
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

}  // namespace qv
