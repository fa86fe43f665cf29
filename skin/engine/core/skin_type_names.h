// The stored names of the skin library's small enumerations and sets, in order.
#pragma once
#include <string>
#include <vector>

namespace qv::skin {

inline const std::vector<std::string>& DisabledKindNames() {
  static const std::vector<std::string> n{"dkBlended", "dkGrayed"};
  return n;
}
inline const std::vector<std::string>& DisabledGlyphKindNames() {
  static const std::vector<std::string> n{"dgBlended", "dgGrayed"};
  return n;
}
inline const std::vector<std::string>& AnimatEventNames() {
  static const std::vector<std::string> n{"aeMouseEnter", "aeMouseLeave", "aeMouseDown", "aeMouseUp", "aeGlobalDef"};
  return n;
}

}  // namespace qv::skin
