#include "forms/frame/custom_sys_menu.h"

#include "classes/publish.h"

namespace qv::skin {

// The six questions are published, in slot order, so that they can be found by name.
QV_BEGIN_CLASS(TsCustomSysMenu, TPopupMenu)
  p.Method("VisibleClose", &TsCustomSysMenu::VisibleClose);
  p.Method("VisibleMax", &TsCustomSysMenu::VisibleMax);
  p.Method("VisibleMin", &TsCustomSysMenu::VisibleMin);
  p.Method("EnabledMax", &TsCustomSysMenu::EnabledMax);
  p.Method("EnabledMin", &TsCustomSysMenu::EnabledMin);
  p.Method("EnabledRestore", &TsCustomSysMenu::EnabledRestore);
QV_END_CLASS

}  // namespace qv::skin
