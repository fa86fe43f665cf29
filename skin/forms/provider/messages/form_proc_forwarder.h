// The window procedure a skin provider puts in front of its form's own. It lives as long as
// the form: a procedure that someone places in front of the provider later keeps a valid
// next link after the provider is freed, because from then on this object passes every
// message straight to the procedure the provider found.
#pragma once
#include "classes/component.h"
#include "gui/controls/controls.h"

namespace qv::skin {

class TacFormProcForwarder : public TComponent {
 public:
  // Installs itself as Form's WindowProc; messages go to Target while it is set.
  TacFormProcForwarder(TControl* Form, TWndMethod Target);
  ~TacFormProcForwarder() override;

  TWndMethod Method() { return TWndMethod(this, &TacFormProcForwarder::Proc); }
  const TWndMethod& Saved() const { return saved_; }
  bool InPlace() const { return form_ && form_->WindowProc == const_cast<TacFormProcForwarder*>(this)->Method(); }

  // Called when the target goes. Still the form's procedure: the saved one goes back and the
  // forwarder is freed. Otherwise it stays, forwarding, until the form is freed. F is nil
  // afterwards either way.
  static void Release(TacFormProcForwarder*& F);

  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void Proc(TMessage& Message);

  TControl* form_;
  TWndMethod target_;
  TWndMethod saved_;
};

}  // namespace qv::skin
