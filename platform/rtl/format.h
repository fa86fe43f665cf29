// The class library's Format: text with %-specifiers filled from a list of texts, integers
// and reals.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace qv {

// One argument of Format: text, integer or real.
struct TVarRec {
  std::variant<std::string, int64_t, double> v;
  TVarRec(const std::string& s) : v(s) {}
  TVarRec(const char* s) : v(std::string(s ? s : "")) {}
  TVarRec(int i) : v(static_cast<int64_t>(i)) {}
  TVarRec(unsigned i) : v(static_cast<int64_t>(i)) {}
  TVarRec(long i) : v(static_cast<int64_t>(i)) {}
  TVarRec(long long i) : v(static_cast<int64_t>(i)) {}
  TVarRec(unsigned long long i) : v(static_cast<int64_t>(i)) {}
  TVarRec(double d) : v(d) {}
};

// The class library's Format: %s %d %u %x %X %f %g %e %n %p %% with optional index,
// "-" flag, width and precision ("%-10.3s", "%*d" is not supported). A mismatch between a
// specifier and its argument raises EConvertError (SInvalidFormat / SArgumentMissing).
std::string Format(const std::string& fmt, std::initializer_list<TVarRec> args);
std::string Format(const std::string& fmt, const std::vector<TVarRec>& args);

}  // namespace qv
