// Messages every adapter sends and answers alike: the command passed on to the children,
// the top parent told of a new child, the questions answered for any asker, and the ways a
// window is validated or its frame redrawn without its own paint, the window redrawn once its
// parent is painted and the hot window taken.
#pragma once
#include <windows.h>

#include "gdi/messages/alpha_message.h"
#include "gui/controls/controls.h"
#include "gui/messages/messages.h"

namespace qv::skin {

// The message goes on to the control's controls, or to the window's child windows without a
// control.
void RelayToChildren(TWinControl* Control, HWND Handle, TMessage& Message);
// Tells the window's top parent that a child came (AC_CHILDADDED).
LRESULT NotifyTopParent(HWND Handle);
// Validates the window without painting anything in it (BeginPaint and EndPaint): its own
// paint, which would draw over the skinned picture, never runs.
void ValidateUnpainted(HWND Handle);
// Paints the window through the erase that BeginPaint sends: the whole window is invalidated
// with erasing, then validated (the adapters that paint on WM_ERASEBKGND).
void PaintThroughErase(HWND Handle);
// The window's frame repainted: in full (the frame recomputed) with Full, else WM_NCPAINT.
void RedrawNonClient(HWND Handle, bool Full);
// The window with its frame and its child windows repainted at once (an adapter held back
// while its parent prepared, once the parent is painted).
void RedrawWithChildrenNow(HWND Handle);
// The mouse moved over the window: an enabled window becomes the default manager's hot
// window (not while designing).
void TakeHotWindow(HWND Handle);

}  // namespace qv::skin
