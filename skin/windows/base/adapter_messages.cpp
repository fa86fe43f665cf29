/*
 * Small window operations shared by adapters, which work from a bare handle and keep no state of
 * their own; only TakeHotWindow depends on a global, the DefaultManager.
 */
#include "windows/base/adapter_messages.h"

#include "gdi/manager/skin_manager.h"
#include "gdi/messages/alpha_message.h"
#include "gui/forms/forms.h"
#include "gui/forms/nonclient_metrics.h"

namespace qv::skin {

void RelayToChildren(TWinControl* Control, HWND Handle, TMessage& Message) {
  if (Control)
    BroadcastToControls(Control, Message);
  else
    BroadcastToChildWindows(Handle, Message);
}

LRESULT NotifyTopParent(HWND Handle) {
  // GetParent also returns the owner of a popup window, so the climb can lead from an owned dialog
  // to its owner.
  HWND top = Handle;
  while (HWND p = GetParent(top)) top = p;
  return SendAlphaCmd(top, AC_CHILDADDED, 0);
}

void ValidateUnpainted(HWND Handle) {
  PAINTSTRUCT ps{};
  if (BeginPaint(Handle, &ps)) EndPaint(Handle, &ps);
}

void PaintThroughErase(HWND Handle) {
  InvalidateRect(Handle, nullptr, TRUE);
  ValidateUnpainted(Handle);
}

void RedrawNonClient(HWND Handle, bool Full) {
  if (Full)
    FrameChanged(Handle);
  else
    SendMessageA(Handle, WM_NCPAINT, 1, 0);
}

void RedrawWithChildrenNow(HWND Handle) {
  RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

void TakeHotWindow(HWND Handle) {
  // The window that is already hot is skipped, so repeated mouse moves over it do not set it
  // again.
  if (DefaultManager && !DefaultManager->Designing() && IsWindowEnabled(Handle) &&
      DefaultManager->HotWindow() != Handle)
    DefaultManager->SetHotWindow(Handle);
}

}  // namespace qv::skin
