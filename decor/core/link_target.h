// What a link of the decorative labels opens: its target text completed to an address.
#pragma once
#include <cstddef>
#include <string>

namespace qv::decor {

// The target a link opens: without a colon, "www..." gets "http://" (unless NoHttp),
// "ftp..." gets "ftp://", and a text whose first "@" is not its first character gets
// "mailto:"; anything else is used unchanged. For narrow and wide text alike.
template <class S>
S LinkURL(const S& Target, bool NoHttp) {
  using Ch = typename S::value_type;
  auto lit = [](const char* a) {
    S out;
    while (*a) out.push_back(static_cast<Ch>(*a++));
    return out;
  };
  if (Target.find(static_cast<Ch>(':')) != S::npos) return Target;
  if (Target.compare(0, 3, lit("www")) == 0) return NoHttp ? Target : lit("http://") + Target;
  if (Target.compare(0, 3, lit("ftp")) == 0) return lit("ftp://") + Target;
  size_t at = Target.find(static_cast<Ch>('@'));
  if (at != S::npos && at >= 1) return lit("mailto:") + Target;
  return Target;
}
inline std::string LinkURL(const char* Target, bool NoHttp) { return LinkURL(std::string(Target), NoHttp); }

}  // namespace qv::decor
