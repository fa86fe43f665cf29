#include "forms/animations/taskbar_target.h"

#include <commctrl.h>

#include <algorithm>

#include "gdi/paint/pix_rect_win.h"
#include "gdi/messages/bounded_send.h"
#include "gdi/system/os_checks.h"
#include "gui/app/application.h"

namespace qv::skin {

int32_t TaskbarEdgeOf(const RECT& T) {
  if (T.top != 0) return (T.left >= -4 && T.left <= 0) ? kTaskbarBottom : kTaskbarRight;
  if (T.left != 0) return kTaskbarRight;
  return (RectWidth(T) > RectHeight(T)) ? kTaskbarTop : kTaskbarLeft;
}

RECT TaskbarEdgeTarget(const RECT& T, int32_t Edge, int32_t CX, int32_t CY) {
  switch (Edge) {
    case kTaskbarLeft: return RECT{T.right, CY, T.right, CY};
    case kTaskbarTop: return RECT{CX, T.bottom, CX, T.bottom};
    case kTaskbarRight: return RECT{T.left, CY, T.left, CY};
    default: return RECT{CX, T.top, CX, T.top};
  }
}

void FindTaskbarButtonRect(RECT& R) {
  R = RECT{};
  HWND tray = FindWindowExA(nullptr, nullptr, "Shell_TrayWnd", nullptr);
  HWND rebar = tray ? FindWindowExA(tray, nullptr, "ReBarWindow32", nullptr) : nullptr;
  HWND tasks = rebar ? FindWindowExA(rebar, nullptr, "MSTaskSwWClass", nullptr) : nullptr;
  HWND bar = tasks ? FindWindowExA(tasks, nullptr, "ToolbarWindow32", nullptr) : nullptr;
  if (bar && Application) FindTaskbarButtonRectIn(bar, Application->Handle(), R);
}

void FindTaskbarButtonRectIn(HWND Bar, HWND App, RECT& R) {
  R = RECT{};
  LRESULT count = 0;
  if (!Bar || !SendBounded(Bar, TB_BUTTONCOUNT, 0, 0, &count) || count < 1) return;
  DWORD pid = 0;
  GetWindowThreadProcessId(Bar, &pid);
  if (!pid) return;
  // Only what the look-up needs; the record layout is ours only when the shell has our width.
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_QUERY_INFORMATION, FALSE, pid);
  if (!process) return;
  void* remote = ProcessIsWow64(GetCurrentProcess()) == ProcessIsWow64(process)
                     ? VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT, PAGE_READWRITE)
                     : nullptr;
  if (!remote) {
    CloseHandle(process);
    return;
  }
  // The count comes from another process: a bar with more buttons than any taskbar shows
  // is looked at only as far as that.
  const LRESULT buttons = std::min<LRESULT>(count, kMaxTaskbarButtons);
  for (LRESULT i = 0; i < buttons; ++i) {
    // A button the bar does not hand out (gone since the count was taken) leaves the
    // buffer as it was: nothing in it is this button's.
    LRESULT handedOut = FALSE;
    if (!SendBounded(Bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote), &handedOut) ||
        !handedOut)
      break;
    TBBUTTON button{};
    SIZE_T got = 0;
    if (!ReadProcessMemory(process, remote, &button, sizeof(button), &got) || got != sizeof(button)) continue;
    if ((button.fsStyle & 0x0D) || (button.fsState & TBSTATE_HIDDEN)) continue;
    HWND owner = nullptr;
    got = 0;
    if (!button.dwData ||
        !ReadProcessMemory(process, reinterpret_cast<void*>(button.dwData), &owner, sizeof(owner), &got) ||
        got != sizeof(owner) || owner != App)
      continue;
    if (!SendBounded(Bar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote))) break;
    RECT item{};
    got = 0;
    if (ReadProcessMemory(process, remote, &item, sizeof(item), &got) && got == sizeof(item)) {
      RECT origin{};
      GetWindowRect(Bar, &origin);
      OffsetRect(&item, origin.left, origin.top);
      R = item;
    }
    break;
  }
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
}

}  // namespace qv::skin
