// A skin image's border painted over a whole window's picture, with the runs of its corners'
// holes that the window's region leaves out. No windows.h.
#pragma once
#include <cstdint>

#include "core/bg_source.h"
#include "core/pixel_view.h"
#include "core/skin_records.h"

namespace qv::skin {

class TacSkinTables;

// A border image over a whole picture in nine parts. With cutOuts, the runs of hole pixels
// of the corner pieces (rectangles one row high, picture coordinates) are appended: the
// window glue removes them from the window's region. A plain frame with an alpha channel
// (a PNG image) is laid over the picture, and the clear pixels of its corners are cut out
// too. With `under` (what lies behind the picture, seen from it), the corner pieces fill
// their holes from it and lay their partly covered pixels over it.
void PaintSkinImageOnBitmap(const PixelView& bmp, TAOR* cutOuts, bool drawCentre, const TacSkinTables& tables,
                            const TsMaskData& image, int32_t state, const TacBgSource* under = nullptr);

}  // namespace qv::skin
