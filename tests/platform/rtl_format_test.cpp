// The runtime's Format: specifiers, widths, indexes, and the German errors of a wrong or
// missing argument.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "rtl/consts.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"

using namespace qv;

namespace {

// Drives Format with tables: each row carries a format, its arguments and the exact text expected,
// or, for the failing rows, the exact message of the EConvertError. A new rule is covered by
// adding a row, and the streamed format string tells which row failed.
struct FormatCase {
  const char* fmt;
  std::vector<TVarRec> args;
  const char* expected;
};

TEST(RtlFormat, Cases) {
  // An index also moves the position for what follows: "%1:s %0:s %s" takes b, then a, then the
  // argument after a, which is b again. A negative value that rounds to zero loses its sign, and
  // -1.005 gives -1.00 because the nearest double lies just short of the half.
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
  // Four digits are given, so the zeros fill the rest: 12 of them with 8-byte pointers, 4 with
  // 4-byte ones.
  EXPECT_EQ(Format("%p", {0x1234}), std::string(sizeof(void*) * 2 - 4, '0') + "1234");
}

TEST(RtlFormat, WrongOrMissingArgumentRaisesWithGermanText) {
  struct Bad {
    const char* fmt;
    std::vector<TVarRec> args;
    const char* message;
  };
  // Types are not converted, so even an integer for %f is refused. Both messages quote the whole
  // format, not just the failing specifier.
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
      // Reached only if Format returned normally.
      ADD_FAILURE() << "no exception for " << c.fmt;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace
