// The mouse capture of a combo box's list after a press on the list's skinned scroll bar.
#include <gtest/gtest.h>

#include <string>

#include "skin_windows/adapter_fixture.h"
#include "windows/controls/edits/combo_list_wnd.h"

namespace qv::skin::test {
namespace {

class ComboListCaptureTest : public AdapterTest {
 protected:
  void TearDown() override {
    if (GetCapture()) ReleaseCapture();
    if (list) UnsubclassWnd(list->CtrlHandle, true, false, list);
    if (combo && IsWindow(combo)) SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    AdapterTest::TearDown();
  }
  HWND combo = nullptr;
  TacMainWnd* list = nullptr;
};

// An open drop-down list holds the mouse for its combo box: a scroll on its bar leaves it
// there, or a click outside the list would no longer close it. A simple list is always
// open and lets the mouse go.
TEST_F(ComboListCaptureTest, ADropDownListKeepsTheMouseAfterAScrollOnItsBar) {
  LoadSkin();
  struct Case {
    const char* Name;
    DWORD Style;
    bool Simple;
    bool KeepsMouse;
  } cases[] = {{"drop-down list", CBS_DROPDOWNLIST, false, true}, {"simple list", CBS_SIMPLE, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | c.Style, 20, 20, 150, 160, top,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(combo);
    for (int i = 0; i < 40; ++i) {
      const std::string s = "item " + std::to_string(i);
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    ShowWindow(top, SW_SHOWNOACTIVATE);
    if (!c.Simple) SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    const HWND lw = info.hwndList;
    ASSERT_TRUE(lw);
    ASSERT_TRUE(IsWindowVisible(lw));
    auto* la = TacComboListWnd::CreateEx(lw, nullptr, manager, "EDIT", true, c.Simple);
    list = la;
    ASSERT_FALSE(la->Released);
    ASSERT_TRUE(la->BarShown(1)) << "the list has no vertical bar to press";
    // The list holds the mouse as an open list does.
    SetCapture(lw);

    RECT bar{};
    la->GetVertBarRect(bar);
    const POINT down{bar.left + (bar.right - bar.left) / 2, bar.bottom - 3};
    SendMessageA(lw, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(down.x, down.y));
    ASSERT_EQ(GetCapture(), lw) << "the press on the bar holds the mouse";
    // Taking the mouse the list already holds does not end the operation.
    ASSERT_EQ(ScrollOperation().OperatedWnd, lw) << "the press started no operation";
    POINT client = down;
    ScreenToClient(lw, &client);
    SendMessageA(lw, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    EXPECT_EQ(GetCapture() == lw, c.KeepsMouse);
    EXPECT_EQ(ScrollOperation().OperatedWnd, nullptr) << "the operation is over";

    if (GetCapture()) ReleaseCapture();
    UnsubclassWnd(lw, true, false, list);
    if (!c.Simple) SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    DestroyWindow(combo);
    combo = nullptr;
  }
}

}  // namespace
}  // namespace qv::skin::test
