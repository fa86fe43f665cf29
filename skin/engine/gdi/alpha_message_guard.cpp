/*
 * Hooks the calling thread's message queue and blanks posted command messages that carry a
 * pointer. The hook handle and its thread id are kept as a pair, set and cleared together, so one
 * thread is guarded at a time.
 */
#include "gdi/alpha_message_guard.h"

#include "gdi/alpha_message.h"

namespace qv::skin {

namespace {
HHOOK guardHook = nullptr;
DWORD guardThread = 0;

LRESULT CALLBACK GuardProc(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION && lp) {
    auto* msg = reinterpret_cast<MSG*>(lp);
    if (msg->message == SM_ALPHACMD && AlphaCmdCarriesPointer(HIWORD(msg->wParam))) {
      // A WH_GETMESSAGE hook may change the message in place; the loop that fetched it then
      // dispatches a harmless WM_NULL.
      msg->message = WM_NULL;
      msg->wParam = 0;
      msg->lParam = 0;
    }
  }
  return CallNextHookEx(guardHook, code, wp, lp);
}
}  // namespace

bool InstallAlphaCmdGuard() {
  if (guardHook) {
    if (guardThread == GetCurrentThreadId()) return true;
    RemoveAlphaCmdGuard();  // the skin engine's GUI thread moved: guard the new one
  }
  guardHook = SetWindowsHookExA(WH_GETMESSAGE, GuardProc, nullptr, GetCurrentThreadId());
  guardThread = guardHook ? GetCurrentThreadId() : 0;
  return guardHook != nullptr;
}

void RemoveAlphaCmdGuard() {
  if (guardHook) UnhookWindowsHookEx(guardHook);
  guardHook = nullptr;
  guardThread = 0;
}

bool AlphaCmdGuardActive() { return guardHook && guardThread == GetCurrentThreadId(); }

}  // namespace qv::skin
