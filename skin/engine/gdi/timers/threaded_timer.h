// A timer component whose ticks are timed by a worker thread of its own, so that animation
// steps keep their pace while the GUI thread is busy painting. Every tick still runs on the
// GUI thread, through the class library's synchronise call.
//
// The worker runs only while the timer is enabled, has an interval and has a handler;
// otherwise it is paused on an event. Freeing the timer (also from inside its own tick)
// stops the worker and waits for it.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "classes/component.h"
#include "classes/thread.h"

namespace qv::skin {

class TacThreadedTimer;

// The worker of one TacThreadedTimer: waits on its event with the interval as time-out and
// hands each time-out to the GUI thread as a tick.
class TacTimerThread : public TThread {
 public:
  explicit TacTimerThread(TacThreadedTimer* Timer);  // created suspended
  ~TacTimerThread() override;

  uint32_t Interval() const { return interval_.load(); }
  void SetInterval(uint32_t Value) { interval_.store(Value); }
  // Manual reset, not signalled until the timer stops the thread.
  TSimpleEvent& Event() { return *event_; }

 protected:
  void Execute() override;

 private:
  TacThreadedTimer* timer_;
  std::atomic<uint32_t> interval_{0};
  std::unique_ptr<TSimpleEvent> event_;
};

class TacThreadedTimer : public TComponent {
  QV_CLASS(TacThreadedTimer)
 public:
  explicit TacThreadedTimer(TComponent* AOwner);
  // The descendants' constructor: starts disabled, remembers AOwner as the controlled object
  // and, with UseTickHandler, makes the ticks call TickHandler.
  TacThreadedTimer(TComponent* AOwner, bool UseTickHandler);
  ~TacThreadedTimer() override;
  void BeforeDestruction() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  uint32_t Interval() const { return interval_; }
  void SetInterval(uint32_t Value);
  const TNotifyEvent& OnTimer() const { return onTimer_; }
  void SetOnTimer(const TNotifyEvent& Value);
  TThreadPriority ThreadPriority() const { return priority_; }
  void SetThreadPriority(TThreadPriority Value);

  // The component the timer works for (set by the descendants' constructor).
  TComponent* Controlled() const { return controlled_; }
  // Left to the descendants (a minimise timer guards its ticks with it).
  bool Busy = false;
  // The worker; nil when the timer was made while the application was terminating.
  TacTimerThread* Thread() const { return thread_; }

 protected:
  // The descendants' per-tick work (with UseTickHandler); empty here.
  virtual void TickHandler() {}
  // Calls OnTimer when assigned.
  virtual void Timer();

 private:
  friend class TacTimerThread;
  void StartThread();
  void UpdateThread();
  void StopThread();
  bool Running() const { return enabled_ && interval_ != 0 && onTimer_.Assigned(); }
  // On the GUI thread, for each time-out of the worker.
  void Tick();
  void CallTickHandler(TObject* Sender);

  bool enabled_ = false;
  uint32_t interval_ = 0;
  TNotifyEvent onTimer_;
  TacTimerThread* thread_ = nullptr;
  TThreadPriority priority_ = tpNormal;
  TComponent* controlled_ = nullptr;
};

}  // namespace qv::skin
