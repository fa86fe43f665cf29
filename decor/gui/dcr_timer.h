// The decorative set's timers: on the application object's global pool or on a private
// timer of the class library.
#pragma once
#include <cstdint>

#include "classes/events.h"
#include "classes/object.h"

namespace qv {
class TTimer;
}

namespace qv::decor {

// A timer in the global pool (interval rounded up to 50 ms) or, when not global, on a
// private TTimer.
class TDCRTimer : public TObject {
  QV_CLASS(TDCRTimer)
 public:
  // Raises EOutOfResources "Nicht genügend Timer verfügbar" when the pool has no room.
  TDCRTimer(uint16_t Interval, bool Global, bool Enabled, const TNotifyEvent& OnTimer);
  ~TDCRTimer() override;
  uint16_t Ident() const { return ident_; }
  bool Global() const { return global_; }
  uint16_t Interval() const { return interval_; }
  void SetInterval(uint16_t v);
  bool Enabled() const { return enabled_; }
  TNotifyEvent OnTimer;

 private:
  void Start();
  void Stop();
  void HandleTimer(TObject* Sender);
  uint16_t ident_ = 0;
  bool global_;
  bool enabled_;
  uint16_t interval_;
  qv::TTimer* timer_ = nullptr;
};

// The global-pool interval of a requested one: rounded up to a multiple of 50, the largest
// such multiple (65500) when rounding up would leave the 16-bit range. 0 stays 0, which the
// pool refuses as below its base interval.
uint16_t GlobalTimerInterval(uint16_t Interval);

}  // namespace qv::decor
