// The dialog's skinned system menu: restore, move, size, minimise, maximise, close, each
// sent to the dialog as WM_SYSCOMMAND.
#pragma once
#include <windows.h>

#include "forms/frame/custom_sys_menu.h"

namespace qv::skin {

class TacDialogWnd;

class TacSystemMenu : public TsCustomSysMenu {
  QV_CLASS(TacSystemMenu)
 public:
  explicit TacSystemMenu(TacDialogWnd* Dialog);
  void UpdateItems();
  // Only the close button: the dialog's frame answers the others itself.
  TacSysMenuRules Rules() override;

  TacDialogWnd* Dialog = nullptr;

 protected:
  void SendCommand(WPARAM Command) override;
  // Restore and maximise change what the items offer.
  void AfterCommand(WPARAM Command) override;
};

}  // namespace qv::skin
