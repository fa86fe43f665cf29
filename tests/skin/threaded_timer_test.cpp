// The threaded timer: ticks on the GUI thread, the states in which its worker pauses, freeing
// it (also inside its own tick) and the application's termination.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "gdi/timers/threaded_timer.h"
#include "gui/app/exception_handler.h"
#include "gui/forms/forms.h"
#include "platform/gui_test_support.h"
#include "rtl/exceptions.h"

namespace {

using namespace qv;
using namespace qv::skin;
using qv_test::PumpUntil;

// Records the ticks of the timers it handles.
class TTickCounter : public TObject {
 public:
  // The tick is recorded before onTick runs, so a callback sees Count() with its own tick
  // included: 1 during the first. Sender is not touched after onTick, which lets the callback free
  // the timer.
  void Tick(TObject* Sender) {
    threads.push_back(GetCurrentThreadId());
    senders.push_back(Sender);
    if (onTick) onTick();
  }
  TNotifyEvent Event() { return TNotifyEvent(this, &TTickCounter::Tick); }
  int Count() const { return static_cast<int>(threads.size()); }
  std::vector<DWORD> threads;
  std::vector<TObject*> senders;
  std::function<void()> onTick;
};

// A descendant that does its work in TickHandler, as the animation timers do.
class TStepTimer : public TacThreadedTimer {
 public:
  // With UseTickHandler true the timer has an OnTimer handler from the start, which leads to
  // TickHandler. With false OnTimer stays empty and TickHandler is not called.
  TStepTimer(TComponent* AOwner, bool UseTickHandler) : TacThreadedTimer(AOwner, UseTickHandler) {}
  int steps = 0;

 protected:
  void TickHandler() override { ++steps; }
};

// True when the system thread has ended.
bool ThreadEnded(HANDLE dup) { return WaitForSingleObject(dup, 0) == WAIT_OBJECT_0; }
// The duplicate stays valid after the timer and its thread object are gone, so a test can still
// ask whether the thread ended. It has to be taken before the timer is freed, and the caller
// closes it.
HANDLE DupThread(TacThreadedTimer* t) {
  HANDLE dup = nullptr;
  DuplicateHandle(GetCurrentProcess(), t->Thread()->Handle(), GetCurrentProcess(), &dup, SYNCHRONIZE, FALSE, 0);
  return dup;
}

class ThreadedTimer : public ::testing::Test {
 protected:
  void SetUp() override { InitializeClassLibrary(); }
  // Lets the GUI thread run for a while, dispatching what arrives.
  static void PumpFor(DWORD ms) {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32. The limit of ms + 1000 lies beyond the wanted time, so normally the condition ends the
    // pumping.
    DWORD start = GetTickCount();
    PumpUntil([&] { return GetTickCount() - start >= ms; }, ms + 1000);
  }
  TTickCounter counter;
};

TEST_F(ThreadedTimer, NewTimerHasItsDefaultsAndAWaitingThread) {
  std::unique_ptr<TacThreadedTimer> t(Create<TacThreadedTimer>(nullptr));
  EXPECT_TRUE(t->Enabled());
  EXPECT_EQ(t->Interval(), 1000u);
  EXPECT_EQ(t->ThreadPriority(), tpNormal);
  EXPECT_FALSE(t->Busy);
  ASSERT_NE(t->Thread(), nullptr);
  EXPECT_EQ(t->Thread()->Interval(), 1000u);
  // Without a handler the worker is paused.
  EXPECT_TRUE(t->Thread()->Suspended());
}

TEST_F(ThreadedTimer, TicksRunOnTheGuiThread) {
  std::unique_ptr<TacThreadedTimer> t(Create<TacThreadedTimer>(nullptr));
  t->SetInterval(15);
  t->SetOnTimer(counter.Event());
  // The ticks arrive on this thread, so they need its messages pumped. Merely sleeping here would
  // leave the count at 0.
  ASSERT_TRUE(PumpUntil([&] { return counter.Count() >= 3; }));
  for (DWORD id : counter.threads) EXPECT_EQ(id, GetCurrentThreadId());
  EXPECT_EQ(counter.senders.front(), t.get());
}

// Each case breaks exactly one of the three conditions and keeps the other two, so a worker that
// ignores one of them shows up under that case's name.
TEST_F(ThreadedTimer, NoTicksUnlessEnabledWithIntervalAndHandler) {
  struct Case {
    const char* name;
    bool enabled;
    uint32_t interval;
    bool handler;
  } cases[] = {{"disabled", false, 10, true}, {"interval 0", true, 0, true}, {"no handler", true, 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the timer so that it is destroyed after it: the timer's handler points at
    // this object.
    TTickCounter local;
    std::unique_ptr<TacThreadedTimer> t(Create<TacThreadedTimer>(nullptr));
    t->SetEnabled(c.enabled);
    t->SetInterval(c.interval);
    if (c.handler) t->SetOnTimer(local.Event());
    EXPECT_TRUE(t->Thread()->Suspended());
    // With an interval of 10 ms, 120 ms would be enough for several ticks if the worker were
    // running.
    PumpFor(120);
    EXPECT_EQ(local.Count(), 0);
  }
}

TEST_F(ThreadedTimer, IntervalZeroPausesAndANewIntervalResumes) {
  std::unique_ptr<TacThreadedTimer> t(Create<TacThreadedTimer>(nullptr));
  t->SetInterval(10);
  t->SetOnTimer(counter.Event());
  ASSERT_TRUE(PumpUntil([&] { return counter.Count() >= 2; }));
  t->SetInterval(0);
  // A tick handed over before the interval became 0 may still be waiting. It is let through first,
  // so that the count taken next is final.
  qv_test::PumpPending();
  int paused = counter.Count();
  PumpFor(100);
  EXPECT_EQ(counter.Count(), paused);
  t->SetInterval(100);
  EXPECT_EQ(t->Thread()->Interval(), 100u);
  ASSERT_TRUE(PumpUntil([&] { return counter.Count() >= paused + 2; }));
}

TEST_F(ThreadedTimer, RemovingTheHandlerOrDisablingStopsTheTicks) {
  for (bool byHandler : {true, false}) {
    SCOPED_TRACE(byHandler ? "handler removed" : "disabled");
    TTickCounter local;
    std::unique_ptr<TacThreadedTimer> t(Create<TacThreadedTimer>(nullptr));
    t->SetInterval(5);
    t->SetOnTimer(local.Event());
    ASSERT_TRUE(PumpUntil([&] { return local.Count() >= 2; }));
    // Stopped from inside a tick: a tick already handed over must not run after it either.
    local.onTick = [&] {
      // Runs on the GUI thread in the middle of a tick, while the worker is still busy with it.
      // The two passes of the loop stop the timer in the two different ways.
      if (byHandler) t->SetOnTimer(TNotifyEvent());
      else t->SetEnabled(false);
    };
    // Nothing is pumped between setting onTick and this line, so the next tick counted is the one
    // that stops the timer.
    int before = local.Count();
    ASSERT_TRUE(PumpUntil([&] { return local.Count() > before; }));
    int stopped = local.Count();
    PumpFor(80);
    EXPECT_EQ(local.Count(), stopped);
    EXPECT_TRUE(t->Thread()->Suspended());
  }
}

TEST_F(ThreadedTimer, FreeingWhileTheThreadWaitsEndsItsThread) {
  TacThreadedTimer* t = Create<TacThreadedTimer>(nullptr);
  t->SetInterval(60000);
  t->SetOnTimer(counter.Event());
  HANDLE dup = DupThread(t);
  DWORD start = GetTickCount();
  Free(t);
  // The event ends the minute-long wait: a generous bound, far below the interval.
  EXPECT_LT(GetTickCount() - start, 10000u);
  EXPECT_TRUE(ThreadEnded(dup));
  CloseHandle(dup);
  // No messages were pumped, and the interval was far from over when the timer was freed.
  EXPECT_EQ(counter.Count(), 0);
}

TEST_F(ThreadedTimer, FreeingAPausedTimerEndsItsThread) {
  TacThreadedTimer* t = Create<TacThreadedTimer>(nullptr);
  // This worker is paused rather than waiting out an interval, so freeing the timer has to get it
  // out of that state before the thread can end.
  t->SetEnabled(false);
  HANDLE dup = DupThread(t);
  Free(t);
  EXPECT_TRUE(ThreadEnded(dup));
  CloseHandle(dup);
}

TEST_F(ThreadedTimer, FreeingTheTimerInsideItsOwnTick) {
  TacThreadedTimer* t = Create<TacThreadedTimer>(nullptr);
  t->SetInterval(5);
  t->SetOnTimer(counter.Event());
  HANDLE dup = DupThread(t);
  bool freed = false;
  counter.onTick = [&] {
    // Without this guard a further tick would free the timer a second time.
    if (freed) return;
    freed = true;
    Free(t);
  };
  ASSERT_TRUE(PumpUntil([&] { return freed; }));
  // ThreadEnded doesn't wait, so the thread must already be over when the pumping returns.
  EXPECT_TRUE(ThreadEnded(dup));
  CloseHandle(dup);
  PumpFor(50);
  EXPECT_EQ(counter.Count(), 1);
}

TEST_F(ThreadedTimer, OwnerFreesTheTimerWithItsThread) {
  auto* owner = Create<TComponent>(nullptr);
  // Held by a plain pointer because the owner frees it. A unique_ptr here would free it twice.
  auto* t = Create<TacThreadedTimer>(owner);
  t->SetInterval(5);
  t->SetOnTimer(counter.Event());
  HANDLE dup = DupThread(t);
  ASSERT_TRUE(PumpUntil([&] { return counter.Count() >= 1; }));
  Free(owner);
  EXPECT_TRUE(ThreadEnded(dup));
  CloseHandle(dup);
}

TEST_F(ThreadedTimer, OwnedTimerStartsDisabledAndTicksItsHandler) {
  auto* owner = Create<TComponent>(nullptr);
  auto* plain = Create<TStepTimer>(owner, false);
  auto* stepping = Create<TStepTimer>(owner, true);
  for (TStepTimer* t : {plain, stepping}) {
    EXPECT_FALSE(t->Enabled());
    EXPECT_EQ(t->Controlled(), owner);
    t->SetInterval(5);
  }
  EXPECT_FALSE(plain->OnTimer().Assigned());
  EXPECT_TRUE(stepping->OnTimer().Assigned());
  // At this point stepping has a handler and an interval, so being disabled is all that holds back
  // its ticks.
  PumpFor(50);
  EXPECT_EQ(stepping->steps, 0);
  plain->SetEnabled(true);
  stepping->SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return stepping->steps >= 2; }));
  // Enabled and with an interval, but without a handler, plain still makes no step.
  EXPECT_EQ(plain->steps, 0);
  Free(owner);
}

TEST_F(ThreadedTimer, PriorityReachesTheWorker) {
  std::unique_ptr<TacThreadedTimer> t(Create<TacThreadedTimer>(nullptr));
  t->SetThreadPriority(tpHigher);
  EXPECT_EQ(t->Thread()->Priority(), tpHigher);
  // Asks the system itself, so the priority must have reached the real thread and not just the
  // property.
  EXPECT_EQ(GetThreadPriority(t->Thread()->Handle()), THREAD_PRIORITY_ABOVE_NORMAL);
}

TEST_F(ThreadedTimer, ExceptionInATickReachesTheApplicationAndTicksGoOn) {
  qv_test::DialogRecorder dialogs;
  std::unique_ptr<TacThreadedTimer> t(Create<TacThreadedTimer>(nullptr));
  t->SetInterval(5);
  counter.onTick = [&] {
    // The count already includes the current tick, so only the first one throws. The text has no
    // full stop, while the recorded dialog shows it with one.
    if (counter.Count() == 1) throw EInvalidOperation("Fehler im Takt");
  };
  t->SetOnTimer(counter.Event());
  ASSERT_TRUE(PumpUntil([&] { return counter.Count() >= 3; }));
  ASSERT_FALSE(dialogs.Texts.empty());
  EXPECT_EQ(dialogs.Texts.front(), "Fehler im Takt.");
}

// Something thrown that is not an exception object is reported as well, and the worker
// keeps ticking instead of ending with the error.
TEST_F(ThreadedTimer, AnythingThrownInATickIsReportedAndTicksGoOn) {
  qv_test::DialogRecorder dialogs;
  std::unique_ptr<TacThreadedTimer> t(Create<TacThreadedTimer>(nullptr));
  t->SetInterval(5);
  counter.onTick = [&] {
    // An int carries no message, so the dialog shows a fixed text instead. Only the first tick
    // throws, hence exactly one dialog after three ticks.
    if (counter.Count() == 1) throw 42;
  };
  t->SetOnTimer(counter.Event());
  ASSERT_TRUE(PumpUntil([&] { return counter.Count() >= 3; }, 3000));
  ASSERT_EQ(dialogs.Texts.size(), 1u);
  EXPECT_EQ(dialogs.Texts.front(), "(Unbekannt)");
}

// Swaps in an application object that is terminating, for one test.
class TerminatingApplication : public ThreadedTimer {
 protected:
  void SetUp() override {
    ThreadedTimer::SetUp();
    saved_ = Application;
  }
  // Called by the test itself, not by SetUp, so that a timer can be started before the application
  // terminates.
  void Terminate() {
    terminating_ = new TApplication(nullptr);
    Application = terminating_;
    Application->Terminate();  // posts WM_QUIT
    MSG msg;
    // Takes WM_QUIT out of this thread's queue again, so that it doesn't end the message pumping
    // that follows here or in later tests.
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  void TearDown() override {
    // The real application is put back before the other one is freed, so the global never points
    // at a freed object.
    Application = saved_;
    if (terminating_) {
      Free(terminating_);
      // Freeing an application object unhooks the exception handler: hook the real one again.
      SetControlExceptionHandler([](TObject* Sender, const std::exception& E) {
        if (Application) Application->HandleException(Sender, E);
      });
    }
  }
  TApplication* saved_ = nullptr;
  TApplication* terminating_ = nullptr;
};

TEST_F(TerminatingApplication, NewTimerStartsNoThread) {
  Terminate();
  std::unique_ptr<TacThreadedTimer> t(Create<TacThreadedTimer>(nullptr));
  EXPECT_EQ(t->Thread(), nullptr);
  EXPECT_FALSE(t->Enabled());
  // There is no thread behind the timer here, so these setters have to work with Thread() being
  // null.
  t->SetInterval(5);
  t->SetEnabled(true);
  t->SetOnTimer(counter.Event());
  PumpFor(50);
  EXPECT_EQ(counter.Count(), 0);
}

TEST_F(TerminatingApplication, RunningTimerEndsWithoutAnotherTick) {
  // Created under the real application, so it gets a thread and ticks. The terminating application
  // replaces the real one only afterwards.
  std::unique_ptr<TacThreadedTimer> t(Create<TacThreadedTimer>(nullptr));
  t->SetInterval(5);
  t->SetOnTimer(counter.Event());
  ASSERT_TRUE(PumpUntil([&] { return counter.Count() >= 1; }));
  Terminate();
  // Taken after Terminate(), so the comparison below covers just the ticks that would run once the
  // application is terminating.
  int before = counter.Count();
  // Its next wait ends, the tick is dropped and the thread ends by itself.
  ASSERT_TRUE(PumpUntil([&] { return t->Thread()->Finished(); }));
  EXPECT_EQ(counter.Count(), before);
}

}  // namespace
