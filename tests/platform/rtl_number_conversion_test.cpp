// Numbers to text and back: integer syntax and range, reals whatever the locale, and the
// fixed and general real formats.
#include <windows.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/number_conversion.h"

using namespace qv;

namespace {

// Runs the conversions in both directions over tables of literal cases. Integer parsing is checked
// through all three forms: the one returning a flag, the raising one and the one with a default,
// which must agree on what is valid. Reals must read and print with a point under any C locale,
// and the output formats are checked where they switch to an exponent.
TEST(RtlStrToInt, Cases) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // Leading blanks are accepted, but a tab or a trailing blank is not. Hexadecimal may fill all 32
  // bits, so $FFFFFFFF is -1 and $100000000 fails, whereas decimal text must lie within the signed
  // range: 2147483648 is refused, not wrapped.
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
    // A value no row expects, so a failed parse that still writes to v is noticed.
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
  const char* texts[] = {"12 ", "", "abc", "2147483648"};
  for (const char* t : texts) {
    try {
      StrToInt(t);
      ADD_FAILURE() << t;
    } catch (const EConvertError& e) {
      // The text is quoted untrimmed, so the blank in '12 ' shows in the message.
      EXPECT_EQ(e.Message(), std::string("'") + t + "' ist kein gültiger Integerwert");
    }
  }
}

TEST(RtlStrToInt, SixtyFourBit) {
  EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  // The first value beyond 32 bits, which a detour through a 32-bit type would turn into 0.
  EXPECT_EQ(StrToInt64("4294967296"), int64_t(1) << 32);
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
}

TEST(RtlStrToFloat, PointWhateverTheLocale) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // Unlike integers, reals may have blanks on both sides. Hexadecimal, inf and nan are refused
  // although the C library's strtod reads them, and 1e999 fails because it overflows.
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
  // Copied into a string because the next setlocale call may overwrite the returned buffer.
  const std::string old = setlocale(LC_NUMERIC, nullptr);
  if (!setlocale(LC_NUMERIC, "German_Germany.1252") && !setlocale(LC_NUMERIC, "German"))
    GTEST_SKIP() << "no German C locale";
  double v = 0;
  // Results are collected under the comma locale and checked only after the old one is back, so no
  // check runs in the changed locale.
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
  // 123.46 and prints as 123.460. A number with more integer digits than that takes an exponent,
  // and 99999.5 gets there only by rounding up to 100000.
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
  // Fifteen significant digits are the limit.
  EXPECT_EQ(FloatToStr(1.0 / 3), "0.333333333333333");
  // 1e15 has 16 integer digits and needs an exponent; the 15 digits on the next line still print
  // in full.
  EXPECT_EQ(FloatToStr(1e15), "1E15");
  EXPECT_EQ(FloatToStr(123456789012345.0), "123456789012345");
  // On the small side, the switch to an exponent lies between 0.0001 and 0.00001.
  EXPECT_EQ(FloatToStr(0.00001), "1E-5");
  EXPECT_EQ(FloatToStr(0.0001), "0.0001");
}

}  // namespace
