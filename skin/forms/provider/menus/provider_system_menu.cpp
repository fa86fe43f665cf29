// The skin provider's system menu: which of its items are shown and enabled (the caption
// buttons the title bar shows); the icon's press opens it (after a short wait for a double
// click under plain popups), the icon's double click closes the form, and a right click on
// the caption or the icon opens it at the mouse. It opens skinned when popups are skinned, else as
// the system's own menu with the form's rules applied. The form's own popup menu (WM_CONTEXTMENU)
// is made skinned or plain the same way before it opens.
#include "core/alpha_commands.h"
#include "forms/provider/caption/caption_buttons_shown.h"
#include "forms/provider/mdi/provider_mdi.h"
#include "forms/provider/mouse/provider_mouse.h"
#include "forms/provider/menus/system_menu.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/system/pumped_wait.h"
#include "gdi/menus/skinable_menus.h"
#include "gui/forms/menus.h"

namespace qv::skin {

namespace {

// The form's skinned system menu; nil without.
TPopupMenu* SystemMenuOf(const TsSkinProvider& P) { return P.SystemMenu; }

}  // namespace

TacSysMenuRules TsSkinProvider::SysMenuRules() const {
  // Exactly the buttons the title bar shows.
  return CaptionButtonsOf(*this).Rules;
}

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
    const bool updatingBefore = skinData_->HeldBack();
    iconMenuWaiting_ = true;
    const TacCallOutWatch still(*this);
    WaitProcessing(200);
    if (!still.Serves(Wnd)) return true;
    iconMenuWaiting_ = false;
    if (skinData_->HeldBack()) {
      // A double click asked to close and the form stayed: the menu is dropped, and
      // the frame paints again.
      if (!updatingBefore) skinData_->ReleaseHold();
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
  const bool updatingBefore = skinData_->HeldBack();
  if (dropMenu) skinData_->Hold(kHoldMenu);
  const TacCallOutWatch still(*this);
  ownerForm_->Close();
  // A refused close: without a waiting press to drop its menu, the form paints again.
  if (dropMenu && still.Serves(Wnd) && !iconMenuWaiting_ && !updatingBefore)
    skinData_->ReleaseHold();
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

// ---------------------------------------------------------------- the system menu

void TsSkinProvider::SyncSystemMenu(bool Rebuild) {
  if (auto* sys = dynamic_cast<TsSystemMenu*>(SystemMenu)) sys->SyncItems(Rebuild);
}

void TsSkinProvider::PopupSystemMenu(int32_t X, int32_t Y) {
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (!wnd) return;
  TsSkinManager* m = SkinManager();
  auto* sys = dynamic_cast<TsSystemMenu*>(SystemMenu);
  if (m && m->SkinnedPopups() && sys) {
    sys->SyncItems(sys->Items()->Count() > 0);
    if (makeSkinMenu_ && sys->Items()->Count() > 0) {
      TMenuItem* first = sys->Items()->Items(0);
      if (first->Name() == kSkinSelectItem) FreeMenuItemTree(first);
      sys->AddSkinListItems();
    }
    if (m->MenuEngine()) m->MenuEngine()->SetPopupSkinned(sys, true);
    // The form owns the menu while it is open: it hears the menu loop and draws the items.
    const HWND owner = sys->WindowHandle();
    sys->SetWindowHandle(wnd);
    const TacCallOutWatch still(*this);
    sys->Popup(X, Y);
    if (still.Provider() && SystemMenu == sys) sys->SetWindowHandle(owner);
    return;
  }
  // The system's own menu. Without WS_VISIBLE the system does not paint its caption while
  // the items change; WS_SYSMENU (taken off while the skin draws the frame) lets it hand out
  // the menu.
  const LONG style = GetWindowLongW(wnd, GWL_STYLE);
  SetWindowLongW(wnd, GWL_STYLE, (style & ~WS_VISIBLE) | WS_SYSMENU);
  HMENU menu = GetSystemMenu(wnd, FALSE);
  if (menu) {
    const TacSysMenuRules r = SysMenuRules();
    const bool iconic = IsIconic(wnd) != FALSE, zoomed = IsZoomed(wnd) != FALSE;
    auto enable = [menu](UINT Command, bool On) {
      EnableMenuItem(menu, Command, MF_BYCOMMAND | (On ? MF_ENABLED : (MF_GRAYED | MF_DISABLED)));
    };
    enable(SC_RESTORE, r.EnabledRestore);
    enable(SC_MOVE, !zoomed && !iconic);
    enable(SC_SIZE, IsSizable(wnd) && !iconic && !zoomed);
    enable(SC_MINIMIZE, r.VisibleMin && r.EnabledMin);
    enable(SC_MAXIMIZE, r.VisibleMax && r.EnabledMax);
    enable(SC_CLOSE, r.VisibleClose);
  }
  SetWindowLongW(wnd, GWL_STYLE, style);
  if (!menu) return;
  const int command = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, X, Y, 0, wnd, nullptr));
  if (command > 0 && IsWindow(wnd)) PostMessageW(wnd, WM_SYSCOMMAND, static_cast<WPARAM>(command), 0);
}

// ---------------------------------------------------------------- messages

bool TsSkinProvider::WmPopupSystemMenu(TMessage& Message) {
  POINT p{};
  GetCursorPos(&p);
  PopupSystemMenu(p.x, p.y);
  Message.Result = 0;
  return true;
}

bool TsSkinProvider::WmContextMenu(TMessage&) {
  TsSkinManager* m = SkinManager();
  if (TPopupMenu* popup = ownerForm_->PopupMenu(); popup && m && m->MenuEngine())
    m->MenuEngine()->SetPopupSkinned(popup, m->SkinnedPopups());
  return false;
}

}  // namespace qv::skin
