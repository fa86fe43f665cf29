// Worker threads: TThread (created suspended, priority, cooperative pause, terminate and
// wait), the synchronise call that runs a method on the GUI thread, and TSimpleEvent.
//
// Synchronize queues the call and posts a message to a hidden window of the GUI thread; the
// call runs when that thread's message loop dispatches the message (or while the GUI thread
// waits for a thread with WaitFor). Once the application is terminating, queued calls are
// dropped instead of run.
//
// A paused (suspended) thread is not frozen by the system: it stops at its next wait through
// WaitWhileSuspended or WaitInterruptible, so it never holds a lock while paused.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "classes/object.h"

namespace qv {

// Manual-reset event, initially not signalled.
class TSimpleEvent : public TObject {
 public:
  enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };

  TSimpleEvent();
  ~TSimpleEvent() override;
  void SetEvent();
  void ResetEvent();
  TWaitResult WaitFor(DWORD Timeout);
  HANDLE Handle() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

using TThreadMethod = std::function<void()>;

class TThread : public TObject {
 public:
  // The system thread is made at once (so ThreadID and Handle are valid) but runs Execute
  // only after Resume/Start when CreateSuspended is set.
  explicit TThread(bool CreateSuspended);
  // Terminates the thread, lets it leave a pause and waits for it (see BeforeDestruction).
  ~TThread() override;
  void AfterConstruction() override;
  // Freeing through qv::Free stops the thread here, before any destructor of a descendant
  // runs: Execute may still use the descendant's members until then.
  void BeforeDestruction() override;

  void Start() { Resume(); }
  // Lets the thread run: starts it the first time, ends a pause afterwards.
  void Resume();
  // Asks the thread to pause at its next WaitWhileSuspended; a wait in WaitInterruptible ends.
  void Suspend();
  bool Suspended() const { return suspended_.load(); }

  void Terminate();
  bool Terminated() const { return terminated_.load(); }
  bool Finished() const { return finished_.load(); }

  // Waits until Execute has returned and gives its ReturnValue. On the GUI thread the wait
  // keeps running queued synchronise calls and messages sent from other threads.
  // A thread that was never resumed is started first (with Terminated set), so it ends.
  DWORD WaitFor();

  TThreadPriority Priority() const { return priority_; }
  void SetPriority(TThreadPriority Value);

  HANDLE Handle() const { return handle_; }
  DWORD ThreadID() const { return threadId_; }
  // The text of an exception that escaped Execute; empty when none did.
  const std::string& FatalException() const { return fatalException_; }

  // Runs Method on the GUI thread and waits for it; runs it at once when called there.
  // Returns false when the call was dropped (the application is terminating) or given up
  // because Thread was terminated while the call waited in the queue. An exception raised by
  // Method is raised again in the caller.
  static bool Synchronize(TThread* Thread, const TThreadMethod& Method);

 protected:
  virtual void Execute() = 0;
  bool Synchronize(const TThreadMethod& Method) { return Synchronize(this, Method); }

  // While the thread is asked to pause, waits until it may go on; false when it was
  // terminated instead.
  bool WaitWhileSuspended();
  // Waits for Event for at most Timeout milliseconds. A Suspend, Resume, Terminate or
  // Interrupt ends the wait early with Interrupted.
  enum class TWakeReason { Signaled, Timeout, Interrupted, Error };
  TWakeReason WaitInterruptible(TSimpleEvent& Event, DWORD Timeout);

 public:
  // Ends a WaitInterruptible in progress (or the next one) with Interrupted.
  void Interrupt();

  DWORD ReturnValue = 0;

 private:
  static unsigned __stdcall ThreadProc(void* self);
  void StopAndWait();

  HANDLE handle_ = nullptr;
  DWORD threadId_ = 0;
  HANDLE runGate_ = nullptr;   // manual reset: set while the thread may run
  HANDLE attention_ = nullptr; // auto reset: the thread's state changed
  HANDLE terminateEvent_ = nullptr;  // manual reset: set by Terminate
  bool startAtConstruction_ = false;
  std::atomic<bool> started_{false};
  std::atomic<bool> suspended_{true};
  std::atomic<bool> terminated_{false};
  std::atomic<bool> finished_{false};
  TThreadPriority priority_ = tpNormal;
  std::string fatalException_;
};

// The GUI thread's id (the thread that started the class library); 0 before.
DWORD MainThreadID();
// Made by the class library's start-up on the GUI thread: records the thread and makes the
// hidden window through which synchronise calls reach it. Terminated tells whether the
// application is terminating (then queued calls are dropped); it is asked on the GUI thread.
void InitThreadSynchronization(bool (*Terminated)());
void DoneThreadSynchronization();
// Runs the queued synchronise calls; true when one ran. Only on the GUI thread.
bool CheckSynchronize();

}  // namespace qv
