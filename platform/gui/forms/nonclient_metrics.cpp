/*
 * Sizes and reads the system's non-client metrics and does the small rectangle and frame work for
 * windows that draw their own border. Both readers clear the record and set cbSize from
 * NonClientMetricsSize before asking, because the system checks that field.
 */
#include "gui/forms/nonclient_metrics.h"

#include <cstddef>

#include "rtl/os_version.h"

namespace qv {

namespace {
// The padded border width is the last field, so its offset equals the size of the record without
// it.
constexpr UINT kOldSizeA = UINT(offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth));
constexpr UINT kOldSizeW = UINT(offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth));
static_assert(kOldSizeA == 340 && kOldSizeW == 500, "the record of the systems before version 6");
}  // namespace

UINT NonClientMetricsSize(bool Wide) {
  const bool padded = OSVersionSource()().Major >= 6;
  if (Wide) return padded ? UINT(sizeof(NONCLIENTMETRICSW)) : kOldSizeW;
  return padded ? UINT(sizeof(NONCLIENTMETRICSA)) : kOldSizeA;
}

bool ReadNonClientMetrics(NONCLIENTMETRICSA& Metrics) {
  Metrics = NONCLIENTMETRICSA{};
  Metrics.cbSize = NonClientMetricsSize(false);
  return SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, Metrics.cbSize, &Metrics, 0) != FALSE;
}

bool ReadNonClientMetrics(NONCLIENTMETRICSW& Metrics) {
  Metrics = NONCLIENTMETRICSW{};
  Metrics.cbSize = NonClientMetricsSize(true);
  return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, Metrics.cbSize, &Metrics, 0) != FALSE;
}

RECT* NCCalcSizeRect(WPARAM WParam, LPARAM LParam) {
  return WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(LParam)->rgrc[0] : reinterpret_cast<RECT*>(LParam);
}

void ShrinkNonClientRect(RECT& R, int Width) {
  InflateRect(&R, -Width, -Width);
  // An oversized Width makes the edges cross: 0..15 shrunk by 10 gives 10..5, which becomes the
  // empty 10..10.
  if (R.right < R.left) R.right = R.left;
  if (R.bottom < R.top) R.bottom = R.top;
}

RECT ClientRectInWindow(HWND Wnd) {
  RECT wr{};
  GetWindowRect(Wnd, &wr);
  RECT cr{};
  GetClientRect(Wnd, &cr);
  POINT org{0, 0};
  MapWindowPoints(Wnd, nullptr, &org, 1);
  // With the window at x 100 and its client origin at screen x 108, the result starts at 8.
  OffsetRect(&cr, org.x - wr.left, org.y - wr.top);
  return cr;
}

void FrameChanged(HWND Wnd) {
  SetWindowPos(Wnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace qv
