// The skin provider's system menu under the mouse: the icon's press opens it (after a short
// wait for a double click under plain popups), the icon's double click closes the form, and a
// right click on the caption or the icon opens it at the mouse.
#include "core/alpha_commands.h"
#include "forms/provider/provider_mouse.h"
#include "forms/provider/system_menu.h"
#include "gdi/alpha_message.h"
#include "gdi/skin_manager.h"
#include "gdi/skin_utils_win.h"
#include "gui/menus.h"

namespace qv::skin {

namespace {

// The form's skinned system menu; nil without.
TPopupMenu* SystemMenuOf(const TsSkinProvider& P) { return P.SystemMenu; }

// True while Wnd still belongs to P (a nested message loop may have freed the form).
bool StillServes(const TsSkinProvider& P, HWND Wnd) {
  return IsWindow(Wnd) &&
         SendAlphaCmd(Wnd, AC_QUERYPROVIDER, 0) ==
             reinterpret_cast<LRESULT>(static_cast<const IacFormProvider*>(&P));
}

}  // namespace

bool TsSkinProvider::PlainFrameIconPress(TMessage& Message, HWND Wnd) {
  if (!SystemMenuOf(*this)) return false;
  const TacFrameLayout l = FrameLayout();
  RECT r{};
  GetWindowRect(Wnd, &r);
  PopupSystemMenu(r.left + l.FrameWidthExt,
                  r.top + l.InnerBorderWidth(true) + HitFrame().IconRect.Height() + l.InnerFrame);
  Message.Result = 0;
  return true;
}

bool TsSkinProvider::IconPress(HWND Wnd) {
  SetHotButton(0, true);
  TPopupMenu* menu = SystemMenuOf(*this);
  if (!menu) return false;
  TsSkinManager* m = SkinManager();
  if (m && !m->SkinnedPopups()) {
    // A plain menu would swallow the second click of a double click (which closes).
    const bool updatingBefore = skinData_->Updating;
    iconMenuWaiting_ = true;
    WaitProcessing(200);
    if (!StillServes(*this, Wnd)) return true;
    iconMenuWaiting_ = false;
    if (skinData_->Updating) {
      // A double click asked to close and the form stayed: the menu is dropped, and
      // the frame paints again.
      if (!updatingBefore) skinData_->Updating = false;
      return true;
    }
  }
  const TacFrameLayout l = FrameLayout();
  RECT r{};
  GetWindowRect(Wnd, &r);
  const TacRect icon = HitFrame().IconRect;
  if (ownerForm_->FormStyle() == fsMDIChild && MDIParentProvider()) {
    // Below the child's caption, wherever the child lies in its parent.
    const POINT o = ScreenToFrame(0, 0);
    PopupSystemMenu(-o.x, -o.y + l.CaptionHeight(false) + 4);
    return true;
  }
  PopupSystemMenu(r.left + l.FrameWidth, r.top + l.InnerBorderWidth(true) + icon.Height() + l.InnerFrame);
  return true;
}

void TsSkinProvider::IconDoubleClick(HWND Wnd) {
  // The pending single-click menu is dropped.
  const bool dropMenu = [&] {
    TsSkinManager* m = SkinManager();
    return m && !m->SkinnedPopups();
  }();
  const bool updatingBefore = skinData_->Updating;
  if (dropMenu) skinData_->Updating = true;
  const std::shared_ptr<bool> alive = alive_;
  ownerForm_->Close();
  // A refused close: without a waiting press to drop its menu, the form paints again.
  if (dropMenu && *alive && StillServes(*this, Wnd) && !iconMenuWaiting_ && !updatingBefore)
    skinData_->Updating = false;
}

bool TsSkinProvider::NCRButtonUp(TMessage& Message) {
  if (!drawNonClientArea_ || !HasFrame()) return false;
  const POINT pt = MessagePoint(Message);
  const int32_t code = borderForm_ ? static_cast<int32_t>(Message.WParam) : HitTest(pt.x, pt.y);
  if (code == HTCAPTION || code == HTSYSMENU) {
    SetHotButton(0, true);
    PopupSystemMenu(pt.x, pt.y);
  }
  return true;
}

}  // namespace qv::skin
