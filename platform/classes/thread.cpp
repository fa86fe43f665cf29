/*
 * Runs work on its own system thread and lets such threads have methods executed on the GUI
 * thread. Resume starts a thread, ThreadProc calls Execute, and pausing or stopping is a request
 * that Execute has to notice through the flags and wait functions. Synchronize queues a request,
 * wakes the GUI thread by window message and event, and blocks until CheckSynchronize has run or
 * refused it. syncLock guards the queue and the request states. InitThreadSynchronization belongs
 * on the GUI thread, because its first caller becomes the main thread.
 */
#include "classes/thread.h"

#include <process.h>

#include <deque>
#include <exception>
#include <mutex>

#include "rtl/exceptions.h"
#include "rtl/sysutils.h"
#include "rtl/window_class.h"

namespace qv {

// ---------------------------------------------------------------- TSimpleEvent

TSimpleEvent::TSimpleEvent() : handle_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  if (!handle_) RaiseLastOSError();
}

TSimpleEvent::~TSimpleEvent() {
  if (handle_) CloseHandle(handle_);
}

void TSimpleEvent::SetEvent() { ::SetEvent(handle_); }
void TSimpleEvent::ResetEvent() { ::ResetEvent(handle_); }

TSimpleEvent::TWaitResult TSimpleEvent::WaitFor(DWORD Timeout) {
  switch (WaitForSingleObject(handle_, Timeout)) {
    case WAIT_OBJECT_0: return wrSignaled;
    case WAIT_TIMEOUT: return wrTimeout;
    case WAIT_ABANDONED: return wrAbandoned;
    default: return wrError;
  }
}

// ---------------------------------------------------------------- synchronise queue

namespace {

struct SyncRequest {
  // Changes under syncLock, from Queued to Running to Finished, or from Queued straight to Dropped
  // (program or service ending) or Abandoned (its thread is stopping), which never run.
  enum State { Queued, Running, Finished, Dropped, Abandoned };
  TThreadMethod Method;
  TThread* Thread = nullptr;  // only read under the lock while the request is Queued
  State St = Queued;
  std::exception_ptr Error;
  HANDLE Done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ~SyncRequest() {
    if (Done) CloseHandle(Done);
  }
};

constexpr UINT kWakeMessage = WM_USER + 1;

std::mutex syncLock;
std::deque<std::shared_ptr<SyncRequest>> syncQueue;
std::atomic<DWORD> mainThreadId{0};
HWND syncWindow = nullptr;
HANDLE syncSignal = CreateEventA(nullptr, FALSE, FALSE, nullptr);  // auto reset: a call was queued
bool (*appTerminated)() = nullptr;

LRESULT CALLBACK SyncWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kWakeMessage) {
    CheckSynchronize();
    return 0;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

bool OnMainThread() { return GetCurrentThreadId() == mainThreadId.load(); }

int SystemPriority(TThreadPriority p) {
  switch (p) {
    case tpIdle: return THREAD_PRIORITY_IDLE;
    case tpLowest: return THREAD_PRIORITY_LOWEST;
    case tpLower: return THREAD_PRIORITY_BELOW_NORMAL;
    case tpHigher: return THREAD_PRIORITY_ABOVE_NORMAL;
    case tpHighest: return THREAD_PRIORITY_HIGHEST;
    case tpTimeCritical: return THREAD_PRIORITY_TIME_CRITICAL;
    default: return THREAD_PRIORITY_NORMAL;
  }
}

}  // namespace

DWORD MainThreadID() { return mainThreadId.load(); }

void InitThreadSynchronization(bool (*Terminated)()) {
  // Set even when the window exists, so the callback can still be supplied after a TThread
  // constructor has initialised with nullptr.
  appTerminated = Terminated;
  if (syncWindow) return;
  mainThreadId = GetCurrentThreadId();
  HINSTANCE inst = GetModuleHandleA(nullptr);
  RegisterWindowClassOnce(inst, "TThreadSyncWindow", SyncWndProc);
  // A message-only window: never shown, never enumerated with the top-level windows.
  syncWindow = CreateWindowExA(0, "TThreadSyncWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, inst, nullptr);
}

void DoneThreadSynchronization() {
  if (syncWindow) DestroyWindow(syncWindow);
  syncWindow = nullptr;
  appTerminated = nullptr;
  // Whatever is still queued will never run: let its waiters go.
  std::deque<std::shared_ptr<SyncRequest>> rest;
  {
    std::lock_guard<std::mutex> g(syncLock);
    rest.swap(syncQueue);
    for (auto& r : rest)
      if (r->St == SyncRequest::Queued) r->St = SyncRequest::Dropped;
  }
  for (auto& r : rest) ::SetEvent(r->Done);
}

bool CheckSynchronize() {
  if (!OnMainThread()) return false;
  bool ran = false;
  for (;;) {
    std::shared_ptr<SyncRequest> r;
    bool drop = false;
    {
      std::lock_guard<std::mutex> g(syncLock);
      if (syncQueue.empty()) break;
      r = syncQueue.front();
      syncQueue.pop_front();
      if (r->St != SyncRequest::Queued) continue;  // given up by its thread
      if (r->Thread && r->Thread->Terminated()) {
        // A thread being stopped gets no more calls: its object may be half destroyed.
        r->St = SyncRequest::Abandoned;
        drop = true;
      } else {
        drop = appTerminated && appTerminated();
        r->St = drop ? SyncRequest::Dropped : SyncRequest::Running;
      }
    }
    // Method runs without the lock: syncLock is not recursive, and the method may itself get back
    // here, for example through WaitFor.
    if (!drop) {
      ran = true;
      try {
        r->Method();
      } catch (...) {
        // Kept for the waiting thread, where Synchronize raises it again. It is stored before St
        // becomes Finished, so a waiter that sees Finished can read it.
        r->Error = std::current_exception();
      }
      std::lock_guard<std::mutex> g(syncLock);
      r->St = SyncRequest::Finished;
    }
    ::SetEvent(r->Done);
  }
  return ran;
}

// ---------------------------------------------------------------- TThread

TThread::TThread(bool CreateSuspended) {
  // Without an earlier initialisation, the thread that constructs the first TThread becomes the
  // main thread.
  if (!mainThreadId.load()) InitThreadSynchronization(nullptr);
  runGate_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  attention_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  terminateEvent_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  unsigned id = 0;
  // Created suspended whatever the caller asked for, since the derived constructor has not run
  // yet.
  handle_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &id));
  if (!handle_ || !runGate_ || !attention_ || !terminateEvent_) {
    DWORD err = GetLastError();
    for (HANDLE h : {handle_, runGate_, attention_, terminateEvent_})
      if (h) CloseHandle(h);
    throw EOSError(SysErrorMessage(err), err);
  }
  threadId_ = id;
  startAtConstruction_ = !CreateSuspended;
}

void TThread::AfterConstruction() {
  // Execute is virtual: the thread may run it only once the object is complete.
  if (startAtConstruction_) Resume();
}

TThread::~TThread() {
  StopAndWait();
  for (HANDLE h : {handle_, runGate_, attention_, terminateEvent_})
    if (h) CloseHandle(h);
}

// Stops the thread while the derived object is whole; in ~TThread the derived members that Execute
// may use are already destroyed.
void TThread::BeforeDestruction() { StopAndWait(); }

void TThread::StopAndWait() {
  if (!handle_ || finished_.load()) return;
  // Terminate comes before Resume, so a thread that was never started sees the flag and skips
  // Execute, and a paused one leaves WaitWhileSuspended with false.
  Terminate();
  Resume();
  WaitFor();
}

unsigned __stdcall TThread::ThreadProc(void* p) {
  auto* self = static_cast<TThread*>(p);
  if (!self->Terminated()) {
    try {
      self->Execute();
    } catch (const std::exception& e) {
      self->fatalException_ = e.what();
    } catch (...) {
      self->fatalException_ = "unknown exception";
    }
  }
  // Copied first, because self may not be touched after finished_ is set.
  DWORD result = self->ReturnValue;
  self->finished_ = true;  // from here on the object may be freed
  return result;
}

void TThread::Resume() {
  suspended_ = false;
  SetEvent(runGate_);
  // The exchange lets just one call do the system-level resume; later ones open the gate and wake
  // a WaitInterruptible.
  if (!started_.exchange(true)) {
    ResumeThread(handle_);
    return;
  }
  SetEvent(attention_);
}

// The thread runs on until it calls WaitWhileSuspended; attention_ cuts a WaitInterruptible short
// so that it can get there.
void TThread::Suspend() {
  if (!started_.load()) return;  // not running yet: it is paused already
  suspended_ = true;
  ResetEvent(runGate_);
  SetEvent(attention_);
}

void TThread::Terminate() {
  // The flag is set before the event, so a thread woken by the event finds Terminated() true.
  terminated_ = true;
  SetEvent(terminateEvent_);
}

void TThread::Interrupt() { SetEvent(attention_); }

void TThread::SetPriority(TThreadPriority Value) {
  priority_ = Value;
  SetThreadPriority(handle_, SystemPriority(Value));
}

DWORD TThread::WaitFor() {
  if (!started_.load()) {
    Terminate();
    Resume();
  }
  if (GetCurrentThreadId() == threadId_) throw EThread("Ein Thread kann nicht auf sich selbst warten");
  if (OnMainThread()) {
    HANDLE handles[2] = {handle_, syncSignal};
    for (;;) {
      // The main thread must keep serving while it waits, as the other thread may be blocked in
      // Synchronize or in a SendMessage to one of its windows. Posted messages do not end this
      // wait, so queued calls are noticed through syncSignal, not kWakeMessage.
      DWORD r = MsgWaitForMultipleObjects(2, handles, FALSE, INFINITE, QS_SENDMESSAGE);
      if (r == WAIT_OBJECT_0) break;
      if (r == WAIT_OBJECT_0 + 1) {
        CheckSynchronize();
      } else if (r == WAIT_OBJECT_0 + 2) {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // delivers messages sent from other threads
      } else {
        break;
      }
    }
  } else {
    WaitForSingleObject(handle_, INFINITE);
  }
  DWORD code = 0;
  GetExitCodeThread(handle_, &code);
  return code;
}

bool TThread::WaitWhileSuspended() {
  for (;;) {
    if (Terminated()) return false;
    if (!Suspended()) return true;
    HANDLE handles[2] = {runGate_, terminateEvent_};
    WaitForMultipleObjects(2, handles, FALSE, INFINITE);
  }
}

TThread::TWakeReason TThread::WaitInterruptible(TSimpleEvent& Event, DWORD Timeout) {
  if (Terminated()) return TWakeReason::Interrupted;
  HANDLE handles[3] = {Event.Handle(), attention_, terminateEvent_};
  // If several handles are signaled the lowest index is reported, so Event wins over an
  // interruption. attention_ is auto reset: a wait that reports it uses it up.
  switch (WaitForMultipleObjects(3, handles, FALSE, Timeout)) {
    case WAIT_OBJECT_0: return TWakeReason::Signaled;
    case WAIT_OBJECT_0 + 1:
    case WAIT_OBJECT_0 + 2: return TWakeReason::Interrupted;
    case WAIT_TIMEOUT: return TWakeReason::Timeout;
    default: return TWakeReason::Error;
  }
}

bool TThread::Synchronize(TThread* Thread, const TThreadMethod& Method) {
  // Queuing from the main thread would make it wait for itself, so the method is called directly
  // and its exceptions pass straight through.
  if (OnMainThread()) {
    if (appTerminated && appTerminated()) return false;
    Method();
    return true;
  }
  if (Thread && Thread->Terminated()) return false;
  // Shared by the queue and the waiter: the waiter may leave while the method is still running,
  // and Method and Done must outlast it.
  auto r = std::make_shared<SyncRequest>();
  r->Method = Method;
  r->Thread = Thread;
  {
    std::lock_guard<std::mutex> g(syncLock);
    if (!syncWindow) return false;  // no GUI thread to run it
    syncQueue.push_back(r);
    PostMessageA(syncWindow, kWakeMessage, 0, 0);
  }
  ::SetEvent(syncSignal);
  HANDLE handles[2] = {r->Done, Thread ? Thread->terminateEvent_ : r->Done};
  for (;;) {
    DWORD w = WaitForMultipleObjects(Thread ? 2 : 1, handles, FALSE, INFINITE);
    std::lock_guard<std::mutex> g(syncLock);
    // The state is looked at before the wake reason, so a finished call counts as done even when
    // termination was signaled too.
    if (r->St == SyncRequest::Finished) break;
    if (r->St == SyncRequest::Dropped || r->St == SyncRequest::Abandoned) return false;
    if (w == WAIT_OBJECT_0 + 1 || w == WAIT_FAILED) {
      // Terminated: a call still queued is given up; one already running on the GUI thread
      // (which is the thread that terminated this one, from inside the call) is left to finish
      // without us.
      if (r->St == SyncRequest::Queued) r->St = SyncRequest::Abandoned;
      return false;
    }
  }
  if (r->Error) std::rethrow_exception(r->Error);
  return true;
}

}  // namespace qv
