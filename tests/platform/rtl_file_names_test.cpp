// File names and paths taken apart and put together.
#include <gtest/gtest.h>

#include "rtl/file_names.h"

using namespace qv;

namespace {

// Feeds the path helpers literal strings, with no file touched, covering drive letters, roots,
// both slashes and dots in folder names.
TEST(RtlPaths, SplitAndJoin) {
  EXPECT_EQ(ExtractFilePath("C:\\dir\\file.txt"), "C:\\dir\\");
  EXPECT_EQ(ExtractFilePath("C:file.txt"), "C:");
  EXPECT_EQ(ExtractFilePath("file.txt"), "");
  EXPECT_EQ(ExtractFileDir("C:\\dir\\file.txt"), "C:\\dir");
  // A root keeps its backslash, since "C:" alone would mean the drive's current folder.
  EXPECT_EQ(ExtractFileDir("C:\\file.txt"), "C:\\");
  EXPECT_EQ(ExtractFileDir("\\file.txt"), "\\");
  EXPECT_EQ(ExtractFileName("C:\\dir/sub\\f.ini"), "f.ini");
  EXPECT_EQ(ExtractFileName("a/b"), "b");
  // The dot belongs to the folder, so there is no extension; ChangeFileExt must then append.
  EXPECT_EQ(ExtractFileExt("C:\\d.x\\file"), "");
  EXPECT_EQ(ExtractFileExt("C:\\d\\file.tar.gz"), ".gz");
  EXPECT_EQ(ChangeFileExt("C:\\d.x\\file", ".ini"), "C:\\d.x\\file.ini");
  EXPECT_EQ(ChangeFileExt("a.exe", ".ini"), "a.ini");
  EXPECT_EQ(ChangeFileExt("a.exe", ""), "a");
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\a"), "C:\\a\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\a\\"), "C:\\a\\");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\a\\"), "C:\\a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\a"), "C:\\a");
}

}  // namespace
