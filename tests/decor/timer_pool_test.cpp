// The timer pool: periods counted in pool ticks, arming only while an item is enabled, call
// limits, handlers that change the pool while it ticks, and errors.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/dcr_timer_pool.h"
#include "platform/gui_test_support.h"
#include "rtl/exceptions.h"

namespace qv::decor {
namespace {

// Records which ticks fired which item.
class Recorder : public TObject {
 public:
  // Handlers run inside Tick(), so the counter read here is the number of the tick being
  // processed; the expected lists in the tests are such numbers.
  void First(TObject*) { first.push_back(pool->TickCounter()); }
  void Second(TObject*) { second.push_back(pool->TickCounter()); }
  void PoolTimer(TObject*, uint16_t ident, int counter) { poolCalls.push_back({ident, counter}); }
  void RemoveSecond(TObject*) {
    first.push_back(pool->TickCounter());
    pool->RemoveItem(2);
  }
  // Frees item 2 and adds item 3 in its place: the allocator may well hand the new item
  // the freed one's address.
  void ReplaceSecond(TObject*) {
    first.push_back(pool->TickCounter());
    // Item 1 keeps firing after the swap. Later calls stop here, so item 3 is added once and its
    // identifier never collides.
    if (!pool->ItemOf(2)) return;
    pool->RemoveItem(2);
    pool->AddItem(3, 50, TNotifyEvent(this, &Recorder::Third));
  }
  void Third(TObject*) { third.push_back(pool->TickCounter()); }
  void Throw(TObject*) {
    ++throws;
    throw Exception("handler failed");
  }
  // Throws something that is no exception object.
  void ThrowOther(TObject*) {
    ++throws;
    throw 7;
  }
  TDCRTimerPool* pool = nullptr;
  std::vector<int> first, second, third;
  std::vector<std::pair<int, int>> poolCalls;
  int throws = 0;
};

struct PoolFixture : ::testing::Test {
  qv_test::DialogRecorder dialogs;
  // With a base interval of 50, an item interval of 100 means a period of 2 ticks. The pool is
  // declared after dialogs and so destroyed before it.
  std::unique_ptr<TDCRTimerPool> pool{new TDCRTimerPool(nullptr, 50)};
  Recorder rec;
  PoolFixture() { rec.pool = pool.get(); }
  // Calls Tick() directly instead of waiting for WM_TIMER. No messages are pumped here, so the
  // real window timer adds no ticks in between and the numbers are exact.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) pool->Tick();
  }
};

TEST_F(PoolFixture, ItemFiresOnTheMultiplesOfItsPeriodCountedFromTheArmingTick) {
  pool->AddItem(1, 700, TNotifyEvent(&rec, &Recorder::First));
  pool->AddItem(2, 50, TNotifyEvent(&rec, &Recorder::Second));
  // 700 / 50 = 14 pool ticks. The counter already stands at 1 after arming, and that number
  // belongs to the first tick to come, so the item fires at 14 and 28; the next multiple, 42, lies
  // beyond the 30 ticks.
  EXPECT_EQ(pool->Items(0)->Period(), 14);
  EXPECT_EQ(pool->TickCounter(), 1);
  Ticks(30);  // pool ticks 1 .. 30
  EXPECT_EQ(rec.first, (std::vector<int>{14, 28}));
  EXPECT_EQ(rec.second.size(), 30u);
}

TEST_F(PoolFixture, ItemsWithoutHandlerGoToThePoolsOnTimerWithTheirCounter) {
  pool->OnTimer = TDCRTimerPoolEvent(&rec, &Recorder::PoolTimer);
  pool->AddItem(7, 100, TNotifyEvent());
  // The period is 100 / 50 = 2, so the item fires on ticks 2, 4 and 6. Its counter is raised
  // before the event is called, hence 1, 2, 3 and not 0, 1, 2.
  Ticks(6);
  EXPECT_EQ(rec.poolCalls, (std::vector<std::pair<int, int>>{{7, 1}, {7, 2}, {7, 3}}));
}

TEST_F(PoolFixture, ArmedOnlyWhileAnItemIsEnabled) {
  EXPECT_FALSE(pool->Running());
  pool->AddItem(1, 100, TNotifyEvent(&rec, &Recorder::First));
  pool->AddItem(2, 100, TNotifyEvent(&rec, &Recorder::Second));
  EXPECT_TRUE(pool->Running());
  pool->ItemOf(1)->SetEnabled(false);
  EXPECT_TRUE(pool->Running());
  pool->ItemOf(2)->SetEnabled(false);
  EXPECT_FALSE(pool->Running()) << "no item enabled: the window timer must be killed";
  pool->ItemOf(2)->SetEnabled(true);
  EXPECT_TRUE(pool->Running());
  pool->RemoveItem(2);
  EXPECT_FALSE(pool->Running()) << "the remaining item is disabled";
  pool->RemoveItem(1);
  EXPECT_EQ(pool->ItemCount(), 0);
  EXPECT_FALSE(pool->Running());
}

TEST_F(PoolFixture, CallLimitFiresThatOftenThenStaysDisabledUntilReEnabled) {
  pool->AddItem(1, 50, TNotifyEvent(&rec, &Recorder::First));
  TDCRTimerItem* item = pool->ItemOf(1);
  item->SetCallLimit(3);
  // Ticks 1 to 3 use up the limit; the item then disables itself, which also disarms the pool, and
  // ticks 4 to 6 fire nothing. Re-enabling puts the counter back to 0, so three of the next five
  // ticks fire: 3 + 3 = 6.
  Ticks(6);
  EXPECT_EQ(rec.first.size(), 3u);
  EXPECT_FALSE(item->Enabled());
  EXPECT_FALSE(pool->Running());
  item->SetEnabled(true);
  EXPECT_EQ(item->Counter(), 0);
  Ticks(5);
  EXPECT_EQ(rec.first.size(), 6u);
}

TEST_F(PoolFixture, CallLimitZeroKeepsTheItemFromBeingEnabled) {
  pool->AddItem(1, 50, TNotifyEvent(&rec, &Recorder::First));
  TDCRTimerItem* item = pool->ItemOf(1);
  item->SetEnabled(false);
  item->SetCallLimit(0);
  item->SetEnabled(true);
  EXPECT_FALSE(item->Enabled());
}

TEST_F(PoolFixture, IntervalChangesMustBeMultiplesOfTheBaseInterval) {
  pool->AddItem(1, 100, TNotifyEvent(&rec, &Recorder::First));
  TDCRTimerItem* item = pool->ItemOf(1);
  // 120 is no multiple of 50 and is ignored without an error, unlike in AddItem. 0 is taken as one
  // base interval, and 65500 / 50 = 1310 shows that values above 32767 do not turn negative.
  item->SetInterval(120);
  EXPECT_EQ(item->Interval(), 100);
  item->SetInterval(0);
  EXPECT_EQ(item->Interval(), 50);
  EXPECT_EQ(item->Period(), 1);
  item->SetInterval(65500);
  EXPECT_EQ(item->Period(), 1310);
}

TEST_F(PoolFixture, AddItemRejectsIncompatibleIntervalsAndDuplicateIdentifiers) {
  struct Case {
    uint16_t ident, interval;
    const char* text;
  };
  pool->AddItem(1, 100, TNotifyEvent());
  // 75 is above the base but no multiple of it, and 25 is below it. The third interval is
  // acceptable, so what gets refused there is identifier 1, already in use.
  for (const Case& c : {Case{2, 75, "Interval not compatible with MinInterval property!"},
                        Case{3, 25, "Interval not compatible with MinInterval property!"},
                        Case{1, 100, "Der Index der Liste überschreitet das Maximum (%d)"}}) {
    try {
      pool->AddItem(c.ident, c.interval, TNotifyEvent());
      ADD_FAILURE() << "no error for interval " << c.interval;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
  EXPECT_EQ(pool->ItemCount(), 1);
}

TEST_F(PoolFixture, AHandlerThatRemovesAnotherItemDuringTheTickDoesNotReachIt) {
  pool->AddItem(1, 50, TNotifyEvent(&rec, &Recorder::RemoveSecond));
  pool->AddItem(2, 50, TNotifyEvent(&rec, &Recorder::Second));
  // Item 1 has its turn first, so item 2 is gone before its own in tick 1. Ticks 2 and 3 call
  // RemoveItem(2) again with no such item, which has to pass without an exception.
  Ticks(3);
  EXPECT_EQ(rec.first.size(), 3u);
  EXPECT_TRUE(rec.second.empty());
  EXPECT_EQ(pool->ItemCount(), 1);
}

TEST_F(PoolFixture, AnItemAddedByAHandlerFirstFiresOnTheNextTick) {
  pool->AddItem(1, 50, TNotifyEvent(&rec, &Recorder::ReplaceSecond));
  pool->AddItem(2, 50, TNotifyEvent(&rec, &Recorder::Second));
  Ticks(3);  // ticks 1 .. 3; item 3 comes in during tick 1
  EXPECT_TRUE(rec.second.empty());
  // With 50 / 50 = 1 as its period, item 3 would be due in tick 1 too, but a running tick leaves
  // out items added meanwhile. Telling items apart by address alone could mistake it for item 2.
  EXPECT_EQ(rec.third, (std::vector<int>{2, 3}));
}

// Fails every window creation of this thread while it lives.
struct NoNewWindows {
  static LRESULT CALLBACK Refuse(int code, WPARAM w, LPARAM l) {
    // A non-zero answer to HCBT_CREATEWND makes the window creation fail; other codes go on down
    // the hook chain.
    return code == HCBT_CREATEWND ? 1 : CallNextHookEx(nullptr, code, w, l);
  }
  HHOOK hook = SetWindowsHookExA(WH_CBT, Refuse, nullptr, GetCurrentThreadId());
  ~NoNewWindows() { UnhookWindowsHookEx(hook); }
};

TEST_F(PoolFixture, NoHiddenWindowMeansNoTimerAndAnError) {
  {
    NoNewWindows refuse;
    ASSERT_NE(refuse.hook, nullptr);
    try {
      // The fixture made the pool before the hook was set, so the window must be created on demand
      // here. A failed call may leave no item behind, since identifier 1 is added again below and
      // would then be a duplicate.
      pool->AddItem(1, 50, TNotifyEvent(&rec, &Recorder::First));
      ADD_FAILURE() << "no error without a window";
    } catch (const EOutOfResources& e) {
      EXPECT_STREQ(e.what(), "Nicht genügend Systemressourcen");
    }
    EXPECT_EQ(pool->Window(), nullptr);
    EXPECT_FALSE(pool->Running());
    EXPECT_EQ(pool->ItemCount(), 0);
  }
  // Once windows can be made again the pool works.
  pool->AddItem(1, 50, TNotifyEvent(&rec, &Recorder::First));
  EXPECT_NE(pool->Window(), nullptr);
  EXPECT_TRUE(pool->Running());
}

TEST(TimerPoolFailure, AFailingHandlerIsReportedOnceAndStopsThePool) {
  // An exception object, and anything else thrown: both are reported with their text.
  struct Case {
    void (Recorder::*handler)(TObject*);
    const char* text;
  } cases[] = {{&Recorder::Throw, "handler failed."},  // the handler adds the full stop
               {&Recorder::ThrowOther, "(Unbekannt)"}};  // no full stop after ")"
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    qv_test::DialogRecorder dialogs;
    std::unique_ptr<TDCRTimerPool> pool{new TDCRTimerPool(nullptr, 50)};
    Recorder rec;
    rec.pool = pool.get();
    pool->AddItem(1, 50, TNotifyEvent(&rec, c.handler));
    pool->AddItem(2, 50, TNotifyEvent(&rec, &Recorder::Second));
    ASSERT_NE(pool->Window(), nullptr);
    // Sent straight to the window procedure, so the failure has been reported by the time the call
    // returns. Item 1 throws before item 2 gets its turn, which keeps second empty.
    SendMessageA(pool->Window(), WM_TIMER, 1, 0);
    EXPECT_EQ(rec.throws, 1);
    ASSERT_EQ(dialogs.Texts.size(), 1u);
    EXPECT_EQ(dialogs.Texts[0], c.text);
    EXPECT_TRUE(pool->InTick()) << "the in-tick flag stays set";
    for (int i = 0; i < 3; ++i) SendMessageA(pool->Window(), WM_TIMER, 1, 0);
    EXPECT_EQ(rec.throws, 1) << "the pool fires nothing more";
    EXPECT_TRUE(rec.second.empty());
    EXPECT_EQ(dialogs.Texts.size(), 1u) << "and reports nothing more";
    // Still a pool: its items go and it is freed as usual.
    pool->RemoveItem(1);
    pool->RemoveItem(2);
    EXPECT_EQ(pool->ItemCount(), 0);
    EXPECT_FALSE(pool->Running());
  }
}

TEST_F(PoolFixture, TheWindowTimerDrivesTheItems) {
  pool->AddItem(1, 100, TNotifyEvent(&rec, &Recorder::First));
  // Real WM_TIMER messages drive the pool here. The checks use tick numbers, 2 and 4 for a period
  // of 100 / 50 = 2, not elapsed time, so late timer messages do not upset them.
  EXPECT_TRUE(qv_test::PumpUntil([&] { return rec.first.size() >= 2; }));
  EXPECT_EQ(rec.first[0], 2);
  EXPECT_EQ(rec.first[1], 4);
}

TEST(TimerPool, TheBaseIntervalChangesOnlyWhileLoadingOrDesigning) {
  TDCRTimerPool pool(nullptr);
  EXPECT_EQ(pool.MinInterval(), 1000);
  pool.SetMinInterval(100);
  EXPECT_EQ(pool.MinInterval(), 1000) << "not under a running program";
  pool.SetDesigning(true);
  pool.SetMinInterval(100);
  EXPECT_EQ(pool.MinInterval(), 100);
  pool.SetMinInterval(0);
  EXPECT_EQ(pool.MinInterval(), 100) << "0 is no interval";
  pool.SetDesigning(false);
  pool.SetLoadingState(true);
  // Loading opens the setter just as designing does, and the value stays once the state is
  // cleared.
  pool.SetMinInterval(250);
  pool.SetLoadingState(false);
  EXPECT_EQ(pool.MinInterval(), 250);
}

TEST(TimerItem, NeedsAPool) {
  EXPECT_THROW(TDCRTimerItem(nullptr, 1), EInvalidOperation);
}

}  // namespace
}  // namespace qv::decor
