#pragma once
// The system locale's traits the programs ask about, read through a seam that tests replace.

namespace qv {

// The system supports the Middle-East (Arabic, Hebrew) languages: right-to-left menus are
// laid out mirrored only there.
bool RealMiddleEastLocale();
// Where every part of the programs asks; tests put in another source.
bool (*&MiddleEastLocaleSource())();
inline bool SysLocaleMiddleEast() { return MiddleEastLocaleSource()(); }

}  // namespace qv
