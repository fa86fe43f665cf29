#include "gui/dcr_timer_pool.h"

#include "gui/dcr_consts.h"

#include <algorithm>
#include <climits>

#include "classes/publish.h"
#include "gui/forms/forms.h"
#include "gui/messages/utility_window.h"
#include "rtl/consts.h"
#include "rtl/exceptions.h"

namespace qv::decor {

namespace {
constexpr UINT_PTR kPoolTimerId = 1;

int NextCount(int n) { return n == INT_MAX ? 0 : n + 1; }

// Clears a flag on every way out of a scope.
struct FlagGuard {
  bool& flag;
  explicit FlagGuard(bool& f) : flag(f) { flag = true; }
  ~FlagGuard() { flag = false; }
};
}  // namespace

QV_BEGIN_CLASS(TDCRTimerPool, TDCRCustomComponent)
  p.Str("About", &TDCRTimerPool::About, &TDCRTimerPool::SetAbout);
  p.Int("MinInterval", &TDCRTimerPool::MinInterval, &TDCRTimerPool::SetMinInterval, 1000);
  p.Event("OnTimer", &TDCRTimerPool::OnTimer);
QV_END_CLASS

// ---- TDCRTimerItem ----

TDCRTimerItem::TDCRTimerItem(TDCRTimerPool* Pool, uint16_t Ident) : ident_(Ident), owner_(Pool) {
  if (!Pool) throw EInvalidOperation("TDCRTimerItem: Invalid Owner or List");
  period_ = 1000 / Pool->MinInterval();
  serial_ = ++Pool->lastSerial_;
  Pool->items_.push_back(this);
}

TDCRTimerItem::~TDCRTimerItem() {
  enabled_ = false;
  OnTimer = TNotifyEvent();
  owner_->DetachItem(this);
}

void TDCRTimerItem::SetEnabled(bool v) {
  if (callLimit_ == 0 || v == enabled_) return;
  enabled_ = v;
  counter_ = 0;
  owner_->ItemEnabledChanged();
}

void TDCRTimerItem::SetInterval(uint16_t v) {
  const unsigned minInterval = owner_->MinInterval();
  if (v == 0) v = static_cast<uint16_t>(minInterval);
  if (v == interval_ || v % minInterval != 0) return;
  interval_ = v;
  period_ = static_cast<int>(v / minInterval);
  counter_ = 0;
}

void TDCRTimerItem::Fire() {
  if (!enabled_) return;
  counter_ = NextCount(counter_);
  if (counter_ == callLimit_) SetEnabled(false);
  if (OnTimer.Assigned()) {
    OnTimer(owner_);
  } else if (owner_->OnTimer.Assigned()) {
    owner_->OnTimer(owner_, ident_, counter_);
  }
}

// ---- TDCRTimerPool ----

TDCRTimerPool::TDCRTimerPool(TComponent* AOwner) : TDCRTimerPool(AOwner, 1000) {}

TDCRTimerPool::TDCRTimerPool(TComponent* AOwner, TDCRTimerInterval AMinInterval)
    : TDCRCustomComponent(AOwner), minInterval_(AMinInterval ? AMinInterval : 1) {}

TDCRTimerPool::~TDCRTimerPool() {
  SetActive(false);
  removing_ = true;
  while (!items_.empty()) delete items_.back();
  if (window_) DeallocateHWnd(window_);
  window_ = nullptr;
}

void TDCRTimerPool::SetMinInterval(TDCRTimerInterval v) {
  if ((Loading() || Designing()) && v != 0) minInterval_ = v;
}

int TDCRTimerPool::AddItem(uint16_t Ident, uint16_t Interval, const TNotifyEvent& Handler) {
  if (ItemOf(Ident)) throw Exception(SListIndexError);
  if (Interval < minInterval_ || Interval % minInterval_ != 0)
    throw Exception(SDCRIntervalNotCompatible);
  auto* item = new TDCRTimerItem(this, Ident);
  item->SetInterval(Interval);
  item->OnTimer = Handler;
  try {
    SetActive(true);
  } catch (...) {
    delete item;  // no window timer: the item is not kept half-added
    throw;
  }
  return ItemCount() - 1;
}

void TDCRTimerPool::RemoveItem(uint16_t Ident) {
  FlagGuard removing(removing_);
  TDCRTimerItem* item = ItemOf(Ident);
  if (!item) return;
  item->enabled_ = false;
  item->OnTimer = TNotifyEvent();
  delete item;
  if (items_.empty() || EnabledCount() == 0) SetActive(false);
}

TDCRTimerItem* TDCRTimerPool::ItemOf(uint16_t Ident) const {
  for (TDCRTimerItem* i : items_)
    if (i->Ident() == Ident) return i;
  return nullptr;
}

int TDCRTimerPool::EnabledCount() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](TDCRTimerItem* i) { return i->Enabled(); }));
}

void TDCRTimerPool::SetActive(bool Active) {
  if (Designing()) return;
  if (Active && !window_) window_ = AllocateHWnd(TWndMethod(this, &TDCRTimerPool::WndProc));
  running_ = false;
  if (window_) KillTimer(window_, kPoolTimerId);
  if (Active && EnabledCount() > 0) {
    // Without its window a timer would be a thread timer with an id of the system's choice,
    // one that the pool could never kill.
    if (!window_) throw EOutOfResources(SOutOfResources);
    if (!SetTimer(window_, kPoolTimerId, minInterval_, nullptr)) throw EOutOfResources(SNoTimers);
    tickCounter_ = 1;
    running_ = true;
  }
}

void TDCRTimerPool::ItemEnabledChanged() {
  // Armed only while an item is enabled; an item that comes on leaves the others' phase
  // alone when the pool already runs.
  const int enabled = EnabledCount();
  if (enabled == 0 && running_) SetActive(false);
  else if (enabled > 0 && !running_ && !removing_) SetActive(true);
}

void TDCRTimerPool::DetachItem(TDCRTimerItem* item) {
  items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
}

void TDCRTimerPool::Tick() {
  if (removing_) return;
  // A handler may add, remove or free items: walk the serial numbers of the items there
  // were, and skip the ones that are gone. (An address could be taken again by an item
  // added meanwhile; a serial number is never given twice.)
  std::vector<uint64_t> snapshot;
  snapshot.reserve(items_.size());
  for (TDCRTimerItem* item : items_) snapshot.push_back(item->serial_);
  const int tick = tickCounter_;
  for (uint64_t serial : snapshot) {
    auto live = std::find_if(items_.begin(), items_.end(), [serial](TDCRTimerItem* i) { return i->serial_ == serial; });
    if (live == items_.end()) continue;
    TDCRTimerItem* item = *live;
    if (item->Enabled() && item->Period() > 0 && tick % item->Period() == 0) item->Fire();
  }
  tickCounter_ = NextCount(tickCounter_);
}

void TDCRTimerPool::WndProc(TMessage& m) {
  if (m.Msg == WM_TIMER) {
    if (inTick_) return;
    // A handler that raises stops the pool: the error is reported once, the in-tick flag
    // stays set and the pool fires nothing more (rather than raising again every tick).
    inTick_ = true;
    try {
      Tick();
    } catch (const std::exception& e) {
      if (Application) Application->HandleException(this, e);
      return;
    } catch (...) {
      if (Application) Application->HandleException(this, Exception(SUnknown));
      return;
    }
    inTick_ = false;
    return;
  }
  m.Result = DefWindowProcA(window_, m.Msg, m.WParam, m.LParam);
}

}  // namespace qv::decor
