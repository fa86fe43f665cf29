/*
 * Connects the portable gradient code with the system's GradientFill. Binding looks the function
 * up and registers a corner painter with the portable side; PaintGradient then reaches that
 * painter through the pixel code, which gets its triangles from a temporary bitmap. Corner
 * gradients therefore need BindGradientFill to have succeeded beforehand.
 */
#include "gdi/paint/gradient_fill.h"

#include <memory>

#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/pix_rect_win.h"
#include "rtl/system_function.h"

namespace qv::skin {

namespace bound {
GradientFillProc GradientFill = nullptr;
}

namespace {
TSystemFunction<bound::GradientFillProc> g_gradientFill("msimg32.dll", "GradientFill");
}  // namespace

namespace {
// The corner painter of the portable gradients: GradientFill draws on a device context, so
// the triangles go into a DIB of R's size whose pixels are then copied into R.
bool PaintCornersIntoPicture(const PixelView& v, PixRect r, const TsGradArray& stops) {
  if (!v.Valid() || r.Empty()) return false;
  std::unique_ptr<TBitmap> tmp = NewBitmap32(r.Width(), r.Height());
  if (!tmp) return false;
  if (!PaintGradientCorners(tmp->Canvas()->Handle(), RECT{0, 0, r.Width(), r.Height()}, stops)) return false;
  // The triangles must be finished in the temporary bitmap before its rows are read.
  GdiFlush();
  const PixelView t = PixelViewOf(tmp.get());
  if (!t.Valid()) return false;
  for (int32_t y = 0; y < t.Height; ++y) {
    const uint32_t* from = t.Row(y);
    uint32_t* to = v.Row(r.Top + y) + r.Left;
    // Alpha is forced to 255, whatever the fill left in that byte. The target position is not
    // clipped here, so r has to lie inside v.
    for (int32_t x = 0; x < t.Width; ++x) to[x] = from[x] | 0xFF000000u;
  }
  return true;
}
}  // namespace

bool BindGradientFill() {
  if (!bound::GradientFill) bound::GradientFill = g_gradientFill.Get();
  SetCornerGradientPainter(bound::GradientFill ? &PaintCornersIntoPicture : nullptr);
  return bound::GradientFill != nullptr;
}

void UnbindGradientFill() {
  // The painter and the pointer are withdrawn before the library is released, so no call can go
  // into an unloaded module.
  SetCornerGradientPainter(nullptr);
  bound::GradientFill = nullptr;
  g_gradientFill.Release();
}

bool PaintGradientCorners(HDC dc, const RECT& r, const TsGradArray& stops) {
  if (!dc || !bound::GradientFill || stops.empty() || r.right <= r.left || r.bottom <= r.top) return false;
  // Order: top left, centre, top right, bottom right, bottom left. The 64-bit difference keeps
  // very wide rectangles from overflowing.
  const POINT at[5] = {{r.left, r.top},
                       {LONG(r.left + (int64_t(r.right) - r.left) / 2), LONG(r.top + (int64_t(r.bottom) - r.top) / 2)},
                       {r.right, r.top},
                       {r.right, r.bottom},
                       {r.left, r.bottom}};
  TRIVERTEX v[5] = {};
  uint32_t colour = 0;
  for (int i = 0; i < 5; ++i) {
    // With three stops, both bottom corners take the third colour.
    if (size_t(i) < stops.size()) colour = stops[size_t(i)].Color1;  // a missing stop repeats the last
    v[i].x = at[i].x;
    v[i].y = at[i].y;
    // Channels widen from 8 to 16 bits, so 0x80 becomes 0x8000; red is the lowest byte.
    v[i].Red = COLOR16((colour & 0xFF) << 8);
    v[i].Green = COLOR16(((colour >> 8) & 0xFF) << 8);
    v[i].Blue = COLOR16(((colour >> 16) & 0xFF) << 8);
    v[i].Alpha = 0xFF00;
  }
  // Top, right, left and bottom triangles, all meeting at vertex 1, the centre.
  GRADIENT_TRIANGLE tri[4] = {{0, 1, 2}, {1, 2, 3}, {0, 1, 4}, {4, 1, 3}};
  return bound::GradientFill(dc, v, 5, tri, 4, GRADIENT_FILL_TRIANGLE) != FALSE;
}

void PaintGradient(TBitmap* bmp, const RECT& r, const TsGradArray& stops, int32_t offset) {
  const PixelView v = PixelViewOf(bmp);
  if (!v.Valid()) return;
  GdiFlush();
  PaintGradient(v, ToPixRect(r), stops, offset);
}

}  // namespace qv::skin
