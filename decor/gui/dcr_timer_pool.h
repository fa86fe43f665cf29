// A pool of timers that share one hidden window and one window timer: every item fires on
// the pool ticks that are a multiple of its period (its interval divided by the pool's
// base interval). The window timer is armed only while at least one item is enabled.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "gui/dcr_component.h"
#include "gui/messages/messages.h"

namespace qv::decor {

class TDCRTimerPool;

using TDCRTimerInterval = uint16_t;  // 1 .. 65535 ms
using TDCRTimerPoolEvent = TEvent<void(TObject* Sender, uint16_t Ident, int Counter)>;

class TDCRTimerItem {
 public:
  // Raises EInvalidOperation "TDCRTimerItem: Invalid Owner or List" without a pool.
  TDCRTimerItem(TDCRTimerPool* Pool, uint16_t Ident);
  ~TDCRTimerItem();
  TDCRTimerItem(const TDCRTimerItem&) = delete;
  TDCRTimerItem& operator=(const TDCRTimerItem&) = delete;

  uint16_t Ident() const { return ident_; }
  bool Enabled() const { return enabled_; }
  // Ignored while the call limit is 0; a change of state resets the counter.
  void SetEnabled(bool v);
  uint16_t Interval() const { return interval_; }
  // 0 means the pool's base interval; a value that is not a multiple of it is ignored.
  void SetInterval(uint16_t v);
  int Period() const { return period_; }
  int Counter() const { return counter_; }
  int CallLimit() const { return callLimit_; }
  void SetCallLimit(int v) { callLimit_ = v; }  // -1: no limit
  TNotifyEvent OnTimer;  // Sender = the pool; replaces the pool's OnTimer for this item

  // One firing: counts, disables itself at the call limit, then calls the handler.
  void Fire();

 private:
  friend class TDCRTimerPool;
  int callLimit_ = -1;
  int counter_ = 0;
  bool enabled_ = true;
  uint16_t ident_;
  uint16_t interval_ = 1000;
  int period_;
  uint64_t serial_ = 0;  // unique within the pool, for a tick that outlives the item
  TDCRTimerPool* owner_;
};

class TDCRTimerPool : public TDCRCustomComponent {
  QV_CLASS(TDCRTimerPool)
 public:
  explicit TDCRTimerPool(TComponent* AOwner);  // MinInterval 1000
  TDCRTimerPool(TComponent* AOwner, TDCRTimerInterval AMinInterval);
  ~TDCRTimerPool() override;

  TDCRTimerInterval MinInterval() const { return minInterval_; }
  // Only while loading or designing: the base period cannot change under running items.
  void SetMinInterval(TDCRTimerInterval v);

  // Raises Exception for a duplicate identifier or an interval that is not a positive
  // multiple of MinInterval; arms the pool. The result is the item's index.
  int AddItem(uint16_t Ident, uint16_t Interval, const TNotifyEvent& Handler);
  void RemoveItem(uint16_t Ident);
  TDCRTimerItem* ItemOf(uint16_t Ident) const;  // nil when none
  int ItemCount() const { return static_cast<int>(items_.size()); }
  TDCRTimerItem* Items(int i) const { return items_.at(static_cast<size_t>(i)); }
  int EnabledCount() const;

  // Disarms; arms again when Active and an item is enabled (tick counter back to 1).
  // A failing SetTimer raises EOutOfResources "Nicht genügend Timer verfügbar"; no hidden
  // window, EOutOfResources "Nicht genügend Systemressourcen" (not running either way).
  void SetActive(bool Active);
  bool Running() const { return running_; }
  bool InTick() const { return inTick_; }
  int TickCounter() const { return tickCounter_; }
  HWND Window() const { return window_; }

  // One pool tick: fires the enabled items whose period divides the tick counter.
  void Tick();

  TDCRTimerPoolEvent OnTimer;

 private:
  friend class TDCRTimerItem;
  void ItemEnabledChanged();
  void DetachItem(TDCRTimerItem* item);
  void WndProc(TMessage& m);

  bool running_ = false;
  bool inTick_ = false;
  HWND window_ = nullptr;
  int tickCounter_ = 0;
  TDCRTimerInterval minInterval_ = 1000;
  std::vector<TDCRTimerItem*> items_;
  uint64_t lastSerial_ = 0;
  bool removing_ = false;
};

}  // namespace qv::decor
