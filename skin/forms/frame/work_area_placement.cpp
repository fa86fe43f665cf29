/*
 * Reads the desktop's work area and does the arithmetic of snapping and maximising; only
 * GetWorkArea asks the system.
 */
#include "forms/frame/work_area_placement.h"

#include <cstdlib>

namespace qv::skin {

void GetWorkArea(RECT& R) {
  // Cleared first, so a failed query leaves an empty rectangle.
  R = RECT{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &R, 0);
}

void SnapEdge(int32_t& Pos, int32_t Edge, int32_t Buffer, int32_t Extent) {
  // The sum is taken in 64 bits so it cannot overflow. With Edge 1000, Extent 300 and Buffer 10,
  // Pos 695 is 5 away and becomes 700; a distance of exactly 10 does not snap.
  if (std::abs(static_cast<int64_t>(Pos) + Extent - Edge) < Buffer) Pos = Edge - Extent;
}

TacMaxPlacement MaximizedPlacement(const TacMaxInputs& In) {
  const int32_t a = In.FrameWidth;
  int32_t b = 0, c = 0;
  if (In.HasBorderWindow) {
    if (In.FullCaption) {
      c = In.CaptionHeightExt - (a + In.CaptionHeight);
      if (c <= 0) c = a;
    }
    if (In.TitleHeight != In.MaxHeight) b = In.TitleHeight + In.CenterOffset - In.MaxHeight;
    if (In.VAlign == 1 && In.ButtonTop != 0) b += In.ButtonTop - a;
  }
  TacMaxPlacement p;
  p.Position = {-a, c - a - b};
  // The shifts b and c cancel between top and height, so the bottom edge stays at the work area's
  // height plus a. With a = 8, no shifts and height 1080: top -8, height 1096, bottom 1088.
  p.Size = {In.WorkArea.Width() + 2 * a, In.WorkArea.Height() + 2 * a + b - c};
  return p;
}

}  // namespace qv::skin
