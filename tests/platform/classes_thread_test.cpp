// Worker threads: the simple event, starting, pausing and stopping a thread, and the
// synchronise call that runs work on the GUI thread.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "classes/thread.h"
#include "gui_test_support.h"

namespace {

using namespace qv;
using qv_test::PumpUntil;

// Exercises the event and thread classes with real system threads. TFnThread runs a function as
// its body, and the Threads fixture plays the GUI thread, which serves synchronised calls either
// by pumping messages or inside WaitFor. Results pass between the threads through atomics, or
// through plain variables that are read after the worker has finished or reported. Short sleeps
// only give the other thread time to reach a certain point.
TEST(SimpleEvent, ManualResetStartingUnsignalled) {
  std::unique_ptr<TSimpleEvent> e(Create<TSimpleEvent>());
  EXPECT_EQ(e->WaitFor(0), TSimpleEvent::wrTimeout);
  e->SetEvent();
  // Manual reset: a successful wait leaves it signalled.
  EXPECT_EQ(e->WaitFor(0), TSimpleEvent::wrSignaled);
  EXPECT_EQ(e->WaitFor(0), TSimpleEvent::wrSignaled);
  e->ResetEvent();
  EXPECT_EQ(e->WaitFor(0), TSimpleEvent::wrTimeout);
}

TEST(SimpleEvent, WaitEndsWhenAnotherThreadSetsIt) {
  std::unique_ptr<TSimpleEvent> e(Create<TSimpleEvent>());
  HANDLE t = CreateThread(
      nullptr, 0, [](void* p) -> DWORD {
        Sleep(20);
        static_cast<TSimpleEvent*>(p)->SetEvent();
        return 0;
      },
      e.get(), 0, nullptr);
  // The time limit turns a lost signal into a failed test and not a hang.
  EXPECT_EQ(e->WaitFor(10000), TSimpleEvent::wrSignaled);
  // The thread uses the event through a raw pointer, so it has to end before the event is
  // destroyed.
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
}

// A thread whose body is a function, with access to the protected helpers.
class TFnThread : public TThread {
 public:
  using Body = std::function<void(TFnThread&)>;
  // The base class is constructed before body_, so a thread that is not created suspended must not
  // enter Execute until construction is complete.
  TFnThread(bool suspended, Body body) : TThread(suspended), body_(std::move(body)) {}
  // Stops the thread here because Execute uses body_, which is destroyed as soon as this
  // destructor ends. Waiting in the base class would be too late.
  ~TFnThread() override {
    Terminate();
    WaitFor();
  }
  using TThread::Synchronize;
  using TThread::TWakeReason;
  using TThread::WaitInterruptible;
  using TThread::WaitWhileSuspended;

 protected:
  void Execute() override { body_(*this); }

 private:
  Body body_;
};

class Threads : public ::testing::Test {
 protected:
  void SetUp() override { InitializeClassLibrary(); }
  // Taken on the thread that runs the test, which is the one synchronised calls must arrive on.
  DWORD gui = GetCurrentThreadId();
};

TEST_F(Threads, CreatedSuspendedRunsOnlyAfterStart) {
  std::atomic<int> runs{0};
  std::unique_ptr<TFnThread> t(Create<TFnThread>(true, [&](TFnThread& self) {
    ++runs;
    self.ReturnValue = 42;
  }));
  // The system thread already exists while suspended; only the body has not run.
  EXPECT_NE(t->ThreadID(), 0u);
  Sleep(50);
  EXPECT_EQ(runs.load(), 0);
  t->Start();
  EXPECT_EQ(t->WaitFor(), 42u);
  EXPECT_EQ(runs.load(), 1);
  EXPECT_TRUE(t->Finished());
}

TEST_F(Threads, NotSuspendedStartsAfterConstruction) {
  std::atomic<bool> ran{false};
  std::unique_ptr<TFnThread> t(Create<TFnThread>(false, [&](TFnThread&) { ran = true; }));
  t->WaitFor();
  EXPECT_TRUE(ran.load());
}

TEST_F(Threads, FreeingANeverStartedThreadRunsNothingAndReturns) {
  std::atomic<bool> ran{false};
  TFnThread* t = Create<TFnThread>(true, [&](TFnThread&) { ran = true; });
  // The destructor terminates and then waits, so a thread that was never started must be able to
  // end without entering its body.
  Free(t);
  EXPECT_FALSE(ran.load());
}

TEST_F(Threads, PriorityReachesTheSystemThread) {
  std::unique_ptr<TFnThread> t(Create<TFnThread>(true, [](TFnThread&) {}));
  struct Case {
    TThreadPriority p;
    int system;
  } cases[] = {{tpLowest, THREAD_PRIORITY_LOWEST},
               {tpLower, THREAD_PRIORITY_BELOW_NORMAL},
               {tpNormal, THREAD_PRIORITY_NORMAL},
               {tpHigher, THREAD_PRIORITY_ABOVE_NORMAL}};
  for (const Case& c : cases) {
    t->SetPriority(c.p);
    EXPECT_EQ(t->Priority(), c.p);
    EXPECT_EQ(GetThreadPriority(t->Handle()), c.system);
  }
}

TEST_F(Threads, ExceptionInExecuteIsKeptAndEndsTheThread) {
  std::unique_ptr<TFnThread> t(Create<TFnThread>(false, [](TFnThread&) { throw std::runtime_error("kaputt"); }));
  // The message is read only after the thread has ended. An exception that left the thread
  // function would end the process.
  t->WaitFor();
  EXPECT_EQ(t->FatalException(), "kaputt");
}

TEST_F(Threads, SynchronizeRunsOnTheGuiThreadThroughTheMessageLoop) {
  std::vector<DWORD> ranOn;
  std::atomic<int> done{0};
  std::unique_ptr<TFnThread> t(Create<TFnThread>(false, [&](TFnThread& self) {
    // The worker blocks in each call until the GUI thread has run it, so the three entries are
    // added one after another.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(self.Synchronize([&] { ranOn.push_back(GetCurrentThreadId()); }));
    done = 1;
  }));
  ASSERT_TRUE(PumpUntil([&] { return done.load() == 1; }));
  EXPECT_EQ(ranOn, (std::vector<DWORD>{gui, gui, gui}));
}

TEST_F(Threads, SynchronizeOnTheGuiThreadRunsAtOnce) {
  int n = 0;
  // No message loop runs here, so a call that was queued would leave n at 0.
  EXPECT_TRUE(TThread::Synchronize(nullptr, [&] { ++n; }));
  EXPECT_EQ(n, 1);
}

TEST_F(Threads, WaitForOnTheGuiThreadServesPendingCalls) {
  // The GUI thread does not pump: only WaitFor can run the call the thread waits for.
  int ran = 0;
  std::unique_ptr<TFnThread> t(Create<TFnThread>(false, [&](TFnThread& self) {
    self.Synchronize([&] { ++ran; });
    self.Synchronize([&] { ++ran; });
  }));
  // Without serving calls in here, the two threads would wait for each other.
  t->WaitFor();
  EXPECT_EQ(ran, 2);
}

TEST_F(Threads, ExceptionInASynchronisedCallIsRaisedInTheThread) {
  std::string caught;
  std::unique_ptr<TFnThread> t(Create<TFnThread>(false, [&](TFnThread& self) {
    try {
      // Thrown on the GUI thread and raised again in the worker, where Synchronize was called.
      self.Synchronize([] { throw std::runtime_error("im GUI-Thread"); });
    } catch (const std::exception& e) {
      caught = e.what();
    }
  }));
  t->WaitFor();
  EXPECT_EQ(caught, "im GUI-Thread");
}

TEST_F(Threads, CallsAreDroppedOnceTheApplicationTerminates) {
  // Static, so that the check can read it without a capture.
  static bool terminating;
  terminating = true;
  InitThreadSynchronization([] { return terminating; });
  int ran = 0;
  std::atomic<int> result{-1};
  std::unique_ptr<TFnThread> t(Create<TFnThread>(false, [&](TFnThread& self) { result = self.Synchronize([&] { ++ran; }); }));
  // -1 means that Synchronize has not returned yet; after that the value is 0 for a dropped call
  // and 1 for one that ran.
  ASSERT_TRUE(PumpUntil([&] { return result.load() != -1; }));
  EXPECT_EQ(result.load(), 0);
  EXPECT_EQ(ran, 0);
  // The refusal also covers the direct call on the GUI thread, which needs no queue.
  EXPECT_FALSE(TThread::Synchronize(nullptr, [&] { ++ran; }));
  EXPECT_EQ(ran, 0);
  terminating = false;
  InitializeClassLibrary();  // back to the application's own test
}

TEST_F(Threads, StoppingAThreadThatWaitsInSynchronizeGivesUpTheCall) {
  int ran = 0;
  std::atomic<bool> queued{false};
  std::atomic<int> result{-1};
  TFnThread* t = Create<TFnThread>(false, [&](TFnThread& self) {
    queued = true;
    result = self.Synchronize([&] { ++ran; });
  });
  while (!queued.load()) Sleep(1);
  // The flag is set just before Synchronize, so this leaves time for the call to be queued.
  Sleep(20);
  Free(t);  // terminates, then waits: the queued call must not run on the stopping thread's behalf
  EXPECT_EQ(result.load(), 0);
  EXPECT_EQ(ran, 0);
  // Pumping afterwards shows that no leftover of the abandoned call is still waiting in the queue.
  qv_test::PumpPending();
  EXPECT_EQ(ran, 0);
}

TEST_F(Threads, FreeingTheThreadInsideItsOwnCallDoesNotDeadlock) {
  TFnThread* t = nullptr;
  std::atomic<bool> freed{false};
  t = Create<TFnThread>(false, [&](TFnThread& self) {
    while (!self.Terminated()) {
      // The call runs only while the GUI thread pumps, which is after t was assigned. Free then
      // waits for a worker that is itself waiting for this call, so the wait must release it.
      if (!self.Synchronize([&] {
            Free(t);
            freed = true;
          }))
        return;
    }
  });
  ASSERT_TRUE(PumpUntil([&] { return freed.load(); }));
}

TEST_F(Threads, SuspendPausesAtTheNextWaitAndResumeGoesOn) {
  std::atomic<int> laps{0};
  std::unique_ptr<TSimpleEvent> never(Create<TSimpleEvent>());
  std::unique_ptr<TFnThread> t(Create<TFnThread>(false, [&](TFnThread& self) {
    while (self.WaitWhileSuspended()) {
      ++laps;
      // The event is never set, so this only paces the loop at about 2 ms a lap.
      self.WaitInterruptible(*never, 2);
    }
  }));
  ASSERT_TRUE(PumpUntil([&] { return laps.load() > 3; }));
  t->Suspend();
  EXPECT_TRUE(t->Suspended());
  Sleep(30);  // let it reach the pause
  int paused = laps.load();
  Sleep(100);
  // One more lap is allowed, because the thread may already have passed its pause check.
  EXPECT_LE(laps.load(), paused + 1);
  t->Resume();
  ASSERT_TRUE(PumpUntil([&] { return laps.load() > paused + 3; }));
  // A paused thread is freed promptly: termination ends the pause.
  t->Suspend();
  t.reset();
}

TEST_F(Threads, InterruptedWaitReportsWhy) {
  std::unique_ptr<TSimpleEvent> ev(Create<TSimpleEvent>());
  std::atomic<int> reason{-1};
  std::atomic<bool> waiting{false};
  std::unique_ptr<TFnThread> t(Create<TFnThread>(false, [&](TFnThread& self) {
    waiting = true;
    reason = static_cast<int>(self.WaitInterruptible(*ev, INFINITE));
  }));
  while (!waiting.load()) Sleep(1);
  // The flag is set before the wait begins, so the interrupt may come first. It has to be
  // remembered, or the infinite wait would never end.
  t->Interrupt();
  t->WaitFor();
  EXPECT_EQ(reason.load(), static_cast<int>(TFnThread::TWakeReason::Interrupted));

  std::unique_ptr<TFnThread> u(Create<TFnThread>(false, [&](TFnThread& self) {
    reason = static_cast<int>(self.WaitInterruptible(*ev, 5));
  }));
  u->WaitFor();
  EXPECT_EQ(reason.load(), static_cast<int>(TFnThread::TWakeReason::Timeout));
  // The event stays signalled, so the last thread returns at once in spite of its infinite limit.
  ev->SetEvent();
  std::unique_ptr<TFnThread> v(Create<TFnThread>(false, [&](TFnThread& self) {
    reason = static_cast<int>(self.WaitInterruptible(*ev, INFINITE));
  }));
  v->WaitFor();
  EXPECT_EQ(reason.load(), static_cast<int>(TFnThread::TWakeReason::Signaled));
}

}  // namespace
