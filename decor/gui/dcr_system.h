// The decorative set's view of the system: the Windows version (behind a seam that tests
// replace), the NT-platform flag and display colour depth, the theme library with its
// entry points bound by name, the optional functions bound at start-up, and the logged-on
// user's name.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "rtl/os_version.h"

namespace qv::decor {


// Set by InitSystemInfo.
extern bool OSIsNT;
extern uint8_t DisplayColorDepth;  // planes x bits per pixel of the display
void InitSystemInfo();

// The theme library's 47 entry points, bound by name when the system is Windows XP or later
// (NT 5.1 and up); a missing one stays nil.
enum TDCRThemeEntry : int {
  teIsThemeActive, teEnableTheming, teOpenThemeData, teCloseThemeData, teDrawThemeParentBackground,
  teDrawThemeBackground, teDrawThemeText, teGetThemeBackgroundContentRect, teGetThemeBackgroundExtent,
  teGetThemePartSize, teGetThemeTextExtent, teGetThemeTextMetrics, teGetThemeBackgroundRegion,
  teHitTestThemeBackground, teDrawThemeEdge, teDrawThemeIcon, teIsThemePartDefined,
  teIsThemeBackgroundPartiallyTransparent, teGetThemeColor, teGetThemeMetric, teGetThemeString,
  teGetThemeBool, teGetThemeInt, teGetThemeEnumValue, teGetThemeFilename, teGetThemePosition,
  teGetThemeFont, teGetThemeRect, teGetThemeMargins, teGetThemeIntList, teGetThemePropertyOrigin,
  teSetWindowTheme, teGetThemeSysColor, teGetThemeSysColorBrush, teGetThemeSysSize, teGetThemeSysBool,
  teGetThemeSysFont, teGetThemeSysString, teGetThemeSysInt, teIsAppThemed, teGetWindowTheme,
  teEnableThemeDialogTexture, teIsThemeDialogTextureEnabled, teGetThemeAppProperties,
  teSetThemeAppProperties, teGetThemeDocumentationProperty, teGetCurrentThemeName,
  teThemeEntryCount
};
extern const char* const ThemeEntryNames[teThemeEntryCount];

// Counted: the first call binds, the matching last UnbindThemeLibrary unbinds; the library
// is given back, and an exception raised meanwhile reported, through the set's system calls
// (gui/dcr_system_calls.h).
void BindThemeLibrary();
void UnbindThemeLibrary();
bool ThemeLibraryBound();
FARPROC ThemeEntry(TDCRThemeEntry Entry);  // nil when unbound or missing

// Typed calls of the entry points the set uses; harmless when unbound.
bool ThemeIsActive();
void ThemeSetAppProperties(DWORD Flags);
void ThemeCloseData(HANDLE Theme);

// "AlphaBlend" and "TransparentBlt" of msimg32 and "ChangeWindowMessageFilter" of user32,
// bound at start-up for callers that test for them.
void BindOptionalFunctions();
void UnbindOptionalFunctions();
FARPROC OptionalAlphaBlend();
FARPROC OptionalTransparentBlt();
FARPROC OptionalChangeWindowMessageFilter();
// The same binding of "TransparentBlt", typed, bound on first use also when the start-up did
// not run (the graph routines draw with it); nil where the system has none.
using TTransparentBltProc = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);
TTransparentBltProc TransparentBltFunction();

// The logged-on user's name; "(Unbekannt)" when the system cannot tell.
std::string LoggedOnUserName();

}  // namespace qv::decor
