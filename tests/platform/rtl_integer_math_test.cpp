// Reals rounded to integers and MulDiv.
#include <gtest/gtest.h>

#include <windows.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "rtl/integer_math.h"

using namespace qv;

namespace {

// Checks rounding and scaling where a plain conversion would go wrong: exact halves, NaN,
// infinities, results too large for the type and a changed floating-point mode. MulDiv is held
// against fixed results and the Windows function of the same name.
TEST(RtlRound, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double v;
    int64_t r;
  };
  // 2.4999 and 2.5001 lie on either side of a half and go to the nearest integer; only an exact
  // half looks for the even one.
  const Case cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {3.5, 4},  {-0.5, 0}, {-1.5, -2},
                        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7}};
  for (const Case& c : cases) EXPECT_EQ(Round(c.v), c.r) << c.v;
  EXPECT_EQ(Trunc(-2.7), -2);
  EXPECT_EQ(Trunc(2.7), 2);
  // Values with no integer counterpart do not reach undefined conversions.
  EXPECT_EQ(Round(std::nan("")), 0);
  EXPECT_EQ(Round(HUGE_VAL), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Trunc(-HUGE_VAL), std::numeric_limits<int64_t>::min());
}

TEST(RtlRound, HalvesGoToTheEvenNeighbourInAnyRoundingMode) {
  struct Case {
    double v;
    int32_t r;
  };
  const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-2.5, -2}, {2.4, 2}, {2.6, 3}, {-2.6, -3}};
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    // Code relying on the current mode would fail here: upward, 2.4 would become 3.
    std::fesetround(mode);
    for (const Case& c : cases) {
      EXPECT_EQ(RoundHalfEven(c.v), c.r) << c.v << " mode " << mode;
      EXPECT_EQ(Round(c.v), c.r) << c.v << " mode " << mode;
    }
  }
  // The mode outlives the test, so later tests in this thread depend on the reset.
  std::fesetround(FE_TONEAREST);
}

TEST(RtlRound, ThirtyTwoBitsClampAndIgnoreNaN) {
  EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
  EXPECT_EQ(RoundHalfEven(HUGE_VAL), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundHalfEven(-1e300), std::numeric_limits<int32_t>::min());
  // Close to the limit but within it, so it is rounded, not clamped.
  EXPECT_EQ(RoundHalfEven(2147483646.4), 2147483646);
}

TEST(RtlMulDiv, RoundsLikeTheSystemAndFlagsWhatDoesNotFit) {
  struct {
    int a, b, c, want;
  } cases[] = {
      {10, 3, 4, 8},  // 7.5 rounds away from zero
      {100000, 100000, 100000, 100000},  // the product needs 64 bits
      {1, 255, 2, 128}, {1, -255, 2, -128}, {-3, 10, 4, -8}, {3, 10, -4, -8}, {-3, -10, -4, -8},
      {1, 2, 0, -1}, {0, 5, 0, -1}, {2147483647, 2, 1, -1}, {-2147483647 - 1, 1, 1, -1},
      {-2147483647, 1, 1, -2147483647},
  };
  for (auto c : cases) {
    // -1 reports a zero divisor or a result that does not fit. The smallest int gives -1 as well,
    // while -2147483647 passes through.
    EXPECT_EQ(qv::MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
    EXPECT_EQ(qv::MulDiv(c.a, c.b, c.c), ::MulDiv(c.a, c.b, c.c)) << "the system's, " << c.a << "*" << c.b << "/" << c.c;
  }
}

}  // namespace
