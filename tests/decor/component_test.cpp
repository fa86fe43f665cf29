// The change-notifying bases: update counting and the controller's clients.
#include <gtest/gtest.h>

#include <vector>

#include "gui/dcr_component.h"

namespace qv::decor {
namespace {

// Keeps each sender rather than a bare count, so a test can check both how often a notification
// came and which object it names as its source.
class Log : public TObject {
 public:
  void Changed(TObject* s) { events.push_back(s); }
  std::vector<TObject*> events;
};

// Several clients append to one shared vector, so its contents show the order of the calls across
// them. The vector must outlive the clients that write to it.
struct Client : TDCRControllerClient {
  explicit Client(std::vector<int>* order, int id) : order(order), id(id) {}
  void ControllerChanged(TDCRBaseController*) override { order->push_back(id); }
  std::vector<int>* order;
  int id;
};

TEST(CustomComponent, ChangeWaitsForTheLastEndUpdateThatNotifies) {
  TDCRCustomComponent c(nullptr);
  Log log;
  c.OnChange = TNotifyEvent(&log, &Log::Changed);
  EXPECT_EQ(c.FamilyIdent(), 22);
  c.BeginUpdate();
  c.BeginUpdate();
  c.Change();
  // This only lowers the depth from two to one, so asking for a notification has no effect yet.
  c.EndUpdate(true);
  EXPECT_TRUE(log.events.empty());
  c.EndUpdate(false);
  EXPECT_TRUE(log.events.empty()) << "the last EndUpdate asked for no notification";
  c.EndUpdate(true);  // below zero stays zero, and notifies
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0], &c);
  c.Changed();
  EXPECT_EQ(log.events.size(), 2u);
}

TEST(BaseController, TellsItsClientsInOrderAndLetsThemGo) {
  std::vector<int> order;
  // Both clients are declared outside the controller's block because the last check reads them
  // after the controller is gone.
  Client a(&order, 1), b(&order, 2);
  {
    TDCRBaseController ctl(nullptr);
    Log log;
    ctl.OnChange = TNotifyEvent(&log, &Log::Changed);
    ctl.RegisterClient(&a);
    ctl.RegisterClient(&b);
    ctl.RegisterClient(&a);  // once only
    EXPECT_EQ(ctl.ClientCount(), 2);
    ctl.Change();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(log.events.size(), 1u);
    ctl.BeginUpdate();
    // Inside an update the clients are held back as well as OnChange: the order list keeps its two
    // entries.
    ctl.Change();
    EXPECT_EQ(order.size(), 2u);
    ctl.EndUpdate(false);
    // Unregistering must also clear the client's own reference to the controller, and must leave
    // the other client's alone.
    ctl.UnregisterClient(&a);
    EXPECT_EQ(a.Controller(), nullptr);
    EXPECT_EQ(b.Controller(), &ctl);
  }
  EXPECT_EQ(b.Controller(), nullptr) << "the controller's destruction lets its clients go";
}

}  // namespace
}  // namespace qv::decor

namespace qv::decor {
namespace {

TEST(BaseController, IsNotInheritableUnlikeOtherComponents) {
  TComponent plain(nullptr);
  EXPECT_TRUE(plain.ComponentStyle() & csInheritable);
  TDCRBaseController controller(nullptr);
  EXPECT_FALSE(controller.ComponentStyle() & csInheritable);
  EXPECT_TRUE(controller.ComponentStyle() & csCheckPropAvail) << "only that flag goes";
}

}  // namespace
}  // namespace qv::decor
