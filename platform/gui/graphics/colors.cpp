// Colours of the class library: a TColor as the RGB value GDI draws with, and the colour
// names stored layouts use (declared in gui/graphics/graphics.h).
#include "gui/graphics/graphics.h"

#include "classes/layout_reader.h"

namespace qv {

// clNone and clDefault come back as 0x1FFFFFFF and 0x20000000, both above 0x00FFFFFF, so they stay
// apart from every $00BBGGRR colour.
COLORREF ColorToRGB(TColor c) {
  if (c == clNone || c == clDefault) return static_cast<COLORREF>(c);
  // System colours have the top bit set and so are negative as a TColor; the low byte is the index
  // for GetSysColor. clWindow, 0x80000005, asks for index 5, COLOR_WINDOW.
  if (c < 0) return GetSysColor(c & 0xFF);
  return static_cast<COLORREF>(c);
}

void RegisterColorIdents() {
  static const struct { const char* name; TColor value; } colors[] = {
      {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
      {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
      {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
      {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
      {"clScrollBar", clScrollBar}, {"clBackground", clBackground}, {"clActiveCaption", clActiveCaption},
      {"clInactiveCaption", clInactiveCaption}, {"clMenu", clMenu}, {"clWindow", clWindow},
      {"clWindowFrame", clWindowFrame}, {"clMenuText", clMenuText}, {"clWindowText", clWindowText},
      {"clCaptionText", clCaptionText}, {"clActiveBorder", clActiveBorder},
      {"clInactiveBorder", clInactiveBorder}, {"clAppWorkSpace", clAppWorkSpace},
      {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText}, {"clBtnFace", clBtnFace},
      {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText}, {"clBtnText", clBtnText},
      {"clInactiveCaptionText", clInactiveCaptionText}, {"clBtnHighlight", clBtnHighlight},
      {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight}, {"clInfoText", clInfoText},
      {"clInfoBk", clInfoBk}, {"clNone", clNone}, {"clDefault", clDefault}};
  // System colours are registered as their marker values, not as RGB, so a name such as clBtnFace
  // becomes a real colour only when ColorToRGB is called. A colour constant without a row in this
  // table gets no name here.
  for (const auto& c : colors) RegisterIntegerIdent(c.name, c.value);
}

}  // namespace qv
