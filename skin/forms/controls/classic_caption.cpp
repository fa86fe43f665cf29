/*
 * Draws a button caption directly with GDI, in one pass or two, and leaves the DC's background
 * mode and text colour changed.
 */
#include "forms/controls/classic_caption.h"

#include "gdi/skinned_text.h"

namespace qv::skin {

void DrawClassicCaption(HDC DC, const std::string& Text, const RECT& R, UINT Format, bool Enabled, TColor Color) {
  SetBkMode(DC, TRANSPARENT);
  if (Enabled) {
    SetTextColor(DC, ColorToRGB(Color));
    DrawTextStr(DC, Text, R, Format);
    return;
  }
  RECT e = R;
  OffsetRect(&e, 1, 1);
  SetTextColor(DC, ColorToRGB(clBtnHighlight));
  DrawTextStr(DC, Text, e, Format);
  // Goes second, so the highlight stays visible just along the lower right edges.
  SetTextColor(DC, ColorToRGB(clBtnShadow));
  DrawTextStr(DC, Text, R, Format);
}

}  // namespace qv::skin
