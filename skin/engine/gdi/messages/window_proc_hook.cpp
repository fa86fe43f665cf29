#include "gdi/messages/window_proc_hook.h"

namespace qv::skin {

TacWindowProcHook::TacWindowProcHook(TControl* Control, TWndMethod Target)
    : TComponent(nullptr), control_(Control), target_(Target), saved_(Control->WindowProc) {
  Control->WindowProc = Method();
  Control->FreeNotification(this);
}

TacWindowProcHook::~TacWindowProcHook() {
  if (control_) control_->RemoveFreeNotification(this);
}

bool TacWindowProcHook::InPlace() const {
  return control_ && control_->WindowProc == const_cast<TacWindowProcHook*>(this)->Method();
}

void TacWindowProcHook::Proc(TMessage& Message) {
  // The target may release this hook (and free it) while it runs: nothing here touches the
  // hook after the call.
  if (target_) {
    target_(Message);
    return;
  }
  // Released and parked behind another procedure: once that one has taken itself out again,
  // the hook is the control's WindowProc once more and takes itself out too.
  const TWndMethod next = saved_;
  if (InPlace()) {
    control_->WindowProc = next;
    Free(this);
  }
  next(Message);
}

void TacWindowProcHook::Release(TacWindowProcHook*& H) {
  TacWindowProcHook* h = H;
  H = nullptr;
  if (!h) return;
  h->target_ = TWndMethod();
  if (!h->control_) {
    Free(h);  // the control went first
  } else if (h->InPlace()) {
    h->control_->WindowProc = h->saved_;
    Free(h);
  }
}

void TacWindowProcHook::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove || AComponent != control_) return;
  // The control is gone (its window with it): nobody can call this procedure any more. The
  // control's notification loop no longer refers to this object once it calls here.
  control_ = nullptr;
  if (!target_) Free(this);
}

}  // namespace qv::skin
