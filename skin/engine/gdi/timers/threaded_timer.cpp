#include "gdi/timers/threaded_timer.h"

#include "classes/publish.h"
#include "gui/app/exception_handler.h"
#include "gui/forms/forms.h"
#include "rtl/consts.h"
#include "rtl/exceptions.h"

namespace qv::skin {

namespace {
bool ApplicationTerminating() { return Application && Application->Terminated(); }

const std::vector<std::string>& PriorityNames() {
  static const std::vector<std::string> names{"tpIdle",   "tpLowest",  "tpLower",       "tpNormal",
                                              "tpHigher", "tpHighest", "tpTimeCritical"};
  return names;
}

void PublishOnTimer(TPublish<TacThreadedTimer>& p) {
  TPropInfo info;
  info.Name = "OnTimer";
  info.Kind = TPropKind::Method;
  info.MethodSignature = &typeid(void(TObject*));
  info.GetMethod = [](TObject* o) { return static_cast<TacThreadedTimer*>(o)->OnTimer().ToMethod(); };
  info.SetMethod = [](TObject* o, const TMethod& m) {
    static_cast<TacThreadedTimer*>(o)->SetOnTimer(TNotifyEvent::FromMethod(m));
  };
  p.Info().AddProp(std::move(info));
}
}  // namespace

// ---------------------------------------------------------------- TacTimerThread

TacTimerThread::TacTimerThread(TacThreadedTimer* Timer)
    : TThread(true), timer_(Timer), event_(Create<TSimpleEvent>()) {}

TacTimerThread::~TacTimerThread() {
  // The event must outlive the thread's last wait.
  event_->SetEvent();
  Terminate();
  WaitFor();
}

void TacTimerThread::Execute() {
  TacThreadedTimer* timer = timer_;
  for (;;) {
    if (!WaitWhileSuspended()) return;
    switch (WaitInterruptible(*event_, interval_.load())) {
      case TWakeReason::Timeout:
        break;
      case TWakeReason::Interrupted:
        continue;  // paused, resumed or terminated: decide again (a new interval applies)
      default:
        return;  // the event (the timer stops) or a failed wait
    }
    if (Terminated()) return;
    // Not run and false once the application is terminating, or when the timer stops the
    // thread meanwhile.
    if (!Synchronize([timer] { timer->Tick(); })) return;
  }
}

// ---------------------------------------------------------------- TacThreadedTimer

QV_BEGIN_CLASS(TacThreadedTimer, TComponent)
  p.Bool("Enabled", &TacThreadedTimer::Enabled, &TacThreadedTimer::SetEnabled, true);
  p.Int("Interval", &TacThreadedTimer::Interval, &TacThreadedTimer::SetInterval, 1000);
  PublishOnTimer(p);
  p.Enum("ThreadPriority", PriorityNames(), &TacThreadedTimer::ThreadPriority, &TacThreadedTimer::SetThreadPriority,
         tpNormal);
QV_END_CLASS

TacThreadedTimer::TacThreadedTimer(TComponent* AOwner) : TComponent(AOwner) {
  priority_ = tpNormal;
  if (ApplicationTerminating()) return;  // no thread any more: the timer stays idle
  enabled_ = true;
  interval_ = 1000;
  StartThread();
}

TacThreadedTimer::TacThreadedTimer(TComponent* AOwner, bool UseTickHandler) : TacThreadedTimer(AOwner) {
  SetEnabled(false);
  controlled_ = AOwner;
  if (UseTickHandler) SetOnTimer(TNotifyEvent(this, &TacThreadedTimer::CallTickHandler));
}

TacThreadedTimer::~TacThreadedTimer() { StopThread(); }

void TacThreadedTimer::BeforeDestruction() {
  // Stop before any descendant's destructor runs: no tick may reach a half-destroyed timer.
  StopThread();
  TComponent::BeforeDestruction();
}

void TacThreadedTimer::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  UpdateThread();
}

void TacThreadedTimer::SetInterval(uint32_t Value) {
  if (Value == interval_) return;
  interval_ = Value;
  if (thread_) thread_->SetInterval(Value);
  UpdateThread();
}

void TacThreadedTimer::SetOnTimer(const TNotifyEvent& Value) {
  onTimer_ = Value;
  UpdateThread();
}

void TacThreadedTimer::SetThreadPriority(TThreadPriority Value) {
  if (Value == priority_) return;
  priority_ = Value;
  if (thread_) thread_->SetPriority(Value);
  UpdateThread();
}

void TacThreadedTimer::StartThread() {
  auto* t = Create<TacTimerThread>(this);
  t->SetInterval(interval_);
  t->SetPriority(priority_);
  t->Event().ResetEvent();
  thread_ = t;
  t->Resume();
  // It keeps waiting only while the timer can tick.
  UpdateThread();
}

void TacThreadedTimer::UpdateThread() {
  if (!thread_) return;
  // Pausing first makes every change count from the next wait.
  if (!thread_->Suspended()) thread_->Suspend();
  if (Running()) thread_->Resume();
}

void TacThreadedTimer::StopThread() {
  TacTimerThread* t = thread_;
  if (!t) return;
  thread_ = nullptr;
  t->Event().SetEvent();
  t->Terminate();
  t->Resume();
  Free(t);  // waits for the thread to end
}

void TacThreadedTimer::Tick() {
  // The timer may have been stopped or changed after the worker's wait ended.
  if (!Running() || ApplicationTerminating()) return;
  try {
    Timer();  // may free this timer: nothing of it is touched afterwards
  } catch (const std::exception& e) {
    HandleControlException(nullptr, e);
  } catch (...) {
    // Anything else is reported too: let out, it would end the worker and the timer with it.
    HandleControlException(nullptr, Exception(SUnknown));
  }
}

void TacThreadedTimer::Timer() { onTimer_(this); }

void TacThreadedTimer::CallTickHandler(TObject*) { TickHandler(); }

}  // namespace qv::skin
