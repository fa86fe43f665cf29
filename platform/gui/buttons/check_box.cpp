/*
 * Wraps the system BUTTON class as a check box with an optional third state. The object's state_
 * is the master copy and the window only shows it. A click or accelerator calls Toggle, which
 * picks the next state; SetState stores it, updates the window and calls Click, so a change made
 * by code raises the same events.
 */
#include "gui/buttons/check_box.h"

#include "gui/forms/actions.h"

#include "classes/publish.h"

namespace qv {

// In the order of TCheckBoxState, whose values 0, 1 and 2 are also those BM_SETCHECK takes.
static const std::vector<std::string> kStateNames{"cbUnchecked", "cbChecked", "cbGrayed"};

QV_BEGIN_CLASS(TCustomCheckBox, TButtonControl)
  p.Enum("Alignment", AlignmentNames(), &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment);
  p.Bool("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed);
  p.Bool("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked);
  p.Enum("State", kStateNames, &TCustomCheckBox::State, &TCustomCheckBox::SetState);
QV_END_CLASS

QV_SIMPLE_CLASS(TCheckBox, TCustomCheckBox)

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  width_ = 97;
  height_ = 17;
  SetTabStop(true);
}

void TCustomCheckBox::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  // The text side is a creation style, so the window is made anew; InitializeWindow then puts the
  // check back.
  RecreateWnd();
}

void TCustomCheckBox::SetState(TCheckBoxState v) {
  // Setting the present state again raises no click.
  if (v == state_) return;
  state_ = v;
  if (HandleAllocated()) SendMessageA(handle_, BM_SETCHECK, static_cast<WPARAM>(state_), 0);
  // As in the class library, a change of state is a click, also when made by code
  // (but not while the layout is being read).
  if (!ClicksDisabled() && !Loading()) Click();
}

void TCustomCheckBox::ActionChange(TObject* Sender, bool CheckDefaults) {
  TButtonControl::ActionChange(Sender, CheckDefaults);
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  // With CheckDefaults a box that is already checked keeps its own value.
  if (!a || (CheckDefaults && Checked())) return;
  // SetChecked would otherwise count as a click. The earlier value is restored, not simply false,
  // so an outer block on clicks stays in force.
  const bool was = ClicksDisabled();
  SetClicksDisabled(true);
  SetChecked(a->Checked());
  SetClicksDisabled(was);
}

void TCustomCheckBox::Toggle() {
  switch (state_) {
    case cbUnchecked:
      // With AllowGrayed the cycle is unchecked, grayed, checked, unchecked. Without it a box
      // grayed by code still moves on to checked.
      SetState(allowGrayed_ ? cbGrayed : cbChecked);
      break;
    case cbChecked:
      SetState(cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbChecked);
      break;
  }
}

void TCustomCheckBox::CreateParams(TCreateParams& p) {
  TButtonControl::CreateParams(p);
  CreateSubClass(p, "BUTTON");
  // This style does not change the check by itself on a click, so Toggle must do it.
  p.Style |= BS_3STATE;
  if (alignment_ == taLeftJustify) p.Style |= BS_LEFTTEXT;
  p.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomCheckBox::InitializeWindow() {
  // Goes straight to the window, not through SetState, so creating it raises no click.
  SendMessageA(handle_, BM_SETCHECK, static_cast<WPARAM>(state_), 0);
}

void TCustomCheckBox::Click() {
  Changed();
  TButtonControl::Click();
}

void TCustomCheckBox::Dispatch(TMessage& m) {
  if (m.Msg == CN_COMMAND) {
    if (HIWORD(m.WParam) == BN_CLICKED) Toggle();
    return;
  }
  if (m.Msg == CM_DIALOGCHAR && IsAccel(m.WParam, Caption()) && CanFocus()) {
    // Its accelerator focuses the box and toggles it.
    SetFocus();
    // If the focus was not gained the box stays as it is, but the key still counts as used.
    if (Focused()) Toggle();
    m.Result = 1;
    return;
  }
  TButtonControl::Dispatch(m);
}

}  // namespace qv
