// What every skinned system menu answers, for forms and dialogs alike: which caption buttons
// exist and work (sys_menu_rules.h holds the rules behind the answers), and the standard items.
#pragma once
#include <windows.h>

#include <string>

#include "forms/frame/sys_menu_rules.h"
#include "gui/forms/menus.h"

namespace qv::skin {

// What every skinned system menu answers (forms and, later, system dialogs).
class TsCustomSysMenu : public TPopupMenu {
  QV_CLASS(TsCustomSysMenu)
 public:
  using TPopupMenu::TPopupMenu;
  // All six answers at once.
  virtual TacSysMenuRules Rules() = 0;
  // The six answers one by one, as published.
  bool VisibleClose() { return Rules().VisibleClose; }
  bool VisibleMax() { return Rules().VisibleMax; }
  bool VisibleMin() { return Rules().VisibleMin; }
  bool EnabledMax() { return Rules().EnabledMax; }
  bool EnabledMin() { return Rules().EnabledMin; }
  bool EnabledRestore() { return Rules().EnabledRestore; }

  // The standard items, each sending its command to the window (nil until made).
  TMenuItem* ItemRestore = nullptr;
  TMenuItem* ItemMove = nullptr;
  TMenuItem* ItemSize = nullptr;
  TMenuItem* ItemMinimize = nullptr;
  TMenuItem* ItemMaximize = nullptr;
  TMenuItem* ItemClose = nullptr;

 protected:
  // A standard item added at the end: Caption, named Name, its Tag the command (SC_RESTORE,
  // SC_MOVE, ...) that a click sends to the window, followed by AfterCommand.
  TMenuItem* AddStandardItem(const std::string& Caption, const char* Name, WPARAM Command);
  // Sends Command to the menu's window as WM_SYSCOMMAND (nothing without a window).
  virtual void SendCommand(WPARAM Command) = 0;
  // Called after a standard item sent Command: the items' state may have changed with it.
  virtual void AfterCommand(WPARAM Command) {}

 private:
  void StandardClick(TObject* Sender);
};

}  // namespace qv::skin
