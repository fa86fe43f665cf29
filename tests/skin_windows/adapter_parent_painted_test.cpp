// Two requests every kind of adapter answers for its parent: "the parent has painted" (a
// control that held its paint back while the parent was preparing paints now) and "prepare
// your picture" (the adapter's cache is made for the window's present size).
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "gdi/alpha_message.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/button_wnd.h"
#include "windows/combo_box_wnd.h"
#include "windows/edit_wnd.h"
#include "windows/list_view_wnd.h"
#include "windows/scroll_wnd.h"
#include "windows/tab_control_wnd.h"
#include "windows/tool_bar_wnd.h"
#include "windows/tree_view_wnd.h"

namespace qv::skin::test {
namespace {

using AdapterMaker = std::function<TacMainWnd*(HWND, TsSkinManager*)>;
template <class T>
AdapterMaker Maker(const char* Section, bool Repaint = true) {
  return [Section, Repaint](HWND w, TsSkinManager* m) -> TacMainWnd* {
    return Create<T>(w, nullptr, m, std::string(Section), Repaint);
  };
}

struct Kind {
  const char* Name;
  const char* Class;
  DWORD Style;
  AdapterMaker Make;
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds{
      {"base adapter", "STATIC", 0, Maker<TacMainWnd>("CHECKBOX", false)},
      {"scroll window", "LISTBOX", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, Maker<TacScrollWnd>("EDIT")},
      {"edit", "EDIT", ES_MULTILINE | WS_VSCROLL, Maker<TacEditWnd>("EDIT")},
      {"combo box", "COMBOBOX", CBS_DROPDOWNLIST, Maker<TacComboBoxWnd>("COMBOBOX")},
      {"list view", WC_LISTVIEWA, LVS_REPORT, Maker<TacListViewWnd>("EDIT")},
      {"tree view", WC_TREEVIEWA, TVS_HASLINES, Maker<TacTreeViewWnd>("EDIT")},
      {"button", "BUTTON", BS_PUSHBUTTON, Maker<TacBtnWnd>("BUTTON")},
      {"tab control", WC_TABCONTROLA, 0, Maker<TacTabControlWnd>("PAGECONTROL")},
      {"tool bar", TOOLBARCLASSNAMEA, CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, Maker<TacToolBarWnd>("BAR")},
  };
  return kinds;
}

class ParentRequestTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    LoadSkin();
    ShowWindow(top, SW_SHOWNOACTIVATE);
  }
  void TearDown() override {
    AdapterTest::TearDown();
  }
  // A window of the kind, 160 x 90, and its adapter.
  TacMainWnd* Make(const Kind& K, HWND& Wnd) {
    // On a parent that is not preparing (the test's window answers every command).
    if (!host) host = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 380, 300, top, nullptr, nullptr, nullptr);
    Wnd = CreateWindowExA(WS_EX_CLIENTEDGE, K.Class, "", WS_CHILD | WS_VISIBLE | K.Style, 10, 10, 160, 90, host, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
    if (!Wnd) return nullptr;
    TacMainWnd* a = K.Make(Wnd, manager);
    if (a && a->Released) {
      Free(a);
      return nullptr;
    }
    return a;
  }
  void Drop(HWND Wnd, TacMainWnd* A) {
    UnsubclassWnd(Wnd, true, false, A);
    DestroyWindow(Wnd);
  }

  HWND host = nullptr;
};

// The adapter's own skin data has no parent to wait for: it reports "preparing" exactly while
// its Updating flag is set, so a control still marked updating keeps waiting (no paint) even
// when its parent has painted; the tool bar lets the mark go and paints.
TEST_F(ParentRequestTest, AControlStillPreparingKeepsWaitingWhenTheParentHasPainted) {
  for (const Kind& k : Kinds()) {
    const std::string name = k.Name;
    if (name == "tab control") continue;  // its skin section decides; tested with the page control
    SCOPED_TRACE(k.Name);
    HWND w = nullptr;
    TacMainWnd* a = Make(k, w);
    ASSERT_NE(a, nullptr);
    UpdateWindow(w);
    a->SkinData->Updating = true;
    ASSERT_TRUE(a->SkinData->Preparing());
    ValidateRect(w, nullptr);
    SendAlphaCmd(w, AC_PARENTPAINTED, 0);
    if (name == "tool bar") {
      EXPECT_FALSE(a->SkinData->Updating);
    } else {
      EXPECT_TRUE(a->SkinData->Updating);
      RECT dirty{};
      EXPECT_FALSE(GetUpdateRect(w, &dirty, FALSE)) << "repainted while still preparing";
    }
    a->SkinData->Updating = false;
    Drop(w, a);
  }
}

TEST_F(ParentRequestTest, PreparingThePictureMakesTheCacheOfTheWindowsSize) {
  for (const Kind& k : Kinds()) {
    // The button and the tab control build their pictures when they paint; the tool bar
    // when it paints its frame.
    const std::string name = k.Name;
    if (name == "button" || name == "tab control" || name == "tool bar") continue;
    SCOPED_TRACE(k.Name);
    HWND w = nullptr;
    TacMainWnd* a = Make(k, w);
    ASSERT_NE(a, nullptr);
    RECT wr{};
    GetWindowRect(w, &wr);
    a->SkinData->CacheBmp.reset();
    a->SkinData->BgDirty = true;
    SendAlphaCmd(w, AC_PREPARECACHE, 0);
    ASSERT_TRUE(a->SkinData->CacheBmp);
    EXPECT_EQ(a->SkinData->CacheBmp->Width(), wr.right - wr.left);
    EXPECT_EQ(a->SkinData->CacheBmp->Height(), wr.bottom - wr.top);
    Drop(w, a);
  }
}

}  // namespace
}  // namespace qv::skin::test
