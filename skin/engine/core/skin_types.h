// Small types that the skin tables and the painters share.
#pragma once
#include <cstdint>

namespace qv::skin {

// The platform's "no colour" value.
inline constexpr uint32_t kClNone = 0x1FFFFFFF;

// How a disabled control is drawn: a set of these elements (one bit each, see SetOf).
enum TsDisabledKindItem { dkBlended, dkGrayed };
using TsDisabledKind = uint8_t;

// The bit of one element in a set of up to eight elements.
template <typename E>
constexpr uint8_t SetOf(E e) {
  return static_cast<uint8_t>(1u << static_cast<unsigned>(e));
}

}  // namespace qv::skin