/*
 * Builds, compares and hands over window regions, with ownership as the common thread: a region
 * passed to HandWindowRegion or HandWindowRegionIfChanged ends up with the system or deleted,
 * while WindowRegionEquals only reads it. HandWindowRegionIfChanged asks WindowRegionEquals first
 * and calls HandWindowRegion only for a difference.
 */
#include "gdi/layered/window_region_win.h"

#include <algorithm>
#include <vector>

namespace qv::skin {

HRGN RegionWithoutCutOuts(const TAOR& CutOuts, int32_t Width, int32_t Height) {
  if (Width <= 0 || Height <= 0) return nullptr;
  // The rectangle is split into bands at every top and bottom of a cut-out; in each band the
  // cut-outs that span it are taken out of the row, and what is left of the row goes into the
  // region's rectangles. The system joins them into its own bands.
  std::vector<int32_t> edges{0, Height};
  for (const TacRect& r : CutOuts)
    if (r.Right > r.Left && r.Bottom > r.Top) {
      // Clamping keeps the bands inside the rectangle. For 100 x 50 and a cut-out from (10,10) to
      // (30,20) the edges are 0, 10, 20, 50, which gives a full row, the pieces 0..10 and 30..100,
      // and another full row.
      edges.push_back(std::clamp(r.Top, 0, Height));
      edges.push_back(std::clamp(r.Bottom, 0, Height));
    }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<RECT> rects;
  std::vector<std::pair<int32_t, int32_t>> gaps;
  for (size_t b = 0; b + 1 < edges.size(); ++b) {
    const int32_t top = edges[b], bottom = edges[b + 1];
    gaps.clear();
    for (const TacRect& r : CutOuts)
      if (r.Right > r.Left && r.Top <= top && r.Bottom >= bottom) gaps.emplace_back(r.Left, r.Right);
    // Sorted by left side, so one pass from left to right finds the free pieces.
    std::sort(gaps.begin(), gaps.end());
    int32_t x = 0;
    for (const auto& [l, r] : gaps) {
      if (l > x) rects.push_back(RECT{x, top, std::min(l, Width), bottom});
      // The maximum keeps x from moving back when a gap lies inside an earlier one: after 10..60,
      // a gap 20..30 leaves x at 60.
      x = std::max(x, r);
      if (x >= Width) break;
    }
    if (x < Width) rects.push_back(RECT{x, top, Width, bottom});
  }
  rects.erase(std::remove_if(rects.begin(), rects.end(), [](const RECT& r) { return r.right <= r.left; }),
              rects.end());
  std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
  header->dwSize = sizeof(RGNDATAHEADER);
  header->iType = RDH_RECTANGLES;
  header->nCount = static_cast<DWORD>(rects.size());
  header->nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  header->rcBound = RECT{0, 0, Width, Height};
  if (!rects.empty()) std::copy(rects.begin(), rects.end(), reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER)));
  return ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
}

bool HandWindowRegion(HWND Wnd, HRGN Region, bool Redraw) {
  if (SetWindowRgn(Wnd, Region, Redraw ? TRUE : FALSE)) return true;
  if (Region) DeleteObject(Region);
  return false;
}

bool WindowRegionEquals(HWND Wnd, HRGN Region, int32_t Width, int32_t Height) {
  // GetWindowRgn copies into an existing region, so an empty one is made for it.
  HRGN current = CreateRectRgn(0, 0, 0, 0);
  bool same;
  if (GetWindowRgn(Wnd, current) == ERROR) {
    RECT box{};
    // SIMPLEREGION means a single rectangle. With the default size of 0 x 0 only a nil Region
    // matches a window that has none.
    same = !Region || (Width > 0 && Height > 0 && GetRgnBox(Region, &box) == SIMPLEREGION && box.left <= 0 &&
                       box.top <= 0 && box.right >= Width && box.bottom >= Height);
  } else {
    same = Region && EqualRgn(current, Region);
  }
  DeleteObject(current);
  return same;
}

bool HandWindowRegionIfChanged(HWND Wnd, HRGN Region, bool Redraw) {
  // No size is passed, so a plain rectangle covering a window without a region still counts as a
  // change and is set.
  if (WindowRegionEquals(Wnd, Region)) {
    if (Region) DeleteObject(Region);
    return false;
  }
  return HandWindowRegion(Wnd, Region, Redraw);
}

HRGN CopyOfWindowRegion(HWND Wnd) {
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  if (GetWindowRgn(Wnd, rgn) != ERROR) return rgn;
  DeleteObject(rgn);
  return nullptr;
}

}  // namespace qv::skin
