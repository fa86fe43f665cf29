// Whole-number arithmetic (declared in rtl/integer_math.h).
#include "rtl/integer_math.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace qv {

namespace {

// Nearest whole number, halves to the even neighbour; also when the program (or a library
// it calls) left another rounding mode set.
double TiesToEven(double v) {
  // nearbyint follows the current rounding mode, so it gives ties to even only in this one.
  if (std::fegetround() == FE_TONEAREST) return std::nearbyint(v);
  const double f = std::floor(v);
  const double d = v - f;
  // At exactly one half the even neighbour wins: 2.5 stays at f = 2, 3.5 goes to 4, and -2.5 has f
  // = -3, which is odd, so it becomes -2.
  return d > 0.5 ? f + 1 : d < 0.5 ? f : (std::fmod(f, 2.0) == 0 ? f : f + 1);
}

}  // namespace

int64_t Round(double v) {
  if (std::isnan(v)) return 0;
  double r = TiesToEven(v);
  // The literal is 2^63 as a double, one past the largest int64_t. Casting it would be undefined,
  // so the limits are tested first.
  if (r >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (r <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

int32_t RoundHalfEven(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(TiesToEven(v));
}

int64_t Trunc(double v) {
  if (std::isnan(v)) return 0;
  double r = std::trunc(v);
  if (r >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (r <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t p = static_cast<int64_t>(a) * b;
  const bool negative = (p < 0) != (c < 0);
  const uint64_t up = p < 0 ? static_cast<uint64_t>(-(p + 1)) + 1 : static_cast<uint64_t>(p);
  const uint64_t uc = c < 0 ? static_cast<uint64_t>(-(static_cast<int64_t>(c))) : static_cast<uint64_t>(c);
  // Adding half the divisor to the magnitudes rounds halves away from zero: 5 x 1 / 2 gives (5 +
  // 1) / 2 = 3, and -5 gives -3.
  const uint64_t q = (up + uc / 2) / uc;
  // A quotient of exactly -2^31 is refused too. As -1 is also an ordinary result, callers cannot
  // tell it from a failure.
  if (q > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return -1;
  return negative ? -static_cast<int32_t>(q) : static_cast<int32_t>(q);
}

}  // namespace qv
