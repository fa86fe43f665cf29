// The class library's number text syntax: for integers optional blanks before, a sign, "$"
// or "0x" for hexadecimal; for reals a decimal number with "." as separator. Portable (no
// windows.h): the portable skin-engine core reads skin values with the same rules.
#pragma once
#include <cstdint>
#include <string_view>

namespace qv {

// 32-bit: decimal within the signed range; hexadecimal takes the full 32 bits ("$FFFFFFFF"
// is -1). False when the text is not such a number.
bool TryTextToInt(std::string_view s, int32_t& value);
// 64-bit, likewise.
bool TryTextToInt64(std::string_view s, int64_t& value);
// A real: [blanks] [sign] digits [. digits] [E [sign] digits] [blanks], with at least one
// digit before the exponent and "." whatever the locale; false for any other text and for a
// value out of the double's range (no "INF" or "NAN").
bool TryTextToFloat(std::string_view s, double& value);

}  // namespace qv
