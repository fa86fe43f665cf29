// Where a button's glyph and caption stand: the one placement rule of the class library's
// glyph buttons (speed button, bitmap button), which the skinned looks of those buttons use
// as well. Pure arithmetic over sizes; nothing is measured or drawn here.
#pragma once
#include <windows.h>

#include "gui/buttons/bitbtn.h"

namespace qv {

// Glyph (one frame; 0 x 0 without) and Caption (the measured text; 0 x 0 without) placed in
// Client by Layout. Margin: pixels from the edge to the glyph (the caption, without a glyph)
// along the layout's direction; Spacing: pixels between glyph and caption (counted only when
// both are there). Margin -1 centres glyph, spacing and caption together; Spacing -1 spreads
// the room left evenly (with Margin -1 too: margin and spacing each a third of it). Across
// the layout's direction each part is centred on its own, an odd pixel going below and right.
void LayOutGlyphAndCaption(const RECT& Client, SIZE Glyph, SIZE Caption, TButtonLayout Layout, int Margin,
                           int Spacing, RECT& GlyphRect, RECT& CaptionRect);

}  // namespace qv
