// Menus: items, popup menus and main menus on the system's HMENU.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "classes/component.h"
#include "classes/events.h"
#include "gui/controls/controls.h"
#include "gui/messages/messages.h"
#include "gui/input/shortcuts.h"  // TShortCut and its texts, which menu items show

namespace qv {

class TMenu;
class TCanvas;
class TBitmap;
class TCustomImageList;

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };

// Owner drawing: the item's size, and its picture with the ODS_* state bits of the system.
using TMenuMeasureItemEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height)>;
using TAdvancedMenuDrawItemEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, RECT ARect, UINT State)>;
using TMenuDrawItemEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, RECT ARect, bool Selected)>;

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
  void SetRadioItem(bool v) { radioItem_ = v; MenuChanged(false); }
  bool Default() const { return default_; }
  void SetDefault(bool v);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v) { groupIndex_ = v; }
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v) { imageIndex_ = v; MenuChanged(false); }
  bool IsLine() const { return caption_ == "-"; }
  UINT Command() const { return command_; }
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut v);
  TMenuBreak Break() const { return break_; }
  void SetBreak(TMenuBreak v);
  // The item's own picture (made on first use); HasBitmap tells without making one.
  TBitmap* Bitmap();
  bool HasBitmap() const;
  // The images of this item's submenu, in place of the menu's Images (nil: the menu's).
  TCustomImageList* SubMenuImages() const { return subMenuImages_; }
  void SetSubMenuImages(TCustomImageList* v) { subMenuImages_ = v; MenuChanged(false); }

  int Count() const { return static_cast<int>(items_.size()); }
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
  // Owner drawing (the menu's OwnerDraw): the item's handlers, or a plain caption.
  virtual void MeasureItem(TCanvas* ACanvas, int& Width, int& Height);
  virtual void AdvancedDrawItem(TCanvas* ACanvas, RECT ARect, UINT State);
  void SetParentComponent(TComponent* Value) override;
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }

  TNotifyEvent OnClick;
  TMenuMeasureItemEvent OnMeasureItem;
  TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
  TMenuDrawItemEvent OnDrawItem;

  // Tells the item's menu that it changed; Rebuild: its handle is built again, so the
  // system measures owner-drawn items anew.
  void MenuChanged(bool Rebuild);

 private:
  friend class TMenu;
  friend class TPopupMenu;
  friend class TMainMenu;
  void Rebuild();
  // Puts the item into menu at Position (by position; -1: at the end).
  void AppendTo(HMENU menu, UINT Position, bool OwnerDraw);
  friend TMenuItem* MenuEntryItem(HMENU Menu, int Position);
  std::string caption_;
  bool enabled_ = true, visible_ = true, checked_ = false, radioItem_ = false, default_ = false;
  int groupIndex_ = 0, imageIndex_ = -1;
  TShortCut shortCut_ = 0;
  TMenuBreak break_ = mbNone;
  TBitmap* bitmap_ = nullptr;
  TCustomImageList* subMenuImages_ = nullptr;
  UINT command_ = 0;
  HMENU handle_ = nullptr;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;
  std::vector<TMenuItem*> items_;
};

class TMenu : public TComponent {
  QV_CLASS(TMenu)
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  TMenuItem* Items() const { return items_; }
  HMENU Handle();
  bool OwnerDraw() const { return ownerDraw_; }
  void SetOwnerDraw(bool v);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* v) { images_ = v; }
  // The reading order of the items: with ParentBiDiMode (the default) the owning control's,
  // else the menu's own BiDiMode.
  TBiDiMode BiDiMode() const;
  void SetBiDiMode(TBiDiMode v) { bidiMode_ = v; parentBiDiMode_ = false; }
  bool ParentBiDiMode() const { return parentBiDiMode_; }
  void SetParentBiDiMode(bool v) { parentBiDiMode_ = v; }
  // The items are laid out mirrored: a Middle-East system locale and a right-to-left mode.
  bool IsRightToLeft() const;
  bool DispatchCommand(UINT Command);
  // The menu whose items are merged into this one (nil: none); see TMainMenu::Merge.
  TMenu* MergedMenu() const { return merged_; }
  // The top-level items in the order the menu's handle shows them: with a merged menu, its
  // items of a group take the place of this menu's items of that group, groups in
  // GroupIndex order. Invisible items are included.
  std::vector<TMenuItem*> LineItems() const;

 protected:
  virtual HMENU CreateMenuHandle() = 0;
  // The items were put into the handle again.
  virtual void MenuRebuilt() {}
  friend class TMenuItem;
  TMenuItem* items_;
  bool ownerDraw_ = false;
  TCustomImageList* images_ = nullptr;
  TBiDiMode bidiMode_ = bdLeftToRight;
  bool parentBiDiMode_ = true;
  TMenu* merged_ = nullptr;
  // Puts the items into the handle again and tells the subclass.
  void RebuildHandle();
};

enum TPopupAlignment { paLeft, paRight, paCenter };
// Bits of TPopupMenu::MenuAnimation; maNone shows the menu without the system's animation.
inline constexpr uint8_t maLeftToRight = 1, maRightToLeft = 2, maTopToBottom = 4, maBottomToTop = 8, maNone = 16;

class TPopupMenu : public TMenu {
  QV_CLASS(TPopupMenu)
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  // Shows the menu at the screen position and returns when it closes; the chosen item's
  // OnClick runs afterwards from the message queue. PopupComponent may name the control
  // the menu is shown for; with WindowHandle set that window owns the menu while it is
  // open (it gets the menu's owner-draw and menu-loop messages), else the class library's
  // popup list window does.
  virtual void Popup(int X, int Y);
  TComponent* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(TComponent* v);
  HWND WindowHandle() const { return window_; }
  void SetWindowHandle(HWND v) { window_ = v; }
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TPopupAlignment Alignment() const { return alignment_; }
  void SetAlignment(TPopupAlignment v) { alignment_ = v; }
  bool AutoPopup() const { return autoPopup_; }
  void SetAutoPopup(bool v) { autoPopup_ = v; }
  uint8_t MenuAnimation() const { return menuAnimation_; }
  void SetMenuAnimation(uint8_t v) { menuAnimation_ = v; }
  TNotifyEvent OnPopup;

 protected:
  HMENU CreateMenuHandle() override;

 private:
  TPopupAlignment alignment_ = paLeft;
  bool autoPopup_ = true;
  uint8_t menuAnimation_ = 0;
  TComponent* popupComponent_ = nullptr;
  HWND window_ = nullptr;
};

class TMainMenu : public TMenu {
  QV_CLASS(TMainMenu)
 public:
  using TMenu::TMenu;
  ~TMainMenu() override;
  bool AutoMerge() const { return autoMerge_; }
  void SetAutoMerge(bool v) { autoMerge_ = v; }
  // The window that shows the menu as its menu bar (set by the form); nil when none. The bar
  // is redrawn whenever the items change.
  HWND WindowHandle() const { return window_; }
  void SetWindowHandle(HWND v) { window_ = v; }
  // Merges Menu's top-level items into this menu's line by GroupIndex: the merged items
  // of a group take the place of this menu's items of the same group, groups of their own
  // are put in GroupIndex order. Merge(nil) or Unmerge(Menu) takes them out again.
  void Merge(TMenu* Menu);
  void Unmerge(TMenu* Menu);
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  HMENU CreateMenuHandle() override;
  void MenuRebuilt() override;

 private:
  bool autoMerge_ = false;
  HWND window_ = nullptr;
};

// The hidden window that receives the commands of popup menus.
HWND PopupListWindow();

// The class library's item that put the entry at Position into Menu; nil for an entry the
// system put there (a maximised MDI child's window menu and buttons in a menu bar, the MDI
// client's list of children in a window menu) or a position out of range.
TMenuItem* MenuEntryItem(HMENU Menu, int Position);
// True while Item is a live menu item (pointers that arrive in messages are checked here).
bool IsLiveMenuItem(const void* Item);
// WM_MEASUREITEM and WM_DRAWITEM of owner-drawn menu items, for whichever window the system
// sends them to; True when the message was a menu item's and has been answered.
bool DispatchMenuOwnerDraw(TMessage& Message);

}  // namespace qv
