/*
 * Wraps the system BUTTON class as a push button that also answers Enter, Escape and its
 * accelerator. The state shared by these paths is active_: CM_FOCUSCHANGED works it out from the
 * form's focus, SetButtonStyle shows it, and CM_DIALOGKEY uses it to decide whether Enter belongs
 * to this button. Mouse, key and accelerator all end in Click, which sets the form's modal result
 * before the base class handles the click.
 */
#include "gui/buttons/button.h"

#include "classes/publish.h"
#include "gui/forms/forms.h"

namespace qv {

QV_SIMPLE_CLASS(TButtonControl, TWinControl)

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(csSetCaption | csDoubleClicks);
  SetParentColor(true);
}

void TButtonControl::Dispatch(TMessage& m) {
  // The button draws its own face; a double click is a second click.
  if (m.Msg == WM_LBUTTONDBLCLK) {
    m.Msg = WM_LBUTTONDOWN;
  }
  TWinControl::Dispatch(m);
}

QV_BEGIN_CLASS(TButton, TButtonControl)
  p.Bool("Cancel", &TButton::Cancel, &TButton::SetCancel);
  p.Bool("Default", &TButton::Default, &TButton::SetDefault);
  p.Int("ModalResult", &TButton::ModalResult, &TButton::SetModalResult);
QV_END_CLASS

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  width_ = 75;
  height_ = 25;
  SetTabStop(true);
}

void TButton::SetDefault(bool v) {
  default_ = v;
  active_ = v;
  // The form works out again which button shows the default look.
  TCustomForm* form = GetParentForm(this);
  // Another button may have the focus, so v alone does not settle the look. Without a window or
  // form there is no focus to weigh and v is used directly.
  if (HandleAllocated() && form)
    form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->FocusedControl()));
  else
    SetButtonStyle(v);
}

void TButton::SetButtonStyle(bool ADefault) {
  if (!HandleAllocated()) return;
  const LONG style = GetWindowLongA(handle_, GWL_STYLE);
  const LONG kind = style & BS_TYPEMASK;
  // BM_SETSTYLE would replace the button type, so a window of another type must not get it.
  if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON) return;  // owner-drawn: its own look
  const LONG want = ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  // Sent only on a real change, which spares a redraw each time the focus moves.
  if (kind != want) SendMessageA(handle_, BM_SETSTYLE, static_cast<WPARAM>(want), 1);
}

void TButton::CreateParams(TCreateParams& p) {
  TButtonControl::CreateParams(p);
  CreateSubClass(p, "BUTTON");
  // Only the starting look; later changes go through SetButtonStyle.
  p.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  p.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TButton::Click() {
  for (TWinControl* p = Parent(); p; p = p->Parent())
    if (auto* f = dynamic_cast<TCustomForm*>(p)) {
      // Set before the base Click, so code run from there already finds the result; 0 leaves the
      // form's value alone.
      if (modalResult_) f->SetModalResult(modalResult_);
      break;
    }
  TButtonControl::Click();
}

void TButton::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND:
      if (HIWORD(m.WParam) == BN_CLICKED) Click();
      return;
    case CM_FOCUSCHANGED: {
      // The focused button is the active one; without a focused button the default one is.
      // LParam is only compared: the form's own record says which control it is.
      TCustomForm* form = GetParentForm(this);
      TWinControl* focused = form ? form->FocusedControl() : nullptr;
      const bool senderIsFocused = focused && reinterpret_cast<LPARAM>(focused) == m.LParam;
      // With OK as default and a second button focused, the second becomes active and OK does not;
      // once the focus moves to a control that is no TButton, OK is active again.
      if (senderIsFocused && dynamic_cast<TButton*>(focused))
        active_ = focused == this;
      else
        active_ = default_;
      SetButtonStyle(active_);
      break;
    }
    case CM_DIALOGKEY:
      // Works only without modifier keys and while the button can take the focus. Result 1 marks
      // the key as used; otherwise the base class gets it.
      if (((m.WParam == VK_RETURN && active_) || (m.WParam == VK_ESCAPE && cancel_)) &&
          KeyDataToShiftState(m.LParam) == 0 && CanFocus()) {
        Click();
        m.Result = 1;
        return;
      }
      break;
    case CM_DIALOGCHAR:
      if (IsAccel(m.WParam, Caption()) && CanFocus()) {
        Click();
        m.Result = 1;
        return;
      }
      break;
    default:
      break;
  }
  TButtonControl::Dispatch(m);
}

}  // namespace qv
