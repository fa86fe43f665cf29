// The application window's commands with the main form's animations.
#pragma once
#include <windows.h>

namespace qv::skin {

class TsSkinManager;

// SC_MINIMIZE or SC_RESTORE of the application window: true when the main form's minimise
// or restore animation took the command, false when it goes on to the window's own handling.
bool AnimateAppMinimizeCommand(TsSkinManager* Manager, WPARAM Command);
// The application window goes while the application terminates: the main form's hide
// animation runs to its end.
void AnimateAppWindowHidden(TsSkinManager* Manager);

}  // namespace qv::skin
