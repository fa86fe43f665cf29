/*
 * Creates, places and frees the caption label that goes with a control. SetActive makes or removes
 * the label; the caption, indent, width and layout setters keep their value and pass it on while
 * the label is active, so they can be called before activation. Placing goes through AlignLabel,
 * which the setters call and which BoundLabelFollows calls when the control gets a message.
 * theLabel_ and active_ are the shared state, and theLabel_ is cleared before the label is freed.
 */
#include "forms/controls/bound_label.h"

#include <algorithm>

#include "classes/publish.h"
#include "gdi/common_data/common_data.h"

namespace qv::skin {

namespace {
const std::vector<std::string> kCaptionLayoutNames{"sclLeft", "sclTopLeft", "sclTopCenter", "sclTopRight"};
}

QV_BEGIN_CLASS(TsBoundLabel, TPersistent)
  p.Bool("Active", &TsBoundLabel::Active, &TsBoundLabel::SetActive);
  p.Str("Caption", &TsBoundLabel::Caption, &TsBoundLabel::SetCaption);
  p.Int("Indent", &TsBoundLabel::Indent, &TsBoundLabel::SetIndent, 0);
  p.Enum("Layout", kCaptionLayoutNames, &TsBoundLabel::Layout, &TsBoundLabel::SetLayout);
  p.Int("MaxWidth", &TsBoundLabel::MaxWidth, &TsBoundLabel::SetMaxWidth, 0);
  p.Obj("Font", &TsBoundLabel::Font);
  p.Bool("UseSkinColor", &TsBoundLabel::UseSkinColor, &TsBoundLabel::SetUseSkinColor);
QV_END_CLASS

TsBoundLabel::TsBoundLabel(TsCommonData* CommonData) : font_(std::make_unique<TFont>()), commonData_(CommonData) {}

TsBoundLabel::~TsBoundLabel() {
  // Both links are cut before the label is freed: with theLabel_ already null, a ForgetLabel call
  // for the dying label matches nothing, and the label no longer points at an object that is
  // itself going away.
  if (TsEditLabel* label = theLabel_) {
    theLabel_ = nullptr;
    label->boundLabel_ = nullptr;
    Free(label);
  }
}

TControl* TsBoundLabel::FocusControl() const { return commonData_ ? commonData_->OwnerControl : nullptr; }

// A label other than the current one changes nothing. Clearing active_ too lets a later
// SetActive(true) get past its equality test and build a new label.
void TsBoundLabel::ForgetLabel(TsEditLabel* Label) {
  if (theLabel_ == Label) {
    theLabel_ = nullptr;
    active_ = false;
  }
}

void TsBoundLabel::SetActive(bool Value) {
  if (Value == active_) return;
  TControl* control = FocusControl();
  if (Value) {
    if (!control) return;  // nothing to stick to
    active_ = true;
    if (!theLabel_) {
      theLabel_ = Create<TsEditLabel>(control, this);
      // The own font stood for the label's until now.
      theLabel_->Font()->Assign(font_.get());
    }
    TsEditLabel* l = theLabel_;
    // Hidden while its parent, alignment and caption are being set, so that it does not show half
    // ready at a place it is about to leave.
    l->SetVisible(false);
    l->SetParent(control->Parent());
    if (auto* win = dynamic_cast<TWinControl*>(control)) l->SetFocusControl(win);
    UpdateAlignment();
    l->SetName(control->Name() + "Label");
    // The fallback is stored, so Caption() reports it from now on: a control named Edit1 gets a
    // label named Edit1Label with the caption Edit1.
    if (caption_.empty()) caption_ = control->Name();
    l->SetCaption(caption_);
    // Visibility has to be settled before AlignLabel, which skips an invisible label. The label of
    // a hidden control is placed later, on CM_VISIBLECHANGED.
    l->SetVisible(control->Visible());
    l->SetEnabled(control->Enabled());
    AlignLabel();
  } else {
    active_ = false;
    if (TsEditLabel* label = theLabel_) {
      theLabel_ = nullptr;
      label->boundLabel_ = nullptr;
      Free(label);
    }
  }
}

void TsBoundLabel::SetCaption(const std::string& Value) {
  if (Value == caption_) return;
  caption_ = Value;
  if (active_ && theLabel_) {
    theLabel_->SetCaption(Value);
    AlignLabel();
  }
}

void TsBoundLabel::SetIndent(int Value) {
  if (Value == indent_) return;
  indent_ = Value;
  if (active_) AlignLabel();
}

void TsBoundLabel::SetMaxWidth(int Value) {
  if (Value == maxWidth_) return;
  maxWidth_ = Value;
  if (active_) AlignLabel();
}

void TsBoundLabel::SetLayout(TsCaptionLayout Value) {
  if (Value == layout_) return;
  layout_ = Value;
  UpdateAlignment();
  if (active_) AlignLabel();
}

// The object returned changes when a label is created or removed, so the pointer must not be kept
// across SetActive.
TFont* TsBoundLabel::Font() const { return theLabel_ ? theLabel_->Font() : font_.get(); }

void TsBoundLabel::SetFont(TFont* Value) {
  if (theLabel_) {
    theLabel_->Font()->Assign(Value);
    if (TControl* control = FocusControl()) theLabel_->SetParent(control->Parent());
    AlignLabel();
  } else {
    font_->Assign(Value);
  }
}

bool TsBoundLabel::UseSkinColor() const { return theLabel_ ? theLabel_->UseSkinColor() : true; }

void TsBoundLabel::SetUseSkinColor(bool Value) {
  if (theLabel_) theLabel_->SetUseSkinColor(Value);
}

void TsBoundLabel::UpdateAlignment() {
  if (!theLabel_) return;
  switch (layout_) {
    case sclTopLeft:
      theLabel_->SetAlignment(taLeftJustify);
      break;
    case sclTopCenter:
      theLabel_->SetAlignment(taCenter);
      break;
    // Left of the control, the text ends next to it; above at the right, it ends at the control's
    // right edge.
    case sclLeft:
    case sclTopRight:
      theLabel_->SetAlignment(taRightJustify);
      break;
  }
}

void TsBoundLabel::AlignLabel() {
  TsEditLabel* l = theLabel_;
  TControl* c = FocusControl();
  if (!l || !l->Visible() || !c) return;
  // A label that wrapped for an earlier maximum width sizes itself on one line again.
  l->SetWordWrap(false);
  // Width and Height below must be those of the caption on one line, since the positions are
  // worked out from them.
  l->SetAutoSize(true);
  // Placed by its own size; a maximum width then fixes the width from that place on.
  int left = l->Left(), top = l->Top();
  switch (layout_) {
    case sclLeft:
      // Four pixels of gap plus the indent: a control at 100 and a label 40 wide with indent 6
      // give 100 - 40 - 4 - 6 = 50.
      left = c->Left() - l->Width() - 4 - indent_;
      // Centred on the control, then one pixel up: top 20, height 21 and a label 13 high give 20 +
      // 4 - 1 = 23.
      top = c->Top() + (c->Height() - l->Height()) / 2 - 1;
      break;
    case sclTopLeft:
      left = c->Left();
      break;
    case sclTopCenter:
      left = c->Left() + (c->Width() - l->Width()) / 2;
      break;
    case sclTopRight:
      left = c->Left() + c->Width() - l->Width();
      break;
  }
  // Above the control the indent is the vertical gap: top 20, a label 13 high and indent 2 give 5.
  if (layout_ != sclLeft) top = c->Top() - l->Height() - indent_;
  l->SetBounds(left, top, l->Width(), l->Height());
  l->SetParent(c->Parent());
  // Zero means no limit. Any other value becomes the exact width, even for a shorter caption, and
  // the height is at least that of the control.
  if (maxWidth_ != 0) {
    l->SetAutoSize(false);
    l->SetWidth(maxWidth_);
    l->SetWordWrap(true);
    l->SetHeight(std::max(l->Height(), c->Height()));
  }
}

void BoundLabelFollows(TsBoundLabel* BoundLabel, TControl* Control, TsDisabledKind DisabledKind,
                       const TMessage& Message) {
  if (!BoundLabel || !Control || Control->Destroying()) return;
  TsEditLabel* label = BoundLabel->TheLabel();
  if (!label) return;
  switch (Message.Msg) {
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      BoundLabel->AlignLabel();
      break;
    case CM_VISIBLECHANGED:
      // Set before aligning, because AlignLabel leaves a hidden label where it is.
      label->SetVisible(Control->Visible());
      BoundLabel->AlignLabel();
      break;
    case CM_ENABLEDCHANGED:
      label->SetEnabled(Control->Enabled() || (DisabledKind & SetOf(dkBlended)) == 0);
      BoundLabel->AlignLabel();
      break;
    case CM_BIDIMODECHANGED:
      label->SetBiDiMode(Control->BiDiMode());
      BoundLabel->AlignLabel();
      break;
    default:
      break;
  }
}

}  // namespace qv::skin
