// Check boxes on the system BUTTON class (three-state style: the control toggles itself).
#pragma once
#include "gui/buttons/button.h"

namespace qv {

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCustomCheckBox : public TButtonControl {
  QV_CLASS(TCustomCheckBox)
 public:
  explicit TCustomCheckBox(TComponent* AOwner);

  TCheckBoxState State() const { return state_; }
  virtual void SetState(TCheckBoxState v);
  bool Checked() const { return state_ == cbChecked; }
  virtual void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool v) { allowGrayed_ = v; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  virtual void Toggle();
  void Dispatch(TMessage& Message) override;
  // A change of state: CM_CHANGED, then OnClick.
  void Click() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void InitializeWindow() override;
  // The base's handling, then Checked from the action (as no click).
  void ActionChange(TObject* Sender, bool CheckDefaults) override;

 private:
  TCheckBoxState state_ = cbUnchecked;
  bool allowGrayed_ = false;
  TAlignment alignment_ = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
  QV_CLASS(TCheckBox)
 public:
  using TCustomCheckBox::TCustomCheckBox;
};

}  // namespace qv
