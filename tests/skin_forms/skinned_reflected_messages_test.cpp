// The skinned controls read the structures of the reflected notifications (owner drawing,
// measuring, notifications): the numbers sent from another thread or posted, with a made-up
// pointer, reach none of them, skinned or not.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "forms/controls/skinned_bit_btn.h"
#include "forms/controls/skinned_button.h"
#include "forms/controls/skinned_combo_box.h"
#include "forms/controls/skinned_edit.h"
#include "gui/messages/messages.h"
#include "skinned_controls_fixture.h"
#include "support/reflect_spy.h"

namespace qv::skin::test_controls {
namespace {

constexpr LPARAM kBogus = 0x10;  // no structure of this process
const UINT kPointerMessages[] = {CN_DRAWITEM, CN_MEASUREITEM, CN_NOTIFY, CN_COMPAREITEM, CN_DELETEITEM};

using qv_test::TReflectSpy;

class SkinnedReflectedMessagesTest : public SkinnedControlTest {
 protected:
  // Sends from a thread of its own while this thread serves the send; -1 when it was not
  // delivered at all.
  LRESULT SendFromAnotherThread(HWND Wnd, UINT Msg) {
    std::atomic<bool> done{false};
    LRESULT result = -1;
    std::thread sender([&] {
      DWORD_PTR answer = 0;
      if (SendMessageTimeoutA(Wnd, Msg, 0, kBogus, SMTO_NORMAL, 5000, &answer)) result = static_cast<LRESULT>(answer);
      done = true;
    });
    const DWORD start = GetTickCount();
    while (!done && GetTickCount() - start < 10000) {
      Pump();
      Sleep(1);
    }
    sender.join();
    return result;
  }
  std::vector<TWinControl*> AddControls() {
    std::vector<TWinControl*> v{Create<TsButton>(form), Create<TsBitBtn>(form), Create<TsEdit>(form),
                                Create<TsComboBox>(form)};
    int top = 5;
    for (TWinControl* c : v) {
      c->SetParent(form);
      c->SetBounds(5, top, 120, 24);
      c->HandleNeeded();
      top += 30;
    }
    return v;
  }
};

TEST_F(SkinnedReflectedMessagesTest, SentFromAnotherThreadTheyAreAnsweredZeroSkinnedOrNot) {
  std::vector<TWinControl*> controls = AddControls();
  form->Show();
  Pump();
  for (bool skinned : {true, false}) {
    SCOPED_TRACE(skinned ? "skinned" : "without a skin");
    if (!skinned) {
      Free(manager);  // the classic drawing reads the structure too
      manager = nullptr;
      Pump();
    }
    for (TWinControl* c : controls) {
      SCOPED_TRACE(c->ClassName());
      TReflectSpy spy(c);
      for (UINT msg : kPointerMessages) {
        SCOPED_TRACE(msg);
        EXPECT_EQ(SendFromAnotherThread(c->Handle(), msg), 0);
      }
      EXPECT_TRUE(spy.Seen.empty());
    }
  }
  form->Hide();
}

TEST_F(SkinnedReflectedMessagesTest, PostedOnesNeverReachTheControls) {
  std::vector<TWinControl*> controls = AddControls();
  form->Show();
  Pump();
  std::vector<std::unique_ptr<TReflectSpy>> spies;
  for (TWinControl* c : controls) spies.push_back(std::make_unique<TReflectSpy>(c));
  for (TWinControl* c : controls) {
    const HWND wnd = c->Handle();
    for (UINT msg : kPointerMessages) {
      std::thread poster([&] { PostMessageA(wnd, msg, 0, kBogus); });
      poster.join();
      PostMessageA(wnd, msg, 0, kBogus);
    }
  }
  Pump();
  for (auto& spy : spies) EXPECT_TRUE(spy->Seen.empty());
  spies.clear();
  // Still alive and answering the class library's own hand-on.
  MEASUREITEMSTRUCT mis{};
  EXPECT_EQ(controls[0]->Perform(CN_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)), 1);
  EXPECT_EQ(mis.itemHeight, static_cast<UINT>(controls[0]->Height()));
  form->Hide();
}

}  // namespace
}  // namespace qv::skin::test_controls
