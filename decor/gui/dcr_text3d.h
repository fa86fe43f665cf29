// Drawing and measuring captions with a 3D effect.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "core/graph_math.h"
#include "gui/dcr_caption.h"
#include "gui/graphics/graphics.h"

namespace qv::decor {

// Bits of the State argument of Draw3DText.
enum : uint16_t {
  dtsDisabled = 1 << 0,
  dtsEnabled = 1 << 1,
  dtsAutoSunken = 1 << 2,  // a disabled caption under dsAuto is drawn sunken
  dtsClip = 1 << 3,        // clip to ClipRect (to Rect when ClipRect is null)
};

// Draws Text into Rect with the effect of Caption (a TDCR3DCaption or TDCRFxCaption; null
// for plain text) in the canvas font; Flags are DrawText flags. The face is drawn in the
// canvas font colour (the brush colour for the "P colour" styles), a disabled caption in
// clGrayText unless its DisabledStyle is dsNone.
void Draw3DText(qv::TCanvas* Canvas, const std::string& Text, TDCR3DCaption* Caption, const RECT* ClipRect,
                uint16_t State, UINT Flags, const RECT& Rect);

// Measures Text in Font with the effect of Caption: Rect's right and bottom become the
// text's extent plus the style's depth plus 2 x (Margin + 1). Canvas gets the screen DC for
// the call only. A rotated caption gets its text origin (PosX, PosY) set here.
void Measure3DText(qv::TCanvas* Canvas, const std::string& Text, TDCR3DCaption* Caption, RECT& Rect,
                   qv::TFont* Font, bool MultiLine, bool ShowAccelChar, int Margin, UINT Flags);
// The same on a temporary canvas.
void Measure3DText(const std::string& Text, TDCR3DCaption* Caption, RECT& Rect, qv::TFont* Font, bool MultiLine,
                   bool ShowAccelChar, int Margin, UINT Flags);

// The measured text (in Bounds narrowed by one pixel on the right) placed in Bounds.
RECT Align3DTextRect(TDCRAlignment Alignment, const std::string& Text, TDCR3DCaption* Caption, UINT Flags,
                     bool ShowAccelChar, bool MultiLine, qv::TFont* Font, const RECT& Bounds);

// Gives Dest a font handle of its own made from Source's exact font (quality included),
// with Source's colour. A font that cannot be made leaves Dest with Source's properties.
void AssignFontExact(qv::TFont* Dest, qv::TFont* Source);

}  // namespace qv::decor
