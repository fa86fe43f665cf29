#pragma once
// The system's non-client metrics (caption, menu, status and message fonts, border sizes), and
// the rectangles of a window's own non-client area.
// Before version 6 the system knows the record without its last field (the padded border
// width) and refuses the longer one: the size asked with is the one the running system
// accepts, as the OS version seam tells.
#include <windows.h>

namespace qv {

// The record size the running system accepts, for the ANSI or the wide record.
UINT NonClientMetricsSize(bool Wide);
// Fills the record (cbSize set here); False when the system refuses. A system before
// version 6 leaves the padded border width 0.
bool ReadNonClientMetrics(NONCLIENTMETRICSA& Metrics);
bool ReadNonClientMetrics(NONCLIENTMETRICSW& Metrics);

// The client rectangle that WM_NCCALCSIZE asks about: the first of NCCALCSIZE_PARAMS when
// WParam is set, else the RECT that LParam points to.
RECT* NCCalcSizeRect(WPARAM WParam, LPARAM LParam);
// Narrows the rectangle by Width on every side, never below an empty one.
void ShrinkNonClientRect(RECT& R, int Width);
// The client area in window coordinates (origin at the window's top-left corner).
RECT ClientRectInWindow(HWND Wnd);
// Makes the system ask the window for its client area again (WM_NCCALCSIZE) and redraw its
// frame, without moving, sizing, activating it or changing its place in the z-order.
void FrameChanged(HWND Wnd);

}  // namespace qv
