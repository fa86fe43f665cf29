// What the skin provider's mouse handlers share: a mouse message's point, a system command
// sent to the form and which hit codes name a caption or title button.
#pragma once
#include <windows.h>

#include "forms/provider/skin_provider.h"

namespace qv::skin {

inline POINT MessagePoint(const TMessage& M) { return PointFromLParam(M.LParam); }

// A client-area mouse message's point on the screen.
inline POINT ClientPointOnScreen(const TMessage& M, HWND Wnd) {
  POINT p = MessagePoint(M);
  ClientToScreen(Wnd, &p);
  return p;
}

// Sends a system command to the form (which may free it).
inline void SendSysCommand(HWND Wnd, WPARAM Command) { SendMessageW(Wnd, WM_SYSCOMMAND, Command, 0); }

bool IsButtonCode(int32_t Code);

}  // namespace qv::skin
