// The decorative set's own texts, the strings 65301 to 65303 of its string table.
#pragma once

namespace qv::decor {

inline constexpr const char* SDCRIntervalNotCompatible = "Interval not compatible with MinInterval property!";  // 65301
inline constexpr const char* SDCROpenURL = "&Open URL";  // 65302
inline constexpr const char* SDCRCopyURL = "&Copy URL";  // 65303

}  // namespace qv::decor
