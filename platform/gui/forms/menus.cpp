#include "gui/forms/menus.h"

#include <algorithm>
#include <unordered_set>

#include "classes/publish.h"
#include "gui/graphics/graphics.h"
#include "gui/controls/controls.h"
#include "gui/messages/utility_window.h"
#include "rtl/sys_locale.h"
#include "rtl/sysutils.h"

namespace qv {

namespace {
UINT NextCommand() {
  static UINT next = 100;
  return next++;
}

std::vector<TMenu*>& AllMenus() {
  static std::vector<TMenu*> menus;
  return menus;
}

HWND popupList = nullptr;

std::unordered_set<const void*>& LiveItems() {
  static std::unordered_set<const void*> items;
  return items;
}

// Receives the commands of popup menus and runs the chosen item's click.
class TPopupList : public TObject {
 public:
  void WndProc(TMessage& m) {
    if (DispatchMenuOwnerDraw(m)) return;
    if (m.Msg == WM_COMMAND && HIWORD(m.WParam) == 0) {
      UINT cmd = LOWORD(m.WParam);
      for (TMenu* menu : std::vector<TMenu*>(AllMenus()))
        if (menu->DispatchCommand(cmd)) return;
      return;
    }
    m.Result = DefWindowProcA(popupList, m.Msg, m.WParam, m.LParam);
  }
};
}  // namespace

HWND PopupListWindow() {
  static TPopupList list;
  if (!popupList) popupList = AllocateHWnd(TWndMethod(&list, &TPopupList::WndProc));
  return popupList;
}

// ---------------------------------------------------------------- TMenuItem

QV_BEGIN_CLASS(TMenuItem, TComponent)
  p.Str("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
  p.Bool("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked);
  p.Bool("Default", &TMenuItem::Default, &TMenuItem::SetDefault);
  p.Bool("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled);
  p.Int("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex);
  p.Int("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex);
  p.Bool("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem);
  p.Int("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, 0);
  p.Bool("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible);
  p.Event("OnClick", &TMenuItem::OnClick);
  p.Event("OnMeasureItem", &TMenuItem::OnMeasureItem);
  p.Event("OnAdvancedDrawItem", &TMenuItem::OnAdvancedDrawItem);
  p.Event("OnDrawItem", &TMenuItem::OnDrawItem);
QV_END_CLASS

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), command_(NextCommand()) { LiveItems().insert(this); }

TMenuItem::~TMenuItem() {
  // Out of its menu while it is still live: the rebuild knows its entry as the menu's own.
  if (parent_) parent_->Remove(this);
  LiveItems().erase(this);
  delete bitmap_;
  while (!items_.empty()) {
    TMenuItem* c = items_.back();
    Remove(c);
    if (!c->Owner()) Free(c);
  }
  if (handle_) DestroyMenu(handle_);
}

void TMenuItem::SetCaption(const std::string& v) {
  if (v == caption_) return;
  caption_ = v;
  MenuChanged(true);
}
void TMenuItem::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  MenuChanged(true);
}
void TMenuItem::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  MenuChanged(true);
}
void TMenuItem::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  MenuChanged(true);
}
void TMenuItem::SetDefault(bool v) {
  if (v == default_) return;
  default_ = v;
  MenuChanged(true);
}

void TMenuItem::SetShortCut(TShortCut v) {
  if (v == shortCut_) return;
  shortCut_ = v;
  MenuChanged(true);
}
void TMenuItem::SetBreak(TMenuBreak v) {
  if (v == break_) return;
  break_ = v;
  MenuChanged(true);
}
TBitmap* TMenuItem::Bitmap() {
  if (!bitmap_) bitmap_ = new TBitmap;
  return bitmap_;
}
bool TMenuItem::HasBitmap() const { return bitmap_ && !bitmap_->Empty(); }

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (Item->parent_) throw EMenuError(SMenuIndexError);
  if (Index < 0 || Index > Count()) throw EMenuError(SMenuIndexError);
  items_.insert(items_.begin() + Index, Item);
  Item->parent_ = this;
  Item->menu_ = menu_;
  MenuChanged(true);
}

void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(items_.begin(), items_.end(), Item);
  if (it == items_.end()) return;
  items_.erase(it);
  Item->parent_ = nullptr;
  Item->menu_ = nullptr;
  MenuChanged(true);
}

int TMenuItem::IndexOf(TMenuItem* Item) const {
  auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* i = this;
  while (i->parent_) i = i->parent_;
  return i->menu_;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  if (parent_) parent_->Remove(this);
  if (auto* m = dynamic_cast<TMenu*>(Value))
    m->Items()->Add(this);
  else if (auto* i = dynamic_cast<TMenuItem*>(Value))
    i->Add(this);
}

TComponent* TMenuItem::GetParentComponent() const {
  if (parent_ && parent_->menu_ && parent_->menu_->Items() == parent_) return parent_->menu_;
  return parent_;
}

TMenuItem* TMenuItem::Find(UINT Command) {
  if (command_ == Command) return this;
  for (TMenuItem* c : items_)
    if (TMenuItem* f = c->Find(Command)) return f;
  return nullptr;
}

void TMenuItem::Click() { OnClick(this); }

namespace {
std::string MenuText(const TMenuItem* item) {
  std::string t = item->Caption();
  const std::string sc = ShortCutToText(item->ShortCut());
  if (!sc.empty()) t += "\t" + sc;
  return t;
}
}  // namespace

void TMenuItem::MeasureItem(TCanvas* ACanvas, int& Width, int& Height) {
  if (OnMeasureItem) {
    OnMeasureItem(this, ACanvas, Width, Height);
    return;
  }
  if (IsLine()) {
    Height = 8;
    Width = 8;
    return;
  }
  RECT r{0, 0, 0, 0};
  DrawTextA(ACanvas->Handle(), MenuText(this).c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  Width = r.right + 2 * GetSystemMetrics(SM_CXMENUCHECK);
  Height = std::max<int>(r.bottom + 4, GetSystemMetrics(SM_CYMENU));
}

void TMenuItem::AdvancedDrawItem(TCanvas* ACanvas, RECT ARect, UINT State) {
  if (OnAdvancedDrawItem) {
    OnAdvancedDrawItem(this, ACanvas, ARect, State);
    return;
  }
  HDC dc = ACanvas->Handle();
  const bool selected = (State & ODS_SELECTED) != 0;
  FillRect(dc, &ARect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (IsLine()) {
    RECT line{ARect.left, (ARect.top + ARect.bottom) / 2 - 1, ARect.right, (ARect.top + ARect.bottom) / 2 + 1};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
  } else {
    const int old = SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(!enabled_ ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    RECT r = ARect;
    r.left += GetSystemMetrics(SM_CXMENUCHECK) + 2;
    r.right -= 8;
    DrawTextA(dc, caption_.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS);
    const std::string sc = ShortCutToText(shortCut_);
    if (!sc.empty()) DrawTextA(dc, sc.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    SetBkMode(dc, old);
  }
  OnDrawItem(this, ACanvas, ARect, selected);
}

void TMenuItem::MenuChanged(bool) {
  // Menus are rebuilt from the items whenever they are shown; nothing to do eagerly
  // unless a handle exists.
  TMenu* m = GetParentMenu();
  if (m && !Loading()) {
    m->RebuildHandle();
    // A menu that shows this one's items merged into its own follows too.
    for (TMenu* host : std::vector<TMenu*>(AllMenus()))
      if (host->merged_ == m) host->RebuildHandle();
  }
}

void TMenuItem::AppendTo(HMENU menu, UINT Position, bool OwnerDraw) {
  if (!visible_) return;
  TMenu* owner = GetParentMenu();
  const bool ownerDraw = OwnerDraw || (owner && owner->OwnerDraw());
  const UINT breaks = break_ == mbBreak ? MF_MENUBREAK : break_ == mbBarBreak ? MF_MENUBARBREAK : 0;
  if (IsLine()) {
    // An owner-drawn line keeps the separator's behaviour (not selectable) and is measured and
    // drawn by its item. A plain line carries the item's command too: the entry is known as
    // the menu's own (MenuEntryItem).
    if (ownerDraw)
      InsertMenuA(menu, Position, MF_BYPOSITION | MF_OWNERDRAW | MF_SEPARATOR | breaks, command_,
                  reinterpret_cast<LPCSTR>(this));
    else
      InsertMenuA(menu, Position, MF_BYPOSITION | MF_SEPARATOR | breaks, command_, nullptr);
    return;
  }
  UINT flags = MF_BYPOSITION | (enabled_ ? MF_ENABLED : MF_GRAYED) | (checked_ ? MF_CHECKED : 0) | breaks;
  const std::string text = MenuText(this);
  // Owner-drawn items carry the item itself as their data; the system passes it back in
  // WM_MEASUREITEM and WM_DRAWITEM.
  const LPCSTR data = ownerDraw ? reinterpret_cast<LPCSTR>(this) : text.c_str();
  flags |= ownerDraw ? MF_OWNERDRAW : MF_STRING;
  if (!items_.empty()) {
    Rebuild();
    InsertMenuA(menu, Position, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(handle_), data);
  } else {
    InsertMenuA(menu, Position, flags, command_, data);
  }
  if (default_) SetMenuDefaultItem(menu, command_, FALSE);
}

TMenuItem* MenuEntryItem(HMENU Menu, int Position) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
  if (!Menu || Position < 0 || !GetMenuItemInfoA(Menu, static_cast<UINT>(Position), TRUE, &info)) return nullptr;
  // Owner-drawn entries carry their item.
  if (IsLiveMenuItem(reinterpret_cast<const void*>(info.dwItemData)))
    return reinterpret_cast<TMenuItem*>(info.dwItemData);
  for (const void* p : LiveItems()) {
    auto* item = static_cast<TMenuItem*>(const_cast<void*>(p));
    if (info.hSubMenu ? item->handle_ == info.hSubMenu : (item->command_ == info.wID && item->items_.empty()))
      return item;
  }
  return nullptr;
}

void TMenuItem::Rebuild() {
  if (!handle_) return;
  // Only the menu's own entries are taken out: what the system put there stays where it is
  // (a maximised MDI child's window menu in front of a menu bar and its minimise, restore
  // and close items behind, the MDI client's list of children in the window menu). The own
  // entries go back where the first of them stood.
  int at = -1, kept = 0;
  for (int i = 0; i < GetMenuItemCount(handle_);) {
    if (MenuEntryItem(handle_, i)) {
      if (at < 0) at = kept;
      RemoveMenu(handle_, static_cast<UINT>(i), MF_BYPOSITION);
    } else {
      ++i;
      ++kept;
    }
  }
  if (at < 0) {
    // No own entry yet: after the system's leading bitmap items (a child's window menu), before
    // everything else it put there.
    at = 0;
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    while (at < kept && GetMenuItemInfoA(handle_, static_cast<UINT>(at), TRUE, &info) &&
           (info.fType & MFT_BITMAP) && !(info.fType & MFT_RIGHTJUSTIFY))
      ++at;
  }
  // The top level of a menu with a merged menu: the merged items of a group replace this
  // menu's items of that group (TMenu::LineItems).
  const std::vector<TMenuItem*> list = menu_ && menu_->Items() == this ? menu_->LineItems() : items_;
  // Merged items are drawn as the items of the line they are shown in.
  const bool ownerDraw = menu_ && menu_->Items() == this && menu_->OwnerDraw();
  for (TMenuItem* c : list) {
    if (!c->items_.empty() && !c->handle_) c->handle_ = CreatePopupMenu();
    const int before = GetMenuItemCount(handle_);
    c->AppendTo(handle_, static_cast<UINT>(at), ownerDraw);
    at += GetMenuItemCount(handle_) - before;
  }
}

std::vector<TMenuItem*> TMenu::LineItems() const {
  const std::vector<TMenuItem*>& own = items_->items_;
  if (!merged_) return own;
  const std::vector<TMenuItem*>& other = merged_->Items()->items_;
  std::vector<TMenuItem*> list;
  size_t i = 0, j = 0;
  while (i < own.size() || j < other.size()) {
    if (j < other.size() && (i >= own.size() || other[j]->groupIndex_ <= own[i]->groupIndex_)) {
      const int group = other[j]->groupIndex_;
      while (j < other.size() && other[j]->groupIndex_ == group) list.push_back(other[j++]);
      while (i < own.size() && own[i]->groupIndex_ == group) ++i;
    } else {
      list.push_back(own[i++]);
    }
  }
  return list;
}

HMENU TMenuItem::Handle() {
  if (!handle_) {
    TMenu* m = GetParentMenu();
    if (m && m->Items() == this) return m->Handle();
    handle_ = CreatePopupMenu();
    Rebuild();
  }
  return handle_;
}

// ---------------------------------------------------------------- TMenu

QV_BEGIN_CLASS(TMenu, TComponent)
  p.Bool("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw);
QV_END_CLASS

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(nullptr)) {
  items_->menu_ = this;
  AllMenus().push_back(this);
}

TMenu::~TMenu() {
  auto& v = AllMenus();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  // Out of every menu this one is merged into, and nothing merged stays in this one's
  // handle (destroying it would take the merged submenus with it).
  for (TMenu* host : std::vector<TMenu*>(v))
    if (host->merged_ == this) {
      host->merged_ = nullptr;
      host->RebuildHandle();
    }
  if (merged_) {
    merged_ = nullptr;
    if (items_->handle_) items_->Rebuild();
  }
  // Items owned by the form are freed by the form; detach them first. Items nobody owns
  // go with the menu.
  while (items_->Count() > 0) {
    TMenuItem* item = items_->Items(items_->Count() - 1);
    items_->Remove(item);
    if (!item->Owner()) Free(item);
  }
  if (items_->handle_) {
    DestroyMenu(items_->handle_);
    items_->handle_ = nullptr;
  }
  delete items_;
}

TBiDiMode TMenu::BiDiMode() const {
  if (parentBiDiMode_)
    if (auto* c = dynamic_cast<TControl*>(Owner())) return c->BiDiMode();
  return bidiMode_;
}

bool TMenu::IsRightToLeft() const { return SysLocaleMiddleEast() && BiDiMode() != bdLeftToRight; }

HMENU TMenu::Handle() {
  if (!items_->handle_) {
    items_->handle_ = CreateMenuHandle();
    items_->Rebuild();
  }
  return items_->handle_;
}

void TMenu::SetOwnerDraw(bool v) {
  if (v == ownerDraw_) return;
  ownerDraw_ = v;
  if (items_->handle_ && !Loading()) {
    items_->Rebuild();
    MenuRebuilt();
  }
}

void TMenu::RebuildHandle() {
  if (!items_->handle_) return;
  items_->Rebuild();
  MenuRebuilt();
}

bool TMenu::DispatchCommand(UINT Command) {
  TMenuItem* item = items_->Find(Command);
  if (!item || item == items_) return merged_ && merged_->DispatchCommand(Command);
  item->Click();
  return true;
}

// ---------------------------------------------------------------- TPopupMenu

static const std::vector<std::string> kPopupAlignNames{"paLeft", "paRight", "paCenter"};

QV_BEGIN_CLASS(TPopupMenu, TMenu)
  p.Enum("Alignment", kPopupAlignNames, &TPopupMenu::Alignment, &TPopupMenu::SetAlignment);
  p.Bool("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup);
  p.Event("OnPopup", &TPopupMenu::OnPopup);
QV_END_CLASS

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}
TPopupMenu::~TPopupMenu() = default;

HMENU TPopupMenu::CreateMenuHandle() { return CreatePopupMenu(); }

void TPopupMenu::SetPopupComponent(TComponent* v) {
  if (popupComponent_ == v) return;
  if (popupComponent_) RemoveFreeNotification(popupComponent_);
  popupComponent_ = v;
  if (v) FreeNotification(v);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == popupComponent_) popupComponent_ = nullptr;
}

void TPopupMenu::Popup(int X, int Y) {
  OnPopup(this);
  HMENU menu = Handle();
  items_->Rebuild();
  static const UINT aligns[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};
  const UINT animation = (menuAnimation_ & maNone) ? TPM_NOANIMATION : 0;
  const UINT flags = aligns[alignment_] | TPM_RIGHTBUTTON | animation;
  HWND owner = window_ && IsWindow(window_) ? window_ : nullptr;
  if (!owner) {
    TrackPopupMenu(menu, flags, X, Y, 0, PopupListWindow(), nullptr);
    return;
  }
  // The owner window hears the menu loop; the chosen command still runs through the popup
  // list (from the queue, after Popup returns), whatever the owner does with WM_COMMAND.
  const UINT cmd = static_cast<UINT>(TrackPopupMenu(menu, flags | TPM_RETURNCMD, X, Y, 0, owner, nullptr));
  if (cmd) PostMessageA(PopupListWindow(), WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
}

// ---------------------------------------------------------------- TMainMenu

QV_BEGIN_CLASS(TMainMenu, TMenu)
  p.Bool("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge);
QV_END_CLASS

HMENU TMainMenu::CreateMenuHandle() { return CreateMenu(); }

TMainMenu::~TMainMenu() {
  // The window lets go of the bar before the handle is destroyed.
  if (window_ && IsWindow(window_) && items_->handle_ && GetMenu(window_) == items_->handle_) SetMenu(window_, nullptr);
}

void TMainMenu::Merge(TMenu* Menu) {
  if (Menu == this) Menu = nullptr;
  if (merged_ == Menu) return;
  if (merged_) RemoveFreeNotification(merged_);
  merged_ = Menu;
  if (Menu) FreeNotification(Menu);
  RebuildHandle();
}

void TMainMenu::Unmerge(TMenu* Menu) {
  if (Menu && merged_ == Menu) Merge(nullptr);
}

void TMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == merged_) {
    merged_ = nullptr;
    RebuildHandle();
  }
}

void TMainMenu::MenuRebuilt() {
  // The form learns that its menu changed (its skin redraws the menu line), then the bar
  // is measured and drawn again.
  if (!window_ || !IsWindow(window_)) return;
  if (TWinControl* form = TWinControl::FindControl(window_)) form->Perform(CM_MENUCHANGED);
  if (IsWindow(window_) && GetMenu(window_) == items_->handle_) DrawMenuBar(window_);
}

// ---------------------------------------------------------------- owner drawing

bool IsLiveMenuItem(const void* Item) { return Item && LiveItems().count(Item) != 0; }

bool DispatchMenuOwnerDraw(TMessage& Message) {
  if (Message.Msg == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    if (!mis || mis->CtlType != ODT_MENU) return false;
    auto* item = reinterpret_cast<TMenuItem*>(mis->itemData);
    if (!IsLiveMenuItem(item)) return false;
    HDC dc = GetDC(nullptr);
    TCanvas canvas;
    {
      TCanvasDCLease lease(&canvas, dc);
      int w = static_cast<int>(mis->itemWidth), h = static_cast<int>(mis->itemHeight);
      item->MeasureItem(&canvas, w, h);
      mis->itemWidth = static_cast<UINT>(std::max(w, 0));
      mis->itemHeight = static_cast<UINT>(std::max(h, 0));
    }
    ReleaseDC(nullptr, dc);
    Message.Result = 1;
    return true;
  }
  if (Message.Msg == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    if (!dis || dis->CtlType != ODT_MENU) return false;
    auto* item = reinterpret_cast<TMenuItem*>(dis->itemData);
    if (!IsLiveMenuItem(item)) return false;
    TCanvas canvas;
    const int saved = SaveDC(dis->hDC);
    {
      TCanvasDCLease lease(&canvas, dis->hDC);
      item->AdvancedDrawItem(&canvas, dis->rcItem, dis->itemState);
    }
    RestoreDC(dis->hDC, saved);
    Message.Result = 1;
    return true;
  }
  return false;
}

}  // namespace qv
