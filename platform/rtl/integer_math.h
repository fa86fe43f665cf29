// Whole-number arithmetic of the class library: reals rounded or cut to integers, and MulDiv.
// Portable (no windows.h): the skin engine's and the decorative set's portable cores use it.
#pragma once
#include <cstdint>

namespace qv {

// Rounds to the nearest integer, halves to the even neighbour (banker's rounding), whatever
// the floating-point rounding mode. NaN gives 0; values beyond the range are clamped to it.
int64_t Round(double v);
// The same to 32 bits: what pixel, layout and animation arithmetic rounds with.
int32_t RoundHalfEven(double v);
int64_t Trunc(double v);
// As the system's: a x b / c in 64 bits, rounded (halves away from zero); -1 when c is 0 or
// the result does not fit.
int MulDiv(int a, int b, int c);

}  // namespace qv
