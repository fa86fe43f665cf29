/*
 * Offers one timer class over two sources, the application's shared pool or a private TTimer. The
 * constructor calls Start, which picks the source by global_ and routes its event to HandleTimer;
 * that passes it on to OnTimer with this object as the sender. Stop undoes either kind.
 */
#include "gui/dcr_timer.h"

#include "classes/publish.h"
#include "gui/dcr_application.h"
#include "gui/messages/timer.h"
#include "rtl/consts.h"
#include "rtl/exceptions.h"
#include "rtl/sysutils.h"

namespace qv::decor {

QV_SIMPLE_CLASS(TDCRTimer, TObject)


uint16_t GlobalTimerInterval(uint16_t Interval) {
  if (Interval % 50 == 0) return Interval;  // 0 too: the pool refuses it
  // 51 becomes 100. 65501 would become 65550, which does not fit 16 bits, so it gives 65500.
  const unsigned up = Interval / 50u * 50u + 50u;
  return static_cast<uint16_t>(up > 65535u ? 65500u : up);
}

TDCRTimer::TDCRTimer(uint16_t Interval, bool Global, bool Enabled, const TNotifyEvent& AOnTimer)
    : OnTimer(AOnTimer), global_(Global), enabled_(Enabled), interval_(Interval) {
  Start();
}

TDCRTimer::~TDCRTimer() { Stop(); }

void TDCRTimer::Start() {
  Stop();
  if (global_) {
    interval_ = GlobalTimerInterval(interval_);
    ident_ = DCRApplication ? DCRApplication->AllocTimer(interval_, TNotifyEvent(this, &TDCRTimer::HandleTimer)) : 0;
    // Reached when the pool gives no identifier and also when there is no application object.
    if (ident_ == 0) throw EOutOfResources(SNoTimers);
    DCRApplication->TimerItem(ident_)->SetEnabled(enabled_);
  } else {
    timer_ = new TTimer(nullptr);
    timer_->SetEnabled(enabled_);
    timer_->SetInterval(interval_);
    timer_->OnTimer = TNotifyEvent(this, &TDCRTimer::HandleTimer);
  }
}

void TDCRTimer::Stop() {
  if (global_) {
    if (ident_ && DCRApplication) {
      if (TDCRTimerItem* item = DCRApplication->TimerItem(ident_)) {
        item->SetEnabled(false);
        // The handler is detached before the item is freed, so the pool keeps no reference to this
        // object.
        item->OnTimer = TNotifyEvent();
      }
      DCRApplication->FreeTimer(ident_);
    }
    ident_ = 0;
  } else if (timer_) {
    timer_->SetEnabled(false);
    FreeAndNil(timer_);
  }
}

void TDCRTimer::SetInterval(uint16_t v) {
  interval_ = v;
  if (timer_) {
    timer_->SetInterval(v);
  } else if (global_ && ident_ && DCRApplication) {
    if (TDCRTimerItem* item = DCRApplication->TimerItem(ident_)) item->SetInterval(v);
  }
}

void TDCRTimer::HandleTimer(TObject*) { OnTimer(this); }

}  // namespace qv::decor
