// The frames of a button's glyph: a strip of NumGlyphs pictures of equal width side by side
// (up, disabled, pressed, down), of which a button shows one at a time.
#pragma once
#include <windows.h>

#include <algorithm>

#include "gui/graphics/graphics.h"

namespace qv {

// One frame of a strip Width x Height that holds NumGlyphs frames (a count below one means
// a single frame): Width / NumGlyphs by Height.
inline SIZE GlyphFrameSize(int Width, int Height, int NumGlyphs) {
  return SIZE{Width / std::max(NumGlyphs, 1), Height};
}

// One frame of Glyph; nothing (0 x 0) without a glyph or for an empty one.
inline SIZE GlyphFrameSize(const TBitmap* Glyph, int NumGlyphs) {
  if (!Glyph || Glyph->Empty()) return SIZE{0, 0};
  return GlyphFrameSize(Glyph->Width(), Glyph->Height(), NumGlyphs);
}

}  // namespace qv
