// Some messages carry a pointer of this program in LParam, and their receiver reads and
// writes through it: the reflected notifications (CN_*: DRAWITEMSTRUCT, NMHDR, ...) and the
// messages a higher layer adds (AddPointerMessages; the skin engine's command message).
// Their numbers, though, can be sent or posted to any window by any thread or process, with
// any pointer: those never reach a control.
//  - The class library hands the reflected notifications on itself, by a direct call to the
//    control while it handles the parent's message (TWinControl::ReflectNotification).
//  - The program's own sends of a pointer message to its windows go through SendOwnMessage,
//    which records the message for as long as it is being sent (per thread; nested sends
//    nest). The window procedures of the class library, where the system hands a message
//    to the program, refuse a pointer message that is not the one this thread is sending
//    right now (PointerMessageFromOutside): it came from another thread or process. The
//    rule does not depend on what the thread is handling around it: inside the handler of
//    a message from another process (a click sent by an automation tool, a live skin push),
//    the program's own sends are still its own.
//  - A posted one looks like an own message once dispatched, so a message hook of every
//    thread that has windows of the class library turns a posted pointer message (any that
//    IsPointerMessage names) into WM_NULL before any message loop (ours, a dialog's, a
//    menu's) dispatches it. Neither the class library nor a higher layer posts one.
#pragma once
#include <windows.h>

namespace qv {

// Msg is one of the reflected notifications of messages.h (CN_COMMAND ... CN_NOTIFY). Other
// ids around CN_BASE (the skin engine keeps some) are not.
bool IsReflectedMessage(UINT Msg);

// Adds messages that carry a pointer: Test answers for a message id and WParam (a command
// message may carry a pointer for some sub-commands only). Adding the same test again
// changes nothing. Called at start-up, before windows exist.
using TPointerMessageTest = bool (*)(UINT Msg, WPARAM WParam);
void AddPointerMessages(TPointerMessageTest Test);
// A reflected notification, or a message an added test names.
bool IsPointerMessage(UINT Msg, WPARAM WParam);

// The program's own send of a message to one of its windows; SendMessage with the message
// recorded while it is being sent. Every send of a pointer message goes through it.
LRESULT SendOwnMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// The message is the one this thread is sending right now through SendOwnMessage (the
// innermost send: its pointer is valid until that send returns).
bool MessageSentByThisThread(UINT Msg, WPARAM WParam, LPARAM LParam);
// A pointer message that reached a window procedure without being this thread's own send:
// the window procedure answers 0 (or passes it to the window's own procedure) and hands it
// to no control.
bool PointerMessageFromOutside(UINT Msg, WPARAM WParam, LPARAM LParam);

// Installs the posted-message guard on the calling thread; a second call on the same thread
// changes nothing. Every window the class library creates calls it, and so does a higher
// layer's start-up on its GUI thread: a new GUI thread gets a guard of its own. False when
// the system refused the hook.
bool GuardPointerMessages();
// Takes the calling thread's guard away (a thread that ends its GUI work; the tests).
void RemovePointerMessageGuard();
// The guard is installed on the calling thread.
bool PointerMessageGuardActive();

}  // namespace qv
