#include "gui/messages/timer.h"

#include "classes/publish.h"
#include "gui/messages/utility_window.h"
#include "rtl/sysutils.h"

namespace qv {

QV_BEGIN_CLASS(TTimer, TComponent)
  p.Bool("Enabled", &TTimer::Enabled, &TTimer::SetEnabled);
  p.Int("Interval", &TTimer::Interval, &TTimer::SetInterval);
  p.Event("OnTimer", &TTimer::OnTimer);
QV_END_CLASS

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  window_ = AllocateHWnd(TWndMethod(this, &TTimer::WndProc));
  UpdateTimer();
}

TTimer::~TTimer() {
  enabled_ = false;
  if (window_) KillTimer(window_, 1);
  DeallocateHWnd(window_);
}

void TTimer::UpdateTimer() {
  KillTimer(window_, 1);
  if (Loading()) return;
  // Interval 0: the timer stands still. OnTimer is a plain field that may be assigned
  // after Interval and Enabled, so the timer runs whether or not it is assigned yet.
  if (interval_ != 0 && enabled_) {
    if (!SetTimer(window_, 1, interval_, nullptr)) throw EOutOfResources(SNoTimers);
  }
}

void TTimer::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned v) {
  if (v == interval_) return;
  interval_ = v;
  UpdateTimer();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::Timer() { OnTimer(this); }

void TTimer::WndProc(TMessage& m) {
  if (m.Msg == WM_TIMER) {
    // The handler may free this timer: nothing touches members after it.
    Timer();
    return;
  }
  m.Result = DefWindowProcA(window_, m.Msg, m.WParam, m.LParam);
}

}  // namespace qv
