// Format, conversions, strings, paths, dates and system errors of the runtime.
#include <windows.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "rtl/sysutils.h"
#include "support/temp_dir.h"

using namespace qv;

namespace {

// Pins the runtime's formatting, number, text, path, file and date functions to exact results,
// often through a table of rows run by one loop. The conversions follow a pattern: the Try form
// returns false, the plain form raises an EConvertError with a German text, and the Def form
// returns a fallback. Streamed row texts name the failing row. The C locale and the current
// directory belong to the whole process, so the tests that change them put the old value back.
struct FormatCase {
  const char* fmt;
  std::vector<TVarRec> args;
  const char* expected;
};

TEST(RtlFormat, Cases) {
  // Precision means something different per type: it cuts text, pads integers with zeros and sets
  // the decimals of %f. Width applies afterwards, so "%-6.3s" cuts abcdef to abc and then fills up
  // to six. An index with a colon picks an argument, and the next plain specifier goes on behind
  // it: "%1:s %0:s %s" takes b, a and then b again.
  const FormatCase cases[] = {
      {"%s", {"abc"}, "abc"},
      {"[%5s]", {"ab"}, "[   ab]"},
      {"[%-5s]", {"ab"}, "[ab   ]"},
      {"[%.2s]", {"abcdef"}, "[ab]"},
      {"[%-6.3s]", {"abcdef"}, "[abc   ]"},
      {"%d", {-42}, "-42"},
      {"%5d|", {42}, "   42|"},
      {"%.4d", {-7}, "-0007"},
      {"%-4d|", {7}, "7   |"},
      {"%u", {-1}, "4294967295"},
      {"%x", {255}, "FF"},
      {"%.4x", {255}, "00FF"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%d", {int64_t(1) << 40}, "1099511627776"},
      {"%f", {1.0 / 3}, "0.33"},
      {"%.3f", {2.5}, "2.500"},
      {"%.0f", {-0.4}, "0"},
      {"%f", {-1.005}, "-1.00"},
      {"%g", {0.5}, "0.5"},
      {"%g", {1e20}, "1E20"},
      {"%g", {1.5e-7}, "1.5E-7"},
      {"%g", {123456.0}, "123456"},
      {"%e", {1234.5}, "1.23450000000000E+003"},
      {"%.3e", {-0.00012345}, "-1.23E-004"},
      {"%n", {1234567.891}, "1,234,567.89"},
      {"%.0n", {999.0}, "999"},
      {"%%", {}, "%"},
      {"100%% %s", {"x"}, "100% x"},
      {"%1:s %0:s %s", {"a", "b"}, "b a b"},
      {"%0:s-%0:s", {"x"}, "x-x"},
      {"Datei %s kann nicht geöffnet werden", {"C:\\a.txt"}, "Datei C:\\a.txt kann nicht geöffnet werden"},
      {"%s=%d", {std::string("k"), 3}, "k=3"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(Format(c.fmt, c.args), c.expected) << c.fmt;
  }
}

TEST(RtlFormat, PointerIsFullWidth) {
  // 1234 fills four of the digits, so 12 zeros lead in a 64-bit build and 4 in a 32-bit one.
  EXPECT_EQ(Format("%p", {0x1234}), std::string(sizeof(void*) * 2 - 4, '0') + "1234");
}

TEST(RtlFormat, WrongOrMissingArgumentRaisesWithGermanText) {
  struct Bad {
    const char* fmt;
    std::vector<TVarRec> args;
    const char* message;
  };
  // No argument is converted to fit: an integer is refused by %f just as a float is by %d. A wrong
  // type, an unknown letter, a lone percent sign and a star width share one message; running out
  // of arguments has its own. Both quote the whole format string, not just the bad part.
  const Bad cases[] = {
      {"%d", {"x"}, "Format '%d' ungültig oder nicht kompatibel mit Argument"},
      {"%s", {5}, "Format '%s' ungültig oder nicht kompatibel mit Argument"},
      {"%f", {5}, "Format '%f' ungültig oder nicht kompatibel mit Argument"},
      {"%d", {1.5}, "Format '%d' ungültig oder nicht kompatibel mit Argument"},
      {"%k", {1}, "Format '%k' ungültig oder nicht kompatibel mit Argument"},
      {"abc %", {1}, "Format 'abc %' ungültig oder nicht kompatibel mit Argument"},
      {"%*d", {1, 2}, "Format '%*d' ungültig oder nicht kompatibel mit Argument"},
      {"%s %s", {"a"}, "Kein Argument für Format '%s %s'"},
      {"%3:s", {"a"}, "Kein Argument für Format '%3:s'"},
  };
  for (const Bad& c : cases) {
    try {
      Format(c.fmt, c.args);
      ADD_FAILURE() << "no exception for " << c.fmt;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(RtlStrToInt, Cases) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // Leading blanks are skipped, but a trailing blank or a leading tab is refused. Hex may fill all
  // 32 bits, so $FFFFFFFF is -1 and the ninth digit of $100000000 is too much, while decimal text
  // must fit the signed range.
  const Case cases[] = {
      {"0", true, 0},
      {"120", true, 120},
      {"-15", true, -15},
      {"+7", true, 7},
      {" 12", true, 12},
      {"   -3", true, -3},
      {"$1F", true, 31},
      {"$ff", true, 255},
      {"0x10", true, 16},
      {"0X1a", true, 26},
      {"-$10", true, -16},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int>::min()},
      {"007", true, 7},
      {"12 ", false, 0},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"$100000000", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"1.5", false, 0},
      {"abc", false, 0},
      {"\t5", false, 0},
      {"1e3", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects this number, so a failed call that writes to the variable is noticed.
    int v = 12345;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
      EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
      EXPECT_EQ(v, 12345) << "value changed on failure for '" << c.text << "'";
      EXPECT_EQ(StrToIntDef(c.text, -99), -99);
    }
  }
}

TEST(RtlStrToInt, ErrorQuotesTheTextAsGiven) {
  // One text for each kind of failure: trailing blank, empty, no number and out of range. All give
  // the same message, with the text untrimmed.
  const char* texts[] = {"12 ", "", "abc", "2147483648"};
  for (const char* t : texts) {
    try {
      StrToInt(t);
      ADD_FAILURE() << t;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + t + "' ist kein gültiger Integerwert");
    }
  }
}

TEST(RtlStrToInt, SixtyFourBit) {
  EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  // Sixteen F digits fill all 64 bits, which reads as -1, like eight of them in the 32-bit form.
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(StrToInt64("4294967296"), int64_t(1) << 32);
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
}

TEST(RtlStrToFloat, PointWhateverTheLocale) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // Unlike integers, floats may have blanks on both sides. A missing digit before or after the
  // point is accepted, but not on both sides at once. C's strtod would take inf, nan and 0x10;
  // here they are refused, as is 1e999, which is beyond the range of a double.
  const Case cases[] = {
      {"1.5", true, 1.5},       {" -2.25 ", true, -2.25}, {"3", true, 3},
      {".5", true, 0.5},        {"5.", true, 5},          {"1E3", true, 1000},
      {"2.5e-2", true, 0.025},  {"1,5", false, 0},        {"", false, 0},
      {"abc", false, 0},        {"1e", false, 0},         {"0x10", false, 0},
      {"inf", false, 0},        {"nan", false, 0},        {"1e999", false, 0},
      {".", false, 0},
  };
  for (const Case& c : cases) {
    double v = -7;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  try {
    StrToFloat("1,5");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'1,5' ist kein gültiger Gleitkommawert");
  }
}

TEST(RtlStrToFloat, IgnoresTheCLocale) {
  // Called with null, setlocale only returns the current name. It is copied into a string because
  // a later setlocale call may overwrite the buffer.
  const std::string old = setlocale(LC_NUMERIC, nullptr);
  // Two spellings are tried; under either, the C library's own functions use a decimal comma.
  if (!setlocale(LC_NUMERIC, "German_Germany.1252") && !setlocale(LC_NUMERIC, "German"))
    GTEST_SKIP() << "no German C locale";
  double v = 0;
  // Results are collected first and checked once the old locale is back, so the checks do not run
  // under the German one.
  const bool ok = TryStrToFloat("1.5", v);
  const std::string fixed = Format("%.2f", {2.25});
  const std::string general = FloatToStr(0.5);
  setlocale(LC_NUMERIC, old.c_str());
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(v, 1.5);
  EXPECT_EQ(fixed, "2.25");
  EXPECT_EQ(general, "0.5");
}

TEST(RtlFloatToStr, FixedFormatRoundsToItsPrecisionFirst) {
  // Precision counts significant digits and is applied before the decimals: 123.4567 at 5 becomes
  // 123.46 and is then shown with three decimals as 123.460. When the whole part needs more digits
  // than that, the exponent form takes over. 99999.5 gets there by rounding up to 100000.
  struct Case {
    double value;
    int precision, digits;
    const char* text;
  } cases[] = {{0.6, 5, 3, "0.600"},     {12.34567, 5, 3, "12.346"}, {123.4567, 5, 3, "123.460"},
               {-2.5, 5, 1, "-2.5"},     {0, 5, 3, "0.000"},        {123456.0, 5, 3, "1.2346E+005"},
               {99999.5, 5, 2, "1.0000E+005"}, {1.5, 15, 0, "2"}};
  for (const Case& c : cases) EXPECT_EQ(FloatToStrFixed(c.value, c.precision, c.digits), c.text) << c.value;
}

TEST(RtlFloatToStr, GeneralFormat) {
  EXPECT_EQ(FloatToStr(0), "0");
  EXPECT_EQ(FloatToStr(1.5), "1.5");
  EXPECT_EQ(FloatToStr(-0.1), "-0.1");
  EXPECT_EQ(FloatToStr(100), "100");
  // At most fifteen significant digits are shown. 123456789012345 just fits, while 1e15 has
  // sixteen and switches to an exponent.
  EXPECT_EQ(FloatToStr(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(FloatToStr(1e15), "1E15");
  EXPECT_EQ(FloatToStr(123456789012345.0), "123456789012345");
  // For small values the switch lies between 0.0001 and 0.00001.
  EXPECT_EQ(FloatToStr(0.00001), "1E-5");
  EXPECT_EQ(FloatToStr(0.0001), "0.0001");
}

TEST(RtlRound, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double v;
    int64_t r;
  };
  // Only exact halves go to the even side, so 1.5 and 2.5 both give 2; 2.4999 and 2.5001 go to the
  // nearest number as usual.
  const Case cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {3.5, 4},  {-0.5, 0}, {-1.5, -2},
                        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7}};
  for (const Case& c : cases) EXPECT_EQ(Round(c.v), c.r) << c.v;
  // Trunc cuts towards zero, so this is -2 and not -3.
  EXPECT_EQ(Trunc(-2.7), -2);
  EXPECT_EQ(Trunc(2.7), 2);
  // Values with no integer counterpart do not reach undefined conversions.
  EXPECT_EQ(Round(std::nan("")), 0);
  // Infinities are held at the ends of the 64-bit range.
  EXPECT_EQ(Round(HUGE_VAL), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Trunc(-HUGE_VAL), std::numeric_limits<int64_t>::min());
}

TEST(RtlMulDiv, RoundsAndFlagsDivisionByZero) {
  // windows.h brings a MulDiv of its own, so the prefix picks the one under test.
  EXPECT_EQ(qv::MulDiv(10, 3, 4), 8);  // 7.5 rounds away from zero
  // The product is 10000000000, too large for 32 bits, so it has to be formed in a wider type.
  EXPECT_EQ(qv::MulDiv(100000, 100000, 100000), 100000);
  EXPECT_EQ(qv::MulDiv(1, 2, 0), -1);
}

TEST(RtlStrings, TrimAndCase) {
  EXPECT_EQ(Trim("\t\r\n a b \x01"), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(TrimLeft("  x "), "x ");
  EXPECT_EQ(TrimRight("  x \n"), "  x");
  EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");  // no-break space is above ' '
  // The plain forms change only the letters A to Z and leave umlauts alone; the Ansi forms change
  // umlauts as well.
  EXPECT_EQ(UpperCase("müller-pc1"), "MüLLER-PC1");
  EXPECT_EQ(LowerCase("ÄBC"), "Äbc");
  EXPECT_EQ(AnsiUpperCase("müller"), "MÜLLER");
  EXPECT_EQ(AnsiLowerCase("ÄBC"), "äbc");
  EXPECT_TRUE(SameText("Strings", "STRINGS"));
  EXPECT_FALSE(SameText("müller", "MÜLLER"));
  EXPECT_FALSE(SameText("ab", "abc"));
  EXPECT_LT(CompareText("a", "B"), 0);
  // CompareStr goes by character code, where 'a' (97) comes after 'B' (66); CompareText ignores
  // case and puts a first.
  EXPECT_GT(CompareStr("a", "B"), 0);
  EXPECT_EQ(AnsiCompareText("müller", "MÜLLER"), 0);
  EXPECT_LT(AnsiCompareText("a", "B"), 0);
}

TEST(RtlStrings, PosReplaceQuote) {
  // Positions count from 1, which leaves 0 for not found and for an empty search text.
  EXPECT_EQ(Pos("PC1", "XPC1Y"), 2);
  EXPECT_EQ(Pos("PC10", "PC1"), 0);
  EXPECT_EQ(Pos("", "abc"), 0);
  EXPECT_EQ(StringReplace("a.b.c", ".", "::"), "a::b::c");
  // The false limits the replacement to the first match.
  EXPECT_EQ(StringReplace("a.b.c", ".", "", false), "ab.c");
  EXPECT_EQ(StringReplace("Abc abc", "ABC", "x", true, true), "x x");
  // The search goes on behind the match: the first two letters become one, the third stays, and
  // the result is not searched again.
  EXPECT_EQ(StringReplace("aaa", "aa", "a"), "aa");
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
}

TEST(RtlPaths, SplitAndJoin) {
  EXPECT_EQ(ExtractFilePath("C:\\dir\\file.txt"), "C:\\dir\\");
  EXPECT_EQ(ExtractFilePath("C:file.txt"), "C:");
  EXPECT_EQ(ExtractFilePath("file.txt"), "");
  EXPECT_EQ(ExtractFileDir("C:\\dir\\file.txt"), "C:\\dir");
  // The closing delimiter is dropped except at a root, where "C:" alone would mean the drive's
  // current folder.
  EXPECT_EQ(ExtractFileDir("C:\\file.txt"), "C:\\");
  EXPECT_EQ(ExtractFileDir("\\file.txt"), "\\");
  EXPECT_EQ(ExtractFileName("C:\\dir/sub\\f.ini"), "f.ini");
  EXPECT_EQ(ExtractFileName("a/b"), "b");
  // A dot in a folder's name starts no extension, so ChangeFileExt below appends to this path
  // instead of cutting it.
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
  // A path that already exists counts as success, with or without the closing delimiter.
  EXPECT_TRUE(ForceDirectories(deep + "\\"));

  // Directories come only when asked for; "." and ".." are directories too.
  TSearchRec rec;
  std::vector<std::string> names;
  for (int r = FindFirst(dir.File("*"), faAnyFile & ~faDirectory, rec); r == 0; r = FindNext(rec))
    names.push_back(rec.Name);
  // Each search is closed, even the one below that finds nothing.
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
  // Deleting what is gone returns false and does not raise.
  EXPECT_FALSE(DeleteFile(file));
}

TEST(RtlFiles, CurrentDirAndExpand) {
  qv_test::TempDir dir;
  const std::string old = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(dir.Path()));
  EXPECT_TRUE(SameText(ExcludeTrailingPathDelimiter(GetCurrentDir()), dir.Path()));
  EXPECT_TRUE(SameText(ExpandFileName("f.ini"), dir.File("f.ini")));
  // Windows does not remove a folder that is a process's current directory, so the test leaves it
  // before dir goes out of scope.
  SetCurrentDir(old);
}

TEST(RtlFiles, CurrentDirLongerThanMaxPath) {
  // A current directory beyond 259 characters still arrives whole.
  qv_test::TempDir dir;
  std::string deep = dir.Path();
  while (deep.size() < 300) {
    deep += "\\" + std::string(60, 'd');
    // The prefix lets the wide call go beyond MAX_PATH. Widening byte by byte is right only for
    // ASCII paths.
    std::wstring w = L"\\\\?\\" + std::wstring(deep.begin(), deep.end());
    CreateDirectoryW(w.c_str(), nullptr);
  }
  const std::string old = GetCurrentDir();
  std::wstring wdeep(deep.begin(), deep.end());
  // Whether Windows enters a path this long depends on the system's settings, so a refusal skips
  // the test.
  if (!SetCurrentDirectoryW(wdeep.c_str())) GTEST_SKIP() << "cannot enter a long path here";
  const std::string got = GetCurrentDir();
  SetCurrentDir(old);
  EXPECT_TRUE(SameText(ExcludeTrailingPathDelimiter(got), deep)) << got.size() << " " << got;
  // Goes from the deepest folder upwards, since RemoveDirectoryW takes only empty ones, and stops
  // at the temporary folder itself.
  for (std::string d = deep; d.size() > dir.Path().size(); d = ExtractFileDir(d)) {
    std::wstring w = L"\\\\?\\" + std::wstring(d.begin(), d.end());
    RemoveDirectoryW(w.c_str());
  }
}

TEST(RtlParams, ExecutableAndRange) {
  char buf[MAX_PATH];
  GetModuleFileNameA(nullptr, buf, MAX_PATH);
  EXPECT_EQ(ParamStr(0), buf);
  EXPECT_GE(ParamCount(), 0);
  // Indexes outside the range, on either side, give an empty text instead of an error.
  EXPECT_EQ(ParamStr(ParamCount() + 1), "");
  EXPECT_EQ(ParamStr(-1), "");
}

TEST(RtlDates, EncodeDecodeRoundTrip) {
  // The whole part counts days from 30 December 1899 and the fraction is the time of day, so noon
  // is 0.5.
  EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2);
  EXPECT_DOUBLE_EQ(EncodeDate(2000, 3, 1), 36586);
  EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  struct D {
    int y, m, d;
  };
  // These sit at the edges: the first and last year, the day before day 0, and the ends of
  // February in 1900 and 2100, which are no leap years, and 2000, which is one.
  const D dates[] = {{1, 1, 1}, {1899, 12, 29}, {1900, 2, 28}, {1900, 3, 1}, {2000, 2, 29},
                     {2000, 12, 31}, {2024, 12, 31}, {2100, 3, 1}, {9999, 12, 31}};
  for (const D& t : dates) {
    int y, m, d;
    const TDateTime day = EncodeDate(t.y, t.m, t.d);
    // The added 0.75 is 18:00 and must not move the date. Days before 0 go without it: -1 + 0.75
    // is -0.25, whose whole part is no longer -1.
    DecodeDate(day >= 0 ? day + 0.75 : day, y, m, d);
    // Packing the parts into one number compares them in one check: 29 February 2000 is 20000229.
    EXPECT_EQ(y * 10000 + m * 100 + d, t.y * 10000 + t.m * 100 + t.d);
  }
  int h, mi, s, ms;
  DecodeTime(EncodeDate(2024, 5, 6) + EncodeTime(23, 59, 59, 999), h, mi, s, ms);
  // The last millisecond of the day must come back as 23:59:59.999 and not round up to midnight.
  EXPECT_EQ(h * 10000000 + mi * 100000 + s * 1000 + ms, 235959999);
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_THROW(EncodeDate(2023, 13, 1), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  int y, m, d;
  DecodeDate(std::nan(""), y, m, d);  // no undefined conversion
  EXPECT_EQ(y, 0);
}

TEST(RtlDates, SystemFormats) {
  const TDateTime dt = EncodeDate(2024, 3, 5) + EncodeTime(13, 7, 9, 0);
  const std::string date = DateToStr(dt);
  const std::string time = TimeToStr(dt);
  // The layout follows the system's settings, so only parts that any usual one contains are looked
  // for. The hour is left out, since 13 may appear as 1.
  EXPECT_NE(date.find("2024"), std::string::npos) << date;
  EXPECT_NE(date.find('5'), std::string::npos) << date;
  EXPECT_NE(time.find("07"), std::string::npos) << time;
  EXPECT_NE(time.find("09"), std::string::npos) << time;  // long format: with seconds
  EXPECT_EQ(date.find(' '), std::string::npos);
  EXPECT_EQ(DateTimeToStr(dt), date + " " + time);
  // At midnight the time part is left out altogether.
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), date);
  const TDateTime now = Now();
  // The clock is read several times, so one second, 1/86400 of a day, is allowed between the
  // readings.
  EXPECT_NEAR(now, Date() + Time(), 1.0 / 86400);
  EXPECT_GT(now, EncodeDate(2020, 1, 1));
}

TEST(RtlOSError, MessageAndCode) {
  EXPECT_FALSE(SysErrorMessage(ERROR_FILE_NOT_FOUND).empty());
  const std::string msg = SysErrorMessage(ERROR_ACCESS_DENIED);
  ASSERT_FALSE(msg.empty());
  EXPECT_NE(msg.back(), '.');
  EXPECT_NE(msg.back(), '\n');
  // Set directly before the call, because other system calls in between could change the last
  // error.
  SetLastError(ERROR_ACCESS_DENIED);
  try {
    RaiseLastOSError();
  } catch (const EOSError& e) {
    EXPECT_EQ(e.ErrorCode, static_cast<unsigned long>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(e.Message(), "Systemfehler. Code: 5.\r\n" + msg);
  }
  SetLastError(0);
  try {
    RaiseLastOSError();
  } catch (const EOSError& e) {
    EXPECT_EQ(e.Message(), "Ein Aufruf einer Betriebssystemfunktion ist fehlgeschlagen");
  }
}

}  // namespace
