// The command message through which all skinned parts of the process talk: its id, the
// record passed by pointer, and the routines that send, ask, relay and broadcast it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "core/alpha_commands.h"
#include "gui/controls.h"

namespace qv::skin {

// The message id: always $A100 once InitAlphaMessage has run (the name is registered with
// the system too, and that id is not used).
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

LRESULT SendAlphaCmd(HWND Wnd, uint16_t Cmd, LPARAM LParam);
// Windowed controls by SendMessage (0 without sending while being destroyed or without a
// window: the window is never created here), windowless ones by direct dispatch.
LRESULT SendAlphaCmdToControl(TControl* Control, uint16_t Cmd, LPARAM LParam);
// True when the low byte of the control's answer is not zero.
bool AskControl(TControl* Control, uint16_t Cmd);
// True exactly when the window answers 1.
bool AskWindow(HWND Wnd, uint16_t Cmd);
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

// Sub-commands whose LParam carries a pointer may be acted on only when the message comes
// from this thread: any process can send or post the fixed id. AlphaCmdFromThisThread
// reports sends from other threads and processes; posted ones never reach a handler
// (alpha_message_guard.h).
bool AlphaCmdCarriesPointer(uint16_t Cmd);
bool AlphaCmdFromThisThread();
// Both tests in one: Msg is the command message with a pointer-carrying sub-command, sent
// by another thread or process. Every window procedure that acts on such sub-commands
// refuses these before it looks at LParam.
bool AlphaCmdFromOutside(UINT Msg, WPARAM WParam);
inline bool AlphaCmdFromOutside(const TMessage& m) { return AlphaCmdFromOutside(m.Msg, m.WParam); }

}  // namespace qv::skin