// The blend on moving: while the user drags a skinned form or dialog by its caption, the
// window (or its border window, which then moves in its place) fades down to a translucent
// level, and back to opaque when the system's move loop ends. A skinned form's blend is here
// (BlendFormOnMoving, which the provider starts through its form-effect hooks); a dialog's
// (TacDialogWnd's) calls the same steps. What differs stays with each: the step rule
// (move_timer.h), the timer's owner, how the border window is prepared and where the window
// goes back inside it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "forms/animations/move_timer.h"
#include "gui/graphics/graphics.h"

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

// The system's move loop on Moving (the window or its border window). The blend ends with
// it, whatever happens inside: StopIfBlending runs afterwards, unless Alive says that its
// owner was freed inside the loop (its destructor then ended the blend).
void DragWhileBlending(HWND Moving, const std::shared_ptr<const bool>& Alive,
                       const std::function<void()>& StopIfBlending);

// A skinned form's caption drag with fading: the blend starts, the system's move loop runs
// inside and the blend ends with it (nothing when the blend is off or already runs).
void BlendFormOnMoving(TsSkinProvider* Provider);

// The end of a blend on moving with a border window: the border window shows Cache opaque
// again, Wnd goes back to its place in it (Offset: Wnd's top-left inside the border window),
// BlendEnded takes kBlendOnMoving from the owner's flags and Wnd is layered no more. The caller
// then repaints Wnd.
void ReturnFromBorderWindow(HWND Wnd, HWND BorderWnd, TBitmap* Cache, POINT Offset,
                            const std::function<void()>& BlendEnded);
// The end without one: Wnd layered no more and repainted whole under a snapshot of itself,
// so that nothing flickers. Nothing for a window already gone.
void UnlayerUnderSnapshot(HWND Wnd);
// Stops Timer's ticks: the first step of every end, so that no tick comes between the steps
// that follow (a tick makes the window layered again).
void HaltMoveTimer(TacMoveTimer* Timer);
// The last step: the timer back at opaque and freed (nil: nothing).
void FreeMoveTimer(TacMoveTimer* Timer);

}  // namespace qv::skin
