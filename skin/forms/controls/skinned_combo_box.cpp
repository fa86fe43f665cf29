// The skinned combo box's life, properties and geometry: what it is published with, the
// style that has the system ask for the items' drawing, the list adapter given back, the
// focus that counts the children, and where the button lies. Painting is in
// skinned_combo_box_paint.cpp, the messages and the children's procedure in
// skinned_combo_box_messages.cpp.
#include "forms/controls/skinned_combo_box.h"

#include "classes/publish.h"
#include "core/skin_section_names.h"
#include "core/skin_type_names.h"

namespace qv::skin {

// Publishes the combo box's properties and carries it from construction, through each creation of
// its window, to destruction. The skin data made in the constructor is the shared state: the bound
// label is built on it, and the message handlers keep focus, hover and dirty flags in it. Window
// creation hooks the edit and list children, and destruction undoes this before the skin data
// goes.
QV_BEGIN_CLASS(TsCustomComboBox, TComboBox)
  p.Obj("BoundLabel", &TsCustomComboBox::BoundLabel);
  p.Enum("Alignment", AlignmentNames(), &TsCustomComboBox::Alignment, &TsCustomComboBox::SetAlignment);
  p.Set("DisabledKind", DisabledKindNames(), &TsCustomComboBox::DisabledKind, &TsCustomComboBox::SetDisabledKind,
        SetOf(dkBlended));
  p.Int("DropDownCount", &TsCustomComboBox::DropDownCount, &TsCustomComboBox::SetDropDownCount, 16);
  p.Bool("ReadOnly", &TsCustomComboBox::ReadOnly, &TsCustomComboBox::SetReadOnly, false);
  p.Obj("SkinData", &TsCustomComboBox::SkinDataObject);
  p.Event("OnDrawItem", &TsCustomComboBox::OnDrawItem);
QV_END_CLASS

QV_SIMPLE_CLASS(TsComboBox, TsCustomComboBox)

void RegisterSkinnedComboBox() { RegisterComponentClass(TsComboBox::StaticClass()); }

TsCustomComboBox::TsCustomComboBox(TComponent* AOwner)
    : TComboBox(AOwner), skinData_(std::make_unique<TsCtrlSkinData>(this, true)), canvas_(new TCanvas) {
  // This count is also the threshold in AdoptList: with 16, a list of 16 items stays a system list
  // and one of 17 can get an adapter.
  SetDropDownCount(16);
  skinData_->KindCode = kKindEdit;
  if (skinData_->SkinSection().empty()) skinData_->SetSkinSection(kComboBoxSection);
  boundLabel_ = std::make_unique<TsBoundLabel>(skinData_.get());
}

TsCustomComboBox::~TsCustomComboBox() {
  // Order matters: the children's subclass holds a raw pointer to this box, so it comes off while
  // the members still exist, and the label goes before the skin data it was given.
  ReleaseList();
  UnhookChildren();
  boundLabel_.reset();
  skinData_.reset();
}

void TsCustomComboBox::AfterConstruction() {
  TComboBox::AfterConstruction();
  skinData_->Loaded();
}

void TsCustomComboBox::Loaded() {
  TComboBox::Loaded();
  skinData_->Loaded();
}

void TsCustomComboBox::SetDisabledKind(TsDisabledKind Value) {
  if (Value == disabledKind_) return;
  disabledKind_ = Value;
  skinData_->Invalidate();
}

void TsCustomComboBox::SetAlignment(TAlignment Value) {
  alignment_ = Value;
  Invalidate();
}

void TsCustomComboBox::CreateParams(TCreateParams& Params) {
  TComboBox::CreateParams(Params);
  if (Style() == csDropDown || Style() == csDropDownList) Params.Style |= CBS_OWNERDRAWVARIABLE;
}

void TsCustomComboBox::CreateWnd() {
  TComboBox::CreateWnd();
  // A recreated window has new children, so hooking is repeated here; HookChildren first drops the
  // old handles.
  HookChildren();
  skinData_->Loaded();
}

HWND TsCustomComboBox::EditWnd() const { return handle_ ? ComboEditPart(handle_) : nullptr; }

HWND TsCustomComboBox::ListBoxWnd() const { return handle_ ? ComboListPart(handle_) : nullptr; }

void TsCustomComboBox::ReleaseList() {
  if (ListWnd && IsWindow(ListWnd)) {
    LONG style = GetWindowLongA(ListWnd, GWL_STYLE);
    style = (style & ~WS_THICKFRAME) | WS_BORDER;
    SetWindowLongA(ListWnd, GWL_STYLE, style);
  }
  listAdapter_.reset();
  // AdoptList refuses while this is set, so clearing it lets a later list be adopted.
  ListWnd = nullptr;
}

bool TsCustomComboBox::Focused() {
  if (HandleAllocated()) {
    HWND f = GetFocus();
    if (f && (f == handle_ || f == EditWnd() || f == ListBoxWnd())) return true;
  }
  return skinData_->Focused;
}

bool TsCustomComboBox::OwnerDrawn() const {
  return (Style() == csOwnerDrawFixed || Style() == csOwnerDrawVariable) && OnDrawItem.Assigned();
}

void TsCustomComboBox::Invalidate() {
  // Only ever sets the flag; clearing is left to the focus handlers, and until then Focused()
  // stays true through its fallback.
  if (Focused()) skinData_->Focused = true;
  TComboBox::Invalidate();
}

RECT TsCustomComboBox::ButtonRect() const {
  const int w = (Style() != csSimple && ShowButton) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  // With width 200 and a 17-pixel scroll bar, left is 181 and right 198; right-to-left gives 2 to
  // 19. Without a button the rectangle has zero width.
  const int left = UseRightToLeftAlignment() ? 2 : Width() - w - 2;
  return RECT{left, 2, left + w, Height() - 2};
}

}  // namespace qv::skin
