// Window-message timers.
#pragma once
#include "classes/component.h"
#include "gui/messages/messages.h"

namespace qv {

class TTimer : public TComponent {
  QV_CLASS(TTimer)
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned v);
  // Starts the timer after streaming, as UpdateTimer starts nothing while Loading().
  void Loaded() override;

  TNotifyEvent OnTimer;

 protected:
  virtual void Timer();

 private:
  void UpdateTimer();
  void WndProc(TMessage& m);
  bool enabled_ = true;
  // Milliseconds, as SetTimer takes them; 0 keeps the timer stopped even while enabled_ is true.
  unsigned interval_ = 1000;
  HWND window_ = nullptr;
};

}  // namespace qv
