// Painting straight on device contexts: solid fills and frames in a platform colour, the
// four border strips copied from another DC, and the windowless children taken out of a
// DC's clip region.
#pragma once
#include <windows.h>

#include <cstdint>

#include "gui/controls/controls.h"

namespace qv::skin {

// A platform colour value with system colours ($800000xx) resolved through GetSysColor.
uint32_t ResolveColor(uint32_t color);

// Solid fills with a brush of the resolved colour; the DC's brush and state are restored.
void PaintSolidRect(HDC dc, const RECT& r, uint32_t color);
// Top, left, bottom and right strips of the given widths inside R.
void PaintSolidFrame(HDC dc, const RECT& r, int32_t wl, int32_t wt, int32_t wr, int32_t wb, uint32_t color);
// Four SRCCOPY strips of width B around (X, Y, Width, Height), read at the same offsets from
// (SrcX, SrcY).
void CopyBorderStrips(HDC dst, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t srcX,
                      int32_t srcY, int32_t borderWidth);

// Takes the bounds of every visible graphic (windowless) child of Parent, shifted by the
// offset, out of the DC's clip region.
void ExcludeGraphicControls(HDC dc, TWinControl* parent, void* unused, int32_t offsetX, int32_t offsetY);

}  // namespace qv::skin
