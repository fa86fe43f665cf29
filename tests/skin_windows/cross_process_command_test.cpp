// The command message has a fixed id: any program on the desktop can send it to any of our
// windows, with any LParam. Its pointer-carrying sub-commands must never reach memory then.
// A helper process sends each of them to every kind of skinned window (every window adapter
// on a window of the system and on a control of the class library, a skinned form and the
// skinned controls), once with the address of a bait record of this process and once with
// the skin manager's address; the bait must stay as it was, the windows must stay skinned
// and alive.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "adapter_fixture.h"
#include "foreign_sender.h"
#include "forms/provider/skin_provider.h"
#include "forms/controls/skinned_button.h"
#include "forms/controls/skinned_check_box.h"
#include "forms/controls/skinned_combo_box.h"
#include "forms/controls/skinned_edit.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/bars/tool_bar.h"
#include "gui/edits/edit.h"
#include "windows/controls/buttons/button_wnd.h"
#include "windows/controls/buttons/check_box_wnd.h"
#include "windows/controls/edits/combo_box_wnd.h"
#include "windows/dialogs/dialog_wnd.h"
#include "windows/controls/edits/edit_wnd.h"
#include "windows/controls/statics/group_box_wnd.h"
#include "windows/controls/lists/list_view_wnd.h"
#include "windows/menus/menu_wnd.h"
#include "windows/controls/statics/panel_wnd.h"
#include "windows/controls/edits/spin_wnd.h"
#include "windows/controls/statics/static_wnd.h"
#include "windows/controls/bars/status_bar_wnd.h"
#include "windows/controls/tabs/tab_control_wnd.h"
#include "windows/controls/bars/library_tool_bar_wnd.h"
#include "windows/controls/bars/tool_bar_wnd.h"
#include "windows/controls/bars/track_wnd.h"
#include "windows/controls/lists/tree_view_wnd.h"
#include "support/provider_test_access.h"

namespace qv::skin::test {
namespace {

std::vector<int> PointerSubCommands() {
  std::vector<int> cmds;
  for (int c = 1; c < 128; ++c)
    if (AlphaCmdCarriesPointer(static_cast<uint16_t>(c))) cmds.push_back(c);
  return cmds;
}

// Every pointer-carrying sub-command sent once to Wnd from another process with LParam; the
// number of sends the window answered.
int SendFromOtherProcess(HWND Wnd, LPARAM LParam) {
  std::string args = Hex(reinterpret_cast<uintptr_t>(Wnd)) + " " + Hex(static_cast<uintptr_t>(LParam));
  for (int c : PointerSubCommands()) args += " " + std::to_string(c);
  return RunForeignSender(args);
}

INT_PTR CALLBACK QuietDlgProc(HWND, UINT Msg, WPARAM, LPARAM) { return Msg == WM_INITDIALOG; }

HWND MakeDialog() {
  std::vector<DWORD> buf(64, 0);
  auto* t = reinterpret_cast<DLGTEMPLATE*>(buf.data());
  t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t->cx = 160;
  t->cy = 90;
  WORD* p = reinterpret_cast<WORD*>(t + 1);
  *p++ = 0;
  *p++ = 0;
  *p++ = 0;
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t, nullptr, &QuietDlgProc, 0);
}

struct Target {
  std::string Name;
  HWND Wnd;
  TsCommonData* Data;  // checked for state the sub-commands would set; may be nil
};

class CrossProcessCommandTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    LoadSkin();
    std::memset(bait, 0xCD, sizeof bait);
  }
  void TearDown() override {
    for (auto it = adapters.rbegin(); it != adapters.rend(); ++it) Free(*it);
    adapters.clear();
    if (dialog) DestroyWindow(dialog);
    if (form) Free(form);
    if (mdiForm) Free(mdiForm);
    form = mdiForm = nullptr;
    for (auto* d : datas) delete d;
    datas.clear();
    SkinnedForms().clear();
    AdapterTest::TearDown();
  }
  template <class A>
  void Adapt(const std::string& name, HWND wnd, const char* section) {
    ASSERT_TRUE(wnd) << name;
    A* a = Create<A>(wnd, nullptr, manager, section, false);
    ASSERT_FALSE(a->Released) << name;
    adapters.push_back(a);
    targets.push_back({name, wnd, a->SkinData});
  }
  // One window of every kind the adapters take.
  void MakeForeignWindows() {
    Adapt<TacBtnWnd>("button", Child("BUTTON", BS_PUSHBUTTON, 0, 0, 60, 22), "BUTTON");
    Adapt<TacCheckBoxWnd>("check box", Child("BUTTON", BS_AUTOCHECKBOX, 0, 24, 60, 22), "CHECKBOX");
    Adapt<TacGroupBoxWnd>("group box", Child("BUTTON", BS_GROUPBOX, 0, 48, 60, 40), "GROUPBOX");
    Adapt<TacEditWnd>("edit", Child("EDIT", 0, 70, 0, 60, 22), "EDIT");
    Adapt<TacEditWnd>("list box", Child("LISTBOX", 0, 70, 24, 60, 40), "EDIT");
    Adapt<TacComboBoxWnd>("combo box", Child("COMBOBOX", CBS_DROPDOWNLIST, 140, 0, 80, 120), "COMBOBOX");
    Adapt<TacStaticWnd>("static", Child("STATIC", SS_LEFT, 140, 30, 60, 20), "CHECKBOX");
    Adapt<TacEdgeWnd>("edged static", Child("STATIC", SS_ETCHEDHORZ, 140, 52, 60, 20), "EDIT");
    Adapt<TacLinkWnd>("link", Child("STATIC", SS_NOTIFY, 140, 74, 60, 20), "CHECKBOX");
    Adapt<TacSizerWnd>("size grip", Child("SCROLLBAR", SBS_SIZEGRIP, 230, 0, 16, 16), "CHECKBOX");
    Adapt<TacSpinWnd>("spin", Child(UPDOWN_CLASSA, 0, 230, 20, 16, 30), "SPEEDBUTTON_SMALL");
    Adapt<TacTrackWnd>("track bar", Child(TRACKBAR_CLASSA, 0, 250, 0, 100, 30), "TRACKBAR");
    Adapt<TacTabControlWnd>("tab control", Child(WC_TABCONTROLA, 0, 0, 100, 120, 60), "PAGECONTROL");
    Adapt<TacListViewWnd>("list view", Child(WC_LISTVIEWA, LVS_REPORT, 130, 100, 120, 60), "EDIT");
    Adapt<TacTreeViewWnd>("tree view", Child(WC_TREEVIEWA, 0, 260, 100, 100, 60), "EDIT");
    Adapt<TacToolBarWnd>("tool bar",
                         Child(TOOLBARCLASSNAMEA, CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0, 170, 200, 28),
                         "TOOLBAR");
    Adapt<TacStatusBarWnd>("status bar", Child(STATUSCLASSNAMEA, CCS_NOPARENTALIGN, 0, 200, 200, 20), "STATUSBAR");
    Adapt<TacTransPanelWnd>("dialog page", Child("#32770", 0, 210, 170, 80, 40), "CHECKBOX");
    Adapt<TacDlgPanelWnd>("panel window", PlainChild(), "PANEL");
    Adapt<TacMnuWnd>("menu window", PlainChild(), "MAINMENU");
    dialog = MakeDialog();
    Adapt<TacDialogWnd>("dialog", dialog, "DIALOG");
  }
  // A skinned form with skinned controls and controls of the class library under adapters.
  void MakeSkinnedForm() {
    form = Create<TForm>(Application);
    form->SetBounds(-3000, -3000, 420, 300);
    form->HandleNeeded();
    auto* provider = Create<TsSkinProvider>(form);
    Internals(provider).StartAdapter();
    targets.push_back({"skinned form", form->Handle(), provider->SkinData()});
    auto add = [&](TWinControl* c, int y) {
      c->SetParent(form);
      c->SetBounds(10, y, 120, 24);
      c->HandleNeeded();
    };
    auto* button = Create<TsButton>(form);
    add(button, 10);
    targets.push_back({"skinned button", button->Handle(), button->SkinData()});
    auto* check = Create<TsCheckBox>(form);
    add(check, 40);
    targets.push_back({"skinned check box", check->Handle(), check->SkinData()});
    auto* edit = Create<TsEdit>(form);
    add(edit, 70);
    targets.push_back({"skinned edit", edit->Handle(), edit->SkinData()});
    auto* combo = Create<TsComboBox>(form);
    add(combo, 100);
    targets.push_back({"skinned combo box", combo->Handle(), combo->SkinData()});

    // Controls of the class library: their adapters hook the control's WindowProc.
    auto* bar = Create<TToolBar>(form);
    bar->SetParent(form);
    bar->SetAlign(alNone);
    bar->SetBounds(150, 10, 200, 30);
    auto* tb = Create<TToolButton>(form);
    tb->SetParent(bar);
    bar->HandleNeeded();
    auto* barData = new TsCommonData(bar, true);
    datas.push_back(barData);
    auto* barAdapter = Create<TacLibraryToolBarWnd>(bar->Handle(), barData, manager, "PANEL", true);
    ASSERT_FALSE(barAdapter->Released);
    ASSERT_TRUE(barAdapter->HooksWindowProc());
    barData->UpdateIndexes();
    ASSERT_TRUE(barData->Skinned(true));
    adapters.push_back(barAdapter);
    targets.push_back({"tool bar of the class library", bar->Handle(), barData});
    auto* memo = Create<TMemo>(form);
    add(memo, 140);
    auto* memoData = new TsCommonData(memo, true);
    datas.push_back(memoData);
    auto* memoAdapter = Create<TacEditWnd>(memo->Handle(), memoData, manager, "EDIT", true);
    ASSERT_TRUE(memoAdapter->HooksWindowProc());
    memoData->UpdateIndexes();
    adapters.push_back(memoAdapter);
    targets.push_back({"memo of the class library", memo->Handle(), memoData});

    // The client window of an MDI parent gets its adapter from the parent's provider.
    mdiForm = Create<TForm>(Application);
    mdiForm->SetFormStyle(fsMDIForm);
    mdiForm->SetBounds(-3000, -3000, 300, 200);
    mdiForm->HandleNeeded();
    Create<TsSkinProvider>(mdiForm);
    mdiForm->Show();
    Pump(50);
    HWND client = mdiForm->ClientHandle();
    ASSERT_TRUE(client && GetAdapter(client));
    targets.push_back({"MDI client", client, GetAdapter(client)->SkinData});
  }
  void ExpectUntouched(const Target& t, const std::vector<std::string>& sections) {
    for (size_t i = 0; i < sizeof bait; ++i)
      if (bait[i] != 0xCD) {
        ADD_FAILURE() << t.Name << ": byte " << i << " of the bait was written";
        std::memset(bait, 0xCD, sizeof bait);
        break;
      }
    ASSERT_TRUE(IsWindow(t.Wnd)) << t.Name;
    EXPECT_EQ(SendOwnMessage(t.Wnd, SM_ALPHACMD, AlphaWParam(AC_QUERYSKINNED), 0), 1) << t.Name;
    if (t.Data) {
      EXPECT_EQ(t.Data->PrintingDC, nullptr) << t.Name;
      EXPECT_EQ(t.Data->SkinSection(), sections[&t - targets.data()]) << t.Name;
      EXPECT_EQ(t.Data->GetSkinManager(), manager) << t.Name;
    }
  }
  void SendToAll(LPARAM lparam) {
    std::vector<std::string> sections;
    for (auto& t : targets) sections.push_back(t.Data ? t.Data->SkinSection() : "");
    const int expected = static_cast<int>(PointerSubCommands().size());
    for (auto& t : targets) {
      EXPECT_EQ(SendFromOtherProcess(t.Wnd, lparam), expected) << t.Name << ": not every send was answered";
      ExpectUntouched(t, sections);
    }
  }

  // Laid out like the records the sub-commands point to, filled with a pattern that no
  // handler writes; a handler that reads it as an object reads garbage pointers.
  alignas(16) unsigned char bait[4096];
  std::vector<Target> targets;
  std::vector<TacMainWnd*> adapters;
  std::vector<TsCommonData*> datas;
  HWND dialog = nullptr;
  TForm* form = nullptr;
  TForm* mdiForm = nullptr;
};

TEST_F(CrossProcessCommandTest, PointersFromAnotherProcessReachNoMemory) {
  MakeForeignWindows();
  MakeSkinnedForm();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GE(targets.size(), 28u);
  SendToAll(reinterpret_cast<LPARAM>(bait));
}

TEST_F(CrossProcessCommandTest, TheManagersAddressFromAnotherProcessChangesNothing) {
  MakeForeignWindows();
  MakeSkinnedForm();
  ASSERT_FALSE(HasFatalFailure());
  SendToAll(reinterpret_cast<LPARAM>(manager));
}

// The same sub-commands from this thread still arrive: the check tells the two apart.
TEST_F(CrossProcessCommandTest, TheSameRequestFromThisThreadIsAnswered) {
  MakeForeignWindows();
  MakeSkinnedForm();
  ASSERT_FALSE(HasFatalFailure());
  for (auto& t : targets) {
    if (t.Name != "tool bar" && t.Name != "edit" && t.Name != "dialog" && t.Name != "skinned form" &&
        t.Name != "tool bar of the class library")
      continue;
    TacBgRequest req{};
    SendOwnMessage(t.Wnd, SM_ALPHACMD, AlphaWParam(AC_GETBGINFO), reinterpret_cast<LPARAM>(&req));
    EXPECT_NE(req.Kind, bgkNone) << t.Name;
  }
}

}  // namespace
}  // namespace qv::skin::test
