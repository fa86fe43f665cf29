/*
 * Draws one frame of a button glyph, keyed on a colour read from the frame's bottom-left pixel or
 * blended. A single glyph takes its own path, where it may be greyed in place; a strip of several
 * is cut into equal widths and the state chooses the frame.
 */
#include "core/glyph_strip.h"

#include "core/bitmap32.h"
#include "core/pixel_blits.h"

namespace qv::skin {

void DrawGlyphStrip(const PixelView& g, bool fourBitGlyph, const PixelView& dst, PixRect r, int32_t numGlyphs,
                    bool enabled, TsDisabledGlyphKind disabledKind, int32_t state, int32_t blend, bool down) {
  if (!g.Valid() || !dst.Valid() || numGlyphs < 1) return;
  auto colourKey = [&](int32_t x) { return ExchangeRedBlue(g.At(x, g.Height - 1)) & 0x00FFFFFFu; };
  if (numGlyphs == 1) {
    uint32_t key = colourKey(0);
    if (enabled) {
      if (state == 0 && blend >= 1)
        BlendKeyedBitmap(dst, r.Left, r.Top, g, {0, 0, r.Width(), r.Height()}, blend / 100.0, kHoleColor);
      else
        CopyBitmapKeyed(dst, g, r.Left, r.Top, key);
      return;
    }
    if (disabledKind & SetOf(dgGrayed)) {
      GrayBitmap(g);
      // Greying rewrites the pixels of g, so the key read before it may no longer match the
      // background.
      key = colourKey(0);
    }
    if (disabledKind & SetOf(dgBlended))
      BlendKeyedBitmap(dst, r.Left, r.Top, g, {0, 0, g.Width - 1, g.Height - 1}, 0.5, ExchangeRedBlue(key));
    else
      CopyBitmapKeyed(dst, g, r.Left, r.Top, key);
    return;
  }
  const int32_t fw = g.Width / numGlyphs;
  if (fw <= 0) return;
  int32_t frame = 0;
  if (enabled && state > 2) return;
  if (enabled && state > 0) {
    const int32_t hot = fourBitGlyph ? 0 : 1;
    frame = hot;
    // A strip without the pressed frame keeps the hot one: 3 glyphs with down fail 3 < 3, so frame
    // stays at hot.
    if (state == 2 && (down ? 3 : 2) < numGlyphs) frame = down ? 3 : 2;
  }
  const PixRect fr{frame * fw, 0, frame * fw + fw - 1, g.Height - 1};
  if (!enabled && state == 0 && blend > 0) {
    BlendKeyedBitmap(dst, r.Left, r.Top, g, fr, blend / 100.0, kHoleColor);
    return;
  }
  const uint32_t key = enabled ? colourKey(fr.Left) : colourKey(0);
  CopyImageKeyedColor(dst, g, r.Left, r.Top, fr, key);
}

}  // namespace qv::skin
