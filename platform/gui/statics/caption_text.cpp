/*
 * Both looks go through DrawIn, which takes its rectangle by value, so the two passes of the
 * disabled look cannot disturb each other; the DC keeps the text colour and background mode set
 * here.
 */
#include "gui/statics/caption_text.h"

namespace qv {

namespace {

void DrawIn(HDC DC, const std::string& Text, RECT R, UINT Format, COLORREF Color) {
  SetTextColor(DC, Color);
  DrawTextA(DC, Text.c_str(), static_cast<int>(Text.size()), &R, Format);
}

}  // namespace

void DrawCaptionText(HDC DC, const std::string& Text, const RECT& R, UINT Format, bool Enabled, TColor Color) {
  SetBkMode(DC, TRANSPARENT);
  if (Enabled) {
    DrawIn(DC, Text, R, Format, ColorToRGB(Color));
    return;
  }
  RECT e = R;
  OffsetRect(&e, 1, 1);
  DrawIn(DC, Text, e, Format, GetSysColor(COLOR_BTNHIGHLIGHT));
  DrawIn(DC, Text, R, Format, GetSysColor(COLOR_BTNSHADOW));
}

}  // namespace qv
