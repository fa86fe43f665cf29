// The reflected notifications (CN_*) carry the system's structures (DRAWITEMSTRUCT, NMHDR,
// ...) in LParam, and the control that gets one reads and writes through it. The class
// library hands them on itself, by a direct call to the control while it handles the
// parent's message (TWinControl::ReflectNotification). Their numbers, though, can be sent or
// posted to any window by any thread or process, with any pointer: those never reach a
// control.
//  - A sent one is refused by the window procedures of the class library when it comes from
//    another thread or process (ReflectedMessageFromOutside, before the control sees it).
//  - A posted one looks like an own message once dispatched, so a message hook of every
//    thread that has windows of the class library turns it into WM_NULL before any message
//    loop (ours, a dialog's, a menu's) dispatches it. The class library posts none.
#pragma once
#include <windows.h>

namespace qv {

// Msg is one of the reflected notifications of messages.h (CN_COMMAND ... CN_NOTIFY). Other
// ids around CN_BASE (the skin engine keeps some) are not.
bool IsReflectedMessage(UINT Msg);
// The message being handled was sent by this thread (or is a direct call), or its sender
// was already answered: nothing of another thread's is read any more.
bool MessageSentByThisThread();
// Msg is a reflected notification sent by another thread or process: the window procedure
// answers 0 and hands it to no control.
bool ReflectedMessageFromOutside(UINT Msg);

// Installs the posted-message guard on the calling thread; a second call on the same thread
// changes nothing. Every window the class library creates calls it. False when the system
// refused the hook.
bool GuardReflectedMessages();
// The guard is installed on the calling thread.
bool ReflectedMessageGuardActive();

}  // namespace qv
