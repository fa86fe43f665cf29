#include "rtl/profile_text.h"

#include <cstring>

#include "rtl/ascii_case.h"

namespace qv {

namespace {

// The characters the profile functions drop around lines, names and values.
bool ProfileSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A'; }

bool SameName(const char* p, size_t n, std::string_view name) { return SameText(std::string_view(p, n), name); }

// A name or value ends at its first zero byte, as the profile functions keep it.
size_t UpToZero(const char* p, size_t n) {
  const void* zero = n ? std::memchr(p, '\0', n) : nullptr;
  return zero ? static_cast<size_t>(static_cast<const char*>(zero) - p) : n;
}

}  // namespace

std::string ProfileTextValue(std::string_view Text, std::string_view Section, std::string_view Key,
                             const std::string& Default) {
  const char* s = Text.data();
  const size_t size = Text.size();
  bool inSection = false;
  size_t pos = 0;
  while (pos < size) {
    size_t start = pos;
    size_t end = Text.find_first_of("\r\n", pos);
    end = end == std::string_view::npos ? size : end + 1;
    pos = end;
    while (start < end && ProfileSpace(s[start])) ++start;
    while (end > start && ProfileSpace(s[end - 1])) --end;
    if (start >= end) continue;

    if (s[start] == '[') {
      // The section's name runs up to the line's last "]".
      size_t close = end - 1;
      while (close > start && s[close] != ']') --close;
      if (close > start) {
        // Only the first section of the name is looked in.
        if (inSection) return Default;
        size_t b = start + 1, e = close;
        while (b < e && ProfileSpace(s[b])) ++b;
        while (e > b && ProfileSpace(s[e - 1])) --e;
        inSection = SameName(s + b, UpToZero(s + b, e - b), Section);
        continue;
      }
      // "[" without "]" is read as a key line.
    }
    if (!inSection) continue;

    const void* found = std::memchr(s + start, '=', end - start);
    const bool hasValue = found != nullptr;
    const size_t equals = hasValue ? static_cast<size_t>(static_cast<const char*>(found) - s) : end;
    size_t nameEnd = equals;
    while (nameEnd > start && ProfileSpace(s[nameEnd - 1])) --nameEnd;
    if (!SameName(s + start, UpToZero(s + start, nameEnd - start), Key)) continue;
    if (!hasValue) return Default;

    size_t vb = equals + 1;
    while (vb < end && ProfileSpace(s[vb])) ++vb;
    std::string v(s + vb, UpToZero(s + vb, end - vb));
    // One pair of enclosing quotes goes, with the buffer's 2047 characters as the
    // profile functions count them: the closing quote is dropped only when the rest fits.
    constexpr size_t kBuffer = 2048;
    const bool quoted = v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0];
    if (quoted) v.erase(0, 1);
    const size_t rest = v.size();
    if (v.size() > kBuffer - 1) v.resize(kBuffer - 1);
    if (quoted && kBuffer >= rest && !v.empty()) v.pop_back();
    return v;
  }
  return Default;
}

}  // namespace qv
