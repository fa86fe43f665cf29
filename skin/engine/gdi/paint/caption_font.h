// The system's caption font (from the non-client metrics), made into a font the caller owns.
#pragma once
#include <windows.h>

namespace qv::skin {

int GetCaptionFontHeight();  // 0 on failure
HFONT CreateCaptionFont();   // nullptr on failure; the caller owns it
// The same font in another character set (-1 keeps the system's).
HFONT CreateCaptionFont(int Charset);

}  // namespace qv::skin
