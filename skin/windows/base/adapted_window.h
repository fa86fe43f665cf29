// What adapters read of their window and of the class library's control behind it: the
// window's geometry and text, colour properties of the control, the control of a handle, and
// the system's visual-style switch.
#pragma once
#include <windows.h>

#include <string>

#include "gui/controls/controls.h"

namespace qv::skin {

void WriteColorProp(TControl* Control, const std::string& PropName, TColor Value);
COLORREF ReadColorProp(TControl* Control, const std::string& PropName);
// The control among Owner's components (at any depth) whose window is Handle; nil for none.
TWinControl* FindControlByHandle(HWND Handle, TComponent* Owner);
void GetWindowGeometry(HWND Handle, HWND& ParentWnd, RECT& WindowRect, POINT& WindowPos, SIZE& WindowSize,
                       RECT& ParentRect);
std::wstring GetWndText(HWND Handle);
// The window text as the class library's strings hold it.
std::string GetWndTextA(HWND Handle);

}  // namespace qv::skin
