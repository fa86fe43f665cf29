// A control's caption in the plain look: in its colour while the control is enabled, embossed
// in the system's highlight and shadow colours while it is disabled.
#pragma once
#include <windows.h>

#include <string>

#include "gui/graphics/graphics.h"

namespace qv {

// Draws Text into R of DC with Format (DrawText's flags), the background left as it is.
// Enabled: in Color; disabled: a highlight copy one pixel down and right, the shadow copy
// over it in R.
void DrawCaptionText(HDC DC, const std::string& Text, const RECT& R, UINT Format, bool Enabled, TColor Color);

}  // namespace qv
