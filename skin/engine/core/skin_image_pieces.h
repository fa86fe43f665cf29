// The pieces of a skin image's frame as its painters walk them: the tiles of a piece, the
// frame's pieces in painting order, an image's own border widths and a stretched side or
// centre. Used by the skin image painters only (skin_image_paint.cpp,
// skin_image_on_bitmap.cpp, skin_image_region_runs.cpp, bitmap_by_margins.cpp). No windows.h.
#pragma once
#include <algorithm>
#include <cstdint>

#include "core/nine_part_layout.h"
#include "core/pixel_view.h"
#include "core/skin_image_paint.h"
#include "core/skin_records.h"

namespace qv::skin::nine_part {

// Calls piece(dstX, dstY, w, h, srcX, srcY) for tiles of a pw x ph piece at (sx, sy) over
// [x0, x1) x [y0, y1), the last column and row cut. A piece without size tiles nothing.
template <typename F>
void Tile(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t sx, int32_t sy, int32_t pw, int32_t ph, F piece) {
  if (pw <= 0 || ph <= 0) return;
  for (int64_t y = y0; y < y1; y += ph) {
    const int64_t h = std::min<int64_t>(ph, y1 - y);
    for (int64_t x = x0; x < x1; x += pw) {
      const int64_t w = std::min<int64_t>(pw, x1 - x);
      piece(x, y, w, h, sx, sy);
    }
  }
}

// The pieces of a frame in painting order, for every painter of a frame: Painter has
// Corner(piece) and Side(piece). No side overlaps a corner or another side (the bands of an
// axis never overlap); corners overlap one another only where the border widths, cut to the
// area, leave the middle band empty: then the later corner covers the earlier one, in this
// order top-left, bottom-left, bottom-right, top-right.
template <class Painter>
void PaintFramePieces(const FrameMap& f, bool centre, const Painter& p) {
  p.Corner(f.Corner(kTopLeft));
  p.Side(f.Side(kLeftSide));
  p.Side(f.Side(kTopSide));
  p.Corner(f.Corner(kBottomLeft));
  p.Side(f.Side(kBottomSide));
  p.Corner(f.Corner(kBottomRight));
  p.Corner(f.Corner(kTopRight));
  p.Side(f.Side(kRightSide));
  if (centre) p.Side(f.Centre());
}


// An image's own border widths, negative ones as 0.
inline SkinBorderWidths OwnBorderWidths(const TsMaskData& m) {
  return {std::max<int32_t>(m.WL, 0), std::max<int32_t>(m.WT, 0), std::max<int32_t>(m.WR, 0),
          std::max<int32_t>(m.WB, 0)};
}

// A stretched side or centre: laid over what lies below where both the frame and the piece
// have an alpha channel, else stretched as it is.
void StretchFramePiece(const PixelView& bmp, const PixelView& src, const FramePiece& p, bool translucent);

}  // namespace qv::skin::nine_part
