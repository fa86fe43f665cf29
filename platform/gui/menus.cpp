/*
 * Mirrors trees of menu items into system HMENUs, which are created on first use and refilled
 * whole when an item changes. A menu holds a root item whose children form its top level, and that
 * root's handle stands for the menu itself. Items get a command number at construction. A choice
 * in a popup menu comes back as WM_COMMAND to one shared hidden window, which asks the registered
 * menus in turn until one finds the number in its tree and clicks that item.
 */
#include "gui/menus.h"

#include <algorithm>

#include "classes/publish.h"
#include "gui/utility_window.h"
#include "rtl/sysutils.h"

namespace qv {

namespace {
// Counts up from 100 and takes no number back: the first item gets 100, the next 101. The numbers
// are shared by all menus, so a command leads to its item without naming the menu.
UINT NextCommand() {
  static UINT next = 100;
  return next++;
}

// The TMenu constructor adds to this list and the destructor takes the menu out again; the
// pointers do not own.
std::vector<TMenu*>& AllMenus() {
  static std::vector<TMenu*> menus;
  return menus;
}

HWND popupList = nullptr;

// Receives the commands of popup menus and runs the chosen item's click.
class TPopupList : public TObject {
 public:
  void WndProc(TMessage& m) {
    // A zero high word marks a menu choice; accelerators and control notifications carry something
    // else there.
    if (m.Msg == WM_COMMAND && HIWORD(m.WParam) == 0) {
      UINT cmd = LOWORD(m.WParam);
      // Walks a copy of the list, so a click handler that creates or frees menus does not change
      // the vector under the loop.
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
  // The window is made by the first caller and then shared by all popup menus; list is static
  // because the window keeps calling it.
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
  p.Bool("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible);
  p.Event("OnClick", &TMenuItem::OnClick);
QV_END_CLASS

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), command_(NextCommand()) {}

TMenuItem::~TMenuItem() {
  // Leaves the parent first, so a menu already on screen or built is refilled without this item.
  if (parent_) parent_->Remove(this);
  while (!items_.empty()) {
    TMenuItem* c = items_.back();
    // Remove clears the child's parent_, so the child's destructor does not call back into this
    // item. Children with an owner are only detached.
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

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  // An item sits under one parent at a time and must be removed before it is inserted elsewhere.
  // Both checks run before anything changes.
  if (Item->parent_) throw EMenuError(SMenuIndexError);
  // Index equal to Count() is valid and appends: with 3 items, 0 to 3 are accepted.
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

// Climbs to the topmost item and trusts only its menu_. A submenu filled before it was attached
// has children with a null menu_, yet they find the menu once the submenu hangs in it.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* i = this;
  while (i->parent_) i = i->parent_;
  return i->menu_;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  // Detaches first, because Insert throws for an item that still has a parent. A Value that is
  // neither a menu nor an item leaves this one detached.
  if (parent_) parent_->Remove(this);
  if (auto* m = dynamic_cast<TMenu*>(Value))
    m->Items()->Add(this);
  else if (auto* i = dynamic_cast<TMenuItem*>(Value))
    i->Add(this);
}

TComponent* TMenuItem::GetParentComponent() const {
  // Top-level items report the menu as their parent, not its internal root item.
  if (parent_ && parent_->menu_ && parent_->menu_->Items() == parent_) return parent_->menu_;
  return parent_;
}

// Searches depth first, starting with the item itself; nullptr when the number is not in this
// subtree.
TMenuItem* TMenuItem::Find(UINT Command) {
  if (command_ == Command) return this;
  for (TMenuItem* c : items_)
    if (TMenuItem* f = c->Find(Command)) return f;
  return nullptr;
}

void TMenuItem::Click() { OnClick(this); }

void TMenuItem::MenuChanged(bool) {
  // Menus are rebuilt from the items whenever they are shown; nothing to do eagerly
  // unless a handle exists.
  TMenu* m = GetParentMenu();
  // While loading, changes are only stored; the next Rebuild picks them up.
  if (m && !Loading()) {
    TMenuItem* root = m->Items();
    if (root->handle_) root->Rebuild();
  }
}

// Hidden items add nothing, so positions in the system menu can differ from indexes in items_.
void TMenuItem::AppendTo(HMENU menu) {
  if (!visible_) return;
  if (IsLine()) {
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    return;
  }
  UINT flags = MF_STRING | (enabled_ ? MF_ENABLED : MF_GRAYED) | (checked_ ? MF_CHECKED : 0);
  if (!items_.empty()) {
    // Fills the submenu before attaching it. Rebuild of the parent has already created handle_,
    // and with MF_POPUP that handle takes the place of the command number.
    Rebuild();
    AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(handle_), caption_.c_str());
  } else {
    AppendMenuA(menu, flags, command_, caption_.c_str());
  }
  // FALSE selects by command number rather than by position.
  if (default_) SetMenuDefaultItem(menu, command_, FALSE);
}

// Empties the system menu and appends the children again, recursing through AppendTo. RemoveMenu
// detaches a submenu without destroying it, so the handles kept by the children stay usable.
void TMenuItem::Rebuild() {
  if (!handle_) return;
  while (GetMenuItemCount(handle_) > 0) RemoveMenu(handle_, 0, MF_BYPOSITION);
  for (TMenuItem* c : items_) {
    if (!c->items_.empty() && !c->handle_) c->handle_ = CreatePopupMenu();
    c->AppendTo(handle_);
  }
}

HMENU TMenuItem::Handle() {
  if (!handle_) {
    TMenu* m = GetParentMenu();
    // The root leaves creation to its menu, since CreateMenuHandle decides between a menu bar and
    // a popup menu.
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
  // Unregisters first, so no command is looked up in a menu that is being taken apart.
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  // Items owned by the form are freed by the form; detach them first. Items nobody owns
  // go with the menu.
  while (items_->Count() > 0) {
    TMenuItem* item = items_->Items(items_->Count() - 1);
    items_->Remove(item);
    if (!item->Owner()) Free(item);
  }
  if (items_->handle_) {
    DestroyMenu(items_->handle_);
    // Cleared so that the root item's destructor does not destroy the same handle again.
    items_->handle_ = nullptr;
  }
  delete items_;
}

HMENU TMenu::Handle() {
  if (!items_->handle_) {
    // The handle must be stored before Rebuild, which does nothing without one.
    items_->handle_ = CreateMenuHandle();
    items_->Rebuild();
  }
  return items_->handle_;
}

bool TMenu::DispatchCommand(UINT Command) {
  TMenuItem* item = items_->Find(Command);
  // The root has a command number too, but it is not an item the user can choose.
  if (!item || item == items_) return false;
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

void TPopupMenu::Popup(int X, int Y) {
  // Runs before the menu is filled, so the handler can still add, hide or check items.
  OnPopup(this);
  HMENU menu = Handle();
  items_->Rebuild();
  // Indexed by TPopupAlignment, so the order must match the enum: paCenter is 2 and picks
  // TPM_CENTERALIGN.
  static const UINT aligns[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};
  TrackPopupMenu(menu, aligns[alignment_] | TPM_RIGHTBUTTON, X, Y, 0, PopupListWindow(), nullptr);
}

// ---------------------------------------------------------------- TMainMenu

QV_BEGIN_CLASS(TMainMenu, TMenu)
  p.Bool("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge);
QV_END_CLASS

HMENU TMainMenu::CreateMenuHandle() { return CreateMenu(); }

}  // namespace qv
