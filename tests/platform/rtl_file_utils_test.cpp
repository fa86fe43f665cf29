// The file system: existence, folders, deleting, the search for files, the current folder,
// expanded names, and a source read to its end with a cap.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "rtl/file_names.h"
#include "rtl/file_utils.h"
#include "rtl/string_utils.h"
#include "support/temp_dir.h"

using namespace qv;

namespace {

TEST(RtlFiles, ExistenceDirectoriesAndSearch) {
  qv_test::TempDir dir;
  const std::string file = dir.File("a.txt");
  qv_test::TempDir::WriteAll(file, "12345");
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(dir.Path()));  // a folder is no file
  EXPECT_TRUE(DirectoryExists(dir.Path()));
  EXPECT_FALSE(DirectoryExists(file));
  EXPECT_FALSE(FileExists(dir.File("missing.txt")));
  EXPECT_FALSE(FileExists(""));

  const std::string deep = dir.File("x\\y\\z");
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_TRUE(ForceDirectories(deep + "\\"));

  // Directories come only when asked for; "." and ".." are directories too.
  TSearchRec rec;
  std::vector<std::string> names;
  for (int r = FindFirst(dir.File("*"), faAnyFile & ~faDirectory, rec); r == 0; r = FindNext(rec))
    names.push_back(rec.Name);
  FindClose(rec);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "a.txt");
  ASSERT_EQ(FindFirst(dir.File("a.*"), faAnyFile, rec), 0);
  EXPECT_EQ(rec.Size, 5);
  EXPECT_NE(FindNext(rec), 0);
  FindClose(rec);
  names.clear();
  for (int r = FindFirst(dir.File("*"), faDirectory, rec); r == 0; r = FindNext(rec)) names.push_back(rec.Name);
  FindClose(rec);
  EXPECT_NE(std::find(names.begin(), names.end(), "x"), names.end());
  EXPECT_NE(FindFirst(dir.File("nothing*"), faAnyFile, rec), 0);
  FindClose(rec);

  EXPECT_TRUE(DeleteFile(file));
  EXPECT_FALSE(FileExists(file));
  EXPECT_FALSE(DeleteFile(file));
}

TEST(RtlFiles, CurrentDirAndExpand) {
  qv_test::TempDir dir;
  const std::string old = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(dir.Path()));
  EXPECT_TRUE(SameText(ExcludeTrailingPathDelimiter(GetCurrentDir()), dir.Path()));
  EXPECT_TRUE(SameText(ExpandFileName("f.ini"), dir.File("f.ini")));
  SetCurrentDir(old);
}

TEST(RtlFiles, CurrentDirLongerThanMaxPath) {
  // A current directory beyond 259 characters still arrives whole.
  qv_test::TempDir dir;
  std::string deep = dir.Path();
  while (deep.size() < 300) {
    deep += "\\" + std::string(60, 'd');
    std::wstring w = L"\\\\?\\" + std::wstring(deep.begin(), deep.end());
    CreateDirectoryW(w.c_str(), nullptr);
  }
  const std::string old = GetCurrentDir();
  std::wstring wdeep(deep.begin(), deep.end());
  if (!SetCurrentDirectoryW(wdeep.c_str())) GTEST_SKIP() << "cannot enter a long path here";
  const std::string got = GetCurrentDir();
  SetCurrentDir(old);
  EXPECT_TRUE(SameText(ExcludeTrailingPathDelimiter(got), deep)) << got.size() << " " << got;
  for (std::string d = deep; d.size() > dir.Path().size(); d = ExtractFileDir(d)) {
    std::wstring w = L"\\\\?\\" + std::wstring(d.begin(), d.end());
    RemoveDirectoryW(w.c_str());
  }
}

// A source read to its end with a cap: never more than the cap, in steps no larger than
// the chunk, appended to what the string held; a failed read keeps what came before it.
TEST(RtlFiles, ReadCappedStopsAtTheCapOrTheEnd) {
  struct Case {
    const char* name;
    size_t sourceSize, limit, chunk;
    int failAtCall;  // 0: never
    bool ok;
    size_t read;
  } const cases[] = {
      {"shorter than the cap", 10, 100, 4, 0, true, 10},
      {"longer than the cap", 100, 10, 4, 0, true, 10},
      {"cap on a chunk's border", 100, 8, 4, 0, true, 8},
      {"exactly the cap", 10, 10, 64, 0, true, 10},
      {"nothing to read", 0, 10, 4, 0, true, 0},
      {"fails at the third read", 100, 50, 4, 3, false, 8},
      {"fails at once", 100, 50, 4, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string source;
    for (size_t i = 0; i < c.sourceSize; ++i) source += char('a' + i % 26);
    size_t at = 0;
    int calls = 0;
    size_t largest = 0;
    const TReadChunk read = [&](char* buffer, size_t count) -> int64_t {
      if (++calls == c.failAtCall) return -1;
      largest = std::max(largest, count);
      const size_t n = std::min(count, source.size() - at);
      std::memcpy(buffer, source.data() + at, n);
      at += n;
      return int64_t(n);
    };
    std::string bytes = "vorher";
    EXPECT_EQ(ReadCapped(read, bytes, 6 + c.limit, c.chunk), c.ok);
    EXPECT_EQ(bytes, "vorher" + source.substr(0, c.read));
    EXPECT_LE(largest, c.chunk);
  }
}

}  // namespace
