// The blend on moving as a form and a dialog both start it: the move timer made and aimed
// in the window's timer slot, and the window made ready to blend before the system's move
// loop drags it. What differs (the step rule, the timer's owner, how the border window is
// prepared, how the blend ends) stays with the form and the dialog.
#pragma once
#include <windows.h>

#include <cstdint>

#include "forms/animations/move_timer.h"

namespace qv::skin {

class TacBorderForm;
class TsSkinProvider;

// A new move timer owned by Owner, aimed at Wnd (and Border, nil when there is none; Provider
// nil for a dialog) from opaque down to Target by Step per frame. Old, the window's previous
// animation timer (nil: none), is freed first.
TacMoveTimer* NewMoveTimer(TacThreadedTimer* Old, TComponent* Owner, HWND Wnd, TacBorderForm* Border,
                           TsSkinProvider* Provider, uint8_t Target, uint8_t Step);

// Starts Timer and returns the window the move loop drags. With a border window (BorderWnd,
// already showing the window's picture) the window waits fully transparent and the border
// window moves; without one the window itself blends: made layered at full alpha and
// repainted with RedrawFlags under a snapshot of itself, so that nothing flickers.
HWND BeginMoveBlend(TacMoveTimer* Timer, HWND Wnd, HWND BorderWnd, UINT RedrawFlags);

}  // namespace qv::skin
