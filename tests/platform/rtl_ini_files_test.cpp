// TIniFile on real profile files and TMemIniFile in memory.
#include <windows.h>

#include <gtest/gtest.h>

#include "classes/ini_files.h"
#include "classes/strings.h"
#include "rtl/sysutils.h"
#include "support/temp_dir.h"

using namespace qv;

namespace {

using V = std::vector<std::string>;

// Exercises the two ini classes from opposite sides: TIniFile must have each write on disk at
// once, while TMemIniFile works on its own copy until UpdateFile. The tests prepare and inspect
// the files as raw bytes through TempDir, so neither class is checked by its own reading alone.
// Lines copies a string list into a vector, which lets a test compare all entries and their order
// in one step.
V Lines(const TStrings& s) {
  V r;
  for (int i = 0; i < s.Count(); ++i) r.push_back(s.Get(i));
  return r;
}

TEST(RtlIniFile, WritesEachKeyAtOnceInOrder) {
  qv_test::TempDir dir;
  const std::string name = dir.File("QUORVEL.INI");
  TIniFile ini(name);
  EXPECT_EQ(ini.FileName(), name);
  const char* keys[][2] = {{"TIME", "120"}, {"SENDER", "admin"}, {"DATETIME", "05.03.2024 13:07:09"},
                           {"RECEIVE_ALL", "1"}, {"SELECTION", "PC1 müller"}};
  // Grows along with the file, so each pass compares all the bytes so far: after two keys "[SET]",
  // "TIME=120" and "SENDER=admin", each ended by CR LF. A reordered or lost earlier key fails too.
  std::string expected = "[SET]\r\n";
  for (auto& kv : keys) {
    ini.WriteString("SET", kv[0], kv[1]);
    expected += std::string(kv[0]) + "=" + kv[1] + "\r\n";
    // The file holds the key as soon as the write returns: no cache waits for UpdateFile.
    EXPECT_EQ(qv_test::TempDir::ReadAll(name), expected) << kv[0];
  }
  // Rewriting a value keeps the key's place; other sections and keys stay.
  ini.WriteString("OTHER", "X", "y");
  ini.WriteString("SET", "TIME", "30");
  const std::string bytes = qv_test::TempDir::ReadAll(name);
  // The section line takes 7 bytes and "TIME=30" with its line end 9, so 2 of the 18 are left for
  // the start of SENDER. That proves the key's place and that nothing remains of the longer "120".
  EXPECT_EQ(bytes.substr(0, 18), "[SET]\r\nTIME=30\r\nSE");
  EXPECT_NE(bytes.find("[OTHER]\r\nX=y"), std::string::npos);
  // Section and key are found whatever their case.
  EXPECT_EQ(ini.ReadString("set", "time", "?"), "30");
  EXPECT_EQ(ini.ReadString("SET", "missing", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadString("SET", "SELECTION", ""), "PC1 müller");
}

TEST(RtlIniFile, TypedValuesAndSections) {
  qv_test::TempDir dir;
  TIniFile ini(dir.File("ADMIN.INI"));
  ini.WriteInteger("SET", "N", -5);
  ini.WriteBool("SET", "B", true);
  // Numbers are stored as text, so both hexadecimal spellings must be understood when read: $1F is
  // 31 and 0x10 is 16. "12a" is no number and yields the caller's default instead of an exception.
  ini.WriteString("SET", "H", "$1F");
  ini.WriteString("SET", "X", "0x10");
  ini.WriteString("SET", "BAD", "12a");
  ini.WriteString("TWO", "K", "v");
  EXPECT_EQ(ini.ReadInteger("SET", "N", 0), -5);
  EXPECT_EQ(ini.ReadInteger("SET", "H", 0), 31);
  EXPECT_EQ(ini.ReadInteger("SET", "X", 0), 16);
  EXPECT_EQ(ini.ReadInteger("SET", "BAD", 7), 7);
  EXPECT_EQ(ini.ReadInteger("SET", "NONE", 9), 9);
  EXPECT_TRUE(ini.ReadBool("SET", "B", false));
  EXPECT_TRUE(ini.ReadBool("SET", "N", false));  // any non-zero number
  EXPECT_FALSE(ini.ReadBool("SET", "NONE", false));
  EXPECT_EQ(qv_test::TempDir::ReadAll(dir.File("ADMIN.INI")).find("B=1\r\n") != std::string::npos, true);

  TStringList list;
  ini.ReadSections(&list);
  EXPECT_EQ(Lines(list), (V{"SET", "TWO"}));
  // The list still holds the section names; the expected result has only keys, so a read replaces
  // the contents rather than adding to them.
  ini.ReadSection("SET", &list);
  EXPECT_EQ(Lines(list), (V{"N", "B", "H", "X", "BAD"}));
  ini.ReadSectionValues("TWO", &list);
  EXPECT_EQ(Lines(list), (V{"K=v"}));
  EXPECT_TRUE(ini.SectionExists("two"));
  EXPECT_FALSE(ini.SectionExists("three"));
  EXPECT_TRUE(ini.ValueExists("SET", "bad"));
  EXPECT_FALSE(ini.ValueExists("SET", "nope"));
  ini.DeleteKey("SET", "BAD");
  EXPECT_FALSE(ini.ValueExists("SET", "BAD"));
  ini.EraseSection("TWO");
  EXPECT_FALSE(ini.SectionExists("TWO"));
  // The writes are on disk already; the call only has to return without an exception.
  ini.UpdateFile();
}

TEST(RtlIniFile, ReadSectionsBeyondOneBuffer) {
  qv_test::TempDir dir;
  const std::string name = dir.File("many.ini");
  std::string text;
  // Counting from 10000 keeps each name at 13 characters, 14 with a terminator, so 2000 names need
  // 28000 bytes. The last one, i = 1999, is SECTION_11999.
  for (int i = 0; i < 2000; ++i) text += "[SECTION_" + IntToStr(10000 + i) + "]\r\nK=v\r\n";
  qv_test::TempDir::WriteAll(name, text);  // about 30000 bytes of section names
  TIniFile ini(name);
  TStringList list;
  ini.ReadSections(&list);
  // Stops the test on a short list, before Get(1999) would ask for an entry that is not there.
  ASSERT_EQ(list.Count(), 2000);
  EXPECT_EQ(list.Get(1999), "SECTION_11999");
}

TEST(RtlIniFile, FailedWriteNamesTheFile) {
  qv_test::TempDir dir;
  const std::string name = dir.File("missing\\QUORVEL.INI");
  TIniFile ini(name);
  try {
    ini.WriteString("SET", "TIME", "10");
    ADD_FAILURE() << "write into a missing folder succeeded";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "nach " + name + " kann nicht geschrieben werden");
  }
  // The failed write must not create the folder as a side effect.
  EXPECT_FALSE(DirectoryExists(dir.File("missing")));
  // Reading is lenient where writing is not: with no file, the default comes back.
  EXPECT_EQ(ini.ReadString("SET", "TIME", "10"), "10");
}

TEST(RtlIniFile, ReadsAtMost2047Characters) {
  qv_test::TempDir dir;
  const std::string name = dir.File("long.ini");
  std::string value(3000, 'v');
  // The running alphabet replaces the uniform fill so that a value cut or joined at the wrong
  // place differs in content, not just in length.
  for (size_t i = 0; i < value.size(); ++i) value[i] = static_cast<char>('a' + i % 26);
  qv_test::TempDir::WriteAll(name, "[SET]\r\nSELECTION=" + value + "\r\nSHORT=ok\r\n");
  TIniFile ini(name);
  EXPECT_EQ(ini.ReadString("SET", "SELECTION", ""), value.substr(0, 2047));
  // The cut-off rest of the long line must not disturb the key after it.
  EXPECT_EQ(ini.ReadString("SET", "SHORT", ""), "ok");
}

TEST(RtlMemIniFile, DuplicateSectionsAndCase) {
  qv_test::TempDir dir;
  const std::string name = dir.File("mem.ini");
  qv_test::TempDir::WriteAll(name,
                             "stray=before any section\r\n"
                             "[Set]\r\n"
                             "  Key =  padded value  \r\n"
                             "; a comment\r\n"
                             "Other=1\r\n"
                             "Key=second\r\n"
                             "\r\n"
                             "[SET]\r\n"
                             "Key=from the duplicate\r\n"
                             "Only=dup\r\n"
                             "[ Spaced ]\r\n"
                             "novalue\r\n");
  TMemIniFile ini(name);
  // Blanks around the key go and those at the line's end too, but the ones after "=" stay. Of the
  // two Key lines in this section the first is the one read.
  EXPECT_EQ(ini.ReadString("set", "KEY", "?"), "  padded value");  // untrimmed after "="
  EXPECT_EQ(ini.ReadString("SET", "Only", "?"), "?");  // the first section wins
  // A line without "=" counts as no value, so the default is returned, yet the line itself
  // survives into the saved file below.
  EXPECT_EQ(ini.ReadString("Spaced", "novalue", "?"), "?");
  TStringList list;
  ini.ReadSections(&list);
  // Both spellings are listed although lookups treat them as equal; the name in "[ Spaced ]" is
  // trimmed.
  EXPECT_EQ(Lines(list), (V{"Set", "SET", "Spaced"}));
  ini.ReadSection("SET", &list);
  // Repeated keys are listed as often as they occur, and the comment line is dropped.
  EXPECT_EQ(Lines(list), (V{"Key", "Other", "Key"}));
  ini.ReadSectionValues("Set", &list);
  EXPECT_EQ(Lines(list), (V{"Key=  padded value", "Other=1", "Key=second"}));
  EXPECT_TRUE(ini.ValueExists("sEt", "other"));
  EXPECT_FALSE(ini.ValueExists("nope", "other"));

  ini.WriteString("SET", "OTHER", "2");  // replaces the line in the first section
  ini.WriteString("new", "a", "b");
  ini.DeleteKey("Set", "key");
  ini.EraseSection("set");  // only the first of the two
  ini.ReadSections(&list);
  EXPECT_EQ(Lines(list), (V{"SET", "Spaced", "new"}));
  // With the first section gone, the former duplicate is the one found, so its Only key becomes
  // reachable.
  EXPECT_EQ(ini.ReadString("set", "only", "?"), "dup");

  // Nothing reaches the file before UpdateFile.
  EXPECT_NE(qv_test::TempDir::ReadAll(name).find("stray"), std::string::npos);
  ini.UpdateFile();
  // The file is rewritten from memory: the stray line and the comment are gone, section names are
  // trimmed, and a blank line closes each section.
  EXPECT_EQ(qv_test::TempDir::ReadAll(name),
            "[SET]\r\nKey=from the duplicate\r\nOnly=dup\r\n\r\n"
            "[Spaced]\r\nnovalue\r\n\r\n"
            "[new]\r\na=b\r\n\r\n");
}

TEST(RtlMemIniFile, StringsRenameAndClear) {
  qv_test::TempDir dir;
  TMemIniFile ini(dir.File("none.ini"));  // a missing file gives an empty ini
  TStringList sections;
  ini.ReadSections(&sections);
  EXPECT_EQ(sections.Count(), 0);

  TStringList text;
  text.SetText("[A]\nx=1\n[B]\ny=2\n");
  ini.SetStrings(&text);
  EXPECT_EQ(ini.ReadInteger("b", "Y", 0), 2);
  TStringList out;
  ini.GetStrings(&out);
  // The blank entries were not in the text set above; they are added after each section on output.
  EXPECT_EQ(Lines(out), (V{"[A]", "x=1", "", "[B]", "y=2", ""}));

  const std::string other = dir.File("other.ini");
  qv_test::TempDir::WriteAll(other, "[C]\r\nz=3\r\n");
  // False changes only the name and keeps the contents; true, further down, drops them for what
  // the new file holds.
  ini.Rename(other, false);
  EXPECT_EQ(ini.FileName(), other);
  EXPECT_EQ(ini.ReadString("A", "x", ""), "1");  // kept without reload
  ini.Rename(other, true);
  EXPECT_EQ(ini.ReadString("A", "x", ""), "");
  EXPECT_EQ(ini.ReadString("C", "z", ""), "3");
  ini.Clear();
  EXPECT_FALSE(ini.SectionExists("C"));

  // A missing folder does not matter while the data is in memory; it surfaces only when UpdateFile
  // has to create the file.
  TMemIniFile bad(dir.File("no\\dir\\x.ini"));
  bad.WriteString("S", "k", "v");
  EXPECT_THROW(bad.UpdateFile(), EFCreateError);
}

}  // namespace
