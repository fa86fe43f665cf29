// A button's caption in the classic look (no skin active): in the font's colour, or embossed
// in the system's highlight and shadow colours while the button is disabled.
#pragma once
#include <windows.h>

#include <string>

#include "gui/graphics.h"

namespace qv::skin {

// Draws Text into R of DC with Format, the background left as it is. Enabled: in Color;
// disabled: a highlight copy one pixel down and right, the shadow copy over it in R.
void DrawClassicCaption(HDC DC, const std::string& Text, const RECT& R, UINT Format, bool Enabled, TColor Color);

}  // namespace qv::skin
