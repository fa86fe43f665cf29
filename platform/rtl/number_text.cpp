/*
 * Reads integers and reals from text by a fixed syntax, without locale or exceptions: the public
 * functions return false for text they do not accept and then leave the caller's value alone. The
 * two integer functions share one parser, which yields a sign and an unsigned magnitude; they
 * supply its limits and fold the sign in afterwards. The real function checks the whole syntax
 * itself before it lets from_chars compute the value.
 */
#include "rtl/number_text.h"

#include <charconv>
#include <cmath>

namespace qv {

namespace {
bool ParseInteger(std::string_view s, uint64_t decPos, uint64_t decNeg, uint64_t hexLimit, bool& negative,
                  uint64_t& magnitude) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  negative = false;
  if (i < n && (s[i] == '-' || s[i] == '+')) {
    negative = s[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < n && s[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Refuses text that ends after the blanks, sign or prefix, such as "", "-" or "$".
  if (i >= n) return false;
  uint64_t v = 0;
  const uint64_t limit = hex ? hexLimit : (negative ? decNeg : decPos);
  // v * base + d <= limit exactly when v < limit / base, or v == limit / base and d <= limit
  // % base (d < base): no division for each digit.
  const uint64_t most = hex ? limit / 16 : limit / 10, last = hex ? limit % 16 : limit % 10;
  for (; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    unsigned d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    const unsigned base = hex ? 16 : 10;
    // For the limit 2147483647, most is 214748364 and last is 7, so the final 8 of "2147483648" is
    // refused before v could pass the limit or wrap.
    if (v > most || (v == most && d > last)) return false;
    v = v * base + d;
  }
  magnitude = v;
  return true;
}
}  // namespace

bool TryTextToInt(std::string_view s, int32_t& value) {
  bool neg;
  uint64_t mag;
  if (!ParseInteger(s, 0x7FFFFFFFull, 0x80000000ull, 0xFFFFFFFFull, neg, mag)) return false;
  uint32_t bits = static_cast<uint32_t>(mag);
  // Unsigned negation wraps instead of overflowing: 80000000 hex stays itself and becomes
  // -2147483648, and "-$FFFFFFFF" gives 1.
  if (neg) bits = 0u - bits;
  value = static_cast<int32_t>(bits);
  return true;
}

bool TryTextToInt64(std::string_view s, int64_t& value) {
  bool neg;
  uint64_t mag;
  if (!ParseInteger(s, 0x7FFFFFFFFFFFFFFFull, 0x8000000000000000ull, 0xFFFFFFFFFFFFFFFFull, neg, mag)) return false;
  if (neg) mag = 0ull - mag;
  value = static_cast<int64_t>(mag);
  return true;
}

bool TryTextToFloat(std::string_view s, double& value) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  size_t end = n;
  while (end > i && s[end - 1] == ' ') --end;
  const size_t start = i;
  if (i < end && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < end && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < end && s[i] == '.') {
    ++i;
    while (i < end && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  // Both digit runs count together, so "5." and ".5" pass, while "." and a word such as "inf",
  // which from_chars would take, stop here.
  if (digits == 0) return false;
  if (i < end && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < end && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < end && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != end) return false;
  // from_chars knows no leading "+" and ignores the C locale's decimal separator.
  size_t numStart = start;
  if (s[numStart] == '+') ++numStart;
  double v = 0;
  const auto res = std::from_chars(s.data() + numStart, s.data() + end, v);
  if (res.ec != std::errc() || res.ptr != s.data() + end || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace qv
