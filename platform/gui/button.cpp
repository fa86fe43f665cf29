/*
 * Wraps the system BUTTON class as a push button that can be its form's default button and can set
 * the form's modal result. Clicks arrive as CN_COMMAND in Dispatch, which calls Click; Click
 * passes the result to the nearest form before the base class handles the click.
 */
#include "gui/button.h"

#include "classes/publish.h"
#include "gui/forms.h"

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
  // Without a window only the flag is kept, and CreateParams applies it later; the last argument
  // asks for a redraw.
  if (HandleAllocated()) SendMessageA(handle_, BM_SETSTYLE, v ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
}

void TButton::CreateParams(TCreateParams& p) {
  TButtonControl::CreateParams(p);
  CreateSubClass(p, "BUTTON");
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
  if (m.Msg == CN_COMMAND) {
    if (HIWORD(m.WParam) == BN_CLICKED) Click();
    // Other notification codes end here too and do not reach the base class.
    return;
  }
  TButtonControl::Dispatch(m);
}

}  // namespace qv
