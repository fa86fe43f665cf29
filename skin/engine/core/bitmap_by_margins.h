// A picture copied over a rectangle in nine parts by two sets of margins: the corners as
// they are, the sides and the centre tiled or stretched. No windows.h.
#pragma once
#include <cstdint>

#include "core/pixel_view.h"

namespace qv::skin {

// Nine-part copy of SrcRect over DstRect with outer and inner margins (Left, Top, Right,
// Bottom); SideModes and centreMode: 0 tile, 1 stretch.
void DrawBitmapByMargins(const PixelView& dst, const PixelView& src, PixRect dstRect, PixRect srcRect,
                         PixRect margins, PixRect innerMargins, PixRect sideModes, int32_t centreMode,
                         bool drawCentre);

}  // namespace qv::skin
