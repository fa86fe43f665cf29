#include "gui/reflected_messages.h"

#include "gui/messages.h"

namespace qv {

namespace {

thread_local HHOOK guardHook = nullptr;

LRESULT CALLBACK GuardProc(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HC_ACTION && LParam) {
    auto* msg = reinterpret_cast<MSG*>(LParam);
    if (IsReflectedMessage(msg->message)) {
      msg->message = WM_NULL;
      msg->wParam = 0;
      msg->lParam = 0;
    }
  }
  return CallNextHookEx(guardHook, Code, WParam, LParam);
}

}  // namespace

bool IsReflectedMessage(UINT Msg) {
  if (Msg < CN_BASE || Msg >= CN_BASE + WM_USER) return false;
  switch (Msg) {
    case CN_CHARTOITEM: case CN_COMMAND: case CN_COMPAREITEM: case CN_CTLCOLORBTN: case CN_CTLCOLORDLG:
    case CN_CTLCOLOREDIT: case CN_CTLCOLORLISTBOX: case CN_CTLCOLORMSGBOX: case CN_CTLCOLORSCROLLBAR:
    case CN_CTLCOLORSTATIC: case CN_DELETEITEM: case CN_DRAWITEM: case CN_HSCROLL: case CN_MEASUREITEM:
    case CN_PARENTNOTIFY: case CN_VKEYTOITEM: case CN_VSCROLL: case CN_KEYDOWN: case CN_KEYUP: case CN_CHAR:
    case CN_SYSKEYDOWN: case CN_SYSCHAR: case CN_NOTIFY:
      return true;
    default:
      return false;
  }
}

// A message this thread sends to its own windows reaches them by a direct call, which leaves
// the thread's "current message" as it was: inside the handler of a message sent by another
// thread, every own send looks like that sender's until the handler has answered it.
bool MessageSentByThisThread() {
  const DWORD flags = InSendMessageEx(nullptr);
  return flags == ISMEX_NOSEND || (flags & ISMEX_REPLIED) != 0;
}

bool ReflectedMessageFromOutside(UINT Msg) { return IsReflectedMessage(Msg) && !MessageSentByThisThread(); }

bool GuardReflectedMessages() {
  if (!guardHook) guardHook = SetWindowsHookExA(WH_GETMESSAGE, GuardProc, nullptr, GetCurrentThreadId());
  return guardHook != nullptr;
}

bool ReflectedMessageGuardActive() { return guardHook != nullptr; }

}  // namespace qv
