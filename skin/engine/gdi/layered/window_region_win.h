// A window's region: one made from a rectangle less cut-outs, one compared with what a window
// has, and one handed to a window. SetWindowRgn takes a region over when it succeeds; the
// helpers here delete a region the system refuses, so a region handed over is never the
// caller's afterwards.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/skin_records.h"

namespace qv::skin {

// A region of Width x Height without the given cut-outs (rectangles in window coordinates,
// empty ones ignored), made in one call. The caller owns the region; nil when the size is
// empty.
HRGN RegionWithoutCutOuts(const TAOR& CutOuts, int32_t Width, int32_t Height);

// Hands Region to Wnd (SetWindowRgn; nil takes the window's region away): the system owns it
// from then on. A region the system refuses is deleted here. False when refused.
bool HandWindowRegion(HWND Wnd, HRGN Region, bool Redraw);

// Whether Wnd's region is equal to Region (nil: the window has none). With a size, a window
// without a region also counts as equal to a rectangle that covers Width x Height.
bool WindowRegionEquals(HWND Wnd, HRGN Region, int32_t Width = 0, int32_t Height = 0);

// Hands Region to Wnd as HandWindowRegion does, unless the window has an equal region
// already: then Region is deleted and the window is left alone (a new region makes the system
// reshape the window and send it its frame messages, and with Redraw repaint it; asking costs
// less). True when the window's region was set.
bool HandWindowRegionIfChanged(HWND Wnd, HRGN Region, bool Redraw);

// A copy of Wnd's region, owned by the caller; nil when the window has none.
HRGN CopyOfWindowRegion(HWND Wnd);

}  // namespace qv::skin
