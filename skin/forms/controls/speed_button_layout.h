// Where the skinned speed button puts its glyph and its caption: pure arithmetic over one
// snapshot of the button's sizes (TacSpeedButtonLayout), so that every placement rule can be
// checked by a table. The button's members that fill the snapshot and measure its parts
// (GlyphBounds, CaptionBounds, MeasureCaption, ...) are defined with them.
#pragma once
#include <windows.h>

#include <cstdint>

#include "gui/buttons/bitbtn.h"
#include "gui/controls/controls.h"

namespace qv::skin {

struct TacSpeedButtonLayout {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t DropDownWidth = 0;  // the drop-down part at the right, 0 without
  int32_t Margin = -1;        // the button's Margin: -1 centres glyph and caption
  int32_t Spacing = 4;
  TButtonLayout Layout = blGlyphLeft;
  TAlignment Alignment = taCenter;
  SIZE Glyph{0, 0};           // one frame of the glyph; 0 x 0 without
  SIZE Caption{0, 0};         // the measured caption; 0 x 0 without
  bool CaptionShown = false;  // a caption is shown (the spacing counts only then)
  int32_t TextOffset = 0;     // the caption's horizontal offset
  bool Pressed = false;       // glyph and caption move one pixel down and right
  bool Reflected = false;     // the glyph is lifted by a sixth of its height
};

// The glyph's rectangle in client coordinates.
RECT SpeedButtonGlyphRect(const TacSpeedButtonLayout& L);
// The caption's rectangle in client coordinates (a pixel wider left and two right than the
// measured text, so that no letter is clipped).
RECT SpeedButtonCaptionRect(const TacSpeedButtonLayout& L);

}  // namespace qv::skin
