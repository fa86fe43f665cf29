// The decorative labels under the real mouse: OnMouseEnter when the cursor comes, OnMouseExit
// when it goes, nothing for a disabled label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/gui_test_support.h"
#include "gui/dcr_simple_label.h"
#include "startup/decor_startup.h"
#include "gui/input/mouse_tracking.h"

namespace qv::decor {
namespace {

// Both labels share this recorder; the sender's name in each line tells them apart, and the list
// keeps the order.
struct Events : qv::TObject {
  std::vector<std::string> Seen;
  void Enter(qv::TObject* s) { Seen.push_back(static_cast<qv::TControl*>(s)->Name() + " enter"); }
  void Exit(qv::TObject* s) { Seen.push_back(static_cast<qv::TControl*>(s)->Name() + " exit"); }
};

TEST(DecorLabelMouseTest, EnterAndExitUnderTheRealMouse) {
  qv_test::DialogRecorder dialogs;
  SetCursorPos(0, 0);
  auto* form = qv::Create<qv::TForm>(nullptr);
  form->SetBorderStyle(qv::bsNone);
  form->SetBounds(100, 100, 300, 200);
  Events events;
  qv::TControl* labels[2] = {};
  for (int i = 0; i < 2; ++i) {
    auto* l = qv::Create<TDCRSimpleLabel>(form);
    l->SetName(i == 0 ? "Active" : "Disabled");
    l->SetParent(form);
    l->SetAutoSize(false);
    l->SetBounds(10, 10 + 60 * i, 150, 40);
    l->SetCaption("Quorvel");
    l->OnMouseEnter = qv::TNotifyEvent(&events, &Events::Enter);
    l->OnMouseExit = qv::TNotifyEvent(&events, &Events::Exit);
    labels[i] = l;
  }
  labels[1]->SetEnabled(false);
  form->Show();
  qv_test::PumpPending();
  // Gives true once the expected control is reported under the cursor; null stands for a point off
  // the form.
  auto moveTo = [&](int x, int y, qv::TControl* expected) {
    SetCursorPos(x, y);
    return qv_test::PumpUntil([&] { return qv::MouseControl() == expected; }, 3000);
  };
  EXPECT_TRUE(moveTo(100 + 50, 100 + 30, labels[0]));
  // The form's corner is at (100, 100) and the second label spans y 70 to 110 in it, so y 90 hits
  // it. The disabled label is still found under the mouse although it raises no events.
  EXPECT_TRUE(moveTo(100 + 50, 100 + 90, labels[1]));
  EXPECT_TRUE(moveTo(100 + 250, 100 + 150, form));
  EXPECT_TRUE(moveTo(5, 5, nullptr));
  EXPECT_EQ(events.Seen, (std::vector<std::string>{"Active enter", "Active exit"}));
  // Freed while the recorder its labels are bound to is still alive.
  qv::Free(form);
  qv_test::PumpPending();
}

}  // namespace
}  // namespace qv::decor
