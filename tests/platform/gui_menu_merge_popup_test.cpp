// Menu merging and popup menus: the active MDI child's menu joins the parent's menu line by
// GroupIndex and leaves it when the child goes; a popup menu knows the control it is shown
// for and can be owned by a window of the caller's choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/edits/edit.h"
#include "gui/forms/forms.h"
#include "gui/forms/menus.h"
#include "gui_test_support.h"

namespace {

using namespace qv;

struct Clicks : TObject {
  std::vector<std::string> Seen;
  void Click(TObject* Sender) { Seen.push_back(dynamic_cast<TMenuItem*>(Sender)->Caption()); }
};

TMenuItem* Item(TComponent* Owner, TMenuItem* Parent, const std::string& Caption, int Group, Clicks* c = nullptr) {
  auto* i = Create<TMenuItem>(Owner);
  i->SetCaption(Caption);
  i->SetGroupIndex(Group);
  if (c) i->OnClick = {c, &Clicks::Click};
  Parent->Add(i);
  return i;
}

std::vector<std::string> BarTexts(HMENU bar) {
  std::vector<std::string> out;
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    char text[64]{};
    GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    out.push_back(text);
  }
  return out;
}

TEST(MenuMergeTest, MergeReplacesGroupsAndInsertsNewOnesInOrder) {
  qv_test::DialogRecorder dialogs;
  TForm* form = Create<TForm>(Application);
  form->SetBounds(-2000, -2000, 300, 200);
  auto* main = Create<TMainMenu>(form);
  Item(form, main->Items(), "&Datei", 0);
  Item(form, main->Items(), "&Bearbeiten", 1);
  Item(form, main->Items(), "&Hilfe", 9);
  form->SetMenu(main);
  form->HandleNeeded();
  auto* other = Create<TMainMenu>(form);
  Item(form, other->Items(), "&Text", 1);
  Item(form, other->Items(), "&Format", 1);
  Item(form, other->Items(), "&Ansicht", 5);
  main->Merge(other);
  EXPECT_EQ(BarTexts(GetMenu(form->Handle())),
            (std::vector<std::string>{"&Datei", "&Text", "&Format", "&Ansicht", "&Hilfe"}));
  // The merged menu's changes show in the line.
  other->Items()->Items(2)->SetVisible(false);
  EXPECT_EQ(BarTexts(GetMenu(form->Handle())), (std::vector<std::string>{"&Datei", "&Text", "&Format", "&Hilfe"}));
  main->Unmerge(other);
  EXPECT_EQ(BarTexts(GetMenu(form->Handle())), (std::vector<std::string>{"&Datei", "&Bearbeiten", "&Hilfe"}));
  // A merged menu freed while merged leaves the line intact.
  main->Merge(other);
  Free(other);
  EXPECT_EQ(main->MergedMenu(), nullptr);
  EXPECT_EQ(BarTexts(GetMenu(form->Handle())), (std::vector<std::string>{"&Datei", "&Bearbeiten", "&Hilfe"}));
  Free(form);
}

TEST(MenuMergeTest, TheActiveMDIChildsMenuIsMergedAndTakenOutWhenItCloses) {
  qv_test::DialogRecorder dialogs;
  Clicks clicks;
  TForm* parent = Create<TForm>(Application);
  parent->SetFormStyle(fsMDIForm);
  parent->SetBounds(-2000, -2000, 500, 400);
  auto* main = Create<TMainMenu>(parent);
  Item(parent, main->Items(), "&Datei", 0);
  Item(parent, main->Items(), "&Fenster", 9);
  parent->SetMenu(main);
  parent->Show();
  qv_test::PumpPending();
  ASSERT_TRUE(parent->ClientHandle());

  TForm* child = Create<TForm>(Application);
  child->SetFormStyle(fsMDIChild);
  auto* childMenu = Create<TMainMenu>(child);
  TMenuItem* edit = Item(child, childMenu->Items(), "&Bearbeiten", 3);
  TMenuItem* copy = Item(child, edit, "&Kopieren", 0, &clicks);
  child->SetMenu(childMenu);
  child->SetBounds(10, 10, 200, 150);
  child->Show();
  qv_test::PumpPending();
  ASSERT_EQ(parent->ActiveMDIChild(), child);
  EXPECT_EQ(BarTexts(GetMenu(parent->Handle())), (std::vector<std::string>{"&Datei", "&Bearbeiten", "&Fenster"}));
  // A command of a merged item reaches the child's item.
  SendMessageA(parent->Handle(), WM_COMMAND, MAKEWPARAM(copy->Command(), 0), 0);
  EXPECT_EQ(clicks.Seen, (std::vector<std::string>{"&Kopieren"}));

  // A second child without a menu becomes active: the first child's items leave.
  TForm* plain = Create<TForm>(Application);
  plain->SetFormStyle(fsMDIChild);
  plain->SetBounds(30, 30, 200, 150);
  plain->Show();
  qv_test::PumpPending();
  ASSERT_EQ(parent->ActiveMDIChild(), plain);
  EXPECT_EQ(BarTexts(GetMenu(parent->Handle())), (std::vector<std::string>{"&Datei", "&Fenster"}));
  Free(plain);
  qv_test::PumpPending();
  ASSERT_EQ(parent->ActiveMDIChild(), child);
  EXPECT_EQ(BarTexts(GetMenu(parent->Handle())), (std::vector<std::string>{"&Datei", "&Bearbeiten", "&Fenster"}));

  // The child closes: its items go.
  Free(child);
  qv_test::PumpPending();
  EXPECT_EQ(main->MergedMenu(), nullptr);
  EXPECT_EQ(BarTexts(GetMenu(parent->Handle())), (std::vector<std::string>{"&Datei", "&Fenster"}));
  Free(parent);
}

// Closes whatever menu is open (a timer of the menu's own loop).
void CALLBACK EndMenuTimer(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  EndMenu();
}

// A window that records the menu loop it owns and chooses the first item.
struct OwnerWindow {
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ENTERIDLE && wp == MSGF_MENU && ++idles == 1) {
      // Choose the first item with the keyboard.
      PostMessageA(reinterpret_cast<HWND>(lp), WM_KEYDOWN, VK_DOWN, 0);
      PostMessageA(reinterpret_cast<HWND>(lp), WM_KEYDOWN, VK_RETURN, 0);
    }
    if (msg == WM_INITMENUPOPUP) ++inits;
    if (msg == WM_COMMAND) ++commands;
    return DefWindowProcA(h, msg, wp, lp);
  }
  static inline int idles = 0, inits = 0, commands = 0;
};

TEST(PopupMenuTest, PopupWithAnOwnerWindowRunsTheChosenItemAfterwards) {
  qv_test::DialogRecorder dialogs;
  Clicks clicks;
  WNDCLASSA wc{};
  wc.lpfnWndProc = &OwnerWindow::Proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "QvPopupOwnerTest";
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 100, 100, 50, 50, nullptr, nullptr,
                               wc.hInstance, nullptr);
  SetForegroundWindow(owner);
  auto* menu = Create<TPopupMenu>(nullptr);
  Item(menu, menu->Items(), "&Eins", 0, &clicks);
  Item(menu, menu->Items(), "&Zwei", 0, &clicks);
  menu->SetWindowHandle(owner);
  OwnerWindow::idles = OwnerWindow::inits = OwnerWindow::commands = 0;
  // Should the keys not arrive, the menu still closes.
  const UINT_PTR fallback = SetTimer(nullptr, 0, 3000, &EndMenuTimer);
  menu->Popup(120, 120);
  KillTimer(nullptr, fallback);  // (already gone when it fired)
  EXPECT_GE(OwnerWindow::inits, 1);  // the owner heard the menu loop
  EXPECT_EQ(OwnerWindow::commands, 0);  // the command is not the owner's
  EXPECT_TRUE(clicks.Seen.empty());     // it runs after Popup returns
  qv_test::PumpPending();
  EXPECT_EQ(clicks.Seen, (std::vector<std::string>{"&Eins"}));
  Free(menu);
  DestroyWindow(owner);
}

TEST(PopupMenuTest, AControlsPopupMenuKnowsTheControlItIsShownFor) {
  qv_test::DialogRecorder dialogs;
  TForm* form = Create<TForm>(Application);
  form->SetBounds(-2000, -2000, 300, 200);
  auto* edit = Create<TEdit>(form);
  edit->SetParent(form);
  auto* menu = Create<TPopupMenu>(form);
  Item(form, menu->Items(), "&Eins", 0);
  struct Seen : TObject {
    TComponent* component = nullptr;
    TPopupMenu* menu = nullptr;
    void OnPopup(TObject*) {
      component = menu->PopupComponent();
      // The menu closes again as soon as its loop runs.
      SetTimer(nullptr, 0, 20, &EndMenuTimer);
    }
  } seen;
  seen.menu = menu;
  menu->OnPopup = TNotifyEvent(&seen, &Seen::OnPopup);
  form->SetPopupMenu(menu);
  form->HandleNeeded();
  SendMessageA(form->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form->Handle()), MAKELPARAM(-1, -1));
  EXPECT_EQ(seen.component, form);
  edit->SetPopupMenu(menu);
  SendMessageA(edit->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit->Handle()), MAKELPARAM(-1, -1));
  EXPECT_EQ(seen.component, edit);
  // A freed popup component is forgotten.
  Free(edit);
  EXPECT_EQ(menu->PopupComponent(), nullptr);
  Free(form);
}

}  // namespace
