#include <gtest/gtest.h>

#include <array>

#include "core/skin_errors.h"
#include "core/skin_utils.h"
#include "rtl/file_names.h"

namespace qv::skin {
namespace {

TEST(SkinUtils, WordsOfDescriptors) {
  TacCharSet bang = MakeCharSet("!");
  EXPECT_EQ(NthWord(2, "!A.BMP!3!1", bang), "3");
  EXPECT_EQ(CountWords("!A.BMP!3!1", bang), 3);
  EXPECT_EQ(CountWords("!!A.BMP!!3!", bang), 2);  // runs of delimiters are one separator
  EXPECT_EQ(NthWordPos(2, "!!A!!3", bang), 6);
  EXPECT_EQ(NthWordPos(3, "!!A!!3", bang), 0);
  EXPECT_EQ(NthWord(4, "A!B", bang), "");
  EXPECT_EQ(NthWord(0, "A!B", bang), "");
  EXPECT_EQ(CountWords("", bang), 0);
}

TEST(SkinUtils, RemoveChar) {
  EXPECT_EQ(RemoveChar(" a b  c ", ' '), "abc");
}

// Lines end at LF, CR LF or CR, each kind alone or mixed; empty lines are lines, a final line
// end opens none, and a CR LF split over the search for either end is still one end.
TEST(SkinUtils, SplitLinesAtEveryLineEnd) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string_view text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r", {"a"}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"\n\r", {"", ""}},
      {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\rb\n\nc\r\n\r\nd\n", {"a", "", "b", "", "c", "", "d"}},
      {"\r\na=1\rb=2\r\n\nc", {"", "a=1", "b=2", "", "c"}},
      // Texts of sixteen bytes and more are looked at sixteen bytes a step: a CR LF across
      // two steps, ends at a step's first and last byte, and a rest after the last step.
      {"0123456789abcde\r\nx", {"0123456789abcde", "x"}},
      {"0123456789abcdef\r\n", {"0123456789abcdef"}},
      {"\n123456789abcde\r0123456789abcdef\n\r", {"", "123456789abcde", "0123456789abcdef", ""}},
      {"0123456789abcdef0123456789abcdef\r", {"0123456789abcdef0123456789abcdef"}},
      {"[A]\r\nKEY=VALUE\r\n\r\n[B]\r\nPARENTCLASS=A\rX=1\nY", {"[A]", "KEY=VALUE", "", "[B]", "PARENTCLASS=A", "X=1", "Y"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(std::string(c.text));
}

// A name's hash worked out while compiling (the loader's fixed keys) is the one worked out
// while running (the text's keys), for names of every length up to a few words, with and
// without regard to case.
TEST(SkinUtils, NameHashesAgreeWhenCompiledAndRun) {
  static constexpr std::string_view kNames[] = {"", "a", "Ab", "abC", "abcD", "abcde", "abcdeF", "abcdefg",
                                                "abcdefgH", "abcdefghi", "abcdefghijklmno", "abcdefghijklmnop",
                                                "abcdefghijklmnopq", "GLOBALINFO", "x\xFFz"};
  static constexpr auto kExact = [] {
    std::array<uint32_t, std::size(kNames)> h{};
    for (size_t i = 0; i < std::size(kNames); ++i) h[i] = HashName(kNames[i]);
    return h;
  }();
  static constexpr auto kCaseless = [] {
    std::array<uint32_t, std::size(kNames)> h{};
    for (size_t i = 0; i < std::size(kNames); ++i) h[i] = HashName(kNames[i], 0xDF, 7);
    return h;
  }();
  for (size_t i = 0; i < std::size(kNames); ++i) {
    const std::string copy(kNames[i]);  // a runtime text of the same bytes
    EXPECT_EQ(HashName(copy), kExact[i]) << copy;
    EXPECT_EQ(HashName(copy, 0xDF, 7), kCaseless[i]) << copy;
    EXPECT_EQ(HashName(UpperCase(copy), 0xDF, 7), kCaseless[i]) << copy;
  }
}

TEST(SkinUtils, IntegerText) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"12", 12},         {"-7", -7},          {"  5", 5},          {"$FF", 255},
      {"0x1F", 31},       {"0X1f", 31},        {"$FFFFFFFF", -1},   {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},              {"2147483648", std::nullopt},
      {"$100000000", std::nullopt},            {"", std::nullopt},  {"0x", std::nullopt},
      {"$", std::nullopt}, {"12 ", std::nullopt}, {"1a", std::nullopt}, {"-", std::nullopt},
      {"0", 0},           {"00012", 12},
      // Around the short decimal form read without the full rules: nine digits and a sign,
      // ten digits, two signs, a plus, a blank after the sign, a letter among digits.
      {"999999999", 999999999}, {"-999999999", -999999999}, {"1000000000", 1000000000},
      {"-0", 0}, {"--1", std::nullopt}, {"+5", 5}, {"- 5", std::nullopt}, {"12a4", std::nullopt},
      {"4294967295", std::nullopt}, {"-000000001", -1}, {"1/2", std::nullopt}, {"1:2", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TryStrToInt(c.text), c.value) << c.text;
    if (c.value) EXPECT_EQ(StrToInt(c.text), *c.value) << c.text;
    else EXPECT_THROW(StrToInt(c.text), EacSkinConvertError) << c.text;
  }
  try {
    StrToInt("x1");
    FAIL();
  } catch (const EacSkinConvertError& e) {
    EXPECT_STREQ(e.what(), "'x1' ist kein gültiger Integerwert");
  }
}

// The one trailing-separator rule of the portable text library, which the skin's folder paths
// and the decorative set's prefixes build on: "\\" and "/" both end a folder, one at a time.
TEST(TrailingPathDelimiter, OneSeparatorAddedOrTakenOff) {
  struct Case {
    const char* path;
    const char* included;
    const char* excluded;
  };
  const Case cases[] = {
      {"", "\\", ""},
      {"  ", "  \\", "  "},
      {"c:\\x", "c:\\x\\", "c:\\x"},
      {"c:\\x\\", "c:\\x\\", "c:\\x"},
      {"c:\\x\\\\", "c:\\x\\\\", "c:\\x\\"},
      {"c:/x/", "c:/x/", "c:/x"},
      {"c:/x", "c:/x\\", "c:/x"},
      {"\\", "\\", ""},
      {"/", "/", ""},
      {"c:", "c:\\", "c:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IncludeTrailingPathDelimiter(c.path), c.included) << c.path;
    EXPECT_EQ(ExcludeTrailingPathDelimiter(c.path), c.excluded) << c.path;
  }
}

TEST(SkinUtils, FolderPaths) {
  EXPECT_EQ(NormalizeFolderPath("c"), "c:\\");
  EXPECT_EQ(NormalizeFolderPath("\\"), "\\");
  EXPECT_EQ(NormalizeFolderPath("/"), "\\");
  EXPECT_EQ(NormalizeFolderPath("c:\\skins\\\\"), "c:\\skins\\\\");
  EXPECT_EQ(NormalizeFolderPath("c://"), "c:/\\");
  EXPECT_EQ(NormalizeFolderPath("c:/skins/"), "c:/skins\\");
  EXPECT_EQ(NormalizeFolderPath("c:\\skins\\"), "c:\\skins\\");
  EXPECT_EQ(NormalizeFolderPath("c:\\skins"), "c:\\skins\\");
  EXPECT_EQ(NormalizeFolderPath(""), "");
  const std::string app = "d:\\apps\\prog\\";
  EXPECT_EQ(ResolveSkinDirectory("..\\Skins", app), "d:\\apps\\Skins");
  EXPECT_EQ(ResolveSkinDirectory("c:\\Skins", app), "c:\\Skins");
  EXPECT_EQ(ResolveSkinDirectory("\\\\server\\share\\Skins", app), "\\\\server\\share\\Skins");
  EXPECT_EQ(ResolveSkinDirectory("Skins", app), "d:\\apps\\prog\\Skins");
  EXPECT_EQ(ResolveSkinDirectory(".\\Skins", app), "d:\\apps\\prog\\Skins");
  EXPECT_EQ(ResolveSkinDirectory("./Skins", app), "d:\\apps\\prog\\Skins");
}

TEST(SkinUtils, Rectangles) {
  EXPECT_EQ(RectWidth(MakeRect(5, 0, 2, 0)), -3);
  EXPECT_EQ(RectWidth(MakeRect(5, 0, 2, 0), true), 0);
  EXPECT_EQ(RectHeight(MakeRect(0, 1, 0, 4)), 3);
  EXPECT_TRUE(RectInRect(MakeRect(0, 0, 10, 10), MakeRect(0, 0, 10, 10)));
  EXPECT_FALSE(RectInRect(MakeRect(0, 0, 10, 10), MakeRect(0, 0, 11, 10)));
}

}  // namespace
}  // namespace qv::skin