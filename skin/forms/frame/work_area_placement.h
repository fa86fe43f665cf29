// Where a skinned form goes on the desktop: the work area, the snapping of a moved form to
// its edges, and the position and size of a maximised form.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/skin_utils.h"

namespace qv::skin {

// The desktop's work area (SPI_GETWORKAREA).
void GetWorkArea(RECT& R);

// Snaps Pos so that Pos + Extent lands on Edge when it lies closer than Buffer.
void SnapEdge(int32_t& Pos, int32_t Edge, int32_t Buffer, int32_t Extent);

// The maximised position and size of a skinned form.
struct TacMaxPlacement {
  POINT Position{};
  POINT Size{};
};
struct TacMaxInputs {
  TacRect WorkArea;
  bool HasBorderWindow = false;
  bool FullCaption = false;          // WS_CAPTION
  int32_t FrameWidth = 0;            // WindowFrameWidth (not extended)
  int32_t CaptionHeightExt = 0;      // caption height with extended borders
  int32_t CaptionHeight = 0;         // caption height without
  int32_t TitleHeight = 0, MaxHeight = 0, CenterOffset = 0;  // TITLEHEIGHT, MAXHEIGHT, CENTEROFFSET
  int32_t VAlign = 0, ButtonTop = 0;                          // BIVALIGN, BITOP
};
TacMaxPlacement MaximizedPlacement(const TacMaxInputs& In);

}  // namespace qv::skin
