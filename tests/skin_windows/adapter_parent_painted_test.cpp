// Two requests every kind of adapter answers for its parent: "the parent has painted" (a
// control that held its paint back while the parent was preparing paints now) and "prepare
// your picture" (the adapter's cache is made for the window's present size).
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "gdi/messages/alpha_message.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/controls/buttons/button_wnd.h"
#include "windows/controls/edits/combo_box_wnd.h"
#include "windows/controls/edits/edit_wnd.h"
#include "windows/controls/lists/list_view_wnd.h"
#include "windows/scroll/scroll_wnd.h"
#include "windows/controls/tabs/tab_control_wnd.h"
#include "windows/controls/bars/tool_bar_wnd.h"
#include "windows/controls/lists/tree_view_wnd.h"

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

// Paint messages sent to one window, whoever answers them.
HWND g_watched = nullptr;
int g_paints = 0;
LRESULT CALLBACK CountPaints(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* c = reinterpret_cast<const CWPSTRUCT*>(LParam);
  if (Code == HC_ACTION && c && c->hwnd == g_watched &&
      (c->message == WM_PAINT || c->message == WM_NCPAINT || c->message == WM_ERASEBKGND))
    ++g_paints;
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// An adapter's own skin data has no parent to wait for: a control that held its paint back
// lets the mark go when its parent has painted, and paints (at once or through its update
// region). Asked while the mark was still set, the data would report "preparing" because of
// the mark alone and the control would stay unpainted for good (its scroll bars too).
TEST_F(ParentRequestTest, AControlThatHeldItsPaintBackPaintsWhenTheParentHasPainted) {
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &CountPaints, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  for (const Kind& k : Kinds()) {
    if (std::string(k.Name) == "tab control") continue;  // its skin section decides; tested with the page control
    SCOPED_TRACE(k.Name);
    HWND w = nullptr;
    TacMainWnd* a = Make(k, w);
    ASSERT_NE(a, nullptr);
    UpdateWindow(w);
    a->SkinData->Hold(kHoldParent);
    ASSERT_TRUE(a->SkinData->Preparing());
    ValidateRect(w, nullptr);
    g_watched = w;
    g_paints = 0;
    SendAlphaCmd(w, AC_PARENTPAINTED, 0);
    g_watched = nullptr;
    EXPECT_FALSE(a->SkinData->HeldBack()) << "still held back after the parent has painted";
    RECT dirty{};
    EXPECT_TRUE(g_paints > 0 || GetUpdateRect(w, &dirty, FALSE)) << "not repainted";
    a->SkinData->ReleaseHold();
    Drop(w, a);
  }
  UnhookWindowsHookEx(hook);
}

// The scroll bars of a scroll adapter: held back while its data prepared (the frame paint
// asks), painted again once the parent has painted.
TEST_F(ParentRequestTest, HeldBackScrollBarsArePaintedAfterTheParentHasPainted) {
  HWND w = nullptr;
  TacMainWnd* a = Make(Kinds()[1], w);
  ASSERT_NE(a, nullptr);
  auto* scroll = dynamic_cast<TacScrollWnd*>(a);
  ASSERT_NE(scroll, nullptr);
  for (int i = 0; i < 40; ++i) SendMessageA(w, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("line"));
  a->SkinData->Hold(kHoldParent);
  SendMessageA(w, WM_NCPAINT, 1, 0);  // held back: the frame paint leaves the mark on
  ASSERT_TRUE(a->SkinData->HeldBack());
  SendAlphaCmd(w, AC_PARENTPAINTED, 0);
  EXPECT_FALSE(a->SkinData->HeldBack());
  Pump(30);
  EXPECT_FALSE(a->SkinData->HeldBack()) << "the next frame paint held the bars back again";
  Drop(w, a);
}

TEST_F(ParentRequestTest, PreparingThePictureMakesTheCacheOfTheWindowsSize) {
  for (const Kind& k : Kinds()) {
    // The button and the tab control build their pictures when they paint; the tool bar
    // when it paints its frame. A bare scroll window leaves the request to the window's own
    // procedure (a form's provider or a dialog keeps a picture of its own kind).
    const std::string name = k.Name;
    if (name == "button" || name == "tab control" || name == "tool bar" || name == "scroll window") continue;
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
