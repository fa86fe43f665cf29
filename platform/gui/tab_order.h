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

}  // namespace qv
