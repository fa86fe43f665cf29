// Keeps pointer-carrying command messages from outside the GUI thread away from the
// handlers. The command message has a fixed id, so any process can post or send it:
//  - a sent one is refused where the system hands it to the program unless it is this
//    thread's own send (IsPointerAlphaCmd in alpha_message.h, gui/reflected_messages.h);
//  - a posted one looks the same as an own message once dispatched, so the guard, a message
//    hook of the GUI thread, turns every posted command message whose sub-command carries a
//    pointer into WM_NULL before it is dispatched. The skin engine itself never posts them.
#pragma once
#include <windows.h>

namespace qv::skin {

// Installs the guard on the calling thread (the skin engine's start-up, on the GUI thread);
// a second call on the same thread changes nothing. False when the hook could not be set.
bool InstallAlphaCmdGuard();
void RemoveAlphaCmdGuard();
// The guard is installed on the calling thread.
bool AlphaCmdGuardActive();

}  // namespace qv::skin
