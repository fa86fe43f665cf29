/*
 * Turns the holes in the top or bottom corner areas of an image's first frame into one-row
 * rectangles in window coordinates. The collector for a whole frame calls the one-border collector
 * twice, top first, and both append to the same list without clearing it.
 */
#include "core/skin_image_region_runs.h"

#include <algorithm>

#include "core/pixel_blits.h"
#include "core/pixel_math.h"
#include "core/skin_image_paint.h"
#include "core/skin_image_pieces.h"
#include "core/skin_loader.h"

namespace qv::skin {

using namespace nine_part;

void CollectTransparentRuns(TAOR& runs, int32_t width, const TacSkinTables& tables, const TsMaskData& m, int32_t y,
                            bool bottom) {
  const PixelView src = SkinImagePixels(tables, m);
  if (!src.Valid()) return;
  const int32_t fw = MaskFrameWidth(m), fh = MaskFrameHeight(m);
  const auto [wl, wt, wr, wb] = OwnBorderWidths(m);
  if (fw <= 0 || fh <= 0) return;
  const int32_t rows = bottom ? wb : wt;
  const int64_t firstRow = bottom ? int64_t(m.R.Top) + fh - wb : m.R.Top;
  // The border rows must all lie inside the picture, else the border adds nothing; this also keeps
  // the row access below in bounds.
  if (firstRow < 0 || firstRow + rows > src.Height) return;
  auto scan = [&](const uint32_t* row, int64_t c0, int64_t c1, int64_t shift, int32_t ry) {
    c0 = std::max<int64_t>(c0, 0);
    int64_t start = -1;
    // The loop runs one step past the last column, where nothing counts as a hole, so a run
    // reaching the edge is closed too.
    for (int64_t c = c0; c <= c1; ++c) {
      const int64_t sx = int64_t(m.R.Left) + c;
      const bool hole = c < c1 && sx >= 0 && sx < src.Width && IsExactHole(row[sx]);
      if (hole && start < 0) start = c;
      if (!hole && start >= 0) {
        runs.push_back({Clamp32(start + shift), ry, Clamp32(c + shift), Clamp32(int64_t(ry) + 1)});
        start = -1;
      }
    }
  };
  for (int32_t r = 0; r < rows; ++r) {
    const uint32_t* row = src.Row(int32_t(firstRow + r));
    const int32_t ry = Clamp32(int64_t(y) + r);
    scan(row, 0, std::min(wl, fw), 0, ry);
    // With a frame 100 wide, a right border of 10 and a window of 300, columns 90 to 99 are moved
    // by 200 to 290 to 299.
    scan(row, int64_t(fw) - wr, fw, int64_t(width) - fw, ry);
  }
}

void CollectFrameTransparentRuns(TAOR& runs, int32_t width, int32_t height, const TacSkinTables& tables,
                                 const TsMaskData& m) {
  CollectTransparentRuns(runs, width, tables, m, 0, false);
  CollectTransparentRuns(runs, width, tables, m, Clamp32(int64_t(height) - m.WB), true);
}

}  // namespace qv::skin
