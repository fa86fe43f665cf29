/*
 * Places a glyph and a caption inside a rectangle. Across the layout's direction each part is
 * centred alone; along it, margin and spacing are settled first and the positions follow from
 * them. All positions are relative to Client until its corner is added at the end.
 */
#include "gui/buttons/button_layout.h"

#include "gui/graphics/rect_size.h"

namespace qv {

void LayOutGlyphAndCaption(const RECT& Client, SIZE Glyph, SIZE Caption, TButtonLayout Layout, int Margin,
                           int Spacing, RECT& GlyphRect, RECT& CaptionRect) {
  const int cw = RectWidth(Client), ch = RectHeight(Client);
  const bool horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
  POINT gp{0, 0}, tp{0, 0};
  if (horizontal) {
    gp.y = (ch - Glyph.cy + 1) / 2;
    tp.y = (ch - Caption.cy + 1) / 2;
  } else {
    gp.x = (cw - Glyph.cx + 1) / 2;
    tp.x = (cw - Caption.cx + 1) / 2;
  }
  int margin = Margin, spacing = Spacing;
  // Must come before the -1 tests: a lone 16-pixel glyph in 75 pixels then gets margin (75 - 16) /
  // 2 = 29 instead of a third of the room.
  if (Caption.cx <= 0 || Glyph.cx == 0) spacing = 0;
  const int total = horizontal ? cw : ch;
  const int gsize = horizontal ? Glyph.cx : Glyph.cy;
  const int tsize = horizontal ? Caption.cx : Caption.cy;
  if (margin == -1) {
    if (spacing == -1) {
      margin = (total - gsize - tsize) / 3;
      spacing = margin;
    } else {
      // Width 75, glyph 16, caption 30, spacing 4: margin is 25 / 2 = 12, so with blGlyphLeft the
      // glyph starts at 12 and the caption at 32. Parts too large for Client give a negative
      // margin and stick out.
      margin = (total - gsize - tsize - spacing) / 2;
    }
  } else if (spacing == -1) {
    spacing = (total - margin - gsize - tsize) / 2;
  }
  int gpos = 0, tpos = 0;
  switch (Layout) {
    case blGlyphLeft:
    case blGlyphTop:
      gpos = margin;
      tpos = gpos + gsize + spacing;
      break;
    case blGlyphRight:
    case blGlyphBottom:
      // Measured from the far edge: the same numbers put the glyph at 47 and the caption at 13.
      gpos = total - margin - gsize;
      tpos = gpos - spacing - tsize;
      break;
  }
  (horizontal ? gp.x : gp.y) = gpos;
  (horizontal ? tp.x : tp.y) = tpos;
  GlyphRect = RECT{Client.left + gp.x, Client.top + gp.y, Client.left + gp.x + Glyph.cx, Client.top + gp.y + Glyph.cy};
  CaptionRect = RECT{Client.left + tp.x, Client.top + tp.y, Client.left + tp.x + Caption.cx,
                     Client.top + tp.y + Caption.cy};
}

}  // namespace qv
