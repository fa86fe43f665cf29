// Glyph strips: a button's glyph of one or more frames side by side, the frame of a state
// drawn keyed on its colour, blended or greyed. No windows.h.
#pragma once
#include <cstdint>

#include "core/pixel_view.h"
#include "core/skin_records.h"

namespace qv::skin {

// A strip of numGlyphs frames drawn at R's top-left. `glyph` is the glyph's 32-bit copy
// (greying changes it); fourBitGlyph tells that the original had 4 bits a pixel. State
// 0 normal, 1 hot, 2 pressed; blend in per cent. A count under 1 draws nothing.
void DrawGlyphStrip(const PixelView& glyph, bool fourBitGlyph, const PixelView& dst, PixRect r, int32_t numGlyphs,
                    bool enabled, TsDisabledGlyphKind disabledKind, int32_t state, int32_t blend, bool down);

}  // namespace qv::skin
