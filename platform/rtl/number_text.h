// The class library's integer text syntax: optional blanks before, a sign, "$" or "0x" for
// hexadecimal. Portable (no windows.h): the portable skin-engine core reads skin values with
// the same rules.
#pragma once
#include <cstdint>
#include <string_view>

namespace qv {

// 32-bit: decimal within the signed range; hexadecimal takes the full 32 bits ("$FFFFFFFF"
// is -1). False when the text is not such a number.
bool TryTextToInt(std::string_view s, int32_t& value);
// 64-bit, likewise.
bool TryTextToInt64(std::string_view s, int64_t& value);

}  // namespace qv
