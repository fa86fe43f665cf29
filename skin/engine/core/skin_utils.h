// Small portable routines of the skin library: words of skin values, lines of a text,
// integer conversion with the class library's rules, a file's bytes, paths of the skin
// directory and rectangles. No windows.h.
#pragma once
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pixel_view.h"
#include "rtl/ascii_case.h"  // UpperCase, SameText

namespace qv::skin {

using TacCharSet = std::bitset<256>;
TacCharSet MakeCharSet(std::string_view chars);

bool InCharSet(char ch, const TacCharSet& set);
// Words are maximal runs of characters outside Delims; positions are 1-based.
int NthWordPos(int n, std::string_view s, const TacCharSet& delims);
std::string NthWord(int n, std::string_view s, const TacCharSet& delims);
int CountWords(std::string_view s, const TacCharSet& delims);
std::string RemoveChar(std::string_view s, char ch);

bool ContainsText(std::string_view s, std::string_view part);  // case-sensitive substring

// Integer text as the class library reads it: optional leading blanks, optional sign,
// decimal digits, or hexadecimal after "$", "0x"/"0X" (more than two characters in all)
// ; nothing after the digits. Hexadecimal takes up to 32 bits and wraps to a signed
// value ("$FFFFFFFF" is -1); decimal must fit 32 bits.
std::optional<int32_t> TryStrToInt(std::string_view s);
// As TryStrToInt, raising EacSkinConvertError "'%s' ist kein gültiger Integerwert".
int32_t StrToInt(std::string_view s);
std::string ConvertErrorText(std::string_view s);
// A decimal number with "." as separator, whatever the locale; nullopt when it does not convert.
std::optional<double> TryStrToFloatDot(std::string_view s);

// Splits a text into lines at CR LF, LF or CR.
std::vector<std::string> SplitLines(std::string_view text);

// The whole file's bytes into `out` (sized once from the file's length); false when the
// file cannot be opened.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);

// Paths. The executable's folder is passed in (with its trailing backslash) so that the
// rule can be used and tested without a running program.
std::string NormalizeFolderPath(const std::string& path);
std::string ResolveSkinDirectory(const std::string& skinDirectory, const std::string& appDirectory);

// Rectangles (Win32 layout): the pixel routines' rectangle, under the skin library's name.
using TacRect = PixRect;
inline TacRect MakeRect(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }
int32_t RectWidth(const TacRect& r, bool nonNegative = false);
int32_t RectHeight(const TacRect& r, bool nonNegative = false);
bool RectInRect(const TacRect& outer, const TacRect& inner);

}  // namespace qv::skin