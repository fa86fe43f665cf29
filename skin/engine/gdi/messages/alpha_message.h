// The command message through which all skinned parts of the process talk: its id, the
// record passed by pointer, and the routines that send, ask, relay and broadcast it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "core/alpha_commands.h"
#include "gui/controls/controls.h"
#include "gui/messages/reflected_messages.h"

namespace qv::skin {

// The message id: always $A100 once InitAlphaMessage has run (the name is registered with
// the system too, and that id is not used). InitAlphaMessage also makes the pointer-carrying
// sub-commands pointer messages of the class library (below).
extern UINT SM_ALPHACMD;
void InitAlphaMessage();

// The record behind LParam of AC_GETSKININDEX and AC_SETSECTION. The sender owns it.
struct TacSectionInfo {
  int32_t SectionIndex = -1;
  std::string SectionName;
  bool Reserved = false;
};

inline WPARAM AlphaWParam(uint16_t Cmd, uint16_t Low = 0) { return MakeAlphaWParam(Low, Cmd); }
inline uint16_t AlphaSubCommand(const TMessage& m) { return HIWORD(m.WParam); }

// Every send of the command message to a window goes through SendOwnMessage: the window
// takes it as this thread's own, also inside the handler of a message from another process.
LRESULT SendAlphaCmd(HWND Wnd, uint16_t Cmd, LPARAM LParam);
// Windowed controls by SendMessage (0 without sending while being destroyed or without a
// window: the window is never created here), windowless ones by direct dispatch.
LRESULT SendAlphaCmdToControl(TControl* Control, uint16_t Cmd, LPARAM LParam);
// True when the low byte of the control's answer is not zero.
bool AskControl(TControl* Control, uint16_t Cmd);
// True exactly when the window answers 1.
bool AskWindow(HWND Wnd, uint16_t Cmd);
// Answers the command-message questions that every skinned control and adapter answers
// alike, whoever asks: AC_QUERYSKINNED (1: the window is skinned) and AC_GETAPPLICATION (the
// program's application object). False, and nothing answered, for any other message.
bool AnswerAdapterQuestion(TMessage& Message);
// Passes one message down a control tree: windowless children and children without a
// window by direct dispatch, skinned windowed children by SendMessage, other windowed
// children only through their own children. A child being destroyed ends it.
void BroadcastToControls(TWinControl* Parent, TMessage& Message);
// Sends the message to the direct child windows of Wnd.
void BroadcastToChildWindows(HWND Wnd, const TMessage& Message);
void SendParentPainted(TWinControl* Parent);
void SendParentPaintedToWindows(HWND Wnd);
void SendChildAdded(TControl* Control);
// $FF00FF for nil; the control's own colour when it is not skinned; else its answer to
// AC_GETBGCOLOR. Results are RGB values.
COLORREF GetControlColor(TControl* Control);
COLORREF GetWindowColor(HWND Wnd);

// Sub-commands whose LParam carries a pointer may be acted on only when the program sent
// them itself: any process can send or post the fixed id. InitAlphaMessage makes them
// pointer messages of the class library (gui/messages/reflected_messages.h): one that the system
// hands to a window procedure of the class library or to a window adapter without being
// this thread's own send (SendOwnMessage; the senders above all use it) is answered 0 and
// reaches no handler. Posted ones never reach a handler either: the class library's
// guard of posted pointer messages drops them (GuardPointerMessages).
bool AlphaCmdCarriesPointer(uint16_t Cmd);
// Msg is the command message with a pointer-carrying sub-command.
bool IsPointerAlphaCmd(UINT Msg, WPARAM WParam);

}  // namespace qv::skin