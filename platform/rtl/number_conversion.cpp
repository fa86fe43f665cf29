// Numbers to text and back (declared in rtl/number_conversion.h).
#include "rtl/number_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "rtl/consts.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/number_text.h"

namespace qv {

// ---------------------------------------------------------------------------------------
// Integers

bool TryStrToInt(const std::string& s, int& value) {
  // Parsed into a local first, so value keeps its old content when the text is not a number.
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

// Text that does not parse, or does not fit an int, gives def without an exception.
int StrToIntDef(const std::string& s, int def) {
  int v;
  return TryStrToInt(s, v) ? v : def;
}

std::string IntToStr(int64_t v) { return std::to_string(v); }

// digits is a minimum width, not a limit: 255 with 4 gives "00FF", and with 1 still "FF". The loop
// runs at least once, so 0 gives "0".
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

bool TryStrToFloat(const std::string& s, double& value) { return TryTextToFloat(s, value); }

double StrToFloat(const std::string& s) {
  double v;
  if (!TryStrToFloat(s, v)) throw EConvertError(Format(SInvalidFloat, {s}));
  return v;
}

namespace {

// The significant digits of |v| rounded to prec places and the decimal exponent (the
// position of the decimal point after the first digit).
void DecimalDigits(double v, int prec, std::string& digits, int& exponent) {
  // Every caller's precision is brought into 1 to 18 here, which also keeps the text well within
  // buf.
  if (prec < 1) prec = 1;
  if (prec > 18) prec = 18;
  char buf[64];
  // One digit stands before the point, hence prec - 1 decimals. 1234.5 with prec 3 becomes
  // 1.23e+03, so digits is "123" and exponent 3. One byte of buf is held back for the closing
  // zero.
  const auto res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, prec - 1);
  *res.ptr = '\0';
  digits.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  // The exponent is read after rounding, so a carry is included: 999.9 with prec 3 gives "100" and
  // exponent 3.
  exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
}

std::string NonFinite(double v) {
  if (std::isnan(v)) return "NAN";
  return v < 0 ? "-INF" : "INF";
}

}  // namespace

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
  // With prec 15, a value of 1e15 has e = 15 and shows as "1E15", while 0.0001 has e = -4 and
  // stays fixed; 0.00005 shows as "5E-5".
  if (e >= prec || e < -4) {
    r += d[0];
    if (d.size() > 1) r += "." + d.substr(1);
    r += 'E';
    if (e < 0) r += '-';
    std::string es = std::to_string(std::abs(e));
    if (static_cast<int>(es.size()) < expDigits) es.insert(0, expDigits - es.size(), '0');
    r += es;
    return r;
  }
  if (e < 0) {
    // The zeros between the point and the first digit: 0.0012 has e = -3 and digits "12", giving
    // two zeros and "0.0012".
    r += "0." + std::string(static_cast<size_t>(-e - 1), '0') + d;
  } else {
    const size_t intLen = static_cast<size_t>(e) + 1;
    // Stripped trailing zeros are put back when they belong to the whole part: 1200 has digits
    // "12" and intLen 4. For 12.5, "125" is split after 2 digits.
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
  if (v == 0) {
    // Zero keeps its full number of digits: prec 3 gives "0.00E+000".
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
  if (es.size() < 3) es.insert(0, 3 - es.size(), '0');
  return r + es;
}

// ffFixed / ffNumber: prec decimals, optionally with thousands separators.
std::string FormatFixed(double v, int prec, bool thousands) {
  if (!std::isfinite(v)) return NonFinite(v);
  prec = std::clamp(prec, 0, 18);
  // Larger values switch to the general form with 15 digits. Below this limit the text has at most
  // 18 whole digits, a point and 18 decimals, which fits buf.
  if (std::fabs(v) >= 1e18) return FormatGeneral(v, 15, 0);
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, prec);
  std::string s(buf, res.ptr);
  // A negative value that rounds to zero loses its minus sign: -0.001 with 2 decimals shows as
  // "0.00".
  bool allZero = s.find_first_not_of("0.") == std::string::npos;
  if (thousands) {
    size_t dot = s.find('.');
    size_t intEnd = dot == std::string::npos ? s.size() : dot;
    // Works from right to left so that the positions still to come do not shift. For 1234567
    // commas go in at 4 and then at 1; pos > 3 prevents one before the first digit.
    for (size_t pos = intEnd; pos > 3; pos -= 3) s.insert(pos - 3, ",");
  }
  return (v < 0 && !allZero ? "-" : "") + s;
}

// Fifteen digits hide binary noise, so 0.1 + 0.2 shows as "0.3"; reading the text back need not
// give the same double.
std::string FloatToStr(double v) { return FormatGeneral(v, 15, 0); }

std::string FloatToStrFixed(double Value, int Precision, int Digits) {
  if (!std::isfinite(Value)) return NonFinite(Value);
  Digits = std::clamp(Digits, 0, 18);
  if (Value == 0) return FormatFixed(0, Digits, false);
  std::string d;
  int e;
  DecimalDigits(Value, Precision, d, e);
  // The whole part needs more digits than Precision allows, so 123456 with Precision 3 shows as
  // "1.23E+005".
  if (e >= std::clamp(Precision, 1, 18)) return FormatExponent(Value, Precision);
  // The value rounded to Precision significant digits, then shown with Digits decimals.
  const double rounded = std::strtod((d + "e" + std::to_string(e - static_cast<int>(d.size()) + 1)).c_str(), nullptr);
  // 1234.567 with Precision 5 and Digits 2 has digits "12346" and e = 3, so strtod reads
  // "12346e-1", that is 1234.6, and the result is "1234.60". That text has no decimal point, so
  // the C locale's separator does not matter. The digits carry no sign; it is restored here.
  return FormatFixed(Value < 0 ? -rounded : rounded, Digits, false);
}

}  // namespace qv
