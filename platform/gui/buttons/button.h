// Push buttons on the system BUTTON class.
#pragma once
#include "gui/controls/controls.h"

namespace qv {

class TButtonControl : public TWinControl {
  QV_CLASS(TButtonControl)
 public:
  explicit TButtonControl(TComponent* AOwner);
  void Dispatch(TMessage& Message) override;

 protected:
  bool ClicksDisabled() const { return clicksDisabled_; }
  void SetClicksDisabled(bool v) { clicksDisabled_ = v; }

 private:
  bool clicksDisabled_ = false;
};

class TButton : public TButtonControl {
  QV_CLASS(TButton)
 public:
  explicit TButton(TComponent* AOwner);
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int v) { modalResult_ = v; }
  void Click() override;
  void Dispatch(TMessage& Message) override;
  // Whether Enter clicks this button: it has the focus, or it is the default button and
  // no other button has the focus.
  bool Active() const { return active_; }
  // Shows the button as its form's default button or not (the focus moved, or Default
  // changed).
  virtual void SetButtonStyle(bool ADefault);

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  bool default_ = false;
  bool active_ = false;
  bool cancel_ = false;
  int modalResult_ = 0;
};

}  // namespace qv
