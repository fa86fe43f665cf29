// Components that do not hear their siblings: the owner passes them over when it announces
// an insert or a removal, so that an owner of n such components is filled and emptied with
// work in proportion to n, while every other component hears what it heard before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/component.h"

namespace {

using namespace qv;

// Counts the notifications it is given and records them by name.
class TQsListener : public TComponent {
 public:
  // Named before it joins its owner, so that the owner announces it by its name.
  TQsListener(TComponent* AOwner, const std::string& AName, std::vector<std::string>* Log)
      : TComponent(nullptr), log_(Log) {
    SetName(AName);
    if (AOwner) AOwner->InsertComponent(this);
  }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    ++count;
    if (log_) log_->push_back(Name() + (Operation == TOperation::opInsert ? " +" : " -") + AComponent->Name());
  }
  void Quiet(bool v) { SetHearsSiblings(!v); }
  long count = 0;

 private:
  std::vector<std::string>* log_;
};

// An item of a long list: hears nothing of its siblings, but counts what reaches it.
class TQsItem : public TQsListener {
 public:
  TQsItem(TComponent* AOwner, const std::string& AName, std::vector<std::string>* Log)
      : TQsListener(AOwner, AName, Log) {
    Quiet(true);
  }
};

TEST(ComponentQuietSiblings, QuietComponentsAreNotToldButAreAnnounced) {
  std::vector<std::string> log;
  auto* owner = new TQsListener(nullptr, "Owner", &log);
  auto* a = new TQsListener(owner, "A", &log);
  auto* q = new TQsItem(owner, "Q", &log);
  log.clear();
  auto* b = new TQsListener(owner, "B", &log);
  // The quiet one hears nothing; the others and the owner hear of B.
  EXPECT_EQ(log, (std::vector<std::string>{"A +B", "Owner +B"}));
  log.clear();
  auto* q2 = new TQsItem(owner, "Q2", &log);
  // A quiet newcomer is still announced to those who listen.
  EXPECT_EQ(log, (std::vector<std::string>{"A +Q2", "B +Q2", "Owner +Q2"}));
  log.clear();
  Free(b);
  EXPECT_EQ(log, (std::vector<std::string>{"A -B", "Owner -B"}));
  log.clear();
  Free(q2);
  EXPECT_EQ(log, (std::vector<std::string>{"A -Q2", "Owner -Q2"}));
  EXPECT_EQ(q->count, 0);
  ASSERT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(0), a);
  EXPECT_EQ(owner->Components(1), q);
  Free(owner);
}

TEST(ComponentQuietSiblings, AComponentHearingAgainHearsInItsOwnersOrder) {
  std::vector<std::string> log;
  auto* owner = new TQsListener(nullptr, "Owner", &log);
  new TQsListener(owner, "A", &log);
  auto* m = new TQsItem(owner, "M", &log);
  new TQsListener(owner, "Z", &log);
  m->Quiet(false);
  log.clear();
  new TQsListener(owner, "N", &log);
  EXPECT_EQ(log, (std::vector<std::string>{"A +N", "M +N", "Z +N", "Owner +N"}));
  Free(owner);
}

TEST(ComponentQuietSiblings, FreeNotificationsStillReachQuietComponents) {
  std::vector<std::string> log;
  auto* owner = new TQsListener(nullptr, "Owner", &log);
  auto* q = new TQsItem(owner, "Q", &log);
  auto* other = new TQsListener(nullptr, "Other", &log);
  other->FreeNotification(q);
  log.clear();
  Free(other);
  EXPECT_EQ(log, (std::vector<std::string>{"Q -Other"}));
  Free(owner);
}

TEST(ComponentQuietSiblings, AQuietComponentMovedToAnotherOwnerStaysQuiet) {
  std::vector<std::string> log;
  auto* first = new TQsListener(nullptr, "First", &log);
  auto* second = new TQsListener(nullptr, "Second", &log);
  auto* q = new TQsItem(first, "Q", &log);
  second->InsertComponent(q);
  EXPECT_EQ(first->ComponentCount(), 0);
  log.clear();
  new TQsListener(second, "B", &log);
  EXPECT_EQ(log, (std::vector<std::string>{"Second +B"}));
  Free(first);
  Free(second);
}

// The work of filling and emptying an owner: the notifications given grow with the number
// of components, not with its square.
TEST(ComponentQuietSiblings, FillingAndFreeingAnOwnerOfQuietItemsIsLinear) {
  auto* owner = new TQsListener(nullptr, "Owner", nullptr);
  auto* watcher = new TQsListener(owner, "Watcher", nullptr);
  const int n = 5000;
  std::vector<TQsItem*> items;
  for (int i = 0; i < n; ++i) items.push_back(new TQsItem(owner, "", nullptr));
  EXPECT_EQ(watcher->count, n);
  EXPECT_EQ(owner->count, n + 1);  // and the watcher's own arrival
  // Freed one by one, first ones first, and then the rest with the owner.
  for (int i = 0; i < n / 2; ++i) Free(items[static_cast<size_t>(i)]);
  EXPECT_EQ(watcher->count, n + n / 2);
  long itemNotifications = 0;
  for (size_t i = n / 2; i < items.size(); ++i) itemNotifications += items[i]->count;
  EXPECT_EQ(itemNotifications, 0);
  EXPECT_EQ(owner->ComponentCount(), 1 + n - n / 2);
  Free(owner);
}

}  // namespace
