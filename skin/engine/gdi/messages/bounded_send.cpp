/*
 * Sends through SendMessageTimeoutW; a failed send stores 0, so the return value alone tells
 * failure from a 0 answer.
 */
#include "gdi/messages/bounded_send.h"

namespace qv::skin {

bool SendBounded(HWND Wnd, UINT Msg, WPARAM W, LPARAM L, LRESULT* Result) {
  DWORD_PTR answer = 0;
  const bool ok = SendMessageTimeoutW(Wnd, Msg, W, L, SMTO_NORMAL | SMTO_ABORTIFHUNG, kForeignSendTimeout, &answer) != 0;
  if (Result) *Result = ok ? static_cast<LRESULT>(answer) : 0;
  return ok;
}

}  // namespace qv::skin
