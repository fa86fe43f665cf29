// A procedure put in front of a control's WindowProc and given back: in place it takes itself
// out; hooked over by another procedure it stays as that procedure's next link, forwarding,
// until the control is freed. No message ever reaches a freed target, whichever goes first.
#include "gdi/messages/window_proc_hook.h"

#include <gtest/gtest.h>

#include "gui/forms/forms.h"
#include "support/freed_memory_watch.h"
#include "support/proc_in_front.h"

namespace qv::skin {
namespace {

constexpr UINT kProbe = WM_APP + 0x43;

// A form that counts the probe messages its own procedure gets.
class TCountingForm : public TForm {
 public:
  using TForm::TForm;
  int Own = 0;
  void WndProc(TMessage& m) override {
    if (m.Msg == kProbe) ++Own;
    TForm::WndProc(m);
  }
};

// The hook's owner: its procedure counts and passes every message on.
class TTarget : public TObject {
 public:
  TTarget(TControl* Control) : Hook(HookWindowProc(Control, TWndMethod(this, &TTarget::Proc))) {}
  void Proc(TMessage& m) {
    if (m.Msg == kProbe) ++Seen;
    Hook->PassOn(m);
  }
  TacWindowProcHookPtr Hook;
  int Seen = 0;
};
using TWatchedTarget = qv_test::Watched<TTarget>;

// Learns when the hook is freed.
class TFreeWatch : public TComponent {
 public:
  TFreeWatch() : TComponent(nullptr) {}
  TComponent* Watched = nullptr;
  bool Freed = false;
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == Watched) Freed = true;
  }
};

TEST(WindowProcHook, GivenBackOrForwardingWhoeverGoesFirst) {
  InitializeClassLibrary();
  const struct Case {
    const char* Name;
    bool HookedOver;    // another procedure put in front of the hook
    bool ControlFirst;  // the control is freed before the target
  } cases[] = {{"alone, target first", false, false},
               {"hooked over, target first", true, false},
               {"alone, control first", false, true},
               {"hooked over, control first", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    qv_test::FreedMemoryWatch watch;
    auto* form = Create<TCountingForm>(nullptr);
    form->HandleNeeded();
    const TWndMethod own = form->WindowProc;
    TTarget* target = new TWatchedTarget(form);
    TFreeWatch hookWatch;
    hookWatch.Watched = target->Hook.get();
    target->Hook->FreeNotification(&hookWatch);
    EXPECT_EQ(target->Hook->Saved(), own);
    form->Perform(kProbe);
    EXPECT_EQ(target->Seen, 1);
    EXPECT_EQ(form->Own, 1);

    qv_test::ProcInFront other(kProbe);
    if (c.HookedOver) other.PutInFront(form);
    if (c.ControlFirst) {
      Free(form);
      form = nullptr;
      EXPECT_FALSE(hookWatch.Freed) << "the target still holds its hook";
      delete target;
      EXPECT_TRUE(hookWatch.Freed);
    } else {
      delete target;
      if (c.HookedOver) {
        EXPECT_FALSE(hookWatch.Freed) << "the other procedure's next link";
        EXPECT_EQ(form->WindowProc, other.Method()) << "the other procedure stays in front";
        form->Perform(kProbe);
        EXPECT_EQ(other.Seen, 1);
        EXPECT_EQ(form->Own, 2) << "passed on to the form's own procedure";
      } else {
        EXPECT_TRUE(hookWatch.Freed);
        EXPECT_EQ(form->WindowProc, own) << "the form's own procedure goes back";
      }
      Free(form);  // its last messages pass through whatever is in front
      EXPECT_TRUE(hookWatch.Freed);
    }
    EXPECT_EQ(qv_test::FreedMemoryWatch::Touches(), 0) << "a freed target was called";
  }
}

// A released hook parked behind another procedure takes itself out once that procedure has
// left: the form's own procedure is back, and nothing freed is called.
TEST(WindowProcHook, AParkedHookLeavesOnceTheProcedureInFrontHasLeft) {
  InitializeClassLibrary();
  qv_test::FreedMemoryWatch watch;
  auto* form = Create<TCountingForm>(nullptr);
  const TWndMethod own = form->WindowProc;
  TTarget* target = new TWatchedTarget(form);
  TFreeWatch hookWatch;
  hookWatch.Watched = target->Hook.get();
  target->Hook->FreeNotification(&hookWatch);
  qv_test::ProcInFront other(kProbe);
  other.PutInFront(form);
  delete target;
  ASSERT_FALSE(hookWatch.Freed) << "parked behind the other procedure";
  form->WindowProc = other.Next;  // the other procedure takes itself out
  form->Perform(kProbe);
  EXPECT_EQ(form->Own, 1) << "the message still reaches the form";
  EXPECT_TRUE(hookWatch.Freed);
  EXPECT_EQ(form->WindowProc, own);
  form->Perform(kProbe);
  EXPECT_EQ(form->Own, 2);
  Free(form);
  EXPECT_EQ(qv_test::FreedMemoryWatch::Touches(), 0) << "a freed target was called";
}

// A target that lets go of its hook while it handles a message: the rest of the message
// still reaches the form, and the form's own procedure is back for the next one.
TEST(WindowProcHook, ReleasedFromInsideItsOwnTarget) {
  InitializeClassLibrary();
  auto* form = Create<TCountingForm>(nullptr);
  const TWndMethod own = form->WindowProc;
  struct TSelfReleasing : TObject {
    TacWindowProcHookPtr Hook;
    void Proc(TMessage& m) {
      TacWindowProcHook* h = Hook.get();
      TWndMethod next = h->Saved();
      Hook.reset();
      next(m);
    }
  } target;
  target.Hook = HookWindowProc(form, TWndMethod(&target, &TSelfReleasing::Proc));
  form->Perform(kProbe);
  EXPECT_EQ(form->Own, 1);
  EXPECT_EQ(form->WindowProc, own);
  Free(form);
}

}  // namespace
}  // namespace qv::skin
