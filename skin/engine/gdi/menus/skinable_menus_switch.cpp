// Switching the program's menus between the skin's drawing and the system's: which menus are
// owner-drawn and which items carry the skinned menus' measure and draw handlers, as the skin
// comes and goes and as forms and menus are made.
#include "gdi/menus/skinable_menus.h"

#include "gui/forms/forms.h"

namespace qv::skin {

namespace {

// Takes Engine's measure and draw handlers off Item (other handlers stay).
void DropHandlers(TMenuItem* Item, const TObject* Engine) {
  if (Item->OnAdvancedDrawItem.Data() == Engine) Item->OnAdvancedDrawItem = {};
  if (Item->OnMeasureItem.Data() == Engine) Item->OnMeasureItem = {};
}

// The menus of one component: a main menu's line (MainLine) and the items of its popups, a
// popup menu, the items below a loose menu item of a popup (Popups).
void SwitchMenusOf(TsSkinableMenus& Engine, TComponent* C, bool MainLine, bool Popups) {
  if (auto* mm = dynamic_cast<TMainMenu*>(C)) {
    Engine.SetMainMenuSkinned(mm, MainLine);
    for (int k = 0; k < mm->Items()->Count(); ++k) Engine.SetItemsSkinned(mm->Items()->Items(k), Popups);
  } else if (auto* pm = dynamic_cast<TPopupMenu*>(C)) {
    Engine.SetPopupSkinned(pm, Popups);
  } else if (auto* mi = dynamic_cast<TMenuItem*>(C)) {
    if (!dynamic_cast<TMainMenu*>(mi->GetParentMenu())) Engine.SetItemsSkinned(mi, Popups);
  }
}

}  // namespace

void TsSkinableMenus::FollowSkinState() { SetActive(manager_ && manager_->Active() && manager_->SkinReady()); }

void TsSkinableMenus::SetActive(bool Value) {
  if (Value == active_) return;
  active_ = Value;
  if (!Value) ClearPopupBgCache();
  // A designer's manager leaves the menus of the designed forms alone.
  if (Application && !ManagerDesigning()) VisitComponents(Application, Value);
}

void TsSkinableMenus::VisitComponents(TComponent* Root, bool Value) {
  const bool popups = Value && manager_ && manager_->SkinnedPopups();
  for (int i = 0; i < Root->ComponentCount(); ++i) {
    TComponent* c = Root->Components(i);
    SwitchMenusOf(*this, c, Value, popups);
    VisitComponents(c, Value);
  }
}

void TsSkinableMenus::UpdateMenus(TComponent* Root, bool Skinned, bool MainMenuOwnerDraw) {
  if (!Root || !manager_ || !manager_->IsDefault()) return;
  const bool popups = Skinned && manager_->SkinnedPopups();
  for (int i = 0; i < Root->ComponentCount(); ++i)
    SwitchMenusOf(*this, Root->Components(i), Skinned && MainMenuOwnerDraw, popups);
}

bool TsSkinableMenus::IsOurs(TMenuItem* Item) const {
  return Item->OnAdvancedDrawItem.Data() == this || Item->OnMeasureItem.Data() == this;
}

void TsSkinableMenus::SetHandlers(TMenuItem* Item, bool Value, bool Recursive) {
  // The top-level items of a main menu are the menu line's, not the popups'.
  TMenu* menu = Item->GetParentMenu();
  const bool lineItems = dynamic_cast<TMainMenu*>(menu) && Item == menu->Items();
  for (int i = 0; i < Item->Count(); ++i) {
    TMenuItem* c = Item->Items(i);
    if (!lineItems && Value) {
      if (!c->OnAdvancedDrawItem) c->OnAdvancedDrawItem = {this, &TsSkinableMenus::DrawPopupItem};
      if (!c->OnMeasureItem) c->OnMeasureItem = {this, &TsSkinableMenus::MeasurePopupItem};
    } else if (!lineItems) {
      DropHandlers(c, this);
    }
    if (Recursive) SetHandlers(c, Value, true);
  }
}

void TsSkinableMenus::SetPopupSkinned(TPopupMenu* PopupMenu, bool Value) {
  if (!PopupMenu) return;
  const bool skinned = Value && manager_ && manager_->SkinnedPopups();
  if (Value)
    PopupMenu->SetMenuAnimation(PopupMenu->MenuAnimation() | maNone);
  else
    PopupMenu->SetMenuAnimation(PopupMenu->MenuAnimation() & static_cast<uint8_t>(~maNone));
  SetHandlers(PopupMenu->Items(), Value, true);
  PopupMenu->SetOwnerDraw(skinned);
}

void TsSkinableMenus::SetItemsSkinned(TMenuItem* Item, bool Value) {
  // Only the items' handlers: the owner drawing of their menu is its owner's business
  // (SetPopupSkinned, SetMainMenuSkinned, SetItemSkinned).
  if (Item) SetHandlers(Item, Value, true);
}

void TsSkinableMenus::SetMainMenuSkinned(TMainMenu* Menu, bool Value) {
  if (!Menu) return;
  TMenuItem* root = Menu->Items();
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* item = root->Items(i);
    if (Value && manager_ && manager_->SkinReady()) {
      item->OnAdvancedDrawItem = {this, &TsSkinableMenus::DrawMenuLineItem};
      item->OnMeasureItem = {this, &TsSkinableMenus::MeasureMenuLineItem};
      if (!manager_->SkinnedPopups()) return;
    } else if (!Value) {
      DropHandlers(item, this);
    }
  }
  if (!Menu->Destroying()) Menu->SetOwnerDraw(Value);
}

bool TsSkinableMenus::MainMenuSkinned(TMainMenu* Menu) {
  if (!Menu || !Menu->OwnerDraw()) return false;
  const TAdvancedMenuDrawItemEvent draw{this, &TsSkinableMenus::DrawMenuLineItem};
  const TMenuMeasureItemEvent measure{this, &TsSkinableMenus::MeasureMenuLineItem};
  TMenuItem* root = Menu->Items();
  for (int i = 0; i < root->Count(); ++i)
    if (root->Items(i)->OnAdvancedDrawItem != draw || root->Items(i)->OnMeasureItem != measure) return false;
  return true;
}

void TsSkinableMenus::SetItemSkinned(TMenuItem* Item, bool Value) {
  if (!Item) return;
  TMenu* menu = Item->GetParentMenu();
  if (menu) menu->SetOwnerDraw(Value);
  if (!Value) {
    DropHandlers(Item, this);
    return;
  }
  if (!manager_ || !manager_->SkinnedPopups()) return;
  const bool topOfMain = dynamic_cast<TMainMenu*>(menu) && Item->ParentItem() == menu->Items();
  if (topOfMain) {
    Item->OnAdvancedDrawItem = {this, &TsSkinableMenus::DrawMenuLineItem};
    Item->OnMeasureItem = {this, &TsSkinableMenus::MeasureMenuLineItem};
  } else {
    if (!Item->OnAdvancedDrawItem) Item->OnAdvancedDrawItem = {this, &TsSkinableMenus::DrawPopupItem};
    if (!Item->OnMeasureItem) Item->OnMeasureItem = {this, &TsSkinableMenus::MeasurePopupItem};
  }
}

}  // namespace qv::skin
