// The form's children come and go (WM_PARENTNOTIFY, CM_CONTROLLISTCHANGE, a tab control's new
// page by WM_NOTIFY): the control adapter takes the new controls and they hear of the skin.
#include "core/alpha_commands.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"

namespace qv::skin {

namespace {

constexpr int kTabSelChange = -551;                   // TCN_SELCHANGE

}  // namespace

bool TsSkinProvider::WmNotify(TMessage& Message) {
  if (!PassOnFirst(Message)) return true;
  auto* hdr = reinterpret_cast<const NMHDR*>(Message.LParam);
  if (hdr && static_cast<int>(hdr->code) == kTabSelChange && adapter_) adapter_->ScanControls(nullptr);
  return true;
}

bool TsSkinProvider::WmParentNotify(TMessage& Message) {
  const UINT event = LOWORD(Message.WParam);
  if (Loading() || ownerForm_->Loading() || (event != WM_CREATE && event != WM_DESTROY)) return false;
  if (!PassOnFirst(Message)) return true;
  if (event == WM_CREATE && adapter_) adapter_->ScanControls(nullptr);
  TMessage state{SM_ALPHACMD, AlphaWParam(AC_SKINSTATE), 1, 0};
  BroadcastToControls(ownerForm_, state);
  // A child came or went: the form's own scroll bars may change.
  if (drawNonClientArea_ && scrollAdapter_) scrollAdapter_->UpdateScrollInfo(true);
  return true;
}

bool TsSkinProvider::CmControlListChange(TMessage& Message) {
  auto* control = reinterpret_cast<TControl*>(Message.WParam);
  if (!PassOnFirst(Message)) return true;
  // A control on its way out (freed or moved elsewhere) is neither hooked nor asked.
  if (!control || control->Destroying() || FormDestroying()) return true;
  TMessage state{SM_ALPHACMD, AlphaWParam(AC_SKINSTATE), 1, 0};
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    if (adapter_ && Message.LParam != 0) adapter_->AttachControl(w);
    BroadcastToControls(w, state);
  }
  control->Perform(SM_ALPHACMD, AlphaWParam(AC_SKINSTATE), 1);
  return true;
}

}  // namespace qv::skin
