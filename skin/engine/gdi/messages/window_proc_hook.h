// A procedure put in front of a control's WindowProc, and given back. The hook is the
// control's WindowProc: it calls its target while the target is set and passes every message
// the target passes on to the procedure it found there (Saved).
//
// Released, the hook takes itself out when it is still the control's WindowProc: the saved
// procedure goes back and the hook is freed. When someone has put a procedure of their own
// in front of it meanwhile, that procedure's next link is this hook: the hook then stays,
// passing every message straight to the saved procedure, until the control is freed or the
// other procedure has taken itself out again (the next message finds the hook in front and
// the hook takes itself out as well). Nothing
// ever calls a freed target or a freed hook, whoever hooks over whom and whichever goes first.
#pragma once
#include <memory>

#include "classes/component.h"
#include "gui/controls/controls.h"

namespace qv::skin {

class TacWindowProcHook : public TComponent {
 public:
  // Installs itself as Control's WindowProc, in front of the one there; messages go to Target
  // until the hook is released.
  TacWindowProcHook(TControl* Control, TWndMethod Target);
  ~TacWindowProcHook() override;

  // The procedure the hook found: where the target passes messages on.
  const TWndMethod& Saved() const { return saved_; }
  void PassOn(TMessage& Message) const { saved_(Message); }
  // Puts Next where messages are passed on; Next itself passes them on to Saved() as it was.
  void ChainBehind(TWndMethod Next) { saved_ = Next; }
  // Still the control's WindowProc.
  bool InPlace() const;

  // The target goes: the hook gives the saved procedure back and is freed, or, hooked over,
  // forwards until the control is freed. H is nil afterwards either way.
  static void Release(TacWindowProcHook*& H);

  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TWndMethod Method() { return TWndMethod(this, &TacWindowProcHook::Proc); }
  void Proc(TMessage& Message);

  TControl* control_;
  TWndMethod target_;
  TWndMethod saved_;
};

// Owns a hook the way its target does: resetting or destroying it releases the hook.
struct TacWindowProcHookRelease {
  void operator()(TacWindowProcHook* H) const { TacWindowProcHook::Release(H); }
};
using TacWindowProcHookPtr = std::unique_ptr<TacWindowProcHook, TacWindowProcHookRelease>;

// Puts Target in front of Control's WindowProc (nothing for a nil Control).
inline TacWindowProcHookPtr HookWindowProc(TControl* Control, TWndMethod Target) {
  return TacWindowProcHookPtr(Control ? new TacWindowProcHook(Control, Target) : nullptr);
}

}  // namespace qv::skin
