// Which list holds an item: an item's List() always names the list whose items hold it, however
// items join (added, moved, copied, read) and however items and lists are freed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classes/component.h"
#include "gui/lists/dcr_string_list.h"
#include "platform/gui_test_support.h"
#include "classes/streams.h"

namespace qv::decor {
namespace {

// Every item of the list names the list, and the list names its parent for it.
void ExpectHoldsItsItems(TDCRStringList& list, const std::string& what) {
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.Items(i)->List(), &list) << what << ", item " << i;
    EXPECT_EQ(list.Items(i)->GetParentComponent(), &list) << what << ", item " << i;
    EXPECT_EQ(list.IndexOf(list.Items(i)), i) << what << ", item " << i;
  }
}

std::vector<std::string> Descriptions(const TDCRItemOwner& list) {
  std::vector<std::string> d;
  for (int i = 0; i < list.Count(); ++i) d.push_back(list.Items(i)->Description());
  return d;
}

TEST(ListMembership, EveryWayOfJoiningLeavesTheItemInOneListOnly) {
  struct Case {
    const char* name;
    // Fills `to` (which holds "old") from `from` (which holds "a" and "b"); what both then hold.
    std::function<void(TDCRStringList& from, TDCRStringList& to)> join;
    std::vector<std::string> from, to;
  } cases[] = {
      {"a new item added", [](TDCRStringList&, TDCRStringList& to) { to.Add()->SetDescription("c"); }, {"a", "b"}, {"old", "c"}},
      {"an item moved from the other list", [](TDCRStringList& from, TDCRStringList& to) { to.Add(from.Items(0)); },
       {"b"}, {"old", "a"}},
      {"an item added twice to the same list",
       [](TDCRStringList& from, TDCRStringList&) { from.Add(from.Items(0)); }, {"a", "b"}, {"old"}},
      {"the other list assigned", [](TDCRStringList& from, TDCRStringList& to) { to.Assign(&from); }, {"a", "b"},
       {"a", "b"}},
      {"the other list's stream read",
       [](TDCRStringList& from, TDCRStringList& to) {
         TMemoryStream m;
         from.SaveToStream(&m, true);
         m.SetPosition(0);
         to.LoadFromStream(&m, true);
       },
       {"a", "b"}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    TDCRStringList from(nullptr), to(nullptr);
    from.Add()->SetDescription("a");
    from.Add()->SetDescription("b");
    to.Add()->SetDescription("old");
    c.join(from, to);
    EXPECT_EQ(Descriptions(from), c.from) << c.name;
    EXPECT_EQ(Descriptions(to), c.to) << c.name;
    ExpectHoldsItsItems(from, c.name);
    ExpectHoldsItsItems(to, c.name);
    for (int i = 0; i < to.Count(); ++i) EXPECT_EQ(from.IndexOf(to.Items(i)), -1) << c.name;
  }
}

// Items read from a layout are owned by the form and held by the list: the form frees them and
// the list in any order, and whatever is freed first leaves no trace in what remains.
TEST(ListMembership, ItemsAndTheirListAreFreedInAnyOrder) {
  enum Order { ItemsFirst, ListFirst, OneItemThenTheList, ListCleared, FormFreesAll };
  const char* names[] = {"items first", "list first", "one item, then the list", "list cleared", "form frees all"};
  for (Order order : {ItemsFirst, ListFirst, OneItemThenTheList, ListCleared, FormFreesAll}) {
    const char* name = names[order];
    TComponent* form = Create<TComponent>(nullptr);
    auto* list = Create<TDCRStringList>(form);
    std::vector<TDCRListItem*> items;
    for (const char* d : {"a", "b", "c"}) {
      auto* item = Create<TDCRStringListItem>(form);
      item->SetDescription(d);
      item->SetParentComponent(list);
      items.push_back(item);
    }
    ASSERT_EQ(list->Count(), 3) << name;
    ExpectHoldsItsItems(*list, name);
    switch (order) {
      case ItemsFirst:
        Free(items[1]);
        EXPECT_EQ(Descriptions(*list), (std::vector<std::string>{"a", "c"})) << name;
        Free(items[0]);
        Free(items[2]);
        EXPECT_EQ(list->Count(), 0) << name;
        EXPECT_EQ(form->ComponentCount(), 1) << name;
        break;
      case ListFirst:
        Free(list);  // the list frees the items it holds
        EXPECT_EQ(form->ComponentCount(), 0) << name;
        break;
      case OneItemThenTheList:
        Free(items[2]);
        ExpectHoldsItsItems(*list, name);
        Free(list);
        EXPECT_EQ(form->ComponentCount(), 0) << name;
        break;
      case ListCleared:
        list->Clear();
        EXPECT_EQ(list->Count(), 0) << name;
        EXPECT_EQ(form->ComponentCount(), 1) << name;
        break;
      case FormFreesAll:
        break;
    }
    Free(form);
  }
}

// An item moved to another list leaves the first: freeing the first list or the item later
// touches only the list that holds it.
TEST(ListMembership, AMovedItemIsFreedFromTheListThatHoldsIt) {
  TComponent* form = Create<TComponent>(nullptr);
  auto* first = Create<TDCRStringList>(form);
  auto* second = Create<TDCRStringList>(form);
  auto* item = Create<TDCRStringListItem>(form);
  first->Add(item);
  second->Add(item);
  EXPECT_EQ(first->Count(), 0);
  ASSERT_EQ(second->Count(), 1);
  EXPECT_EQ(item->List(), second);
  Free(first);  // holds nothing now: the item stays
  ASSERT_EQ(second->Count(), 1);
  EXPECT_EQ(second->Items(0), item);
  Free(item);
  EXPECT_EQ(second->Count(), 0);
  Free(form);
}

}  // namespace
}  // namespace qv::decor
