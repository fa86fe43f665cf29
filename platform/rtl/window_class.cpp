/*
 * Registers window classes, with Windows' own class table as the only record.
 */
#include "rtl/window_class.h"

namespace qv {

void RegisterWindowClassOnce(HINSTANCE Instance, const char* Name, WNDPROC Proc, HICON Icon, HCURSOR Cursor) {
  WNDCLASSA wc{};
  // A class already there keeps its own Proc, Icon and Cursor; those passed now are ignored.
  if (GetClassInfoA(Instance, Name, &wc)) return;
  wc.lpfnWndProc = Proc;
  wc.hInstance = Instance;
  wc.hIcon = Icon;
  wc.hCursor = Cursor;
  wc.lpszClassName = Name;
  RegisterClassA(&wc);
}

}  // namespace qv
