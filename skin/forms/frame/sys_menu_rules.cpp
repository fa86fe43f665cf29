/*
 * Derives the button flags from border style, icons and window state. The system menu flag gates
 * all visibility, while the enabled flags are worked out without it, so a hidden button can still
 * count as enabled.
 */
#include "forms/frame/sys_menu_rules.h"

namespace qv::skin {

TacSysMenuRules SysMenuRulesFor(TFormBorderStyle Style, uint32_t BorderIcons, bool Minimized, bool Maximized,
                                bool MDIChild, bool HasSysMenu) {
  TacSysMenuRules r;
  r.VisibleClose = HasSysMenu;
  auto visible = [&](uint32_t Icon) {
    if (!r.VisibleClose) return false;
    // Overrides both style and icons: an MDI child with bsDialog still shows both buttons, though
    // EnabledMax follows its icons.
    if (Minimized || MDIChild) return true;
    switch (Style) {
      case bsNone:
      case bsDialog:
      case bsToolWindow:
      case bsSizeToolWin:
        return false;
      default:
        return (BorderIcons & Icon) != 0;
    }
  };
  r.VisibleMax = visible(biMaximize);
  r.VisibleMin = visible(biMinimize);
  if (MDIChild)
    r.EnabledMax = (BorderIcons & biMaximize) != 0;
  else if (Maximized)
    r.EnabledMax = false;
  else
    r.EnabledMax = (Style == bsSingle || Style == bsSizeable) && (BorderIcons & biMaximize);
  r.EnabledMin = (BorderIcons & biMinimize) && !Minimized;
  // A minimised window can be restored even without biMaximize; a maximised one needs it.
  r.EnabledRestore = ((BorderIcons & biMaximize) && (Maximized || Minimized)) || Minimized;
  return r;
}

}  // namespace qv::skin
