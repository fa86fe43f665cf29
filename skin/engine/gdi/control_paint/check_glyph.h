// The check glyphs of the skin (BOXCHECKED, RADIOUNCHECKED, ...): the size of one state
// frame as the image painter draws it, for the check boxes and radio buttons that place it.
#pragma once
#include <windows.h>

#include <algorithm>

#include "core/skin_records.h"

namespace qv::skin {

// One state frame of a check glyph: the strip's states lie side by side, and its rows are
// what the mask type says (one row for type 0, the picture over its mask for type 1); a
// picture of the skin's own without a frame count is one frame.
inline SIZE CheckGlyphFrameSize(const TsMaskData& m) {
  const int width = m.ImageCount > 0 ? MaskFrameWidth(m) : (m.Bmp ? RectWidth(m.R) : 0);
  return SIZE{std::max(width, 0), std::max(MaskFrameHeight(m), 0)};
}

// Whether a button type (BS_* & $F) is a radio button.
inline bool IsRadioButtonType(LONG ButtonType) {
  const LONG type = ButtonType & 0xF;
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON || type == 12;
}

}  // namespace qv::skin
