// Small portable routines of the skin library: words of skin values, lines of a text,
// integer conversion with the class library's rules, a file's bytes, paths of the skin
// directory and rectangles. No windows.h.
#pragma once
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/sse2.h"  // ForEachLine

#include "core/pixel_view.h"
#include "rtl/ascii_case.h"  // UpperCase, SameText
#include "rtl/number_text.h"  // TryTextToInt
#include "rtl/unset_allocator.h"  // TacUnsetBytes

namespace qv::skin {

// A hash of a name for the tables' open addressing, eight bytes a step, each byte and-ed
// with `byteMask` first (0xDF: a letter counts as its capital; other bytes that then meet
// only share a hash, the names are compared after it). A name of eight bytes or more ends
// with its last eight bytes, a shorter one is one step. `seed` chains names.
constexpr uint32_t HashName(std::string_view s, uint8_t byteMask = 0xFF, uint64_t seed = 0) {
  const uint64_t mask = byteMask * 0x0101010101010101ull;
  auto word = [s](size_t at, size_t n) {  // n <= 8 bytes from `at`, the first lowest
    uint64_t w = 0;
    if constexpr (std::endian::native == std::endian::little)
      if (!std::is_constant_evaluated()) {
        // The same word in a few loads: two that overlap put the same bytes in the same
        // places, so or-ing them changes nothing.
        const char* p = s.data() + at;
        if (n == 8) {
          std::memcpy(&w, p, 8);
        } else if (n >= 4) {
          uint32_t lo, hi;
          std::memcpy(&lo, p, 4);
          std::memcpy(&hi, p + n - 4, 4);
          w = lo | (uint64_t(hi) << (8 * (n - 4)));
        } else if (n > 0) {
          w = uint64_t(static_cast<uint8_t>(p[0])) | uint64_t(static_cast<uint8_t>(p[n / 2])) << (8 * (n / 2)) |
              uint64_t(static_cast<uint8_t>(p[n - 1])) << (8 * (n - 1));
        }
        return w;
      }
    for (size_t k = 0; k < n; ++k) w |= uint64_t(static_cast<uint8_t>(s[at + k])) << (8 * k);
    return w;
  };
  auto mix = [](uint64_t h) {
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
  };
  uint64_t h = seed ^ s.size();
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) h = mix(h ^ (word(i, 8) & mask));
  if (i < s.size()) h = mix(h ^ ((s.size() >= 8 ? word(s.size() - 8, 8) : word(0, s.size())) & mask));
  return static_cast<uint32_t>(h ^ (h >> 32));
}

// Names compared without regard to case; most are written alike, so a plain compare first.
inline bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0 || SameText(a, b));
}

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
// The common form, an optional "-" and one to nine decimal digits (never beyond 32 bits), is
// read in place; the other texts go to the class library's full rules.
inline std::optional<int32_t> TryStrToInt(std::string_view s) {
  const bool negative = !s.empty() && s[0] == '-';
  const size_t from = negative ? 1 : 0;
  if (s.size() > from && s.size() - from <= 9) {
    int32_t v = 0;
    size_t i = from;
    for (; i < s.size(); ++i) {
      const unsigned d = static_cast<unsigned char>(s[i]) - unsigned('0');
      if (d > 9) break;
      v = v * 10 + static_cast<int32_t>(d);
    }
    if (i == s.size()) return negative ? -v : v;
  }
  int32_t v;
  if (!TryTextToInt(s, v)) return std::nullopt;
  return v;
}
// As TryStrToInt, raising EacSkinConvertError "'%s' ist kein gültiger Integerwert".
[[noreturn]] void RaiseConvertError(std::string_view s);
inline int32_t StrToInt(std::string_view s) {
  if (const auto v = TryStrToInt(s)) return *v;
  RaiseConvertError(s);
}
std::string ConvertErrorText(std::string_view s);

// Calls f(line) for every line of `text` in order: lines end at CR LF, LF or CR (the ends
// are not passed on), empty lines included; after a line end that closes the text there is
// no further line. Where SSE2 is at hand the text is looked at sixteen bytes a step, every CR
// and LF of a step found in one mask (a skin text has CR LF ends: a search for each kind
// would run twice per line); the bytes after the last whole step one by one.
template <class F>
void ForEachLine(std::string_view text, F f) {
  const char* const base = text.data();
  const size_t n = text.size();
  size_t at = 0;  // where the next line starts
  // A CR or LF at `e`: the line before it, unless it is the LF of a CR LF already taken.
  auto end = [&](size_t e) {
    if (e < at) return;
    f(std::string_view(base + at, e - at));
    at = e + (base[e] == '\r' && e + 1 < n && base[e + 1] == '\n' ? 2 : 1);
  };
  size_t i = 0;
#ifdef QV_SSE2
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
    for (auto ends = static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
         ends != 0; ends &= ends - 1)
      end(i + static_cast<size_t>(std::countr_zero(ends)));
  }
#endif
  for (; i < n; ++i)
    if (base[i] == '\n' || base[i] == '\r') end(i);
  if (at < n) f(std::string_view(base + at, n - at));
}

// Splits a text into lines at CR LF, LF or CR (ForEachLine's lines).
std::vector<std::string> SplitLines(std::string_view text);

// Bytes read or inflated over whole right after they are sized (rtl/unset_allocator.h).
using TacUnsetBytes = std::vector<uint8_t, UnsetAllocator<uint8_t>>;

// The whole file's bytes into `out` (sized once from the file's length); false when the
// file cannot be opened.
template <class Allocator>
bool ReadFileBytes(const std::string& path, std::vector<uint8_t, Allocator>& out);
extern template bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);
extern template bool ReadFileBytes(const std::string& path, TacUnsetBytes& out);

// Paths. The executable's folder is passed in (with its trailing backslash) so that the
// rule can be used and tested without a running program.
// A folder ending in one backslash (a trailing "/" becomes "\"), a lone letter as that
// drive's root; empty stays empty.
std::string NormalizeFolderPath(const std::string& path);
std::string ResolveSkinDirectory(const std::string& skinDirectory, const std::string& appDirectory);

// Rectangles (Win32 layout): the pixel routines' rectangle, under the skin library's name.
using TacRect = PixRect;
inline TacRect MakeRect(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }
int32_t RectWidth(const TacRect& r, bool nonNegative = false);
int32_t RectHeight(const TacRect& r, bool nonNegative = false);
bool RectInRect(const TacRect& outer, const TacRect& inner);

}  // namespace qv::skin