// The end of the session for a skinned form: the running fades are waited for (at most
// kEndSessionFadeWait) before the form answers WM_QUERYENDSESSION; a session that goes on
// lets them run again.
#include "forms/provider/effects/form_effect_calls.h"
#include "forms/provider/skin_provider.h"
#include "gdi/timers/fade_timer.h"

namespace qv::skin {

void TsSkinProvider::WaitForFades() {
  FadesStopped = true;
  // Every fade ends at its next tick once the session ends; a fade whose owner never frees
  // it must not keep the system waiting for the answer.
  const DWORD start = GetTickCount();
  while (FadeTimerCount > 0 && GetTickCount() - start < kEndSessionFadeWait) {
    if (Application)
      Application->ProcessMessages();
    else {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    if (FadeTimerCount > 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

bool TsSkinProvider::WmQueryEndSession(TMessage& Message) {
  const TacCallOutWatch still(*this);
  WaitForFades();
  if (!still.Provider()) {
    // The form went while the fades ended: nothing of it holds the session.
    Message.Result = TRUE;
    return true;
  }
  CallSaved(Message);
  // Refused here: the session goes on, and so do the fades.
  if (Message.Result == 0) FadesStopped = false;
  return true;
}

bool TsSkinProvider::WmEndSession(TMessage& Message) {
  // Refused elsewhere (WParam 0): the session goes on, and so do the fades.
  if (Message.WParam == 0) FadesStopped = false;
  return false;
}

}  // namespace qv::skin
