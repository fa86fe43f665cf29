// A form's main menu: shown as the window's menu bar, commands of the bar reaching the
// item's OnClick, the bar following item changes, and the menu handle outliving the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/forms/forms.h"
#include "gui/forms/menus.h"
#include "gui_test_support.h"

namespace {

using namespace qv;

struct TClicks : TObject {
  std::vector<std::string> Seen;
  void Click(TObject* Sender) { Seen.push_back(dynamic_cast<TMenuItem*>(Sender)->Caption()); }
};

TMenuItem* AddItem(TComponent* Owner, TMenuItem* Parent, const std::string& Caption, TClicks& Clicks) {
  auto* item = Create<TMenuItem>(Owner);
  item->SetCaption(Caption);
  item->OnClick = {&Clicks, &TClicks::Click};
  Parent->Add(item);
  return item;
}

int MenuRowHeight(HWND Wnd) {
  MENUBARINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMenuBarInfo(Wnd, OBJID_MENU, 0, &info)) return 0;
  return info.rcBar.bottom - info.rcBar.top;
}

TEST(MainMenuTest, BarShowsTheMenuAndRunsItsCommands) {
  qv_test::DialogRecorder dialogs;
  TClicks clicks;
  TForm* form = Create<TForm>(Application);
  form->SetBounds(-2000, -2000, 300, 200);
  auto* menu = Create<TMainMenu>(form);
  TMenuItem* file = AddItem(form, menu->Items(), "&Datei", clicks);
  TMenuItem* open = AddItem(form, file, "&Öffnen", clicks);
  AddItem(form, menu->Items(), "&Hilfe", clicks);
  form->SetMenu(menu);  // before the window: attached when it is made
  form->HandleNeeded();
  HWND wnd = form->Handle();
  ASSERT_EQ(GetMenu(wnd), menu->Handle());
  EXPECT_EQ(menu->WindowHandle(), wnd);
  EXPECT_EQ(GetMenuItemCount(GetMenu(wnd)), 2);

  // Commands of the bar (and of its accelerators) run the item's click; others do nothing.
  SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(open->Command(), 0), 0);
  SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(menu->Items()->Items(1)->Command(), 1), 0);
  SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(60000, 0), 0);
  EXPECT_EQ(clicks.Seen, (std::vector<std::string>{"&Öffnen", "&Hilfe"}));

  // The bar follows the items.
  menu->Items()->Items(1)->SetVisible(false);
  EXPECT_EQ(GetMenuItemCount(GetMenu(wnd)), 1);
  char text[32] = {};
  menu->Items()->Items(0)->SetCaption("&Projekt");
  GetMenuStringA(GetMenu(wnd), 0, text, sizeof(text), MF_BYPOSITION);
  EXPECT_STREQ(text, "&Projekt");
  Free(form);
}

TEST(MainMenuTest, MenuLeavesTheBarAndSurvivesTheWindow) {
  qv_test::DialogRecorder dialogs;
  TClicks clicks;
  TForm* form = Create<TForm>(Application);
  form->SetBounds(-2000, -2000, 300, 200);
  form->HandleNeeded();
  auto* menu = Create<TMainMenu>(nullptr);
  AddItem(nullptr, menu->Items(), "&Datei", clicks);
  form->SetMenu(menu);
  HWND wnd = form->Handle();
  HMENU bar = menu->Handle();
  ASSERT_EQ(GetMenu(wnd), bar);
  EXPECT_GT(MenuRowHeight(wnd), 0);
  // A new window (border change) gets the bar again.
  form->SetBorderStyle(bsSingle);
  EXPECT_EQ(GetMenu(form->Handle()), bar);
  // The form's window goes: the menu keeps a live handle.
  Free(form);
  EXPECT_TRUE(IsMenu(bar));
  EXPECT_EQ(menu->Handle(), bar);

  // A freed menu leaves the form without a bar (no dangling handle).
  form = Create<TForm>(Application);
  form->SetBounds(-2000, -2000, 300, 200);
  form->HandleNeeded();
  form->SetMenu(menu);
  ASSERT_EQ(GetMenu(form->Handle()), bar);
  Free(menu);
  EXPECT_EQ(GetMenu(form->Handle()), nullptr);
  EXPECT_EQ(form->Menu(), nullptr);
  form->SetMenu(nullptr);
  Free(form);
}

}  // namespace
