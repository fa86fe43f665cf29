// Menus: items, popup menus and main menus on the system's HMENU.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "classes/component.h"
#include "gui/messages.h"

namespace qv {

class TMenu;

// A node of a menu tree: a command, a separator, or a submenu when it has children. A parent does
// not own children that have an Owner; those without one are freed with it.
class TMenuItem : public TComponent {
  QV_CLASS(TMenuItem)
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  bool RadioItem() const { return radioItem_; }
  // Does not compare with the old value, so setting the same one again still refills a built menu.
  void SetRadioItem(bool v) { radioItem_ = v; MenuChanged(false); }
  bool Default() const { return default_; }
  void SetDefault(bool v);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v) { groupIndex_ = v; }
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v) { imageIndex_ = v; MenuChanged(false); }
  // Only a caption of exactly "-" makes a separator.
  bool IsLine() const { return caption_ == "-"; }
  UINT Command() const { return command_; }

  int Count() const { return static_cast<int>(items_.size()); }
  // Throws std::out_of_range for a bad index; a negative one turns into a huge size_t and fails
  // the same check.
  TMenuItem* Items(int i) const { return items_.at(static_cast<size_t>(i)); }
  TMenuItem* ParentItem() const { return parent_; }
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  void Remove(TMenuItem* Item);
  int IndexOf(TMenuItem* Item) const;
  // The submenu handle (items with children) or the parent's menu handle.
  HMENU Handle();
  TMenuItem* Find(UINT Command);
  TMenu* GetParentMenu() const;

  virtual void Click();
  void SetParentComponent(TComponent* Value) override;
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }

  TNotifyEvent OnClick;

 protected:
  void MenuChanged(bool Rebuild);

 private:
  // TMenu sets menu_ and handle_ of its root item directly, and both friends call Rebuild.
  friend class TMenu;
  friend class TPopupMenu;
  void Rebuild();
  void AppendTo(HMENU menu);
  std::string caption_;
  bool enabled_ = true, visible_ = true, checked_ = false, radioItem_ = false, default_ = false;
  int groupIndex_ = 0, imageIndex_ = -1;
  UINT command_ = 0;
  // The system menu that holds this item's children, not the one it appears in; null until needed.
  HMENU handle_ = nullptr;
  TMenuItem* parent_ = nullptr;
  // Decisive only on the topmost item, which is where GetParentMenu reads it.
  TMenu* menu_ = nullptr;
  std::vector<TMenuItem*> items_;
};

// Base of popup and main menus, which differ in the kind of system menu CreateMenuHandle returns.
class TMenu : public TComponent {
  QV_CLASS(TMenu)
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  TMenuItem* Items() const { return items_; }
  // Creates and fills the system menu on first call. It relies on a virtual method that is pure
  // here, so it must not be called from this class's constructor.
  HMENU Handle();
  bool OwnerDraw() const { return ownerDraw_; }
  void SetOwnerDraw(bool v) { ownerDraw_ = v; }
  // Clicks the item with this number and returns true, or returns false so the caller can try the
  // next menu.
  bool DispatchCommand(UINT Command);

 protected:
  virtual HMENU CreateMenuHandle() = 0;
  // The root item, created in the constructor and deleted in the destructor; it is never null in
  // between.
  TMenuItem* items_;
  bool ownerDraw_ = false;
};

// The values index the alignment flags in Popup, and the published names are listed in the same
// order.
enum TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TMenu {
  QV_CLASS(TPopupMenu)
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  // Shows the menu at the screen position and returns when it closes; the chosen item's
  // OnClick runs afterwards from the message queue.
  virtual void Popup(int X, int Y);
  TPopupAlignment Alignment() const { return alignment_; }
  void SetAlignment(TPopupAlignment v) { alignment_ = v; }
  bool AutoPopup() const { return autoPopup_; }
  void SetAutoPopup(bool v) { autoPopup_ = v; }
  TNotifyEvent OnPopup;

 protected:
  HMENU CreateMenuHandle() override;

 private:
  TPopupAlignment alignment_ = paLeft;
  bool autoPopup_ = true;
};

class TMainMenu : public TMenu {
  QV_CLASS(TMainMenu)
 public:
  using TMenu::TMenu;
  bool AutoMerge() const { return autoMerge_; }
  void SetAutoMerge(bool v) { autoMerge_ = v; }

 protected:
  HMENU CreateMenuHandle() override;

 private:
  bool autoMerge_ = false;
};

// The hidden window that receives the commands of popup menus.
HWND PopupListWindow();

}  // namespace qv
