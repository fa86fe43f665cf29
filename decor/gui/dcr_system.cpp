/*
 * Finds out at run time what the system offers, so that callers can use functions that not every
 * Windows has. InitSystemInfo reads the platform and the display's colour depth into two globals.
 * BindThemeLibrary fills one table of theme entry points; the typed calls look their function up
 * there each time and skip the call when the slot is null. The msimg32 and user32 functions are
 * bound one by one, with copies kept for callers that test for them.
 */
#include "gui/dcr_system.h"

#include "gui/dcr_system_calls.h"
#include "rtl/consts.h"
#include "rtl/system_function.h"
#include "rtl/system_library.h"

#include <array>
#include <exception>
#include <string>

namespace qv::decor {

bool OSIsNT = false;
uint8_t DisplayColorDepth = 0;

void InitSystemInfo() {
  OSIsNT = OSVersionSource()().Platform == kPlatformWin32NT;
  // Remains 0 when no display context can be created; otherwise 1 plane of 32 bits gives 32.
  DisplayColorDepth = 0;
  if (HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr)) {
    DisplayColorDepth = static_cast<uint8_t>(GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL));
    DeleteDC(dc);
  }
}

// Indexed by TDCRThemeEntry, so the order must match the enum exactly: a swapped pair would be
// called through the wrong signature.
const char* const ThemeEntryNames[teThemeEntryCount] = {
    "IsThemeActive", "EnableTheming", "OpenThemeData", "CloseThemeData", "DrawThemeParentBackground",
    "DrawThemeBackground", "DrawThemeText", "GetThemeBackgroundContentRect", "GetThemeBackgroundExtent",
    "GetThemePartSize", "GetThemeTextExtent", "GetThemeTextMetrics", "GetThemeBackgroundRegion",
    "HitTestThemeBackground", "DrawThemeEdge", "DrawThemeIcon", "IsThemePartDefined",
    "IsThemeBackgroundPartiallyTransparent", "GetThemeColor", "GetThemeMetric", "GetThemeString",
    "GetThemeBool", "GetThemeInt", "GetThemeEnumValue", "GetThemeFilename", "GetThemePosition",
    "GetThemeFont", "GetThemeRect", "GetThemeMargins", "GetThemeIntList", "GetThemePropertyOrigin",
    "SetWindowTheme", "GetThemeSysColor", "GetThemeSysColorBrush", "GetThemeSysSize", "GetThemeSysBool",
    "GetThemeSysFont", "GetThemeSysString", "GetThemeSysInt", "IsAppThemed", "GetWindowTheme",
    "EnableThemeDialogTexture", "IsThemeDialogTextureEnabled", "GetThemeAppProperties",
    "SetThemeAppProperties", "GetThemeDocumentationProperty", "GetCurrentThemeName"};

namespace {
// Windows XP (NT 5.1) and later have the theme library.
bool ThemeLibraryWanted() {
  // Asks the version source itself, not OSIsNT, so the answer does not depend on InitSystemInfo
  // having run.
  const TOSVersion v = OSVersionSource()();
  // 5.0 is refused, 5.1 passes by its minor number and 6.0 by its major number.
  return v.Platform == VER_PLATFORM_WIN32_NT && (v.Major > 5 || (v.Major == 5 && v.Minor > 0));
}
// Given back through the set's system calls, which tests replace.
void FreeThemeLibrary(HMODULE Module) { DecorSystem().FreeThemeLibrary(Module); }
TSystemLibrary themeLibrary("UxTheme.dll", &ThemeLibraryWanted, &LoadSystemLibraryQuietly, &FreeThemeLibrary);
// Starts all null, so a lookup before the first binding finds nothing.
std::array<FARPROC, teThemeEntryCount> themeEntries{};

TSystemFunction<FARPROC> optionalAlphaBlend("msimg32.dll", "AlphaBlend");
TSystemFunction<TTransparentBltProc> optionalTransparentBlt("msimg32.dll", "TransparentBlt");
TSystemFunction<FARPROC> optionalChangeFilter("user32.dll", "ChangeWindowMessageFilter");
struct Optional {
  FARPROC alphaBlend = nullptr, transparentBlt = nullptr, changeFilter = nullptr;
};
// Built on first use; the copies are null until BindOptionalFunctions runs.
Optional& Opt() {
  static Optional o;
  return o;
}
}  // namespace

void BindThemeLibrary() {
  // When AddUser returns false the table is left as it is.
  if (!themeLibrary.AddUser()) return;
  for (int i = 0; i < teThemeEntryCount; ++i)
    themeEntries[i] = reinterpret_cast<FARPROC>(themeLibrary.Address(ThemeEntryNames[i]));
}

void UnbindThemeLibrary() {
  // The shut-down never lets an exception out: it is reported to the debug output.
  try {
    themeLibrary.RemoveUser();
  } catch (const std::exception& e) {
    DecorSystem().DebugOutput(std::string("ERROR finalization DCRUxTheme: ") + e.what());
  }
  // Once the last user went the library is unbound in any case: no entry point of a library
  // that may be gone is called again.
  if (!themeLibrary.Held()) themeEntries.fill(nullptr);
}

bool ThemeLibraryBound() { return themeLibrary.Held(); }

FARPROC ThemeEntry(TDCRThemeEntry Entry) {
  // The table has no slot for teThemeEntryCount itself, so it is refused along with negative
  // values.
  if (Entry < 0 || Entry >= teThemeEntryCount) return nullptr;
  return themeEntries[Entry];
}

bool ThemeIsActive() {
  // The cast fixes the signature by hand; the compiler cannot check it against the exported
  // function.
  auto f = reinterpret_cast<BOOL(WINAPI*)()>(reinterpret_cast<void*>(ThemeEntry(teIsThemeActive)));
  return f && f();
}

void ThemeSetAppProperties(DWORD Flags) {
  auto f = reinterpret_cast<void(WINAPI*)(DWORD)>(reinterpret_cast<void*>(ThemeEntry(teSetThemeAppProperties)));
  if (f) f(Flags);
}

void ThemeCloseData(HANDLE Theme) {
  auto f = reinterpret_cast<HRESULT(WINAPI*)(HANDLE)>(reinterpret_cast<void*>(ThemeEntry(teCloseThemeData)));
  if (f && Theme) f(Theme);
}

void BindOptionalFunctions() {
  Optional& o = Opt();
  o.alphaBlend = optionalAlphaBlend.Get();
  o.transparentBlt = reinterpret_cast<FARPROC>(optionalTransparentBlt.Get());
  o.changeFilter = optionalChangeFilter.Get();
}

void UnbindOptionalFunctions() {
  Optional& o = Opt();
  // The copies go first, so no getter hands out a pointer into a library that has been released.
  o.alphaBlend = o.transparentBlt = o.changeFilter = nullptr;
  optionalAlphaBlend.Release();
  optionalTransparentBlt.Release();
  optionalChangeFilter.Release();
}

FARPROC OptionalAlphaBlend() { return Opt().alphaBlend; }
FARPROC OptionalTransparentBlt() { return Opt().transparentBlt; }
FARPROC OptionalChangeWindowMessageFilter() { return Opt().changeFilter; }
// Asks the binding object instead of the copy in Opt(), which is why it also works without
// BindOptionalFunctions.
TTransparentBltProc TransparentBltFunction() { return optionalTransparentBlt.Get(); }

std::string LoggedOnUserName() {
  char buf[64] = {};
  // One less than the zeroed buffer, so a terminating zero always remains.
  DWORD size = 63;
  // A name that does not fit makes the call fail and gives SUnknown too. The test for 0 keeps size
  // - 1 below from wrapping round.
  if (!GetUserNameA(buf, &size) || size == 0) return SUnknown;
  // The returned length counts the terminating zero.
  return std::string(buf, size - 1 < 63 ? size - 1 : 63);
}

}  // namespace qv::decor
