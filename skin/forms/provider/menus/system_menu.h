// The skinned system menu of a form whose frame the skin draws: a popup menu copied from the
// window's own system menu (texts, shortcuts, the application's extra commands) with the
// standard commands made visible and enabled by the form's rules, an optional submenu of the
// available skins, and the form's answers to the six questions of every skinned system menu
// (forms/frame/custom_sys_menu.h).
#pragma once
#include <windows.h>

#include <string>

#include "forms/frame/custom_sys_menu.h"
#include "forms/frame/frame_hit_test.h"
#include "gui/forms/forms.h"
#include "gui/forms/menus.h"

namespace qv::skin {

class TsSkinProvider;

class TsSystemMenu : public TsCustomSysMenu {
  QV_CLASS(TsSystemMenu)
 public:
  // Owned by the provider; named "SysMenu"; the items are built at once.
  explicit TsSystemMenu(TsSkinProvider* Provider);

  int32_t ExtraCount = 0;
  TsSkinProvider* Provider = nullptr;
  TCustomForm* Form = nullptr;

  // All items again from the window's system menu.
  void BuildItems();
  // Visibility and enabling by the form's state (rebuilding first when asked or when there
  // is no close item yet).
  void SyncItems(bool Rebuild);
  // The "Available skins" submenu in front of the items.
  void AddSkinListItems();
  // Called by the provider while it sets the skin up; nothing to do for a form.
  void UpdateGlyphs() {}

  // The caption-button rules have their one home in SysMenuRulesFor; the provider, its frame
  // painting, its hit test and the border window ask them through this.
  TacSysMenuRules Rules() override;

 protected:
  void SendCommand(WPARAM Command) override;
  // Restore, minimise and maximise change what the items offer.
  void AfterCommand(WPARAM Command) override;

 private:
  TMenuItem* NewItem(const std::string& Caption, const char* Name, intptr_t Command, TNotifyEvent Click);
  void ClearItems();
  void ExtraClick(TObject* Sender);
  void SkinClick(TObject* Sender);
  bool Iconic() const;
  bool MDIChild() const { return Form && Form->FormStyle() == fsMDIChild; }
};

// Frees Item with every item under it (items owned by their menu are not freed with their
// parent item).
void FreeMenuItemTree(TMenuItem* Item);

// The factory the provider uses for its system menu.
TsCustomSysMenu* NewSystemMenu(TsSkinProvider* Provider);

}  // namespace qv::skin
