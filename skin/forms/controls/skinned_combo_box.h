// The skinned combo box: the box in its skin section ("COMBOBOX"), the drop-down button from
// "COMBOBTN" with the section's arrow image, the selected item from "SELECTION". Long
// drop-down lists are handed to a list-window adapter made through a factory that the
// foreign-window skinning fills; while it is empty the list stays a system list.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "core/skin_types.h"
#include "forms/controls/bound_label.h"
#include "gdi/messages/adapter_seams.h"
#include "gdi/common_data/common_data.h"
#include "gui/edits/combo_box.h"

namespace qv::skin {

class TsSkinManager;

using TDrawItemEvent = TEvent<void(TObject* Control, int Index, const RECT& Rect, UINT State)>;

// Derived from the platform's published combo box so that forms holding a TComboBox field
// take it from a stored layout.
class TsCustomComboBox : public TComboBox, public IacSkinnedControl {
  QV_CLASS(TsCustomComboBox)
 public:
  explicit TsCustomComboBox(TComponent* AOwner);
  ~TsCustomComboBox() override;
  void AfterConstruction() override;
  void Loaded() override;
  void WndProc(TMessage& Message) override;
  void Invalidate() override;

  // ---- published
  TsCtrlSkinData* SkinDataObject() const { return skinData_.get(); }
  TsDisabledKind DisabledKind() const { return disabledKind_; }
  void SetDisabledKind(TsDisabledKind Value);
  TsBoundLabel* BoundLabel() const { return boundLabel_.get(); }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { readOnly_ = Value; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TDrawItemEvent OnDrawItem;

  TsCommonData* SkinData() override { return skinData_.get(); }
  // The canvas an owner-draw handler draws on (valid inside OnDrawItem only).
  TCanvas* Canvas() const { return canvas_.get(); }

  // True when the keyboard focus is in the box or its edit or list child, or the skin data
  // says focused.
  bool Focused();
  bool OwnerDrawn() const;
  bool ShowButton = true;
  bool ListDropped = false;
  HWND ListWnd = nullptr;
  IacComboListAdapter* ListAdapter() const { return listAdapter_.get(); }
  // The drop-down button in window coordinates.
  RECT ButtonRect() const;
  // The edit and list children (nil when the style has none or there is no window).
  HWND EditWnd() const;
  HWND ListBoxWnd() const;

  virtual void RebuildCache();
  // The procedure of the edit and list children; True = handled (not for the child).
  bool ComboWndProc(HWND Child, TMessage& Message);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DrawItem(int Index, const RECT& Rect, UINT State) override;

 private:
  void PaintButton();
  void PaintTo(HDC DC);
  void DrawItemInto(HDC DC, int Index, const RECT& Rect, UINT State);
  void EnterOrExit(bool Enter);
  void MouseEnterLeave(TMessage& Message);
  void ReleaseList();
  void HookChildren();
  void UnhookChildren();
  bool ReadOnlySwallows(TMessage& Message);

  void SkinnedWndProc(TMessage& Message);
  // The window procedure's tables and handlers; those answering bool took the message when
  // true.
  bool SkinCommand(TMessage& Message);
  bool SkinnedMessage(TMessage& Message);
  void AfterPlatform(TMessage& Message);
  void SkinRemoved(TMessage& Message);
  void OwnerDrawing(TMessage& Message);
  void ReadOnlyPress(const TMessage& Message);
  void FocusMoves(TMessage& Message, bool Enter);
  void PaintMessage(TMessage& Message);
  void ShowListDropped(bool Dropped);
  void AdoptList(const TMessage& Message);
  bool BoxNotification(TMessage& Message);

  std::unique_ptr<TsCtrlSkinData> skinData_;
  std::unique_ptr<TsBoundLabel> boundLabel_;
  TsDisabledKind disabledKind_ = SetOf(dkBlended);
  bool readOnly_ = false;
  TAlignment alignment_ = taLeftJustify;
  std::unique_ptr<TCanvas> canvas_;
  std::unique_ptr<IacComboListAdapter> listAdapter_;
  HWND hookedEdit_ = nullptr, hookedList_ = nullptr;
};

class TsComboBox : public TsCustomComboBox {
  QV_CLASS(TsComboBox)
 public:
  using TsCustomComboBox::TsCustomComboBox;
};

void RegisterSkinnedComboBox();

}  // namespace qv::skin
