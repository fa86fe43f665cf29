// The ASCII case helpers the class library, the skin engine and the programs share: only the
// 26 letters change case, the bytes beside them and above 127 stay, and comparing folds to
// capitals, so that "_" sorts after the letters.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "rtl/ascii_case.h"

namespace {

struct CaseRow {
  std::string_view Text, Upper, Lower;
};

TEST(RtlAsciiCase, OnlyTheLettersChangeCase) {
  // The neighbours of the letter ranges ("@[`{") and the code page's letters stay as they are.
  const CaseRow rows[] = {
      {"", "", ""},
      {"@AZ[`az{", "@AZ[`AZ{", "@az[`az{"},
      {"m\xFCller-PC1", "M\xFCLLER-PC1", "m\xFCller-pc1"},
      {"\xC4\xE4\xDF", "\xC4\xE4\xDF", "\xC4\xE4\xDF"},
      {std::string_view("a\0B", 3), std::string_view("A\0B", 3), std::string_view("a\0b", 3)},
  };
  for (const CaseRow& r : rows) {
    EXPECT_EQ(qv::UpperCase(r.Text), r.Upper);
    EXPECT_EQ(qv::LowerCase(r.Text), r.Lower);
  }
}

struct CompareRow {
  std::string_view A, B;
  int Sign;  // of CompareText(A, B)
};

TEST(RtlAsciiCase, ComparingFoldsToCapitalsAndReadsBytesUnsigned) {
  const CompareRow rows[] = {
      {"Strings", "sTRINGS", 0},
      {"", "", 0},
      {"a", "B", -1},
      {"_", "a", 1},         // '_' lies between 'Z' and 'a': after the capitals
      {"z", "\xE4", -1},     // bytes above 127 after every ASCII byte
      {"\xC4", "\xE4", -1},  // the code page's letters compare by value
      {"ab", "abc", -1},
      {"abd", "ABC", 1},
  };
  for (const CompareRow& r : rows) {
    SCOPED_TRACE(std::string(r.A) + " / " + std::string(r.B));
    const int c = qv::CompareText(r.A, r.B);
    EXPECT_EQ((c > 0) - (c < 0), r.Sign);
    EXPECT_EQ(qv::SameText(r.A, r.B), r.Sign == 0);
    const int back = qv::CompareText(r.B, r.A);
    EXPECT_EQ((back > 0) - (back < 0), -r.Sign);
  }
}

}  // namespace
