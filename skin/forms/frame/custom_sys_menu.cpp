/*
 * Makes the standard items of a system menu and turns a click on one into its window command. The
 * command travels in the item's Tag, so a single handler serves all of them; the derived menu
 * supplies the sending.
 */
#include "forms/frame/custom_sys_menu.h"

#include "classes/publish.h"

namespace qv::skin {

// The six questions are published, in the order declared, so that they can be found by name.
QV_BEGIN_CLASS(TsCustomSysMenu, TPopupMenu)
  p.Method("VisibleClose", &TsCustomSysMenu::VisibleClose);
  p.Method("VisibleMax", &TsCustomSysMenu::VisibleMax);
  p.Method("VisibleMin", &TsCustomSysMenu::VisibleMin);
  p.Method("EnabledMax", &TsCustomSysMenu::EnabledMax);
  p.Method("EnabledMin", &TsCustomSysMenu::EnabledMin);
  p.Method("EnabledRestore", &TsCustomSysMenu::EnabledRestore);
QV_END_CLASS

TMenuItem* TsCustomSysMenu::AddStandardItem(const std::string& Caption, const char* Name, WPARAM Command) {
  auto* item = qv::Create<TMenuItem>(this);
  item->SetName(Name);
  item->SetCaption(Caption);
  item->SetTag(static_cast<intptr_t>(Command));
  item->OnClick = {this, &TsCustomSysMenu::StandardClick};
  Items()->Add(item);
  return item;
}

void TsCustomSysMenu::StandardClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  // A sender that is no menu item carries no command, so neither SendCommand nor AfterCommand
  // runs.
  if (!item) return;
  const auto command = static_cast<WPARAM>(item->Tag());
  SendCommand(command);
  AfterCommand(command);
}

}  // namespace qv::skin
