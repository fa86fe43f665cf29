// The poll interval's drop-down list on the settings form, with the window adapters as the
// program starts them: a long list is skinned, and a choice in it is what "OK" stores.
#include <string>

#include "admin_fixture.h"
#include "forms/controls/skinned_combo_box.h"
#include "support/message_pump.h"
#include "windows/controls/edits/combo_list_wnd.h"
#include "windows/base/adapter_base.h"
#include "windows/adoption/window_adapters.h"

using admin::Form2;

namespace {

void PumpFor(DWORD ms) { qv_test::PumpMessages(ms); }

class IntervalListTest : public AdminFormsTest {
 protected:
  void SetUp() override {
    AdminFormsTest::SetUp();
    qv::skin::InitWindowAdapters();
  }
  void TearDown() override {
    AdminFormsTest::TearDown();
    qv::skin::DoneWindowAdapters();
  }
};

TEST_F(IntervalListTest, LongIntervalListIsSkinnedAndAClickInItReachesTime) {
  CreateForms();
  Form2->Show();
  PumpFor(100);
  auto* box = dynamic_cast<qv::skin::TsComboBox*>(Form2->sComboBox1);
  ASSERT_NE(box, nullptr);
  HWND list = box->ListBoxWnd();
  ASSERT_TRUE(list);
  // The box draws its list only while it has the focus.
  SetForegroundWindow(Form2->Handle());
  SetFocus(box->Handle());
  PumpFor(50);
  ASSERT_TRUE(box->Focused());

  // As stored, the 13 intervals fit the drop-down count: the list stays the system's.
  box->SetDroppedDown(true);
  PumpFor(100);
  EXPECT_EQ(GetPropA(list, qv::skin::kAdapterProp), nullptr);
  box->SetDroppedDown(false);
  PumpFor(50);

  // A shorter drop-down scrolls: the list is taken over when it is painted next.
  box->SetDropDownCount(8);
  box->SetDroppedDown(true);
  PumpFor(100);
  ASSERT_TRUE(box->DroppedDown());
  EXPECT_NE(GetPropA(list, qv::skin::kAdapterProp), nullptr);
  EXPECT_NE(dynamic_cast<qv::skin::TacComboListWnd*>(qv::skin::GetAdapter(list)), nullptr);

  // A click on an item chooses it and closes the list.
  const int index = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)) + 1;
  char text[32] = {};
  ASSERT_LT(SendMessageA(list, LB_GETTEXTLEN, index, 0), static_cast<LRESULT>(sizeof text));
  SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
  RECT item{};
  SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
  const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  SendMessageA(list, WM_MOUSEMOVE, 0, at);
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(list, WM_LBUTTONUP, 0, at);
  PumpFor(100);
  EXPECT_FALSE(box->DroppedDown());
  EXPECT_EQ(box->Text(), std::string(text));

  Click(Form2->sButton2);
  ASSERT_TRUE(messages.empty());
  EXPECT_EQ(Ini(StartFile("ADMIN.INI"), "TIME"), std::string(text));
}

}  // namespace
