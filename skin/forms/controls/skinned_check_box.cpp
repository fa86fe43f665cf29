// The skinned check box's life and properties: what it is published with and the setters
// that have it sized and painted again. Its layout is in skinned_check_box_layout.cpp, its
// painting in skinned_check_box_paint.cpp, its messages in skinned_check_box_messages.cpp.
#include "forms/controls/skinned_check_box.h"

#include "classes/publish.h"
#include "core/skin_type_names.h"

namespace qv::skin {

// Publishes the check box's properties and applies changes to them. Most setters return early on
// an unchanged value, store the new one, then resize if AutoSize is on and repaint if a window
// handle exists. Changes that can alter the box's size or place go through GlyphChanged, while
// SetChecked, ActionChange and SetWordWrap also mark the cached picture stale through BgDirty.
QV_BEGIN_CLASS(TsCheckBox, TCustomCheckBox)
  p.Obj("SkinData", &TsCheckBox::StoredSkinData);
  p.Set("AnimatEvents", AnimatEventNames(), &TsCheckBox::AnimatEvents, &TsCheckBox::SetAnimatEvents);
  p.Set("DisabledKind", DisabledKindNames(), &TsCheckBox::DisabledKind, &TsCheckBox::SetDisabledKind);
  p.Obj("GlyphChecked", &TsCheckBox::GlyphChecked);
  p.Obj("GlyphUnChecked", &TsCheckBox::GlyphUnChecked);
  p.Ref("Images", &TsCheckBox::Images, &TsCheckBox::SetImages);
  p.Int("ImgChecked", &TsCheckBox::ImgChecked, &TsCheckBox::SetImgChecked);
  p.Int("ImgUnchecked", &TsCheckBox::ImgUnchecked, &TsCheckBox::SetImgUnchecked);
  p.Int("Margin", &TsCheckBox::Margin, &TsCheckBox::SetMargin, 2);
  p.Bool("ReadOnly", &TsCheckBox::ReadOnly, &TsCheckBox::SetReadOnly);
  p.Bool("ShowFocus", &TsCheckBox::ShowFocus, &TsCheckBox::SetShowFocus);
  p.Int("TextIndent", &TsCheckBox::TextIndent, &TsCheckBox::SetTextIndent, 0);
  p.Bool("WordWrap", &TsCheckBox::WordWrap, &TsCheckBox::SetWordWrap);
QV_END_CLASS

TsCheckBox::TsCheckBox(TComponent* AOwner)
    : TCustomCheckBox(AOwner),
      skinData_(std::make_unique<TsCommonData>(this, false)),
      glyphChecked_(std::make_unique<TBitmap>()),
      glyphUnChecked_(std::make_unique<TBitmap>()) {
  skinData_->KindCode = kKindCheckBox;
  // Must follow the creation of skinData_, because CanAutoSize reads it to choose between the
  // skinned and the plain measurements.
  SetAutoSize(true);
}

// FadeTimer is a raw pointer owned here. The fade is cancelled first, while skinData_ still
// exists; members are destroyed only after this body.
TsCheckBox::~TsCheckBox() {
  CancelFade(FadeTimer, skinData_.get());
  FreeAndNil(FadeTimer);
}

void TsCheckBox::AfterConstruction() {
  TCustomCheckBox::AfterConstruction();
  skinData_->Loaded();
}

void TsCheckBox::Loaded() {
  TCustomCheckBox::Loaded();
  skinData_->Loaded();
  // While loading, a skinned box refuses to size itself in CanAutoSize, so the automatic size is
  // caught up here.
  AdjustSize();
}

// ---------------------------------------------------------------- properties

void TsCheckBox::SetChecked(bool Value) {
  if (Loading()) return;
  if (Value == Checked()) return;
  // Set before the inherited call so that a paint triggered inside it already finds the cache
  // stale.
  skinData_->BgDirty = true;
  TCustomCheckBox::SetChecked(Value);
  if (HandleAllocated()) Repaint();
}

void TsCheckBox::ActionChange(TObject* Sender, bool CheckDefaults) {
  skinData_->BgDirty = true;
  TCustomCheckBox::ActionChange(Sender, CheckDefaults);
  Repaint();
}

void TsCheckBox::SetDisabledKind(TsDisabledKind Value) {
  if (Value == disabledKind_) return;
  disabledKind_ = Value;
  if (HandleAllocated()) Repaint();
}

void TsCheckBox::SetShowFocus(bool Value) {
  if (Value == showFocus_) return;
  showFocus_ = Value;
  if (HandleAllocated()) Repaint();
}

// Resizing comes first so that the repaint uses the final bounds.
void TsCheckBox::GlyphChanged() {
  if (AutoSize()) AdjustSize();
  if (HandleAllocated()) Repaint();
}

// Assigns into the bitmap the box already owns, so the pointer GlyphChecked() returns stays the
// same.
void TsCheckBox::SetGlyphChecked(TBitmap* Value) {
  glyphChecked_->Assign(Value);
  GlyphChanged();
}

void TsCheckBox::SetGlyphUnChecked(TBitmap* Value) {
  glyphUnChecked_->Assign(Value);
  GlyphChanged();
}

void TsCheckBox::SetImages(TCustomImageList* Value) {
  if (Value == images_) return;
  // The old list must be released before images_ is overwritten. The box doesn't own either list.
  if (images_) images_->RemoveFreeNotification(this);
  images_ = Value;
  if (images_) images_->FreeNotification(this);
  GlyphChanged();
}

void TsCheckBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomCheckBox::Notification(AComponent, Operation);
  // A destroyed image list is dropped before the box could draw from it again.
  if (Operation == TOperation::opRemove && AComponent == images_) images_ = nullptr;
}

// A negative index here or in ImgUnchecked makes GlyphMode leave the image list for both states,
// so the size may change even while the box is unchecked.
void TsCheckBox::SetImgChecked(int Value) {
  if (Value == imgChecked_) return;
  imgChecked_ = Value;
  if (AutoSize()) AdjustSize();
  if (Checked() && HandleAllocated()) Repaint();
}

void TsCheckBox::SetImgUnchecked(int Value) {
  if (Value == imgUnchecked_) return;
  imgUnchecked_ = Value;
  if (AutoSize()) AdjustSize();
  if (!Checked() && HandleAllocated()) Repaint();
}

// The margin counts on both sides: skinned, a 16-pixel box with a 50-pixel caption and no indent
// is 16 + 4 + 50 + 8 = 78 wide at margin 2, and 80 at margin 3.
void TsCheckBox::SetMargin(int Value) {
  if (Value == margin_) return;
  margin_ = Value;
  GlyphChanged();
}

void TsCheckBox::SetTextIndent(int Value) {
  if (Value == textIndent_) return;
  textIndent_ = Value;
  GlyphChanged();
}

void TsCheckBox::SetWordWrap(bool Value) {
  if (Value == wordWrap_) return;
  wordWrap_ = Value;
  skinData_->BgDirty = true;
  // A change in either direction ends automatic sizing, so the box keeps its current bounds.
  if (AutoSize()) SetAutoSize(false);
  if (HandleAllocated()) Repaint();
}

void RegisterSkinnedCheckBoxClasses() { RegisterComponentClass(TsCheckBox::StaticClass()); }

}  // namespace qv::skin
