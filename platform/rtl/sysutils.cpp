// String, number, file, date and error helpers of the runtime (declared in rtl/sysutils.h).
#include "rtl/sysutils.h"
#include "rtl/number_text.h"

#include <windows.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

// windows.h maps DeleteFile to DeleteFileA; ours is the class library's helper.
#undef DeleteFile

namespace qv {

// ---------------------------------------------------------------------------------------
// Integers

namespace {

// Parses the class library's integer syntax into a 64-bit magnitude with sign. hexLimit is
// the largest hexadecimal magnitude, decPos/decNeg the decimal limits.

}  // namespace

// On failure value keeps what it had, since the parser writes to a local first.
bool TryStrToInt(const std::string& s, int& value) {
  int32_t v;
  if (!TryTextToInt(s, v)) return false;
  value = v;
  return true;
}

bool TryStrToInt64(const std::string& s, int64_t& value) { return TryTextToInt64(s, value); }

int StrToInt(const std::string& s) {
  int v;
  if (!TryStrToInt(s, v)) throw EConvertError(Format(SInvalidInteger, {s}));
  return v;
}

int64_t StrToInt64(const std::string& s) {
  int64_t v;
  if (!TryStrToInt64(s, v)) throw EConvertError(Format(SInvalidInteger, {s}));
  return v;
}

// Gives def for text out of range too: "2147483648" does not fit and yields def.
int StrToIntDef(const std::string& s, int def) {
  int v;
  return TryStrToInt(s, v) ? v : def;
}

std::string IntToStr(int64_t v) { return std::to_string(v); }

// Takes the lowest four bits first and puts each digit in front. The loop body runs once even for
// 0, giving "0". digits is a least width and cuts nothing: 2F hex with 4 digits gives "002F", with
// 1 digit "2F".
std::string IntToHex(uint64_t v, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string r;
  do {
    r.insert(r.begin(), kHex[v & 15]);
    v >>= 4;
  } while (v != 0);
  if (static_cast<int>(r.size()) < digits) r.insert(0, static_cast<size_t>(digits) - r.size(), '0');
  return r;
}

// ---------------------------------------------------------------------------------------
// Reals

bool TryStrToFloat(const std::string& s, double& value) {
  // [blanks] [sign] digits [. digits] [E [sign] digits] [blanks], "." whatever the locale.
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  size_t end = n;
  while (end > i && s[end - 1] == ' ') --end;
  const size_t start = i;
  if (i < end && (s[i] == '+' || s[i] == '-')) ++i;
  // Counts the digits on both sides of the point, so "5." and ".5" are numbers and a lone "." is
  // not.
  size_t digits = 0;
  while (i < end && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < end && s[i] == '.') {
    ++i;
    while (i < end && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < end && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < end && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < end && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  // Something other than a number's characters stopped the scan, as the comma in "1,5" does.
  if (i != end) return false;
  // from_chars knows no leading "+" and ignores the C locale's decimal separator.
  size_t numStart = start;
  // The index is in range here: at least one digit was found at or after start.
  if (s[numStart] == '+') ++numStart;
  double v = 0;
  const auto res = std::from_chars(s.data() + numStart, s.data() + end, v);
  // Writes nothing to value unless from_chars used the whole text and the result is finite.
  if (res.ec != std::errc() || res.ptr != s.data() + end || !std::isfinite(v)) return false;
  value = v;
  return true;
}

double StrToFloat(const std::string& s) {
  double v;
  if (!TryStrToFloat(s, v)) throw EConvertError(Format(SInvalidFloat, {s}));
  return v;
}

namespace {

// The significant digits of |v| rounded to prec places and the decimal exponent (the
// position of the decimal point after the first digit).
void DecimalDigits(double v, int prec, std::string& digits, int& exponent) {
  // Holds prec within 1 to 18, so the text fits buf. The scientific format counts decimals after
  // the first digit, hence prec - 1 below: 1234.5 with prec 3 becomes "1.23e+03", that is digits
  // "123" and exponent 3.
  if (prec < 1) prec = 1;
  if (prec > 18) prec = 18;
  char buf[64];
  // Leaves one byte of buf free for the terminator that the scan and atoi need.
  const auto res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, prec - 1);
  *res.ptr = '\0';
  digits.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
}

// The sign is shown for infinities only; a NaN has no usable order against 0.
std::string NonFinite(double v) {
  if (std::isnan(v)) return "NAN";
  return v < 0 ? "-INF" : "INF";
}

// ffGeneral: fixed notation unless the number needs more than prec integer digits or is
// below 0.00001; no trailing zeros.
std::string FormatGeneral(double v, int prec, int expDigits) {
  if (!std::isfinite(v)) return NonFinite(v);
  if (v == 0) return "0";
  std::string d;
  int e;
  DecimalDigits(v, prec, d, e);
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  std::string r = v < 0 ? "-" : "";
  // Exponents from -4 to prec - 1 stay in fixed notation. With prec 15, 0.0001 is shown as such,
  // while 0.00001 becomes "1E-5" and 1e15 becomes "1E15".
  if (e >= prec || e < -4) {
    r += d[0];
    if (d.size() > 1) r += "." + d.substr(1);
    r += 'E';
    if (e < 0) r += '-';
    std::string es = std::to_string(std::abs(e));
    // With expDigits 0 the exponent is written without padding.
    if (static_cast<int>(es.size()) < expDigits) es.insert(0, expDigits - es.size(), '0');
    r += es;
    return r;
  }
  if (e < 0) {
    // The point lies before the digits, so -e - 1 zeros fill the gap: digits "5" with e = -3 give
    // "0.005".
    r += "0." + std::string(static_cast<size_t>(-e - 1), '0') + d;
  } else {
    const size_t intLen = static_cast<size_t>(e) + 1;
    // Puts back integer zeros that the trimming removed: 1200 arrives as "12" with e = 3 and gets
    // two zeros. With more digits than integer places the point goes in between: "12345" with e =
    // 2 gives "123.45".
    if (d.size() <= intLen)
      r += d + std::string(intLen - d.size(), '0');
    else
      r += d.substr(0, intLen) + "." + d.substr(intLen);
  }
  return r;
}

// ffExponent: d.ddd...E+ddd with prec significant digits and at least three exponent digits.
std::string FormatExponent(double v, int prec) {
  if (!std::isfinite(v)) return NonFinite(v);
  std::string d;
  int e;
  // Zero shows as many digits as another value would: prec 3 gives "0.00E+000".
  if (v == 0) {
    d.assign(static_cast<size_t>(std::clamp(prec, 1, 18)), '0');
    e = 0;
  } else {
    DecimalDigits(v, prec, d, e);
  }
  std::string r = v < 0 ? "-" : "";
  r += d[0];
  if (d.size() > 1) r += "." + d.substr(1);
  r += e < 0 ? "E-" : "E+";
  std::string es = std::to_string(std::abs(e));
  // Pads the exponent to three digits: 1234.5 with prec 3 gives "1.23E+003".
  if (es.size() < 3) es.insert(0, 3 - es.size(), '0');
  return r + es;
}

// ffFixed / ffNumber: prec decimals, optionally with thousands separators.
std::string FormatFixed(double v, int prec, bool thousands) {
  if (!std::isfinite(v)) return NonFinite(v);
  prec = std::clamp(prec, 0, 18);
  // Larger values go to the general format with 15 digits. Below this bound there are at most 18
  // integer digits, which with the point and 18 decimals fit buf.
  if (std::fabs(v) >= 1e18) return FormatGeneral(v, 15, 0);
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, prec);
  std::string s(buf, res.ptr);
  // A value that rounds to zero loses its minus sign: -0.001 with two decimals gives "0.00".
  bool allZero = s.find_first_not_of("0.") == std::string::npos;
  if (thousands) {
    size_t dot = s.find('.');
    size_t intEnd = dot == std::string::npos ? s.size() : dot;
    // Works from right to left, so a comma already inserted does not shift the places still to
    // come: 1234567.89 gets one at 4, then at 1, and reads "1,234,567.89". The sign is added only
    // afterwards, so no comma can follow it.
    for (size_t pos = intEnd; pos > 3; pos -= 3) s.insert(pos - 3, ",");
  }
  return (v < 0 && !allZero ? "-" : "") + s;
}

}  // namespace

// Fifteen digits hide the binary remainder: 0.1 + 0.2 is shown as "0.3".
std::string FloatToStr(double v) { return FormatGeneral(v, 15, 0); }

// Rounds twice, first to Precision significant digits and then to Digits decimals. 12345.678 with
// 7 and 2 gives digits "1234568" and e = 4, read back as 1234568e-2, and so "12345.68".
std::string FloatToStrFixed(double Value, int Precision, int Digits) {
  if (!std::isfinite(Value)) return NonFinite(Value);
  Digits = std::clamp(Digits, 0, 18);
  if (Value == 0) return FormatFixed(0, Digits, false);
  std::string d;
  int e;
  DecimalDigits(Value, Precision, d, e);
  // More integer digits than Precision: 12345.678 with Precision 4 becomes "1.235E+004".
  if (e >= std::clamp(Precision, 1, 18)) return FormatExponent(Value, Precision);
  // The value rounded to Precision significant digits, then shown with Digits decimals.
  const double rounded = std::strtod((d + "e" + std::to_string(e - static_cast<int>(d.size()) + 1)).c_str(), nullptr);
  // The digits came from the absolute value, so the sign is put back here.
  return FormatFixed(Value < 0 ? -rounded : rounded, Digits, false);
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. NaN gives 0, and values beyond 64
// bits stop at the nearest limit.
int64_t Round(double v) {
  if (std::isnan(v)) return 0;
  double r = std::nearbyint(v);  // the default rounding mode sends halves to the even side
  // The constant is 2 to the 63rd as a double, one more than the largest int64_t; casting it or
  // anything larger would be undefined.
  if (r >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (r <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

// Cuts toward zero, so -1.7 gives -1; NaN and values out of range are treated as in Round.
int64_t Trunc(double v) {
  if (std::isnan(v)) return 0;
  double r = std::trunc(v);
  if (r >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (r <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

// The leading :: picks the Windows function; without it this one would call itself. Windows
// multiplies in 64 bits and rounds to nearest, so 10 * 3 / 4 gives 8; it returns -1 when c is 0 or
// the result does not fit.
int MulDiv(int a, int b, int c) { return ::MulDiv(a, b, c); }

// ---------------------------------------------------------------------------------------
// Format

namespace {

// Does not return, which Format relies on: after a call its code uses pointers and values that
// would otherwise be null or unset.
[[noreturn]] void FormatError(const std::string& fmt) {
  throw EConvertError(Format(SInvalidFormat, {fmt}));
}

}  // namespace

std::string Format(const std::string& fmt, std::initializer_list<TVarRec> args) {
  return Format(fmt, std::vector<TVarRec>(args));
}

// Copies plain text and replaces each specifier with one argument, padded to its width. argIndex
// runs through the arguments and moves on by one per specifier. Bad syntax or an argument of the
// wrong kind raises EConvertError, as does a missing argument; surplus arguments are ignored.
std::string Format(const std::string& fmt, const std::vector<TVarRec>& args) {
  std::string out;
  size_t argIndex = 0;
  const size_t n = fmt.size();
  size_t i = 0;
  while (i < n) {
    char c = fmt[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    ++i;
    if (i < n && fmt[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // [index ":"] ["-"] [width] ["." prec] type
    auto readNumber = [&](int& value) {
      // Without a digit at i nothing is consumed and value keeps its -1, which means "not given".
      if (i >= n || fmt[i] < '0' || fmt[i] > '9') return false;
      int64_t v = 0;
      while (i < n && fmt[i] >= '0' && fmt[i] <= '9') {
        v = v * 10 + (fmt[i] - '0');
        // Checked after each digit, so v cannot overflow however long the number is.
        if (v > 100000) FormatError(fmt);
        ++i;
      }
      value = static_cast<int>(v);
      return true;
    };
    // The first number may be an index or a width; only the character after it tells. In "%1:5d"
    // the 1 is the index and the 5 is read later as width, while in "%5d" the 5 is already the
    // width.
    int number = -1;
    bool haveNumber = readNumber(number);
    if (haveNumber && i < n && fmt[i] == ':') {
      // The index also moves the running position: in "%1:s %s" the second specifier takes
      // argument 2, counted from 0.
      argIndex = static_cast<size_t>(number);
      ++i;
      haveNumber = false;
      number = -1;
    }
    bool left = false;
    if (!haveNumber && i < n && fmt[i] == '-') {
      left = true;
      ++i;
    }
    int width = -1;
    if (haveNumber)
      width = number;
    else
      readNumber(width);
    int prec = -1;
    if (i < n && fmt[i] == '.') {
      ++i;
      // A point must be followed by a number; "%.d" is an error.
      if (!readNumber(prec)) FormatError(fmt);
    }
    // The text ended inside a specifier, as in "50%" or "%5".
    if (i >= n) FormatError(fmt);
    const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[i])));
    ++i;
    if (std::string("sduxfgenp").find(type) == std::string::npos) FormatError(fmt);
    // Catches both too few arguments and an explicit index past the end, before args is read.
    if (argIndex >= args.size()) throw EConvertError(Format(SArgumentMissing, {fmt}));
    const TVarRec& arg = args[argIndex++];
    std::string text;
    switch (type) {
      case 's': {
        const std::string* s = std::get_if<std::string>(&arg.v);
        if (!s) FormatError(fmt);
        // For strings the precision is a maximum length: "%.3s" turns "abcdef" into "abc".
        text = (prec >= 0 && static_cast<size_t>(prec) < s->size()) ? s->substr(0, prec) : *s;
        break;
      }
      case 'd':
      case 'u':
      case 'x':
      case 'p': {
        const int64_t* iv = std::get_if<int64_t>(&arg.v);
        if (!iv) FormatError(fmt);
        int64_t v = *iv;
        if (type == 'd') {
          // Negates in unsigned arithmetic, so that the lowest int64_t, which has no positive
          // counterpart, also gets its right digits.
          std::string digits = std::to_string(v < 0 ? 0ull - static_cast<uint64_t>(v)
                                                    : static_cast<uint64_t>(v));
          // The precision counts digits without the sign: -7 with "%.4d" gives "-0007".
          if (prec > 0 && static_cast<int>(digits.size()) < prec) digits.insert(0, prec - digits.size(), '0');
          text = (v < 0 ? "-" : "") + digits;
        } else {
          // Negative 32-bit values count as their unsigned 32-bit pattern, as for Integer.
          uint64_t u = static_cast<uint64_t>(v);
          // So -1 gives 4294967295 with "%u" and FFFFFFFF with "%x"; values below the 32-bit range
          // keep all 64 bits.
          if (v < 0 && v >= INT32_MIN) u = static_cast<uint32_t>(v);
          if (type == 'u') {
            text = std::to_string(u);
            if (prec > 0 && static_cast<int>(text.size()) < prec) text.insert(0, prec - text.size(), '0');
          } else if (type == 'x') {
            text = IntToHex(u, prec > 0 ? prec : 0);
          } else {
            // Uses v rather than the narrowed u, and pads to the pointer's size: 8 digits in a
            // 32-bit build, 16 in a 64-bit one.
            text = IntToHex(static_cast<uint64_t>(v), static_cast<int>(sizeof(void*) * 2));
          }
        }
        break;
      }
      default: {  // f g e n
        double d;
        // Only a double fits here; an integer argument is not converted but raises the format
        // error.
        if (const double* dv = std::get_if<double>(&arg.v))
          d = *dv;
        else
          FormatError(fmt);
        switch (type) {
          case 'f': text = FormatFixed(d, prec < 0 ? 2 : prec, false); break;
          case 'n': text = FormatFixed(d, prec < 0 ? 2 : prec, true); break;
          case 'e': text = FormatExponent(d, prec < 0 ? 15 : prec); break;
          // Type g: a precision of 0 is raised to 1, since at least one digit must be shown.
          default: text = FormatGeneral(d, prec < 0 ? 15 : std::max(prec, 1), 0); break;
        }
        break;
      }
    }
    // The width only pads and cuts nothing: 42 with "%5d" gets three blanks in front, with "%-5d"
    // three behind.
    if (width > 0 && static_cast<int>(text.size()) < width) {
      std::string pad(static_cast<size_t>(width) - text.size(), ' ');
      text = left ? text + pad : pad + text;
    }
    out += text;
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Strings

std::string Trim(const std::string& s) {
  // b and e bound the part that stays; the second scan stops at b, so text made of blanks alone
  // ends up empty. Tabs, line breaks and other control characters count as blanks.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

std::string TrimLeft(const std::string& s) {
  size_t b = 0;
  while (b < s.size() && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  return s.substr(b);
}

// Only the end is cut, so leading indentation survives.
std::string TrimRight(const std::string& s) {
  size_t e = s.size();
  while (e > 0 && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(0, e);
}

// Changes a to z alone; umlauts and other bytes above 7F hex stay as they are, whatever the
// locale.
std::string UpperCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

std::string LowerCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

// Unlike UpperCase this follows the system's rules and so also converts accented letters. The
// length does not change.
std::string AnsiUpperCase(const std::string& s) {
  std::string r = s;
  if (!r.empty()) CharUpperBuffA(r.data(), static_cast<DWORD>(r.size()));
  return r;
}

std::string AnsiLowerCase(const std::string& s) {
  std::string r = s;
  if (!r.empty()) CharLowerBuffA(r.data(), static_cast<DWORD>(r.size()));
  return r;
}

// Orders by byte value, so "Z" comes before "a". When one string begins the other, the difference
// in length decides.
int CompareStr(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
    if (d != 0) return d;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

// Both letters are folded to upper case before comparing, which also settles their place among
// other characters: "_" (5F hex) sorts after "a", which counts as 41 hex.
int CompareText(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'a' && ca <= 'z') ca -= 32;
    if (cb >= 'a' && cb <= 'z') cb -= 32;
    if (ca != cb) return ca - cb;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

// Different lengths can never be equal, so the letters are compared only when the sizes match.
bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

// Shifts the system's 1, 2, 3 to -1, 0, 1. The order is that of the user's locale, so it can
// differ between users; use CompareText for a fixed one.
int AnsiCompareText(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                        b.data(), static_cast<int>(b.size())) -
         2;
}

int AnsiCompareStr(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_USER_DEFAULT, 0, a.data(), static_cast<int>(a.size()), b.data(),
                        static_cast<int>(b.size())) -
         2;
}

// Positions count from 1 so that 0 can mean "not found": "b" in "abc" gives 2.
int Pos(const std::string& sub, const std::string& s) {
  if (sub.empty()) return 0;
  size_t p = s.find(sub);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// Hits are looked for in hay, but the text between them comes from s, which works because the
// upper-cased copy has the same length. Replacing "x" by "-" in "aXbx" without regard to case
// gives "a-b-".
std::string StringReplace(const std::string& s, const std::string& from, const std::string& to,
                          bool all, bool ignoreCase) {
  if (from.empty()) return s;
  const std::string hay = ignoreCase ? AnsiUpperCase(s) : s;
  const std::string needle = ignoreCase ? AnsiUpperCase(from) : from;
  std::string r;
  size_t pos = 0;
  while (pos <= s.size()) {
    size_t hit = hay.find(needle, pos);
    if (hit == std::string::npos) break;
    r.append(s, pos, hit - pos);
    r += to;
    // Continues behind the replaced part, so an inserted text that contains the pattern is not
    // replaced again and the loop ends.
    pos = hit + from.size();
    if (!all) break;
  }
  if (pos < s.size()) r.append(s, pos, std::string::npos);
  return r;
}

// Doubles each inner quote, so that it can be told from the closing one.
std::string QuotedStr(const std::string& s) {
  std::string r = "'";
  for (char c : s) {
    r += c;
    if (c == '\'') r += '\'';
  }
  return r + "'";
}

// ---------------------------------------------------------------------------------------
// Files and paths

namespace {

bool IsPathDelim(char c) { return c == '\\' || c == '/'; }

// Index of the last path or drive delimiter, npos if none.
size_t LastPathDelim(const std::string& path) {
  // Runs i from the length down to 1 and looks at i - 1, because an unsigned index could not go
  // below 0 to end the loop.
  for (size_t i = path.size(); i > 0; --i)
    if (IsPathDelim(path[i - 1]) || path[i - 1] == ':') return i - 1;
  return std::string::npos;
}

// Index of the extension's dot, npos if the name part has none.
size_t ExtensionDot(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i) {
    char c = path[i - 1];
    if (c == '.') return i - 1;
    // A dot in a directory name is no extension: "C:\a.b\file" has none. A name that starts with
    // its only dot, such as ".cfg", is all extension.
    if (IsPathDelim(c) || c == ':') break;
  }
  return std::string::npos;
}

}  // namespace

// A directory of that name does not count, nor does a path whose attributes cannot be read.
bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
  if (path.empty()) return false;
  DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates missing parents first by calling itself. For "C:\a\b" it goes to "C:\a", then to "C:\",
// which loses its delimiter and ends as the drive "C:". An empty path gives false.
bool ForceDirectories(const std::string& path) {
  std::string dir = ExcludeTrailingPathDelimiter(path);
  if (dir.empty()) return false;
  if (dir.size() < 3 && dir.back() == ':') return true;  // a drive
  if (DirectoryExists(dir)) return true;
  std::string parent = ExtractFileDir(dir);
  // A path that is its own parent is a root; without this test the recursion would not end there.
  if (!parent.empty() && parent != dir && !ForceDirectories(parent)) return false;
  // The second test accepts a directory that somebody else created in the meantime.
  return CreateDirectoryA(dir.c_str(), nullptr) != 0 || DirectoryExists(dir);
}

bool DeleteFile(const std::string& path) { return ::DeleteFileA(path.c_str()) != 0; }
// Code that includes windows.h has DeleteFile turned into DeleteFileA by its macro; this second
// name lets such calls still arrive here.
bool DeleteFileA(const std::string& path) { return ::DeleteFileA(path.c_str()) != 0; }

// Appends to bytes and keeps what was read even when a read fails. The limit is tested only before
// each read, so the last chunk may go past it: limit 10 with chunks of 8 can give 16 bytes.
bool ReadHandleBytes(void* handle, std::string& bytes, size_t limit, size_t chunkSize) {
  // A chunk of 0 would read nothing and look like the end of the data, so at least one byte is
  // used.
  std::string buf(chunkSize == 0 ? 1 : chunkSize, '\0');
  while (bytes.size() < limit) {
    DWORD got = 0;
    if (!ReadFile(static_cast<HANDLE>(handle), &buf[0], static_cast<DWORD>(buf.size()), &got, nullptr)) return false;
    if (got == 0) break;
    bytes.append(buf.data(), got);
  }
  return true;
}

// Keeps the final delimiter, so a file name can be appended directly: "C:\dir\a.txt" gives
// "C:\dir\", while ExtractFileDir gives "C:\dir".
std::string ExtractFilePath(const std::string& path) {
  size_t i = LastPathDelim(path);
  return i == std::string::npos ? std::string() : path.substr(0, i + 1);
}

std::string ExtractFileDir(const std::string& path) {
  size_t i = LastPathDelim(path);
  if (i == std::string::npos) return std::string();
  // Keep the delimiter of a root ("C:\", "\") and after a drive colon.
  if (i > 0 && IsPathDelim(path[i]) && !IsPathDelim(path[i - 1]) && path[i - 1] != ':')
    return path.substr(0, i);
  // Here the delimiter stays: "C:\a.txt" gives "C:\", because "C:" alone would mean the drive's
  // current directory.
  return path.substr(0, i + 1);
}

std::string ExtractFileName(const std::string& path) {
  size_t i = LastPathDelim(path);
  return i == std::string::npos ? path : path.substr(i + 1);
}

std::string ExtractFileExt(const std::string& path) {
  size_t i = ExtensionDot(path);
  return i == std::string::npos ? std::string() : path.substr(i);
}

// ext is appended as it is and must bring its own dot; an empty one removes the extension. A path
// without extension just gets ext at its end.
std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  size_t i = ExtensionDot(path);
  return (i == std::string::npos ? path : path.substr(0, i)) + ext;
}

// An empty path becomes "\", and a trailing "/" is accepted as delimiter.
std::string IncludeTrailingPathDelimiter(const std::string& path) {
  if (!path.empty() && IsPathDelim(path.back())) return path;
  return path + "\\";
}

// Removes one delimiter at most, and also that of a root: "C:\" becomes "C:".
std::string ExcludeTrailingPathDelimiter(const std::string& path) {
  if (!path.empty() && IsPathDelim(path.back())) return path.substr(0, path.size() - 1);
  return path;
}

std::string ExpandFileName(const std::string& path) {
  if (path.empty()) return std::string();
  char buf[MAX_PATH];
  char* filePart = nullptr;
  // On success len excludes the terminator; when the buffer is too small it is the size needed,
  // terminator included. That is why len < MAX_PATH means success.
  DWORD len = GetFullPathNameA(path.c_str(), MAX_PATH, buf, &filePart);
  if (len == 0) return path;
  if (len < MAX_PATH) return std::string(buf, len);
  std::string big(len, '\0');
  len = GetFullPathNameA(path.c_str(), static_cast<DWORD>(big.size()), big.data(), &filePart);
  // The result can still fail to fit if the current directory changed between the calls; the path
  // is then returned unexpanded.
  if (len == 0 || len >= big.size()) return path;
  big.resize(len);
  return big;
}

std::string GetCurrentDir() {
  char buf[MAX_PATH];
  DWORD len = GetCurrentDirectoryA(MAX_PATH, buf);
  if (len > 0 && len < MAX_PATH) return std::string(buf, len);
  // Longer than the buffer: the ANSI call either asks for more room or refuses outright;
  // the wide call has no such limit.
  std::wstring wide(32768, L'\0');
  DWORD wlen = GetCurrentDirectoryW(static_cast<DWORD>(wide.size()), wide.data());
  // On failure the result is empty, as no directory can be named.
  if (wlen == 0 || wlen >= wide.size()) return std::string();
  int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wlen), nullptr, 0, nullptr, nullptr);
  std::string r(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wlen), r.data(), n, nullptr, nullptr);
  return r;
}

bool SetCurrentDir(const std::string& dir) { return SetCurrentDirectoryA(dir.c_str()) != 0; }

namespace {

// Splits the command line as the class library does: blanks separate, double quotes group
// and are dropped.
std::vector<std::string> CommandLineParams() {
  std::vector<std::string> params;
  const char* p = GetCommandLineA();
  if (!p) return params;
  for (;;) {
    while (*p && static_cast<unsigned char>(*p) <= ' ') ++p;
    if (!*p) break;
    std::string param;
    bool quoted = false;
    // A quote switches grouping anywhere in a parameter: a"b c"d becomes the single parameter ab
    // cd. A bare pair of quotes gives an empty parameter, which still counts.
    while (*p && (quoted || static_cast<unsigned char>(*p) > ' ')) {
      if (*p == '"')
        quoted = !quoted;
      else
        param += *p;
      ++p;
    }
    params.push_back(param);
  }
  return params;
}

}  // namespace

// The first piece of the command line is the program itself and is not counted.
int ParamCount() {
  const size_t n = CommandLineParams().size();
  return n == 0 ? 0 : static_cast<int>(n) - 1;
}

std::string ParamStr(int index) {
  // Parameter 0 is the running module's full path from the system, not the way it was typed on the
  // command line.
  if (index == 0) {
    char buf[MAX_PATH];
    DWORD len = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    // A length of MAX_PATH means the path was cut off; an empty string is returned rather than a
    // wrong path.
    return std::string(buf, len < MAX_PATH ? len : 0);
  }
  if (index < 0) return std::string();
  std::vector<std::string> params = CommandLineParams();
  return static_cast<size_t>(index) < params.size() ? params[static_cast<size_t>(index)] : std::string();
}

namespace {

// Moves rec to the first entry at or after the current one that the attribute mask lets
// through; 0 or a system error code.
int FindMatching(TSearchRec& rec, WIN32_FIND_DATAA& data, uint32_t excludeAttr) {
  // data already holds an entry on arrival, so it is tested before the search moves on; otherwise
  // the first hit of FindFirst would be lost.
  for (;;) {
    if ((data.dwFileAttributes & excludeAttr) == 0) {
      rec.Name = data.cFileName;
      rec.Attr = data.dwFileAttributes;
      // The size comes in two 32-bit halves; the upper one is widened before the shift, or its
      // bits would be lost.
      rec.Size = (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
      return 0;
    }
    if (!FindNextFileA(static_cast<HANDLE>(rec.FindHandle), &data)) return static_cast<int>(GetLastError());
  }
}

// The attributes a search for attr skips (hidden, system, volume and directory entries
// unless asked for).
uint32_t ExcludeFor(uint32_t attr) { return ~attr & (faHidden | faSysFile | 8u /*volume*/ | faDirectory); }

}  // namespace

// Returns 0 with rec filled, or an error code. attr adds hidden, system and directory entries to
// the ordinary files; it does not restrict the search to them.
int FindFirst(const std::string& pattern, uint32_t attr, TSearchRec& rec) {
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA(pattern.c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) {
    rec.FindHandle = nullptr;
    return static_cast<int>(GetLastError());
  }
  rec.FindHandle = h;
  rec.ExcludeAttr = ExcludeFor(attr);
  int r = FindMatching(rec, data, rec.ExcludeAttr);
  // Without a match the handle is closed at once, so the caller has to call FindClose only after a
  // result of 0. r was saved before, so closing cannot alter it.
  if (r != 0) FindClose(rec);
  return r;
}

int FindNext(TSearchRec& rec) {
  // Also covers a search that failed to start or is already closed.
  if (!rec.FindHandle) return ERROR_NO_MORE_FILES;
  WIN32_FIND_DATAA data;
  if (!FindNextFileA(static_cast<HANDLE>(rec.FindHandle), &data)) return static_cast<int>(GetLastError());
  return FindMatching(rec, data, rec.ExcludeAttr);
}

void FindClose(TSearchRec& rec) {
  if (rec.FindHandle) ::FindClose(static_cast<HANDLE>(rec.FindHandle));
  // Clearing the handle makes a second FindClose do nothing and a later FindNext report no more
  // files.
  rec.FindHandle = nullptr;
}

// ---------------------------------------------------------------------------------------
// Date and time

namespace {

constexpr int64_t kDateDelta = 693594;  // days from 01.01.0001 to 30.12.1899
constexpr double kMSecsPerDay = 86400000.0;

bool IsLeapYear(int y) { return (y % 4 == 0) && (y % 100 != 0 || y % 400 == 0); }

// m must be 1 to 12, as it indexes the table; callers check that first.
int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (m == 2 && IsLeapYear(y)) ? 29 : kDays[m - 1];
}

SYSTEMTIME ToSystemTime(TDateTime dt) {
  int y, mo, d, h, mi, s, ms;
  DecodeDate(dt, y, mo, d);
  DecodeTime(dt, h, mi, s, ms);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(mo);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(h);
  st.wMinute = static_cast<WORD>(mi);
  st.wSecond = static_cast<WORD>(s);
  st.wMilliseconds = static_cast<WORD>(ms);
  // Day of week: 30.12.1899 was a Saturday (6).
  int64_t days = static_cast<int64_t>(std::floor(dt));
  // The % of a negative number is negative in C++, so 7 is added and % taken again: day 0 gives 6,
  // day 1 gives 0 (Sunday), day -7 gives 6.
  st.wDayOfWeek = static_cast<WORD>(((days + 6) % 7 + 7) % 7);
  return st;
}

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
  // The order of the tests matters: the month is checked before DaysInMonth uses it as an index.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    throw EConvertError(SDateEncodeError);
  int64_t days = 0;
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  const int64_t y = year - 1;
  // Whole years before this one, with their leap days, plus the days of this year. For 01.01.1900,
  // y is 1899: 693135 + 474 - 18 + 4 + 1 = 693596, and less kDateDelta that is day 2.
  days += y * 365 + y / 4 - y / 100 + y / 400 + day;
  return static_cast<double>(days - kDateDelta);
}

// The result is a fraction of a day, to be added to a date: 18:00 gives 0.75.
TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
    throw EConvertError(STimeEncodeError);
  return (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / kMSecsPerDay;
}

// The whole cycles of Length days in the Days counted from a cycle's start, at most Most;
// Days keeps what is left. The day past Most cycles (the last day of a leap year, or of the
// 400-year cycle) belongs to the last cycle.
static int64_t WholeCycles(int64_t& Days, int64_t Length, int64_t Most = std::numeric_limits<int64_t>::max()) {
  int64_t cycles = Days / Length;
  Days %= Length;
  // On the last day of a four-year cycle Days is 1460, which makes 4 years and rest 0; capped at 3
  // years the rest is 365, the 366th day of the leap year.
  if (cycles > Most) {
    cycles = Most;
    Days += Length;
  }
  return cycles;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
  // Values that are not finite or far out of range give 0 for all three parts, as do days before
  // year 1. The test comes before Trunc so that the sum below stays small.
  if (!std::isfinite(dt) || std::fabs(dt) > 3.0e6) {
    year = month = day = 0;
    return;
  }
  int64_t t = Trunc(dt) + kDateDelta;  // days since 01.01.0001, 1-based below
  if (t <= 0) {
    year = month = day = 0;
    return;
  }
  // From here n counts from 0. Day 2 gives n = 693595: 4 cycles of 400 years, 2 of 100, 24 of 4
  // and 3 single years with rest 0, hence 1 + 1600 + 200 + 96 + 3 = 1900, January 1st.
  int64_t n = t - 1;
  int y = 1;
  const int64_t c400 = WholeCycles(n, 146097);
  const int64_t c100 = WholeCycles(n, 36524, 3);
  const int64_t c4 = WholeCycles(n, 1461);
  const int64_t c1 = WholeCycles(n, 365, 3);
  y += static_cast<int>(c400 * 400 + c100 * 100 + c4 * 4 + c1);
  int m = 1;
  // n is less than the days of year y, so the loop stops by December at the latest.
  while (n >= DaysInMonth(y, m)) {
    n -= DaysInMonth(y, m);
    ++m;
  }
  year = y;
  month = m;
  day = static_cast<int>(n) + 1;
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
  if (!std::isfinite(dt)) {
    hour = min = sec = msec = 0;
    return;
  }
  // The fraction counts forward from midnight even before day 0: -1.25 is 06:00 on day -1.
  double frac = std::fabs(dt - std::trunc(dt));
  int64_t ms = static_cast<int64_t>(std::llround(frac * kMSecsPerDay));
  // Rounding may reach a full 24 hours; since the date is decoded separately and would not move
  // on, the time stays at 23:59:59.999.
  if (ms >= 86400000) ms = 86399999;
  hour = static_cast<int>(ms / 3600000);
  min = static_cast<int>(ms / 60000 % 60);
  sec = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

TDateTime Now() {
  SYSTEMTIME st;
  // One reading serves both parts; calling Date and Time one after the other could straddle
  // midnight and be a day off.
  GetLocalTime(&st);
  return EncodeDate(st.wYear, st.wMonth, st.wDay) +
         EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

TDateTime Date() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return EncodeDate(st.wYear, st.wMonth, st.wDay);
}

TDateTime Time() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

std::string DateToStr(TDateTime dt) {
  SYSTEMTIME st = ToSystemTime(dt);
  char buf[256];
  int len = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buf, sizeof buf);
  // len includes the terminator, hence len - 1; a date the system refuses gives 0 and an empty
  // string.
  return len > 0 ? std::string(buf, static_cast<size_t>(len - 1)) : std::string();
}

std::string TimeToStr(TDateTime dt) {
  SYSTEMTIME st = ToSystemTime(dt);
  char buf[256];
  // Without flags the user's locale decides the format.
  int len = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, buf, sizeof buf);
  return len > 0 ? std::string(buf, static_cast<size_t>(len - 1)) : std::string();
}

std::string DateTimeToStr(TDateTime dt) {
  // As the class library: the time is left out at exactly midnight.
  std::string r = DateToStr(dt);
  if (dt - std::trunc(dt) != 0) r += " " + TimeToStr(dt);
  return r;
}

// ---------------------------------------------------------------------------------------
// System errors

std::string SysErrorMessage(uint32_t code) {
  char* buf = nullptr;
  // With the allocate flag the system expects the address of the pointer in place of a buffer, and
  // LocalFree has to release what it puts there. Inserts are ignored because no arguments for them
  // are passed.
  DWORD len = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                             nullptr, code, 0, reinterpret_cast<char*>(&buf), 0, nullptr);
  std::string r;
  if (buf) {
    r.assign(buf, len);
    LocalFree(buf);
  }
  while (!r.empty() && (static_cast<unsigned char>(r.back()) <= ' ' || r.back() == '.')) r.pop_back();
  return r;
}

void RaiseLastOSError() {
  // Fetched first: formatting the message makes system calls that could overwrite the code.
  const DWORD code = GetLastError();
  if (code != 0)
    throw EOSError(Format(SOSError, {static_cast<int64_t>(code), SysErrorMessage(code)}), code);
  throw EOSError(SUnkOSError);
}

}  // namespace qv
