// Which caption buttons a form shows and which of them work: the rules a skinned system
// menu (custom_sys_menu.h) answers by, and the frame's hit test, geometry and paint ask.
#pragma once
#include <cstdint>

#include "gui/forms/forms.h"

namespace qv::skin {

// The answers for one form.
struct TacSysMenuRules {
  bool VisibleClose = false, VisibleMax = false, VisibleMin = false;
  bool EnabledMax = false, EnabledMin = false, EnabledRestore = false;
};
// HasSysMenu: the frame code took WS_SYSMENU off the window (the form has a system menu).
TacSysMenuRules SysMenuRulesFor(TFormBorderStyle Style, uint32_t BorderIcons, bool Minimized, bool Maximized,
                                bool MDIChild, bool HasSysMenu);

}  // namespace qv::skin
