// The names of the skin's sections that the loader, the tables and the painters ask for in
// several places. A section's name is matched without regard to case.
#pragma once

namespace qv::skin {

// The skin's global section: its frame measures, shadows and colours, and the images that
// belong to no control (title-button icons, the size grip, check and radio glyphs).
inline constexpr const char* kGlobalInfoSection = "GLOBALINFO";

}  // namespace qv::skin
