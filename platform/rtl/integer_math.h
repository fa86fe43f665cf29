// Whole-number arithmetic of the class library: reals rounded or cut to integers, and MulDiv.
#pragma once
#include <cstdint>

namespace qv {

// Rounds to the nearest integer, halves to the even neighbour (banker's rounding).
int64_t Round(double v);
int64_t Trunc(double v);
int MulDiv(int a, int b, int c);  // as the system's: rounded, -1 on division by zero

}  // namespace qv
