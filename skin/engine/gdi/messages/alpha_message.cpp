/*
 * Carries skin commands to windows and controls as one message, with the command packed into
 * WParam and its argument in LParam. Commands to windows go through SendAlphaCmd, which looks for
 * a kept answer first, while controls without a window get the message directly through Perform.
 * The broadcasts and parent-painted notices walk the child controls or child windows, and the
 * colour queries build on the same sends.
 */
#include "gdi/messages/alpha_message.h"

#include "core/pixel_view.h"
#include "gdi/common_data/kept_answers.h"
#include "gdi/manager/engine_flags.h"
#include "gui/forms/forms.h"
#include "gui/messages/reflected_messages.h"

namespace qv::skin {

UINT SM_ALPHACMD = kAlphaCmdMessage;

void InitAlphaMessage() {
  SM_ALPHACMD = RegisterWindowMessageA("SM_ALPHACMD");
  SM_ALPHACMD = kAlphaCmdMessage;
  AddPointerMessages(&IsPointerAlphaCmd);
}

// A kept answer ends the call before anything is sent, so the window's handler does not run for
// that command.
LRESULT SendAlphaCmd(HWND Wnd, uint16_t Cmd, LPARAM LParam) {
  LRESULT kept = 0;
  if (KeptAlphaAnswer(Wnd, Cmd, LParam, kept)) return kept;
  return SendOwnMessage(Wnd, SM_ALPHACMD, AlphaWParam(Cmd), LParam);
}

// Control must not be nil. A windowed control that is being destroyed or has no handle yet answers
// 0, which callers read as "no".
LRESULT SendAlphaCmdToControl(TControl* Control, uint16_t Cmd, LPARAM LParam) {
  if (auto* w = dynamic_cast<TWinControl*>(Control)) {
    if (w->Destroying() || !w->HandleAllocated()) return 0;
    return SendAlphaCmd(w->Handle(), Cmd, LParam);
  }
  return Control->Perform(SM_ALPHACMD, AlphaWParam(Cmd), LParam);
}

// Only the low byte counts: an answer of 0x100 is a no here, 0x101 a yes. AskWindow instead
// accepts nothing but exactly 1.
bool AskControl(TControl* Control, uint16_t Cmd) { return (SendAlphaCmdToControl(Control, Cmd, 0) & 0xFF) != 0; }

bool AskWindow(HWND Wnd, uint16_t Cmd) { return SendAlphaCmd(Wnd, Cmd, 0) == 1; }

// On False, Result is untouched and the caller still has to handle the message. The 1 for
// AC_QUERYSKINNED is the exact value AskWindow and GetControlColor compare with.
bool AnswerAdapterQuestion(TMessage& m) {
  if (m.Msg != SM_ALPHACMD) return false;
  switch (AlphaSubCommand(m)) {
    case AC_QUERYSKINNED:
      m.Result = 1;
      return true;
    case AC_GETAPPLICATION:
      m.Result = reinterpret_cast<LRESULT>(Application);
      return true;
    default:
      return false;
  }
}

namespace {
// False when a child being destroyed ended the broadcast: then no level goes on.
bool BroadcastDown(TWinControl* Parent, TMessage& Message) {
  // The count is read again on every pass: a child may add or remove controls.
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* child = Parent->Controls(i);
    if (child->Destroying()) return false;
    auto* w = dynamic_cast<TWinControl*>(child);
    // A skinned child gets the message and its own children are not walked from here. An unskinned
    // window is passed over itself, and the walk goes on among its children.
    if (!w || !w->HandleAllocated()) {
      child->Perform(Message.Msg, Message.WParam, Message.LParam);
    } else if (AskControl(w, AC_QUERYSKINNED)) {
      SendOwnMessage(w->Handle(), Message.Msg, Message.WParam, Message.LParam);
    } else if (!BroadcastDown(w, Message)) {
      return false;
    }
  }
  return true;
}
}  // namespace

void BroadcastToControls(TWinControl* Parent, TMessage& Message) { BroadcastDown(Parent, Message); }

namespace {
struct TChildBroadcast {
  HWND parent;
  const TMessage* m;
};

// A system callback: its own calling convention, which a lambda does not have on 32-bit.
BOOL CALLBACK SendToDirectChild(HWND child, LPARAM lp) {
  auto* c = reinterpret_cast<TChildBroadcast*>(lp);
  // EnumChildWindows also reports grandchildren and deeper windows, so the parent is compared to
  // keep the direct children only.
  if (GetParent(child) == c->parent) SendOwnMessage(child, c->m->Msg, c->m->WParam, c->m->LParam);
  return TRUE;
}
}  // namespace

void BroadcastToChildWindows(HWND Wnd, const TMessage& Message) {
  TChildBroadcast ctx{Wnd, &Message};
  EnumChildWindows(Wnd, SendToDirectChild, reinterpret_cast<LPARAM>(&ctx));
}

// Windowed children are told only while they have a handle and are showing; graphic controls are
// left out altogether.
void SendParentPainted(TWinControl* Parent) {
  if (AnimationInProgress) return;
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* child = Parent->Controls(i);
    if (dynamic_cast<TGraphicControl*>(child) || child->Destroying()) continue;
    if (auto* w = dynamic_cast<TWinControl*>(child)) {
      if (w->HandleAllocated() && w->Showing()) SendAlphaCmd(w->Handle(), AC_PARENTPAINTED, 0);
    } else {
      SendAlphaCmdToControl(child, AC_PARENTPAINTED, 0);
    }
  }
}

void SendParentPaintedToWindows(HWND Wnd) {
  for (HWND child = GetTopWindow(Wnd); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetWindowLongA(child, GWL_STYLE) & WS_CHILD) SendAlphaCmd(child, AC_PARENTPAINTED, 0);
}

void SendChildAdded(TControl* Control) {
  if (!Control || Control->Loading()) return;
  // The form at the top of the parent chain (a form placed in another form tells the outer one).
  if (TCustomForm* form = GetParentForm(Control))
    SendAlphaCmd(form->Handle(), AC_CHILDADDED, reinterpret_cast<LPARAM>(Control));
}

// A control that does not answer exactly 1 to the skinned query, including a windowed one without
// a handle, gives its own Color.
COLORREF GetControlColor(TControl* Control) {
  if (!Control) return kHoleColor;
  if (SendAlphaCmdToControl(Control, AC_QUERYSKINNED, 0) != 1) return ColorToRGB(Control->Color());
  return ColorToRGB(static_cast<TColor>(Control->Perform(SM_ALPHACMD, AlphaWParam(AC_GETBGCOLOR), kHoleColor)));
}

COLORREF GetWindowColor(HWND Wnd) {
  if (!Wnd) return kHoleColor;
  return ColorToRGB(static_cast<TColor>(SendAlphaCmd(Wnd, AC_GETBGCOLOR, kHoleColor)));
}

bool AlphaCmdCarriesPointer(uint16_t Cmd) {
  switch (Cmd) {
    case AC_NEWSKIN: case AC_SKINREMOVED: case AC_REFRESH: case AC_SETSECTION: case AC_STOPANIMATION:
    case AC_FADEFRAME: case AC_CHILDADDED: case AC_GETSKININDEX: case AC_MOUSEENTER: case AC_MOUSELEAVE:
    case AC_GETBGINFO: case AC_GETDISABLEDKIND: case AC_PRINTDC:
      return true;
    default:
      return false;
  }
}

// The command sits in WParam's high word: 0x02A30000 yields command 0x2A3.
bool IsPointerAlphaCmd(UINT Msg, WPARAM WParam) {
  return Msg == SM_ALPHACMD && AlphaCmdCarriesPointer(HIWORD(WParam));
}

}  // namespace qv::skin
