/*
 * Fills, frames and strip copies made directly with GDI calls, plus a clipping helper for
 * windowless children. The two fills share a scope object that holds the brush and puts the DC
 * back when it ends. A null DC makes each painter return without drawing.
 */
#include "gdi/paint/dc_fills.h"

#include "gui/graphics/graphics.h"

namespace qv::skin {

namespace {

// Saves the DC and selects a solid brush; restores and frees on destruction.
class SolidBrushScope {
 public:
  SolidBrushScope(HDC dc, uint32_t color) : dc_(dc), saved_(SaveDC(dc)), brush_(CreateSolidBrush(ResolveColor(color))) {
    old_ = SelectObject(dc_, brush_);
  }
  // The old brush goes back before the deletion, because GDI must not delete a brush that is still
  // selected.
  ~SolidBrushScope() {
    SelectObject(dc_, old_);
    DeleteObject(brush_);
    RestoreDC(dc_, saved_);
  }
  SolidBrushScope(const SolidBrushScope&) = delete;
  SolidBrushScope& operator=(const SolidBrushScope&) = delete;
  HBRUSH brush() const { return brush_; }

 private:
  HDC dc_;
  int saved_;
  HBRUSH brush_;
  HGDIOBJ old_;
};

}  // namespace

uint32_t ResolveColor(uint32_t color) { return ColorToRGB(static_cast<TColor>(color)); }

void PaintSolidRect(HDC dc, const RECT& r, uint32_t color) {
  if (!dc) return;
  SolidBrushScope scope(dc, color);
  FillRect(dc, &r, scope.brush());
}

void PaintSolidFrame(HDC dc, const RECT& r, int32_t wl, int32_t wt, int32_t wr, int32_t wb, uint32_t color) {
  if (!dc) return;
  SolidBrushScope scope(dc, color);
  // The strips do not overlap: for 0,0,100,50 and widths of 2 they are 0,0,100,2, then 0,2,2,50,
  // then 2,48,100,50 and 98,2,100,48.
  const RECT strips[4] = {
      {r.left, r.top, r.right, r.top + wt},
      {r.left, r.top + wt, r.left + wl, r.bottom},
      {r.left + wl, r.bottom - wb, r.right, r.bottom},
      {r.right - wr, r.top + wt, r.right, r.bottom - wb},
  };
  for (const RECT& s : strips) FillRect(dc, &s, scope.brush());
}

void CopyBorderStrips(HDC dst, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t srcX,
                      int32_t srcY, int32_t b) {
  if (!dst || !src) return;
  BitBlt(dst, x, y, b, height, src, srcX, srcY, SRCCOPY);
  BitBlt(dst, x + b, y, width - b, b, src, srcX + b, srcY, SRCCOPY);
  // Right and bottom strips both cover the lower right corner, with the same source pixels, so
  // their order does not matter.
  BitBlt(dst, x + width - b, y + b, b, height - b, src, srcX + width - b, srcY + b, SRCCOPY);
  BitBlt(dst, x + b, y + height - b, width - b, b, src, srcX + b, srcY + height - b, SRCCOPY);
}

void ExcludeGraphicControls(HDC dc, TWinControl* parent, void*, int32_t offsetX, int32_t offsetY) {
  if (!dc || !parent) return;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (!dynamic_cast<TGraphicControl*>(c) || !c->Visible()) continue;
    const RECT r = c->BoundsRect();
    // The offset turns parent coordinates into those of the DC. The exclusion outlasts this call,
    // so a caller who needs the old clip region must save the DC first.
    ExcludeClipRect(dc, r.left + offsetX, r.top + offsetY, r.right + offsetX, r.bottom + offsetY);
  }
}

}  // namespace qv::skin
