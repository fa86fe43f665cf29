#include "forms/provider/messages/form_proc_forwarder.h"

namespace qv::skin {

TacFormProcForwarder::TacFormProcForwarder(TControl* Form, TWndMethod Target)
    : TComponent(nullptr), form_(Form), target_(Target), saved_(Form->WindowProc) {
  Form->WindowProc = Method();
  Form->FreeNotification(this);
}

TacFormProcForwarder::~TacFormProcForwarder() {
  if (form_) form_->RemoveFreeNotification(this);
}

void TacFormProcForwarder::Proc(TMessage& Message) {
  if (target_)
    target_(Message);
  else if (saved_)
    saved_(Message);
}

void TacFormProcForwarder::Release(TacFormProcForwarder*& F) {
  TacFormProcForwarder* f = F;
  F = nullptr;
  if (!f) return;
  f->target_ = TWndMethod();
  if (!f->form_) {
    Free(f);  // the form went first
  } else if (f->InPlace()) {
    f->form_->WindowProc = f->saved_;
    Free(f);
  }
}

void TacFormProcForwarder::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove || AComponent != form_) return;
  // The form is gone (its window with it): nobody can call this procedure any more. The
  // form's notification loop no longer refers to this object once it calls here.
  form_ = nullptr;
  if (!target_) Free(this);
}

}  // namespace qv::skin
