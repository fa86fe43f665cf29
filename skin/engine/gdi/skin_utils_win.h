// The skin library's small routines that need Windows or the class library: the program's
// folder, file search, system settings, a message-pumping delay, the error dialog, a file's
// shell icon, a window's class name and a message sent with a bound wait. The portable ones
// are in core/skin_utils.h.
#pragma once
#include <windows.h>

#include "rtl/os_version.h"

#include <string>

#include "classes/object.h"
#include "rtl/sysutils.h"

namespace qv::skin {

// Folder of the running executable, with a trailing backslash.
std::string AppDirectory();
// The manager's skin directory made absolute against the executable's folder.
std::string ResolveSkinDirectory(const std::string& SkinDirectory);

// System settings.
int GetCaptionFontHeight();  // 0 on failure
HFONT CreateCaptionFont();   // nullptr on failure; the caller owns it
// The same font in another character set (-1 keeps the system's).
HFONT CreateCaptionFont(int Charset);
bool WindowAnimationOn();
void SetWindowAnimation(bool On);
// The system's minimise and restore animation switched off for a scope (and back on at its
// end, exceptions included, when it was on).
class TacSystemAnimationOff {
 public:
  TacSystemAnimationOff() : restore_(WindowAnimationOn()) {
    if (restore_) SetWindowAnimation(false);
  }
  ~TacSystemAnimationOff() {
    if (restore_) SetWindowAnimation(true);
  }
  TacSystemAnimationOff(const TacSystemAnimationOff&) = delete;
  TacSystemAnimationOff& operator=(const TacSystemAnimationOff&) = delete;

 private:
  bool restore_;
};
// Where the two above read and write the system's minimise animation setting
// (SPI_GETANIMATION, SPI_SETANIMATION); tests put in another store (not every system keeps
// the setting). Get is False when the system does not say.
struct TacWindowAnimationStore {
  bool (*Get)(bool& On) = nullptr;
  void (*Set)(bool On) = nullptr;
};
TacWindowAnimationStore& WindowAnimationStore();
void ResetWindowAnimationStore();
bool IsXPOrLater();
// The process runs under 32-bit emulation on 64-bit Windows; False when the function is
// missing or fails.
bool IsWow64();
// The same for another process (a handle with query rights), through the one binding of
// the system function.
bool ProcessIsWow64(HANDLE Process);

// The theme library's SetWindowTheme, bound once at start-up (nil where the system has
// none): " ", " " switches visual styles off on a window, nil, nil back on.
using TSetWindowThemeProc = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
TSetWindowThemeProc SetWindowThemeProc();

// Processes the application's messages until Milliseconds have passed (at least one pass).
void WaitProcessing(DWORD Milliseconds);
// A modal error message with one OK button (through the class library's dialog seam).
void ShowErrorMessage(const std::string& Text);
// The shell's icon of an existing file; nullptr when the file is missing or has none. The
// caller owns the icon.
HICON FileIcon(const std::string& FileName, UINT Flags);

// Start-up and shut-down of the unit: binds IsWow64Process and SetWindowTheme by name (and
// lets the theme library go again).
void InitSkinUtils();
void DoneSkinUtils();

// The class name of a window (at most 128 characters), and whether it is the given one (case
// ignored).
std::string GetClassNameStr(HWND Wnd);
bool WindowClassIs(HWND Wnd, const char* ClassName);

// A message to a window that may belong to another thread or process (the shell, a window
// under the shadow): given up after kForeignSendTimeout ms, or at once when the receiving
// thread hangs. False when it was not answered; Result (when given) holds the answer.
inline constexpr UINT kForeignSendTimeout = 250;
bool SendBounded(HWND Wnd, UINT Msg, WPARAM W, LPARAM L, LRESULT* Result = nullptr);

}  // namespace qv::skin
