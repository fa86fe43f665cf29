// Mouse enter and leave for every control of the class library.
//
// One control of the thread is "the mouse control": the control under the cursor (a
// windowed control, or a windowless one found in its parent at the cursor). When it
// changes, the old one gets CM_MOUSELEAVE and the new one CM_MOUSEENTER, each with the
// control in LParam; every control passes the two on to its parent with the same LParam,
// so a container or form learns which of its controls the mouse came to or left.
//
// Windows of the class library report WM_MOUSEMOVE and WM_MOUSELEAVE (TrackMouseEvent);
// over a window that the class library does not own (the edit part of a combo box) the
// cursor is looked at on a short timer until it is back over one of ours or gone.
// While a window of the class library holds the mouse capture, only the capturing control
// can be the mouse control: dragging off a pressed button leaves it, coming back enters.
//
// Here too: the one request for a leave message, for windows that light a part of themselves
// under the mouse (a caption button, a header column) and put it back when the mouse goes.
#pragma once
#include <windows.h>

#include "gui/controls/controls.h"

namespace qv {

// Started and stopped with the class library: watches the mouse over foreign child windows
// of the thread's controls.
void StartMouseTracking();
void StopMouseTracking();

// The control that last got CM_MOUSEENTER and not yet CM_MOUSELEAVE, or null.
TControl* MouseControl();

// The control of this process under a screen point, or null: the window under the point
// (or the nearest class-library window that contains it) and there a windowless control
// at the point.
TControl* FindControlAtPos(POINT ScreenPos);

// Looks again at the cursor and sends the leave and enter messages a change needs.
void UpdateMouseControl();

// Called for every message that reaches a window of the class library, after the window
// handled it: the mouse moves and leaves (of the client area and the frame) and the end of
// a mouse capture move the mouse control.
void TrackMouseMessage(HWND Window, UINT Msg, LPARAM LParam);

// A control that goes away stops being the mouse control without a message.
void ForgetMouseControl(TControl* Control);

// Asks the system to tell Window once the mouse leaves it: WM_MOUSELEAVE for its client
// area, or with NonClient WM_NCMOUSELEAVE for its frame. A window that lights a part of
// itself under the mouse asks for it to put the part back.
void RequestMouseLeave(HWND Window, bool NonClient);

}  // namespace qv
