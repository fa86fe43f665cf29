// The class library's Format (declared in rtl/format.h).
#include "rtl/format.h"

#include <algorithm>
#include <cctype>

#include "rtl/consts.h"
#include "rtl/exceptions.h"
#include "rtl/number_conversion.h"

namespace qv {

namespace {

// Builds its message with Format itself, so SInvalidFormat must be well formed for one text
// argument; otherwise the error would raise itself again without end.
[[noreturn]] void FormatError(const std::string& fmt) {
  throw EConvertError(Format(SInvalidFormat, {fmt}));
}

}  // namespace

std::string Format(const std::string& fmt, std::initializer_list<TVarRec> args) {
  return Format(fmt, std::vector<TVarRec>(args));
}

// Copies plain text and replaces each specifier in one pass. argIndex runs on from specifier to
// specifier, and arguments left over at the end are ignored.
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
      // Without a digit here the value stays as it was and the result is false, which lets callers
      // tell an absent number from 0.
      if (i >= n || fmt[i] < '0' || fmt[i] > '9') return false;
      int64_t v = 0;
      while (i < n && fmt[i] >= '0' && fmt[i] <= '9') {
        v = v * 10 + (fmt[i] - '0');
        // Checked after each digit, so a long run of digits raises an error before v can overflow.
        if (v > 100000) FormatError(fmt);
        ++i;
      }
      value = static_cast<int>(v);
      return true;
    };
    // A leading number is an index or a width; only a following colon decides. In "%1:5d" the 1
    // selects the argument and the 5 is read afterwards as the width.
    int number = -1;
    bool haveNumber = readNumber(number);
    if (haveNumber && i < n && fmt[i] == ':') {
      // Later specifiers continue from here: "%1:s %s" takes arguments 1 and 2, counted from 0.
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
      // A point must be followed by digits; "%.f" is an error.
      if (!readNumber(prec)) FormatError(fmt);
    }
    if (i >= n) FormatError(fmt);
    // Upper and lower case letters mean the same, so %X and %x both give capital hex digits. The
    // cast is needed because tolower does not accept negative char values.
    const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[i])));
    ++i;
    if (std::string("sduxfgenp").find(type) == std::string::npos) FormatError(fmt);
    if (argIndex >= args.size()) throw EConvertError(Format(SArgumentMissing, {fmt}));
    const TVarRec& arg = args[argIndex++];
    std::string text;
    switch (type) {
      case 's': {
        const std::string* s = std::get_if<std::string>(&arg.v);
        if (!s) FormatError(fmt);
        // For text the precision is a maximum length: "%.3s" of "abcdef" gives "abc".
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
          // The sign is removed in unsigned arithmetic, since the lowest int64_t has no positive
          // counterpart.
          std::string digits = std::to_string(v < 0 ? 0ull - static_cast<uint64_t>(v)
                                                    : static_cast<uint64_t>(v));
          // For integers the precision is a minimum number of digits and the sign does not count:
          // "%.5d" of -42 gives "-00042".
          if (prec > 0 && static_cast<int>(digits.size()) < prec) digits.insert(0, prec - digits.size(), '0');
          text = (v < 0 ? "-" : "") + digits;
        } else {
          // Negative 32-bit values count as their unsigned 32-bit pattern, as for Integer.
          uint64_t u = static_cast<uint64_t>(v);
          // So -1 shows as 4294967295 with %u and FFFFFFFF with %x, while values below INT32_MIN
          // keep all 64 bits.
          if (v < 0 && v >= INT32_MIN) u = static_cast<uint32_t>(v);
          if (type == 'u') {
            text = std::to_string(u);
            if (prec > 0 && static_cast<int>(text.size()) < prec) text.insert(0, prec - text.size(), '0');
          } else if (type == 'x') {
            text = IntToHex(u, prec > 0 ? prec : 0);
          } else {
            text = IntToHex(static_cast<uint64_t>(v), static_cast<int>(sizeof(void*) * 2));
          }
        }
        break;
      }
      // Only a real is accepted; an integer argument raises the format error and is not converted.
      default: {  // f g e n
        double d;
        if (const double* dv = std::get_if<double>(&arg.v))
          d = *dv;
        else
          FormatError(fmt);
        switch (type) {
          case 'f': text = FormatFixed(d, prec < 0 ? 2 : prec, false); break;
          case 'n': text = FormatFixed(d, prec < 0 ? 2 : prec, true); break;
          case 'e': text = FormatExponent(d, prec < 0 ? 15 : prec); break;
          // Here the precision counts significant digits, so 0 is raised to 1.
          default: text = FormatGeneral(d, prec < 0 ? 15 : std::max(prec, 1), 0); break;
        }
        break;
      }
    }
    // The width only pads; longer text is never cut.
    if (width > 0 && static_cast<int>(text.size()) < width) {
      std::string pad(static_cast<size_t>(width) - text.size(), ' ');
      text = left ? text + pad : pad + text;
    }
    out += text;
  }
  return out;
}

}  // namespace qv
