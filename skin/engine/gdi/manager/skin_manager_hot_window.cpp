// The skin manager's window under the mouse: the window the mouse left and the one it entered
// are told (the common window procedure's mouse tracking sets it).
#include <windows.h>

#include "gdi/manager/skin_manager.h"
#include "gdi/messages/alpha_message.h"

namespace qv::skin {

void TsSkinManager::SetHotWindow(HWND Wnd) {
  if (Wnd == hotWindow_) return;
  HWND previous = hotWindow_;
  hotWindow_ = Wnd;
  if (previous) SendAlphaCmd(previous, AC_MOUSELEAVE, reinterpret_cast<LPARAM>(this));
  if (Wnd) SendAlphaCmd(Wnd, AC_MOUSEENTER, reinterpret_cast<LPARAM>(this));
}

}  // namespace qv::skin
