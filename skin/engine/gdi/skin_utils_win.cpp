/*
 * Small Windows services for the skin engine: caption fonts, the window animation setting, version
 * and WOW64 checks, waiting, file icons and bounded messages. Two system functions are looked up
 * at run time by InitSkinUtils and kept as plain pointers until DoneSkinUtils. Before and after
 * that the pointers are null, and ProcessIsWow64 answers false. The animation setting is reached
 * through a replaceable pair of functions rather than directly.
 */
#include "gdi/skin_utils_win.h"

#include <cstddef>

#include <shellapi.h>

#include "core/skin_utils.h"
#include "gui/forms.h"
#include "gui/nonclient_metrics.h"
#include "rtl/command_line.h"
#include "rtl/system_function.h"

namespace qv::skin {

namespace {
using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
TSystemFunction<IsWow64ProcessFn> isWow64Binding("kernel32.dll", "IsWow64Process");
IsWow64ProcessFn isWow64Process = nullptr;
TSystemFunction<TSetWindowThemeProc> setWindowThemeBinding("UXTHEME", "SetWindowTheme");
TSetWindowThemeProc setWindowTheme = nullptr;

}  // namespace

std::string AppDirectory() { return ExtractFilePath(ParamStr(0)); }

std::string ResolveSkinDirectory(const std::string& SkinDirectory) {
  return qv::skin::ResolveSkinDirectory(SkinDirectory, AppDirectory());
}

namespace {
// Font is written only on success, so callers must check the result before using it.
bool ReadCaptionFont(LOGFONTA& Font) {
  NONCLIENTMETRICSA ncm{};
  if (!ReadNonClientMetrics(ncm)) return false;
  Font = ncm.lfCaptionFont;
  return true;
}
}  // namespace

// The value is lfHeight as Windows reports it: negative for a character height, positive for a
// cell height. 0 means the metrics could not be read.
int GetCaptionFontHeight() {
  LOGFONTA f{};
  return ReadCaptionFont(f) ? f.lfHeight : 0;
}

HFONT CreateCaptionFont() {
  LOGFONTA f{};
  return ReadCaptionFont(f) ? CreateFontIndirectA(&f) : nullptr;
}

HFONT CreateCaptionFont(int Charset) {
  LOGFONTA f{};
  if (!ReadCaptionFont(f)) return nullptr;
  f.lfHeight = GetCaptionFontHeight();
  // A value outside 0 to 255, such as -1, keeps the character set of the system's caption font.
  // The caller deletes the font returned.
  if (Charset >= 0 && Charset <= 255) f.lfCharSet = static_cast<BYTE>(Charset);
  return CreateFontIndirectA(&f);
}

namespace {
bool SystemGetAnimation(bool& On) {
  ANIMATIONINFO ai{};
  // Windows requires cbSize to be filled in for reading as well as for writing.
  ai.cbSize = sizeof ai;
  if (!SystemParametersInfoA(SPI_GETANIMATION, sizeof ai, &ai, 0)) return false;
  On = ai.iMinAnimate != 0;
  return true;
}
void SystemSetAnimation(bool On) {
  ANIMATIONINFO ai{};
  ai.cbSize = sizeof ai;
  ai.iMinAnimate = On ? 1 : 0;
  // With 0 as the last argument the change is neither saved in the user's profile nor broadcast to
  // other windows.
  SystemParametersInfoA(SPI_SETANIMATION, sizeof ai, &ai, 0);
}
}  // namespace

// Returned by reference, so callers can put in other functions; ResetWindowAnimationStore restores
// the system ones. Either function may be empty, which the two users below check for.
TacWindowAnimationStore& WindowAnimationStore() {
  static TacWindowAnimationStore store{&SystemGetAnimation, &SystemSetAnimation};
  return store;
}

void ResetWindowAnimationStore() { WindowAnimationStore() = TacWindowAnimationStore{&SystemGetAnimation, &SystemSetAnimation}; }

bool WindowAnimationOn() {
  bool on = false;
  // A missing Get and a failed read both count as animation off.
  return WindowAnimationStore().Get && WindowAnimationStore().Get(on) && on;
}

void SetWindowAnimation(bool On) {
  if (WindowAnimationStore().Set) WindowAnimationStore().Set(On);
}

bool IsXPOrLater() {
  TOSVersion v = OSVersionSource()();
  // Version 5.0 gives false, 5.1 and 6.0 give true.
  return v.Major > 5 || (v.Major == 5 && v.Minor > 0);
}

bool IsWow64() { return ProcessIsWow64(GetCurrentProcess()); }

bool ProcessIsWow64(HANDLE Process) {
  if (!isWow64Process || !Process) return false;
  BOOL wow = FALSE;
  if (!isWow64Process(Process, &wow)) return false;
  return wow != FALSE;
}

// Messages are processed at least once, even for 0 milliseconds. The unsigned difference stays
// right when the tick count wraps: from $FFFFFFF0 to $00000010 is 32. Handlers run inside this
// call, so callers must expect state to change.
void WaitProcessing(DWORD Milliseconds) {
  DWORD start = GetTickCount();
  do {
    if (Application) Application->ProcessMessages();
  } while (GetTickCount() - start < Milliseconds);
}

void ShowErrorMessage(const std::string& Text) {
  HWND owner = Application ? Application->Handle() : nullptr;
  Dialogs().MessageBox(owner, Text, "Fehler", MB_OK | MB_ICONERROR);
}

// The caller must free the icon with DestroyIcon; null means a missing file or a failed lookup.
// SHGFI_ICON is added to Flags, as hIcon is filled in only with it.
HICON FileIcon(const std::string& FileName, UINT Flags) {
  if (!FileExists(FileName)) return nullptr;
  SHFILEINFOA info{};
  if (!SHGetFileInfoA(FileName.c_str(), 0, &info, sizeof info, Flags | SHGFI_ICON)) return nullptr;
  return info.hIcon;
}

TSetWindowThemeProc SetWindowThemeProc() { return setWindowTheme; }

void InitSkinUtils() {
  setWindowTheme = setWindowThemeBinding.Get();
  isWow64Process = isWow64Binding.Get();
}

// Each pointer is cleared before its binding is released, so it cannot outlast the library it
// points into.
void DoneSkinUtils() {
  isWow64Process = nullptr;
  isWow64Binding.Release();
  setWindowTheme = nullptr;
  setWindowThemeBinding.Release();
}

std::string GetClassNameStr(HWND Wnd) {
  char buf[129] = {};
  // At most 128 characters fit beside the closing zero, and a longer name is cut. An invalid
  // window gives 0 and so an empty string.
  const int n = GetClassNameA(Wnd, buf, sizeof buf);
  return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

bool WindowClassIs(HWND Wnd, const char* ClassName) { return lstrcmpiA(GetClassNameStr(Wnd).c_str(), ClassName) == 0; }

// Sends a message without waiting forever on another thread's window: the wait ends at the time
// limit, or early if that thread is hung. Result is then 0, which can also be a real answer, so
// only the return value tells the two apart.
bool SendBounded(HWND Wnd, UINT Msg, WPARAM W, LPARAM L, LRESULT* Result) {
  DWORD_PTR answer = 0;
  const bool ok = SendMessageTimeoutW(Wnd, Msg, W, L, SMTO_NORMAL | SMTO_ABORTIFHUNG, kForeignSendTimeout, &answer) != 0;
  if (Result) *Result = ok ? static_cast<LRESULT>(answer) : 0;
  return ok;
}

}  // namespace qv::skin
