// Whole-number arithmetic (declared in rtl/integer_math.h).
#include "rtl/integer_math.h"

#include <windows.h>

#include <cmath>
#include <limits>

namespace qv {

int64_t Round(double v) {
  if (std::isnan(v)) return 0;
  double r = std::nearbyint(v);  // the default rounding mode sends halves to the even side
  if (r >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (r <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

int64_t Trunc(double v) {
  if (std::isnan(v)) return 0;
  double r = std::trunc(v);
  if (r >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (r <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

int MulDiv(int a, int b, int c) { return ::MulDiv(a, b, c); }

}  // namespace qv
