/*
 * Turns the form's window state and system menu rules into one snapshot, from which a button's
 * enabled state and its paint request are derived. The snapshot holds copies, so it has to be
 * taken again after the form is maximised, minimised or restored.
 */
#include "forms/provider/caption/caption_buttons_shown.h"

#include "forms/frame/frame_geometry.h"
#include "forms/frame/sys_menu_rules.h"
#include "forms/provider/skin_provider.h"
#include "forms/provider/menus/system_menu.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

TacCaptionButtonsShown CaptionButtonsOf(const TsSkinProvider& P) {
  TacCaptionButtonsShown s;
  TCustomForm* f = P.OwnerForm();
  // Without a form the default snapshot goes back.
  if (!f) return s;
  HWND wnd = TWinControl::HandleIfAllocated(f);
  // A form whose window does not exist yet counts as neither minimised nor maximised.
  s.Iconic = wnd && IsIconic(wnd);
  s.Zoomed = wnd && IsZoomed(wnd);
  // The system menu answers which buttons exist and work; before the skin set-up made it,
  // the same rules are asked directly.
  if (TsCustomSysMenu* m = P.SystemMenu)
    s.Rules = m->Rules();
  else
    s.Rules = SysMenuRulesFor(f->BorderStyle(), f->BorderIcons(), s.Iconic, s.Zoomed, f->FormStyle() == fsMDIChild,
                              P.SysMenuStyleRemoved());
  s.Help = (f->BorderIcons() & biHelp) != 0 && s.Rules.VisibleClose;
  return s;
}

// Close, help and title buttons come out as true here, whatever Rules says of them. On a maximised
// form HTMAXBUTTON reads EnabledRestore, so it can work although EnabledMax is false.
bool CaptionButtonEnabled(const TacCaptionButtonsShown& Shown, int32_t HitCode) {
  switch (HitCode) {
    case HTMAXBUTTON: return Shown.Zoomed ? Shown.Rules.EnabledRestore : Shown.Rules.EnabledMax;
    case HTMINBUTTON: return Shown.Iconic ? Shown.Rules.EnabledRestore : Shown.Rules.EnabledMin;
    default: return true;
  }
}

TacCaptionButtonAsk CaptionButtonAskOf(const TsSkinProvider& P, const TacCaptionButtonState& Button, int32_t Image,
                                       int32_t State, bool Enabled, bool Zoomed, bool Iconic) {
  TacCaptionButtonAsk a;
  a.HitCode = Button.HitCode;
  a.Image = Image;
  // RestoreImage keeps its default when there is no skin manager, since the lookup needs the
  // manager's tables.
  if (TsSkinManager* m = P.SkinManager())
    a.RestoreImage = RestoreButtonImage(m->Tables(), P.SkinData()->SectionIndex, P.SkinData()->SkinSectionRef());
  a.State = State;
  a.Active = P.FormActive;
  a.Enabled = Enabled;
  a.Zoomed = Zoomed;
  a.Iconic = Iconic;
  return a;
}

}  // namespace qv::skin
