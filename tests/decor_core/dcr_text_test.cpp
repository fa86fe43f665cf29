// String routines and the value coding of the ini control.
#include <gtest/gtest.h>

#include "core/dcr_text.h"
#include "decor_core/decor_fixtures.h"

namespace qv::decor {
namespace {

// Only spaces count as blank: a single tab between them makes the text non-blank, while the empty
// text passes.
TEST(DecorText, Blank) {
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("   "));
  EXPECT_FALSE(IsBlank(" \t "));
}

TEST(DecorText, MatchAtPosition) {
  // Positions count from 1, so "rvel" matches at 4, while 0 and 8, one past the last character,
  // match nothing, not even an empty text. Case counts: "UO" does not match "uo".
  struct Case {
    const char* s;
    int pos;
    const char* sub;
    bool match;
  } cases[] = {{"Quorvel", 1, "Quo", true}, {"Quorvel", 4, "rvel", true}, {"Quorvel", 4, "rvelx", false},
               {"Quorvel", 0, "Q", false},  {"Quorvel", 8, "", false},    {"Quorvel", 7, "l", true},
               {"Quorvel", 2, "UO", false}, {"", 1, "", false}};
  for (const Case& c : cases) EXPECT_EQ(MatchAt(c.s, c.pos, c.sub), c.match) << c.s << " " << c.pos << " " << c.sub;
}

TEST(DecorText, ScrambleKnownValues) {
  EXPECT_EQ(ScrambleText("", 31467), "");
  // The first byte is coded with the high byte of the key: 31467 >> 8 is 122 (0x7A), so 'A' (0x41)
  // becomes 0x3B.
  EXPECT_EQ(ScrambleText("A", 31467), std::string(1, static_cast<char>('A' ^ (31467 >> 8))));
  // the key runs on: the same byte twice is coded differently
  const std::string twice = ScrambleText("AA", 31467);
  EXPECT_NE(twice[0], twice[1]);
}

TEST(DecorText, CodingRoundTripsForAnyKeyAndText) {
  // The length 9 is passed because the text starts with a zero byte, which would otherwise end it
  // at once; the ninth byte is the literal's own terminator.
  std::vector<std::string> texts = {"", "a", "abc", "Passwort 1234", std::string("\0\x01\xFF\x80 \xE4\xF6\xFC", 9)};
  const auto noise = qv_test::RandomBytes(1000, 11);
  texts.emplace_back(noise.begin(), noise.end());
  for (uint16_t key : {uint16_t(0), uint16_t(1), uint16_t(31467), uint16_t(65535)}) {
    for (const std::string& t : texts) {
      EXPECT_EQ(UnscrambleText(ScrambleText(t, key), key), t);
      const std::string six = SixBitEncode(ScrambleText(t, key));
      // Steps over the length and ": "; what follows must stay within the 64 characters from '0'
      // to 'o', one for each six-bit value.
      for (char c : six.substr(six.find(": ") + 2)) {
        EXPECT_GE(c, '0');
        EXPECT_LE(c, 'o');
      }
      EXPECT_EQ(UnscrambleText(SixBitDecode(six), key), t);
    }
  }
}

TEST(DecorText, SixBitEncodeShapes) {
  const std::string abc = SixBitEncode("abc");
  EXPECT_EQ(abc.substr(0, 3), "3: ");
  EXPECT_EQ(abc.size(), 7u);
  const std::string empty = SixBitEncode("");
  EXPECT_EQ(empty.substr(0, 3), "0: ");
  // Still 7 characters: an empty text gets one full group of four, and the length 0 makes the
  // decoder drop it.
  EXPECT_EQ(empty.size(), 7u);
  EXPECT_EQ(SixBitDecode(empty), "");
  EXPECT_EQ(SixBitEncode("abcd").size(), 3u + 8u);
}

TEST(DecorText, SixBitDecodeOfDamagedTexts) {
  std::string out;
  // a short final group counts its missing characters as "0"
  const std::string abcd = SixBitEncode("abcd");  // "4: " + 8 characters
  EXPECT_TRUE(TrySixBitDecode(abcd.substr(0, abcd.size() - 2), out));
  EXPECT_EQ(out.substr(0, 3), "abc");
  EXPECT_EQ(out.size(), 4u);
  struct Case {
    const char* name;
    std::string text;
  } bad[] = {{"no separator", "3 abcd"},
             {"not a number", "x: 0000"},
             {"negative length", "-1: 0000"},
             {"character below 0", "3: 00/0"},
             {"character above o", "3: 00p0"},
             {"length beyond the groups", "7: 0000"}};
  // out still holds four bytes from the decoding above, so a refusal must also empty it.
  for (const Case& c : bad) {
    EXPECT_FALSE(TrySixBitDecode(c.text, out)) << c.name;
    EXPECT_EQ(out, "") << c.name;
    EXPECT_EQ(SixBitDecode(c.text), "") << c.name;
  }
}

}  // namespace
}  // namespace qv::decor
