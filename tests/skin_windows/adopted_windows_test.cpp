// The window-creation hook's adoption: system dialogs and their child windows, forms of
// the class library without a provider, the hook's decisions at window creation, and that
// a failed adoption leaves the window plain and working.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <thread>
#include <typeinfo>

#include "adapter_fixture.h"
#include "classes/publish.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/adapter_seams.h"
#include "gdi/messages/skinned_forms.h"
#include "gdi/messages/creation_hook.h"
#include "windows/adoption/adopted_windows.h"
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
#include "windows/controls/tabs/tab_control_wnd.h"
#include "windows/controls/bars/tool_bar_wnd.h"
#include "windows/controls/bars/track_wnd.h"
#include "windows/controls/lists/tree_view_wnd.h"
#include "windows/base/adapter_slots.h"
#include "support/provider_test_access.h"
#include "windows/adoption/window_adapters.h"

namespace qv::skin::test {

class TMessageForm : public TForm {
  QV_CLASS(TMessageForm)
 public:
  using TForm::TForm;
};
QV_SIMPLE_CLASS(TMessageForm, TForm)

namespace {

INT_PTR CALLBACK EmptyDialogProc(HWND, UINT Msg, WPARAM, LPARAM) { return Msg == WM_INITDIALOG; }

// A dialog template without controls (DLGTEMPLATE, then empty menu, class and title).
struct EmptyTemplate {
  DLGTEMPLATE t;
  WORD menu = 0, cls = 0, title = 0;
  WORD pad = 0;
};

HWND MakeDialog(DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, HWND Owner = nullptr) {
  EmptyTemplate tpl{};
  tpl.t.style = Style;
  tpl.t.cx = 160;
  tpl.t.cy = 100;
  return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &tpl.t, Owner, &EmptyDialogProc, 0);
}

int ListedCount() {
  int n = 0;
  if (auto* list = AdoptedProviders())
    for (auto* e : *list) n += e != nullptr;
  return n;
}

// Exhausts the adapters' window procedures but for Leave, on a window of its own.
class PoolHog {
 public:
  PoolHog(HWND Wnd, TsSkinManager* Manager, int Leave) {
    while (FreeAdapterProcSlots() > Leave) {
      auto* a = Create<TacMainWnd>(Wnd, nullptr, Manager, std::string("CHECKBOX"), false);
      if (a->Released) {
        Free(a);
        break;
      }
      adapters_.push_back(a);
    }
  }
  ~PoolHog() {
    for (auto it = adapters_.rbegin(); it != adapters_.rend(); ++it) Free(*it);
  }

 private:
  std::vector<TacMainWnd*> adapters_;
};

class AdoptionTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_LINK_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    LoadSkin();
    ASSERT_EQ(DefaultManager, manager);
    ASSERT_NE(WindowCreationHook(), nullptr);
  }
  void TearDown() override {
    for (HWND d : dialogs)
      if (IsWindow(d)) DestroyWindow(d);
    ForeignHooks().HookNotify = saved;
    AdapterTest::TearDown();
  }
  HWND Dialog(DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME) {
    HWND d = MakeDialog(Style);
    dialogs.push_back(d);
    return d;
  }
  // A dialog the hook did not see.
  HWND PlainDialog() {
    ForeignHooks().HookNotify = nullptr;
    HWND d = Dialog();
    ForeignHooks().HookNotify = saved;
    return d;
  }
  // The window of a form, made while the hook does not look (to adopt it by hand).
  HWND PlainHandle(TCustomForm* Form) {
    ForeignHooks().HookNotify = nullptr;
    HWND h = Form->Handle();
    ForeignHooks().HookNotify = saved;
    return h;
  }
  decltype(ForeignHooks().HookNotify) saved = ForeignHooks().HookNotify;
  std::vector<HWND> dialogs;
};

TEST_F(AdoptionTest, DialogGetsItsFrameAdapterAtCreation) {
  HWND d = Dialog();
  ASSERT_TRUE(d);
  TacProvider* p = FindAdoptedProvider(d);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->DialogAdapter, nullptr);
  EXPECT_EQ(GetAdapter(d), p->DialogAdapter);
  EXPECT_EQ(p->DialogAdapter->Provider, p);
  EXPECT_EQ(p->DialogAdapter->SkinData->SkinSection(), "DIALOG");
  EXPECT_NE(GetPropA(d, kAdapterProp), nullptr);
  EXPECT_TRUE(AskWindow(d, AC_QUERYSKINNED));
  // Activation of an adopted dialog adopts nothing more.
  const int before = ListedCount();
  EXPECT_FALSE(AdoptWindow(d, nullptr));
  EXPECT_EQ(ListedCount(), before);
}

struct ChildCase {
  const char* Class;
  DWORD Style;
  DWORD ExStyle;
  // nullptr: no adapter
  std::function<bool(TacMainWnd*)> Is;
  const char* Section;
};

template <class T>
std::function<bool(TacMainWnd*)> Exactly() {
  return [](TacMainWnd* a) { return a && typeid(*a) == typeid(T); };
}

TEST_F(AdoptionTest, ChildAdapterByClassAndStyle) {
  HWND d = Dialog();
  TacProvider* p = FindAdoptedProvider(d);
  ASSERT_NE(p, nullptr);
  ShowWindow(d, SW_SHOWNA);  // an edit is skinned only while it shows
  const ChildCase cases[] = {
      {"Static", SS_LEFT, 0, Exactly<TacStaticWnd>(), "CHECKBOX"},
      {"Static", SS_ETCHEDHORZ, 0, Exactly<TacStaticWnd>(), "CHECKBOX"},
      {"Static", SS_ICON, 0, Exactly<TacIconWnd>(), "CHECKBOX"},
      {"Static", SS_ICON, WS_EX_STATICEDGE, Exactly<TacEdgeWnd>(), "EDIT"},
      {"Static", SS_BITMAP, 0, Exactly<TacIconWnd>(), "CHECKBOX"},
      {"Static", SS_SIMPLE, 0, Exactly<TacIconWnd>(), "CHECKBOX"},
      {"Static", SS_BLACKFRAME, 0, Exactly<TacIconWnd>(), "CHECKBOX"},
      {"Static", SS_GRAYRECT, 0, nullptr, nullptr},
      {"Static", SS_WHITERECT, 0, nullptr, nullptr},
      {"Static", SS_OWNERDRAW, 0, nullptr, nullptr},
      {"Button", BS_PUSHBUTTON, 0, Exactly<TacBtnWnd>(), "BUTTON"},
      {"Button", BS_DEFPUSHBUTTON, 0, Exactly<TacBtnWnd>(), "BUTTON"},
      {"Button", BS_USERBUTTON, 0, Exactly<TacBtnWnd>(), "BUTTON"},
      {"Button", BS_GROUPBOX, 0, Exactly<TacGroupBoxWnd>(), "GROUPBOX"},
      {"Button", BS_CHECKBOX, 0, Exactly<TacCheckBoxWnd>(), "CHECKBOX"},
      {"Button", BS_AUTOCHECKBOX, 0, Exactly<TacCheckBoxWnd>(), "CHECKBOX"},
      {"Button", BS_RADIOBUTTON, 0, Exactly<TacCheckBoxWnd>(), "CHECKBOX"},
      {"Button", BS_AUTORADIOBUTTON, 0, Exactly<TacCheckBoxWnd>(), "CHECKBOX"},
      {"Button", BS_PUSHBOX, 0, Exactly<TacCheckBoxWnd>(), "CHECKBOX"},
      {"Button", BS_OWNERDRAW, 0, Exactly<TacCheckBoxWnd>(), "CHECKBOX"},
      {"Edit", ES_LEFT | WS_VISIBLE, 0, Exactly<TacEditWnd>(), "EDIT"},
      {"ListBox", LBS_NOTIFY, 0, Exactly<TacEditWnd>(), "EDIT"},
      {"ComboBox", CBS_DROPDOWNLIST, 0, Exactly<TacComboBoxWnd>(), "COMBOBOX"},
      {"ScrollBar", SBS_SIZEGRIP, 0, Exactly<TacSizerWnd>(), "CHECKBOX"},
      {WC_TABCONTROLA, 0, 0, Exactly<TacTabControlWnd>(), "PAGECONTROL"},
      {WC_TABCONTROLA, TCS_OWNERDRAWFIXED, 0, nullptr, nullptr},
      {WC_LISTVIEWA, LVS_REPORT, 0, Exactly<TacListViewWnd>(), "EDIT"},
      {WC_TREEVIEWA, 0, 0, Exactly<TacTreeViewWnd>(), "EDIT"},
      {UPDOWN_CLASSA, 0, 0, Exactly<TacSpinWnd>(), "SPEEDBUTTON_SMALL"},
      {TRACKBAR_CLASSA, 0, 0, Exactly<TacTrackWnd>(), "TRACKBAR"},
      {TOOLBARCLASSNAMEA, 0x200, 0, Exactly<TacToolBarWnd>(), "BAR"},
      {TOOLBARCLASSNAMEA, 0, 0, Exactly<TacToolBarWnd>(), "CHECKBOX"},
      {"#32770", 0, 0, Exactly<TacTransPanelWnd>(), "CHECKBOX"},
      {WC_HEADERA, 0, 0, nullptr, nullptr},
  };
  for (const ChildCase& c : cases) {
    SCOPED_TRACE(std::string(c.Class) + " style " + std::to_string(c.Style));
    HWND child = CreateWindowExA(c.ExStyle, c.Class, "", WS_CHILD | c.Style, 5, 5, 120, 40, d, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(child);
    const size_t before = p->Children.size();
    EXPECT_TRUE(p->ChooseAdapter(child));
    EXPECT_FALSE(AdaptingDialog);
    TacMainWnd* a = GetAdapter(child);
    if (!c.Is) {
      EXPECT_EQ(a, nullptr);
      EXPECT_EQ(p->Children.size(), before);
    } else {
      ASSERT_NE(a, nullptr);
      EXPECT_TRUE(c.Is(a)) << typeid(*a).name();
      EXPECT_EQ(a->SkinData->SkinSection(), c.Section);
      // Every adapter made for a dialog's child knows it; some set it once more themselves.
      EXPECT_TRUE(a->DialogMode);
      ASSERT_EQ(p->Children.size(), before + 1);
      EXPECT_EQ(p->Children.back(), a);
      // the geometry snapshot
      RECT r{};
      GetWindowRect(child, &r);
      EXPECT_EQ(a->WindowSize.cx, r.right - r.left);
      EXPECT_EQ(a->ParentWnd, d);
      if (auto* spin = dynamic_cast<TacSpinWnd*>(a)) EXPECT_EQ(spin->LeftOffset, 2);
    }
    // A window already skinned is left alone.
    EXPECT_TRUE(p->ChooseAdapter(child));
    EXPECT_EQ(GetAdapter(child), a);
  }
}

TEST_F(AdoptionTest, InvisibleEditClearsThePaintFlagButStaysPlain) {
  HWND d = Dialog();
  TacProvider* p = FindAdoptedProvider(d);
  ASSERT_NE(p, nullptr);
  p->DialogAdapter->ValidateOnlyPaint = true;
  HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD, 5, 5, 80, 20, d, nullptr, nullptr, nullptr);
  EXPECT_TRUE(p->ChooseAdapter(edit));
  EXPECT_EQ(GetAdapter(edit), nullptr);
  EXPECT_FALSE(p->DialogAdapter->ValidateOnlyPaint);
}

TEST_F(AdoptionTest, AdaptChildrenWalksDepthFirst) {
  HWND d = Dialog();
  TacProvider* p = FindAdoptedProvider(d);
  ASSERT_NE(p, nullptr);
  HWND inner = CreateWindowExA(0, "#32770", "", WS_CHILD | WS_VISIBLE, 0, 0, 150, 80, d, nullptr, nullptr, nullptr);
  HWND button = CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 5, 5, 60, 20, inner, nullptr, nullptr,
                                nullptr);
  ASSERT_TRUE(p->AdaptChildren(d));
  ASSERT_EQ(p->Children.size(), 2u);
  EXPECT_EQ(p->Children[0], GetAdapter(button));  // the grandchild before its parent
  EXPECT_EQ(p->Children[1], GetAdapter(inner));
}

TEST_F(AdoptionTest, PrintChildrenPrintsOnlyVisibleChildren) {
  HWND d = Dialog(WS_POPUP | WS_CAPTION | WS_VISIBLE);
  TacProvider* p = FindAdoptedProvider(d);
  ASSERT_NE(p, nullptr);
  HWND shown = CreateWindowExA(0, PlainClassName(), "", WS_CHILD | WS_VISIBLE, 30, 20, 40, 20, d, nullptr, nullptr,
                               nullptr);
  HWND hidden = CreateWindowExA(0, PlainClassName(), "", WS_CHILD, 100, 20, 40, 20, d, nullptr, nullptr, nullptr);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  OriginalLog().clear();
  p->PrintChildren(d, dc);
  std::vector<std::pair<UINT, LPARAM>> seenShown;
  for (const Recorded& r : OriginalLog()) {
    EXPECT_NE(r.Wnd, hidden) << "a hidden child was printed";
    if (r.Wnd == shown) seenShown.push_back({r.Msg, r.Msg == WM_PRINT ? static_cast<LPARAM>(r.WParam) : r.LParam});
  }
  // The printing command around WM_PRINT, all with the caller's DC.
  const std::vector<std::pair<UINT, LPARAM>> expected = {
      {SM_ALPHACMD, reinterpret_cast<LPARAM>(dc)}, {WM_PRINT, reinterpret_cast<LPARAM>(dc)}, {SM_ALPHACMD, 0}};
  EXPECT_EQ(seenShown, expected);
  POINT org{};
  GetWindowOrgEx(dc, &org);
  EXPECT_EQ(org.x, 0);  // the DC is given back as it came
  EXPECT_EQ(org.y, 0);
  DeleteDC(dc);
}

TEST_F(AdoptionTest, ClosedDialogIsSweptByTheNextDestruction) {
  HWND d = Dialog();
  ASSERT_NE(FindAdoptedProvider(d), nullptr);
  ShowWindow(d, SW_SHOW);
  SetWindowPos(d, nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Pump(50);
  EXPECT_NE(FindAdoptedProvider(d), nullptr);
  const int before = ListedCount();
  DestroyWindow(d);
  HWND other = CreateWindowExA(0, "Static", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(other);
  EXPECT_EQ(FindAdoptedProvider(d), nullptr);
  EXPECT_EQ(ListedCount(), before - 1);
}

// A dialog that keeps making and destroying child windows keeps at most the adapter of the
// last one gone (until the next destruction in the thread frees it too).
TEST_F(AdoptionTest, ChildrenDestroyedInADialogThatStaysLeaveNoAdaptersBehind) {
  HWND d = Dialog();
  TacProvider* p = FindAdoptedProvider(d);
  ASSERT_NE(p, nullptr);
  const size_t before = p->Children.size();
  for (int i = 0; i < 30; ++i) {
    HWND b = CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 5, 5, 60, 20, d, nullptr, nullptr, nullptr);
    ASSERT_TRUE(p->ChooseAdapter(b));
    ASSERT_NE(GetAdapter(b), nullptr);
    DestroyWindow(b);
    EXPECT_LE(p->Children.size(), before + 1);
  }
  HWND other = CreateWindowExA(0, "Static", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(other);
  EXPECT_EQ(p->Children.size(), before);
  // The dialog and the adapters of its living children stay.
  HWND kept = CreateWindowExA(0, "Button", "Abbrechen", WS_CHILD | WS_VISIBLE, 5, 30, 60, 20, d, nullptr, nullptr,
                              nullptr);
  ASSERT_TRUE(p->ChooseAdapter(kept));
  other = CreateWindowExA(0, "Static", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(other);
  EXPECT_EQ(FindAdoptedProvider(d), p);
  EXPECT_EQ(p->Children.size(), before + 1);
  EXPECT_NE(GetAdapter(kept), nullptr);
  EXPECT_EQ(GetAdapter(d), p->DialogAdapter);
}

// The adapters' shut-down frees every provider still listed; the dialog stays a plain,
// working window.
TEST_F(AdoptionTest, ShutDownFreesTheProvidersStillListed) {
  HWND d = Dialog();
  HWND button = CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 5, 5, 60, 20, d, nullptr, nullptr, nullptr);
  TacProvider* p = FindAdoptedProvider(d);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->AdaptChildren(d));
  ASSERT_NE(GetAdapter(button), nullptr);
  const int starts = WindowAdapterStarts();
  for (int i = 0; i < starts; ++i) DoneWindowAdapters();
  EXPECT_EQ(ListedCount(), 0);
  ASSERT_NE(AdoptedProviders(), nullptr);  // the manager's list, emptied
  EXPECT_TRUE(AdoptedProviders()->empty());
  EXPECT_EQ(GetAdapter(d), nullptr);
  EXPECT_EQ(GetAdapter(button), nullptr);
  SetWindowTextA(button, "Cancel");
  char text[16] = {};
  GetWindowTextA(button, text, sizeof text);
  EXPECT_STREQ(text, "Cancel");
  for (int i = 0; i < starts; ++i) InitWindowAdapters();
  saved = ForeignHooks().HookNotify;
}

TEST_F(AdoptionTest, ThirdVisibleDialogNeedsAToolBar) {
  HWND a = Dialog(WS_POPUP | WS_CAPTION | WS_VISIBLE);
  HWND b = Dialog(WS_POPUP | WS_CAPTION);
  EXPECT_NE(FindAdoptedProvider(b), nullptr);  // one visible: always
  ShowWindow(b, SW_SHOWNA);
  ASSERT_EQ(VisibleAdoptedDialogs(), 2);
  HWND c = Dialog(WS_POPUP | WS_CAPTION);
  EXPECT_EQ(FindAdoptedProvider(c), nullptr);
  EXPECT_FALSE(AskWindow(c, AC_QUERYSKINNED));
  // With a tool bar inside (at any depth) it is taken.
  HWND inner = CreateWindowExA(0, "#32770", "", WS_CHILD, 0, 0, 50, 50, c, nullptr, nullptr, nullptr);
  CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD, 0, 0, 50, 20, inner, nullptr, nullptr, nullptr);
  EXPECT_TRUE(HasDescendantClass(c, "toolbarwindow32"));
  EXPECT_TRUE(AdoptWindow(c, nullptr));
  EXPECT_NE(FindAdoptedProvider(c), nullptr);
  EXPECT_NE(FindAdoptedProvider(a), nullptr);
}

// A manager switched off while it is being loaded keeps its hook: a dialog that appears
// then gets an empty entry, stays as the system draws it, and its entry goes with it.
TEST_F(AdoptionTest, DialogOfAnInactiveManagerKeepsAnEmptyEntry) {
  manager->SetLoadingState(true);
  manager->SetActive(false);
  manager->SetLoadingState(false);
  ASSERT_FALSE(manager->Active());
  ASSERT_NE(AdoptedProviders(), nullptr);
  HWND d = Dialog();
  TacProvider* p = FindAdoptedProvider(d);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->DialogAdapter, nullptr);
  EXPECT_TRUE(p->Children.empty());
  EXPECT_EQ(GetAdapter(d), nullptr);
  // Its activation adopts nothing more.
  const int before = ListedCount();
  EXPECT_FALSE(AdoptWindow(d, nullptr));
  EXPECT_EQ(ListedCount(), before);
  DestroyWindow(d);
  HWND other = CreateWindowExA(0, "Static", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(other);
  EXPECT_EQ(FindAdoptedProvider(d), nullptr);
  EXPECT_EQ(ListedCount(), before - 1);
}

// A dialog is taken only when it has no parent window; an owner does not count.
TEST_F(AdoptionTest, OnlyDialogsWithoutParentAreAdopted) {
  HWND owned = MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, top);
  dialogs.push_back(owned);
  EXPECT_NE(FindAdoptedProvider(owned), nullptr);
  // A popup dialog put into another window (its style has no WS_CHILD) is part of that window.
  HWND d = PlainDialog();
  SetParent(d, top);
  ASSERT_EQ(GetWindowLongA(d, GWL_STYLE) & WS_CHILD, 0);
  EXPECT_FALSE(AdoptWindow(d, nullptr));
  EXPECT_EQ(FindAdoptedProvider(d), nullptr);
  EXPECT_EQ(GetAdapter(d), nullptr);
}

TEST_F(AdoptionTest, DialogWithoutTheStdDialogsRuleStaysPlain) {
  manager->SetSkinningRules(1u << srStdForms);
  HWND d = Dialog();
  EXPECT_EQ(FindAdoptedProvider(d), nullptr);
  EXPECT_EQ(GetAdapter(d), nullptr);
}

// ---- forms of the class library

TEST_F(AdoptionTest, FormTagsThatKeepAFormPlain) {
  const struct {
    intptr_t Tag;
    bool Adopted;
  } cases[] = {{0, true}, {-98, false}, {-97, false}, {-66, false}, {-65, false}, {-34, false},
               {-33, false}, {-2, false}, {-1, false}, {-3, true}, {-99, true}, {-96, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Tag);
    TForm* form = Create<TForm>(nullptr);
    form->SetTag(c.Tag);
    HWND h = PlainHandle(form);
    EXPECT_EQ(AdoptWindow(h, nullptr), c.Adopted);
    TacProvider* p = FormAdoptedProvider(form);
    EXPECT_EQ(p != nullptr, c.Adopted);
    if (p) {
      ASSERT_NE(p->Provider, nullptr);
      EXPECT_TRUE(Internals(p->Provider).AutoCreated());
      EXPECT_FALSE(p->Provider->UseGlobalColor());
      EXPECT_FALSE(p->Provider->MakeSkinMenu());
      EXPECT_NE(std::find(AdoptedProviders()->begin(), AdoptedProviders()->end(), p), AdoptedProviders()->end());
    }
    Free(form);
    // the form took its entry with it
    if (p) EXPECT_EQ(std::find(AdoptedProviders()->begin(), AdoptedProviders()->end(), p), AdoptedProviders()->end());
  }
}

TEST_F(AdoptionTest, MessageFormFollowsStdDialogsOtherFormsStdForms) {
  const struct {
    bool MessageForm;
    TacSkinningRules Rules;
    bool Adopted;
  } cases[] = {
      {true, 1u << srStdDialogs, true},  {true, 1u << srStdForms, false},
      {false, 1u << srStdForms, true},   {false, 1u << srStdDialogs, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.MessageForm ? "TMessageForm" : "TForm") + " rules " + std::to_string(c.Rules));
    manager->SetSkinningRules(c.Rules);
    TForm* form = c.MessageForm ? Create<TMessageForm>(nullptr) : Create<TForm>(nullptr);
    EXPECT_EQ(AdoptWindow(PlainHandle(form), nullptr), c.Adopted);
    EXPECT_EQ(FormAdoptedProvider(form) != nullptr, c.Adopted);
    Free(form);
  }
}

TEST_F(AdoptionTest, PlacedProviderLeavesNoDanglingEntry) {
  TForm* form = Create<TForm>(nullptr);
  ASSERT_TRUE(AdoptWindow(PlainHandle(form), nullptr));
  TacProvider* p = FormAdoptedProvider(form);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->Provider, nullptr);
  auto* placed = Create<TsSkinProvider>(form);  // the automatic one gives way
  EXPECT_FALSE(Internals(placed).Passive());
  EXPECT_EQ(p->Provider, nullptr);
  EXPECT_EQ(std::find(AdoptedProviders()->begin(), AdoptedProviders()->end(), p), AdoptedProviders()->end());
  // A skin broadcast and the hook's removal meet no freed provider.
  manager->RefreshSkin(false);
  Free(form);
}

// ---- the hook's decisions at window creation

// A form of the class library is a top-level window owned by the application's window: its
// window is made with an owner, so it is taken when it is first activated, not before.
TEST_F(AdoptionTest, AnOwnedFormIsAdoptedWhenItIsActivated) {
  TForm* form = Create<TForm>(nullptr);
  HWND h = form->Handle();
  EXPECT_EQ(GetAncestor(h, GA_PARENT), GetDesktopWindow());
  ASSERT_NE(GetWindow(h, GW_OWNER), nullptr);
  EXPECT_EQ(FormAdoptedProvider(form), nullptr);
  AdoptionHookNotify(HCBT_ACTIVATE, reinterpret_cast<WPARAM>(h), 0);
  TacProvider* p = FormAdoptedProvider(form);
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p->Provider, nullptr);
  EXPECT_FALSE(AdoptWindow(h, nullptr));  // never twice
  Free(form);
}

TEST_F(AdoptionTest, CreationNotificationDecidesByClassAndStyle) {
  const HWND kTop = reinterpret_cast<HWND>(static_cast<intptr_t>(-100));
  const struct {
    const char* Name;
    LPCSTR Class;
    DWORD Style, ExStyle;
    HWND Parent;  // kTop: the test's top-level window
    bool Adopted;
  } cases[] = {
      {"class name", "TForm", WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW, nullptr, true},
      {"registered atom", MAKEINTATOM(0xC123), WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW, nullptr, false},
      {"no extended style", "TForm", WS_OVERLAPPEDWINDOW, 0, nullptr, false},
      {"no style", "TForm", 0, WS_EX_APPWINDOW, nullptr, false},
      // A top-level window's hwndParent is its owner: an owned window waits for its activation.
      {"owned", "TForm", WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW, kTop, false},
      {"owned popup", "TForm", WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, kTop, false},
      {"child with parent", "TForm", WS_CHILD | WS_CAPTION, WS_EX_APPWINDOW, kTop, false},
      {"message-only", "TForm", WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW, HWND_MESSAGE, false},
      {"utility window", "TPUtilWindow", WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* form = Create<TForm>(nullptr);
    HWND h = PlainHandle(form);
    CREATESTRUCTA cs{};
    cs.lpszClass = c.Class;
    cs.style = static_cast<LONG>(c.Style);
    cs.dwExStyle = c.ExStyle;
    cs.hwndParent = c.Parent == kTop ? top : c.Parent;
    CBT_CREATEWNDA cbt{&cs, nullptr};
    AdoptionHookNotify(HCBT_CREATEWND, reinterpret_cast<WPARAM>(h), reinterpret_cast<LPARAM>(&cbt));
    EXPECT_EQ(FormAdoptedProvider(form) != nullptr, c.Adopted);
    // Activation adopts what creation left.
    AdoptionHookNotify(HCBT_ACTIVATE, reinterpret_cast<WPARAM>(h), 0);
    EXPECT_NE(FormAdoptedProvider(form), nullptr);
    Free(form);
  }
}

TEST_F(AdoptionTest, PopupMenuWindowOnlyWithSkinnedPopups) {
  FreePopupAdapters();
  for (bool skinned : {false, true}) {
    SCOPED_TRACE(skinned);
    manager->SetSkinnedPopups(skinned);
    HWND w = CreateWindowExA(WS_EX_TOOLWINDOW, PlainClassName(), "", WS_POPUP, 0, 0, 60, 60, nullptr, nullptr,
                             nullptr, nullptr);
    CREATESTRUCTA cs{};
    cs.lpszClass = MAKEINTATOM(0x8000);
    CBT_CREATEWNDA cbt{&cs, nullptr};
    AdoptionHookNotify(HCBT_CREATEWND, reinterpret_cast<WPARAM>(w), reinterpret_cast<LPARAM>(&cbt));
    if (skinned) {
      ASSERT_EQ(TacMnuArray().size(), 1u);
      EXPECT_EQ(GetAdapter(w), TacMnuArray()[0]);
      EXPECT_EQ(TacMnuArray()[0]->CtrlHandle, w);
      EXPECT_EQ(TacMnuArray()[0]->SkinData->SkinSection(), "MAINMENU");
      // skinned already: not a second time
      AdoptionHookNotify(HCBT_CREATEWND, reinterpret_cast<WPARAM>(w), reinterpret_cast<LPARAM>(&cbt));
      EXPECT_EQ(TacMnuArray().size(), 1u);
    } else {
      EXPECT_TRUE(TacMnuArray().empty());
      EXPECT_EQ(GetAdapter(w), nullptr);
    }
    DestroyWindow(w);
  }
  EXPECT_TRUE(TacMnuArray().empty());  // the last menu window gone: all freed
}

// ---- failures leave the window plain

TEST_F(AdoptionTest, AnExceptionInTheHookNeverBreaksWindowCreation) {
  static int calls = 0;
  calls = 0;
  ForeignHooks().HookNotify = [](int, WPARAM, LPARAM) {
    ++calls;
    throw std::runtime_error("adoption failed");
  };
  HWND d = MakeDialog(WS_POPUP | WS_CAPTION);
  ForeignHooks().HookNotify = saved;
  EXPECT_GT(calls, 0);
  ASSERT_TRUE(d);
  EXPECT_TRUE(IsWindow(d));
  DestroyWindow(d);
}

TEST_F(AdoptionTest, RefusedFrameAdapterLeavesAPlainWorkingDialog) {
  HWND reference = PlainDialog();
  const LONG_PTR plainProc = GetWindowLongPtrA(reference, GWLP_WNDPROC);
  const int listed = ListedCount();
  HWND d = nullptr;
  {
    PoolHog hog(top, manager, 0);
    ASSERT_EQ(FreeAdapterProcSlots(), 0);
    d = Dialog();
    ASSERT_TRUE(d);
  }
  EXPECT_EQ(FindAdoptedProvider(d), nullptr);
  EXPECT_EQ(ListedCount(), listed);
  EXPECT_EQ(GetPropA(d, kAdapterProp), nullptr);
  EXPECT_FALSE(AskWindow(d, AC_QUERYSKINNED));
  EXPECT_EQ(GetWindowLongPtrA(d, GWLP_WNDPROC), plainProc);
  SetWindowTextA(d, "still works");
  char text[32] = {};
  GetWindowTextA(d, text, sizeof text);
  EXPECT_STREQ(text, "still works");
}

TEST_F(AdoptionTest, RefusedChildAdapterGivesEverythingBack) {
  HWND d = PlainDialog();
  const LONG_PTR plainProc = GetWindowLongPtrA(d, GWLP_WNDPROC);
  HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20, d, nullptr, nullptr, nullptr);
  HWND button = CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 5, 30, 80, 20, d, nullptr, nullptr,
                                nullptr);
  const LONG_PTR editProc = GetWindowLongPtrA(edit, GWLP_WNDPROC);
  const LONG_PTR buttonProc = GetWindowLongPtrA(button, GWLP_WNDPROC);
  const int listed = ListedCount();
  ShowWindow(d, SW_SHOWNA);  // an edit is skinned only while it shows
  {
    // Room for the frame and the first child only.
    PoolHog hog(top, manager, 2);
    EXPECT_FALSE(AdoptWindow(d, nullptr));
  }
  EXPECT_EQ(FindAdoptedProvider(d), nullptr);
  EXPECT_EQ(ListedCount(), listed);
  for (HWND w : {d, edit, button}) {
    EXPECT_EQ(GetAdapter(w), nullptr);
    EXPECT_FALSE(AskWindow(w, AC_QUERYSKINNED));
  }
  EXPECT_EQ(GetWindowLongPtrA(d, GWLP_WNDPROC), plainProc);
  EXPECT_EQ(GetWindowLongPtrA(edit, GWLP_WNDPROC), editProc);
  EXPECT_EQ(GetWindowLongPtrA(button, GWLP_WNDPROC), buttonProc);
  // With room again, the same dialog is skinned.
  EXPECT_TRUE(AdoptWindow(d, nullptr));
  EXPECT_NE(GetAdapter(edit), nullptr);
}

TEST_F(AdoptionTest, WindowsOfOtherThreadsAreLeftAlone) {
  HWND foreign = nullptr;
  HANDLE made = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread other([&] {
    foreign = CreateWindowExA(WS_EX_DLGMODALFRAME, "#32770", "other", WS_POPUP | WS_CAPTION, 0, 0, 100, 80, nullptr,
                              nullptr, nullptr, nullptr);
    SetEvent(made);
    while (WaitForSingleObject(done, 10) == WAIT_TIMEOUT) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    DestroyWindow(foreign);
  });
  WaitForSingleObject(made, 5000);
  ASSERT_TRUE(foreign);
  EXPECT_FALSE(AdoptWindow(foreign, nullptr));
  EXPECT_EQ(GetPropA(foreign, kAdapterProp), nullptr);
  // A foreign child inside an adopted dialog gets no adapter either.
  HWND d = Dialog();
  TacProvider* p = FindAdoptedProvider(d);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->ChooseAdapter(foreign));
  EXPECT_EQ(GetPropA(foreign, kAdapterProp), nullptr);
  SetEvent(done);
  other.join();
  CloseHandle(made);
  CloseHandle(done);
}

// The window's picture as the screen shows it, in window coordinates (rows of 0x00RRGGBB).
std::vector<uint32_t> WindowPicture(HWND Wnd, int& W, int& H) {
  RECT r{};
  GetWindowRect(Wnd, &r);
  W = r.right - r.left;
  H = r.bottom - r.top;
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), W, -H, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  HDC screen = GetDC(nullptr);
  BitBlt(mem, 0, 0, W, H, screen, r.left, r.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  std::vector<uint32_t> px(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + W * H);
  for (uint32_t& p : px) p &= 0xFFFFFF;
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
  return px;
}

// A message box adopted while the skin was on gets back what the frame adapter took when the
// skin is switched off: its system menu style (close button and system menu) and its own
// shape. On screen its frame is then the one of a dialog that never had a skin.
TEST_F(AdoptionTest, SwitchingTheSkinOffGivesADialogItsFrameBack) {
  HWND d = Dialog();
  TacProvider* p = FindAdoptedProvider(d);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->DialogAdapter, nullptr);
  SetWindowPos(d, HWND_TOPMOST, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Pump(50);
  ASSERT_EQ(GetWindowLongA(d, GWL_STYLE) & WS_SYSMENU, 0) << "taken while skinned";
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(d, rgn), ERROR) << "the skin's shape while skinned";
  manager->SetActive(false);
  EXPECT_EQ(GetAdapter(d), nullptr);
  EXPECT_NE(GetWindowLongA(d, GWL_STYLE) & WS_SYSMENU, 0u) << "no close button, no system menu";
  EXPECT_EQ(GetWindowRgn(d, rgn), ERROR) << "the skin's shape stays";
  DeleteObject(rgn);
  // Beside it, the same dialog that the skin never touched.
  HWND plain = PlainDialog();
  ASSERT_EQ(FindAdoptedProvider(plain), nullptr);
  RECT dr{};
  GetWindowRect(d, &dr);
  SetWindowPos(plain, HWND_TOPMOST, dr.left, dr.bottom + 20, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // Both drawn inactive, whichever window the tests before left active.
  for (HWND w : {d, plain}) SendMessageA(w, WM_NCACTIVATE, FALSE, 0);
  RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
  Pump(80);
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  const std::vector<uint32_t> a = WindowPicture(d, w1, h1), b = WindowPicture(plain, w2, h2);
  ASSERT_EQ(w1, w2);
  ASSERT_EQ(h1, h2);
  const int caption = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFIXEDFRAME);
  int differing = 0;
  for (int y = 0; y < caption; ++y)
    for (int x = 0; x < w1; ++x) differing += a[y * w1 + x] != b[y * w1 + x];
  EXPECT_EQ(differing, 0) << "the title bar differs from a plain dialog's";
}

TEST_F(AdoptionTest, HookRemovalFreesDialogProviders) {
  HWND d = Dialog();
  HWND button = CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 5, 5, 60, 20, d, nullptr, nullptr, nullptr);
  TacProvider* p = FindAdoptedProvider(d);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->AdaptChildren(d));
  ASSERT_NE(GetAdapter(button), nullptr);
  manager->SetActive(false);
  EXPECT_EQ(AdoptedProviders(), nullptr);
  EXPECT_EQ(GetAdapter(d), nullptr);
  EXPECT_EQ(GetAdapter(button), nullptr);
  SetWindowTextA(button, "Cancel");
  char text[16] = {};
  GetWindowTextA(button, text, sizeof text);
  EXPECT_STREQ(text, "Cancel");
}

}  // namespace
}  // namespace qv::skin::test
