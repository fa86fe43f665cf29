// Moving the focus among a form's controls: on in tab order, or among the controls of one
// group; and the form that a window belongs to.
#pragma once
#include <windows.h>

namespace qv {

class TCustomForm;
class TWinControl;

// The form of the window, or of the nearest window above it that is a form's; null if none.
TCustomForm* FormOfWindow(HWND h);
// Next control in tab order after Current inside Root (depth first), wrapping around.
TWinControl* NextInTabOrder(TWinControl* Root, TWinControl* Current, bool Forward);
// The next (or previous) control after Current among its parent's controls in tab order,
// tab stop or not, coming round at the end; null when no other can take the focus.
TWinControl* NextInGroup(TWinControl* Current, bool Forward);

// Tab pressed without Alt and Ctrl: the key that moves the focus on in tab order (with
// Shift back).
bool IsTabMoveKey(WPARAM Key);
// Gives the focus to the control after Current in Root's tab order, or before it while Shift
// is held; false when no control can take it.
bool FocusNextByTab(TWinControl* Root, TWinControl* Current);

}  // namespace qv
