// Text helpers: trimming, case, comparing, searching, replacing, quoting and UTF-16.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "rtl/string_utils.h"

using namespace qv;

namespace {

TEST(RtlStrings, TrimAndCase) {
  EXPECT_EQ(Trim("\t\r\n a b \x01"), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(TrimLeft("  x "), "x ");
  EXPECT_EQ(TrimRight("  x \n"), "  x");
  EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");  // no-break space is above ' '
  EXPECT_EQ(UpperCase("müller-pc1"), "MüLLER-PC1");
  EXPECT_EQ(LowerCase("ÄBC"), "Äbc");
  EXPECT_EQ(AnsiUpperCase("müller"), "MÜLLER");
  EXPECT_EQ(AnsiLowerCase("ÄBC"), "äbc");
  EXPECT_TRUE(SameText("Strings", "STRINGS"));
  EXPECT_FALSE(SameText("müller", "MÜLLER"));
  EXPECT_FALSE(SameText("ab", "abc"));
  EXPECT_LT(CompareText("a", "B"), 0);
  EXPECT_GT(CompareStr("a", "B"), 0);
  EXPECT_EQ(AnsiCompareText("müller", "MÜLLER"), 0);
  EXPECT_LT(AnsiCompareText("a", "B"), 0);
}

TEST(RtlStrings, PosReplaceQuote) {
  EXPECT_EQ(Pos("PC1", "XPC1Y"), 2);
  EXPECT_EQ(Pos("PC10", "PC1"), 0);
  EXPECT_EQ(Pos("", "abc"), 0);
  EXPECT_EQ(StringReplace("a.b.c", ".", "::"), "a::b::c");
  EXPECT_EQ(StringReplace("a.b.c", ".", "", false), "ab.c");
  EXPECT_EQ(StringReplace("Abc abc", "ABC", "x", true, true), "x x");
  EXPECT_EQ(StringReplace("aaa", "aa", "a"), "aa");
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
}

// The ANSI code page of the test system is 1252 (as the programs' users have it).
TEST(RtlStrings, WideConversionsKeepEveryCharacterTheCodePageHas) {
  ASSERT_EQ(GetACP(), 1252u);
  struct {
    std::string ansi;
    std::wstring wide;
  } cases[] = {{"", L""}, {"abc", L"abc"}, {"Gr\xFC\xDF" "e \x80", L"Gr\u00FC\u00DFe \u20AC"},
               {std::string("a\0b", 3), std::wstring(L"a\0b", 3)}};
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiToWide(c.ansi), c.wide) << c.ansi;
    EXPECT_EQ(WideToAnsi(c.wide), c.ansi) << c.ansi;
  }
  // What the code page lacks becomes its default character.
  EXPECT_EQ(WideToAnsi(L"x\u4E2Dy"), "x?y");
  EXPECT_EQ(Utf8ToWide("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"), L"Gr\u00FC\u00DFe \u20AC");
  EXPECT_EQ(Utf8ToWide(""), L"");
}

}  // namespace
