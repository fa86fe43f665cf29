// Where the minimise animation aims on the taskbar: the application's taskbar button, found
// among the buttons of the shell's task bar, or the taskbar's inner edge.
#pragma once
#include <windows.h>

#include <cstdint>

namespace qv::skin {

// Taskbar edges.
inline constexpr int32_t kTaskbarLeft = 1, kTaskbarTop = 2, kTaskbarRight = 4, kTaskbarBottom = 8;

// The edge of the screen a taskbar with window rectangle T sits at.
int32_t TaskbarEdgeOf(const RECT& T);
// The empty rectangle on the taskbar's inner edge that a picture centred at (CX, CY) aims at.
RECT TaskbarEdgeTarget(const RECT& T, int32_t Edge, int32_t CX, int32_t CY);
// The application's button on the taskbar (screen coordinates); empty when not found.
void FindTaskbarButtonRect(RECT& R);
// The button of App among the buttons of the taskbar's tool bar Bar (the look-up above,
// once the shell's windows are found). Every message to the shell is bounded in time: a
// hung shell ends the look-up with nothing found. The shell's answers are not trusted: at
// most kMaxTaskbarButtons buttons are looked at, and a button the tool bar does not hand
// out ends the look-up.
inline constexpr int kMaxTaskbarButtons = 1024;
void FindTaskbarButtonRectIn(HWND Bar, HWND App, RECT& R);

}  // namespace qv::skin
