// Reals rounded to integers and MulDiv.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rtl/integer_math.h"

using namespace qv;

namespace {

TEST(RtlRound, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double v;
    int64_t r;
  };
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

TEST(RtlMulDiv, RoundsAndFlagsDivisionByZero) {
  EXPECT_EQ(qv::MulDiv(10, 3, 4), 8);  // 7.5 rounds away from zero
  EXPECT_EQ(qv::MulDiv(100000, 100000, 100000), 100000);
  EXPECT_EQ(qv::MulDiv(1, 2, 0), -1);
}

}  // namespace
