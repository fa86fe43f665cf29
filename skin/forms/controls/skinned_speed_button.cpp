// The skinned speed button's life, properties and state: what it is published with, the
// setters that have the picture made again, and the state its painting reads. Painting is in
// skinned_speed_button_paint.cpp, the messages and the mouse in
// skinned_speed_button_messages.cpp, the placement of glyph and caption in
// speed_button_layout.cpp.
#include "forms/controls/skinned_speed_button.h"

#include <algorithm>

#include "classes/publish.h"
#include "core/skin_type_names.h"
#include "gdi/menus/skinable_menus.h"

namespace qv::skin {

// Builds, loads and tears down the button, and turns each change of property into a new picture.
// Most setters that affect the look store the value and end in LayoutChanged(), which sets BgDirty
// on the skin data so the cache is rebuilt, then draws at once through RedrawNow(). VisualState(),
// ImageValid() and CaptionShown() derive their answers from the stored fields on each call. The
// image list and the menu are held as plain pointers that Notification() clears. DropDownShowing
// is one flag for all buttons: while one menu is open, DropDown() on another returns before its
// popup.
bool DropDownShowing = false;

QV_BEGIN_CLASS(TsSpeedButton, TSpeedButton)
  p.Obj<TsCtrlSkinData>("SkinData", &TsSpeedButton::SkinDataObject);
  p.Set("AnimatEvents", AnimatEventNames(), &TsSpeedButton::AnimatEvents, &TsSpeedButton::SetAnimatEvents);
  p.Enum("Alignment", AlignmentNames(), &TsSpeedButton::Alignment, &TsSpeedButton::SetAlignment);
  p.Enum("TextAlignment", AlignmentNames(), &TsSpeedButton::TextAlignment, &TsSpeedButton::SetTextAlignment);
  p.Int("Blend", &TsSpeedButton::Blend, &TsSpeedButton::SetBlend, 0);
  p.Enum("ButtonStyle", ToolButtonStyleNames(), &TsSpeedButton::ButtonStyle, &TsSpeedButton::SetButtonStyle);
  p.Ref<TPopupMenu>("DropdownMenu", &TsSpeedButton::DropdownMenu, &TsSpeedButton::SetDropdownMenu);
  p.Set("DisabledGlyphKind", DisabledGlyphKindNames(), &TsSpeedButton::DisabledGlyphKind,
        &TsSpeedButton::SetDisabledGlyphKind);
  p.Set("DisabledKind", DisabledKindNames(), &TsSpeedButton::DisabledKind, &TsSpeedButton::SetDisabledKind);
  p.Bool("Grayed", &TsSpeedButton::Grayed, &TsSpeedButton::SetGrayed);
  p.Ref<TCustomImageList>("Images", &TsSpeedButton::Images, &TsSpeedButton::SetImages);
  p.Int("ImageIndex", &TsSpeedButton::ImageIndex, &TsSpeedButton::SetImageIndex, -1);
  p.Bool("Reflected", &TsSpeedButton::Reflected, &TsSpeedButton::SetReflected);
  p.Bool("ShowCaption", &TsSpeedButton::ShowCaption, &TsSpeedButton::SetShowCaption);
  p.Bool("DrawOverBorder", &TsSpeedButton::DrawOverBorder, &TsSpeedButton::SetDrawOverBorder);
  p.Int("TextOffset", &TsSpeedButton::TextOffset, &TsSpeedButton::SetTextOffset, 0);
  p.Event<void(TObject*)>("OnMouseEnter", &TsSpeedButton::OnMouseEnter);
  p.Event<void(TObject*)>("OnMouseLeave", &TsSpeedButton::OnMouseLeave);
  p.Event<void(TObject*, TBitmap*)>("OnPaint", &TsSpeedButton::OnPaint);
QV_END_CLASS

void RegisterSkinnedSpeedButton() { RegisterComponentClass(TsSpeedButton::StaticClass()); }

// ---------------------------------------------------------------- life

TsSpeedButton::TsSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {
  skinData_ = std::make_unique<TsCtrlSkinData>(this, true);
  skinData_->KindCode = kKindSpeedButton;
  imageChangeLink_ = std::make_unique<TChangeLink>();
  imageChangeLink_->OnChange = TNotifyEvent(this, &TsSpeedButton::ImageListChange);
  // The glyph's own change handler runs first, then the skin data learns of the change.
  prevGlyphChange_ = Glyph()->OnChange;
  Glyph()->OnChange = TNotifyEvent(this, &TsSpeedButton::GlyphChanged);
  lastNumGlyphs_ = NumGlyphs();
  lastSpacing_ = Spacing();
  lastLayout_ = Layout();
}

// DropDown() holds its own copy of alive_ across the menu's loop, so clearing the flag first tells
// it that the button is gone. The glyph's handler and the list's registration both lead back here
// and are cut before the link and the skin data are freed.
TsSpeedButton::~TsSpeedButton() {
  *alive_ = false;
  StopAnimation();
  if (PendingDropDownButton == this) PendingDropDownButton = nullptr;
  Glyph()->OnChange = TNotifyEvent();
  if (images_) images_->UnRegisterChanges(imageChangeLink_.get());
  imageChangeLink_.reset();
  skinData_.reset();
}

void TsSpeedButton::AfterConstruction() {
  TSpeedButton::AfterConstruction();
  skinData_->Loaded();
  if (skinData_->Skinned()) SetControlStyle(ControlStyle() | csOpaque);
}

void TsSpeedButton::Loaded() {
  TSpeedButton::Loaded();
  skinData_->Loaded();
  if (skinData_->Skinned()) SetControlStyle(ControlStyle() | csOpaque);
  // A valid list image takes precedence over a glyph loaded with the form, which is dropped here;
  // this has to wait until both the list and the index are read.
  if (ImageValid()) Glyph()->Assign(nullptr);
}

void TsSpeedButton::Notification(TComponent* AComponent, TOperation Operation) {
  TSpeedButton::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == images_) {
    images_ = nullptr;
    // While the button itself is being destroyed there is nothing left to repaint.
    if (!Destroying()) skinData_->Invalidate();
  }
  if (AComponent == dropdownMenu_) dropdownMenu_ = nullptr;
}

void TsSpeedButton::GlyphChanged(TObject* Sender) {
  prevGlyphChange_(Sender);
  if (!Loading() && !Destroying() && !(ControlState() & csCreating) && skinData_) skinData_->Invalidate();
}

void TsSpeedButton::ImageListChange(TObject*) {
  if (skinData_->Skinned()) {
    skinData_->BgDirty = true;
    RedrawNow();
  } else {
    Repaint();
  }
}

// ---------------------------------------------------------------- properties

namespace {
// True only when a different value was stored, so setting ImageIndex to 3 twice rebuilds the
// picture once.
template <class T>
bool SetIfChanged(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

void TsSpeedButton::LayoutChanged() {
  // Set even for a hidden button, so the stale cache is not reused when it is next painted.
  skinData_->BgDirty = true;
  if (Visible() || Designing()) RedrawNow();
}

void TsSpeedButton::GlyphLookChanged(TacGlyphLookValue Value) {
  // The new value is already stored; the picture waits until the hold ends, as AC_REPAINTNOW does
  // by releasing it and setting BgDirty.
  if ((Value == glBlend || Value == glGrayed) && skinData_->HeldBack()) return;
  if (Value == glShowCaption) {
    // Hiding empties the caption; the text comes back when it is shown again.
    if (!ShowCaption()) {
      savedCaption_ = Caption();
      SetCaption("");
    } else if (!savedCaption_.empty()) {
      SetCaption(savedCaption_);
      savedCaption_.clear();
    }
  }
  LayoutChanged();
}

void TsSpeedButton::SetDisabledKind(TsDisabledKind Value) {
  if (SetIfChanged(disabledKind_, Value)) LayoutChanged();
}
void TsSpeedButton::SetReflected(bool Value) {
  if (SetIfChanged(reflected_, Value)) LayoutChanged();
}

void TsSpeedButton::SetButtonStyle(TToolButtonStyle Value) {
  if (Value == buttonStyle_) return;
  // The drop-down part comes beside the main part, which keeps its width.
  if (!Loading()) {
    // A button 80 wide becomes 96 as tbsDropDown and 80 again afterwards; one only 10 wide stops
    // at 0 instead of -6. While loading the width stays as read, or a saved 96 would grow to 112.
    if (Value == tbsDropDown)
      SetWidth(Width() + kDropDownWidth);
    else if (buttonStyle_ == tbsDropDown)
      SetWidth(std::max(Width() - kDropDownWidth, 0));
  }
  buttonStyle_ = Value;
  LayoutChanged();
}

void TsSpeedButton::SetDropdownMenu(TPopupMenu* Value) {
  if (Value == dropdownMenu_) return;
  // The free notification moves with the pointer: a menu freed elsewhere reaches Notification(),
  // which clears dropdownMenu_.
  if (dropdownMenu_) dropdownMenu_->RemoveFreeNotification(this);
  dropdownMenu_ = Value;
  if (dropdownMenu_) dropdownMenu_->FreeNotification(this);
}

void TsSpeedButton::SetImages(TCustomImageList* Value) {
  if (ReplaceImageList(images_, Value, imageChangeLink_.get(), this) && !skinData_->HeldBack()) LayoutChanged();
}

void TsSpeedButton::SetImageIndex(int32_t Value) {
  if (SetIfChanged(imageIndex_, Value) && !skinData_->HeldBack()) LayoutChanged();
}

void TsSpeedButton::SetDown(bool Value) {
  // Compared through Down() rather than Value, since the base class can refuse the change, as it
  // does for a button outside a group.
  const bool was = Down();
  TSpeedButton::SetDown(Value);
  if (Down() != was && skinData_) {
    skinData_->BgDirty = true;
    if (skinData_->Skinned()) RedrawNow();
  }
}

void TsSpeedButton::Invalidate() {
  // Layout has no setter here, so a change is noticed when the base class invalidates; without
  // this the cache would keep the old placement.
  if (skinData_ && Layout() != lastLayout_) {
    lastLayout_ = Layout();
    skinData_->BgDirty = true;
  }
  TSpeedButton::Invalidate();
}

// ---------------------------------------------------------------- state

int32_t TsSpeedButton::VisualState() {
  // Pressed or held down wins over hot, so a down button under the mouse gives 2, not 1.
  if (State() == bsDown || State() == bsExclusive) return 2;
  return skinData_ && skinData_->ControlIsActive() ? 1 : 0;
}

bool TsSpeedButton::ImageValid() const {
  // With three images, 0 to 2 are valid; the default -1 and an index of 3 are not.
  return images_ && imageIndex_ >= 0 && imageIndex_ < images_->Count();
}

bool TsSpeedButton::CaptionShown() const { return ShowCaption() && !Caption().empty(); }

}  // namespace qv::skin
