// The hooks through which adapters subclass a control of the class library: the adapter's
// procedure put into the control's WindowProc. A hook calls its adapter while the adapter is
// attached, else passes on to the method it replaced. A hook that someone else chained over
// when its adapter let go is parked: it forwards until it is the control's WindowProc again
// (then it takes itself out) or the control is gone (then nobody can call it any more).
#pragma once
#include "classes/component.h"
#include "gui/controls/controls.h"
#include "gui/messages/messages.h"

namespace qv::skin {

class TacMainWnd;

class TacWndHook : public TComponent {
 public:
  TacWndHook() : TComponent(nullptr) {}
  TacMainWnd* Adapter = nullptr;
  TWndMethod Old;
  TControl* Target = nullptr;
  void Call(TMessage& Message);
  TWndMethod Method() { return TWndMethod(this, &TacWndHook::Call); }
  void Watch(TControl* Control) {
    Target = Control;
    if (Target) Target->FreeNotification(this);
  }
  void Unwatch() {
    if (Target) Target->RemoveFreeNotification(this);
    Target = nullptr;
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == Target) Target = nullptr;
  }
};

// Hooks Control's WindowProc for Adapter (parked hooks that nobody can call any more are
// freed first).
TacWndHook* HookAdapterWindowProc(TacMainWnd* Adapter, TControl* Control);
// The adapter lets go of its hook: it is taken out of the control's chain and freed while it
// is the control's WindowProc, else parked.
void ReleaseAdapterHook(TacWndHook* Hook);
// The parked hooks that may still be called (the ones that can no longer be called are freed
// first).
int ParkedAdapterHooks();

}  // namespace qv::skin
