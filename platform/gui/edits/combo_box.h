// Combo boxes on the system COMBOBOX class.
#pragma once
#include <windows.h>

#include <memory>

#include "gui/controls/controls.h"
#include "classes/strings.h"

namespace qv {

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox : public TWinControl {
  QV_CLASS(TCustomComboBox)
 public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  TStrings* Items() const { return items_.get(); }
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle v);
  int ItemIndex() const;
  void SetItemIndex(int v);
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int v) { itemHeight_ = v; }
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int v) { dropDownCount_ = v; }
  bool DroppedDown() const;
  void SetDroppedDown(bool v);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool v);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int v) { maxLength_ = v; }
  void Dispatch(TMessage& Message) override;

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void InitializeWindow() override;
  virtual void DrawItem(int Index, const RECT& Rect, UINT State) {}
  virtual void Change();

 private:
  void ItemsChanged(TObject*);
  void SyncItems();
  // The keys typed into the edit part (a system window of its own) take the control's way:
  // the key events, then Tab, Enter and Escape as dialog keys.
  static LRESULT CALLBACK EditPartProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, UINT_PTR Id,
                                       DWORD_PTR Data);
  // True when the key was used up (a dialog key the form took).
  bool EditPartKeyDown(WPARAM& Key, LPARAM KeyData);
  HWND editPart_ = nullptr;
  // The character a used-up key would still bring to the edit part.
  WPARAM swallowChar_ = 0;
  // A key-down of the box itself is being handled (the system passes it on to the edit
  // part, which must not handle it a second time).
  bool inBoxKey_ = false;
  std::unique_ptr<TStringList> items_;
  TComboBoxStyle style_ = csDropDown;
  int itemIndex_ = -1;
  int itemHeight_ = 13;
  int dropDownCount_ = 8;
  bool sorted_ = false;
  int maxLength_ = 0;
};

class TComboBox : public TCustomComboBox {
  QV_CLASS(TComboBox)
 public:
  using TCustomComboBox::TCustomComboBox;
};

// The edit part of a combo box window: its item window; null where it has none (the item of
// a drop-down list is the combo box itself) or the system does not tell.
HWND ComboEditPart(HWND Combo);
// The list part of a combo box window; null when the system does not tell.
HWND ComboListPart(HWND Combo);

}  // namespace qv
