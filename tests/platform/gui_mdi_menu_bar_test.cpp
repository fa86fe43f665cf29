// The menu bar of an MDI parent while a child is maximised: the system puts the child's window
// menu in front of the parent's items and its minimise, restore and close items behind them.
// Whatever makes the class library put the parent's items into the bar again keeps the
// system's items where they stand, and the system can take them out again on restore.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/forms/forms.h"
#include "gui/forms/menus.h"
#include "gui_test_support.h"

namespace {

using namespace qv;

TMenuItem* Item(TComponent* Owner, TMenuItem* Parent, const std::string& Caption, int Group = 0) {
  auto* i = Create<TMenuItem>(Owner);
  i->SetCaption(Caption);
  i->SetGroupIndex(Group);
  Parent->Add(i);
  return i;
}

// The bar as a list: the captions of the menu's items, "<sys>" for a popup that is none of the
// menu's items, "<min>", "<restore>", "<close>" for the system's commands.
std::vector<std::string> Bar(HMENU bar, TMainMenu* menu) {
  std::vector<std::string> out;
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    const UINT id = GetMenuItemID(bar, i);
    if (id == SC_MINIMIZE) out.push_back("<min>");
    else if (id == SC_RESTORE) out.push_back("<restore>");
    else if (id == SC_CLOSE) out.push_back("<close>");
    else if (HMENU sub = GetSubMenu(bar, i)) {
      std::string text = "<sys>";
      for (TMenuItem* item : menu->LineItems())
        if (item->Count() > 0 && item->Handle() == sub) text = item->Caption();
      out.push_back(text);
    } else {
      // Owner-drawn entries have no text: the item of the command names them.
      std::string text = "?";
      for (TMenuItem* item : menu->LineItems())
        if (item->Count() == 0 && item->Command() == id) text = item->Caption();
      out.push_back(text);
    }
  }
  return out;
}

class MDIMenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = Create<TForm>(Application);
    parent->SetFormStyle(fsMDIForm);
    parent->SetBounds(-2000, -2000, 500, 400);
    menu = Create<TMainMenu>(parent);
    file = Item(parent, menu->Items(), "&Datei");
    Item(parent, file, "&Neu");
    window = Item(parent, menu->Items(), "&Fenster", 9);
    Item(parent, window, "&Nebeneinander");
    parent->SetMenu(menu);
    parent->SetWindowMenu(window);
    parent->Show();
    qv_test::PumpPending();
    ASSERT_TRUE(parent->ClientHandle());
    child = Create<TForm>(Application);
    child->SetFormStyle(fsMDIChild);
    child->SetBounds(10, 10, 200, 150);
    child->SetCaption("Kind 1");
    child->Show();
    qv_test::PumpPending();
  }
  void TearDown() override {
    if (child) Free(child);
    Free(parent);
    qv_test::PumpPending();
  }
  HMENU BarHandle() const { return GetMenu(parent->Handle()); }
  void Maximize() {
    SendMessageA(parent->ClientHandle(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child->Handle()), 0);
    qv_test::PumpPending();
    ASSERT_TRUE(IsZoomed(child->Handle()));
  }

  qv_test::DialogRecorder dialogs;
  TForm* parent = nullptr;
  TForm* child = nullptr;
  TMainMenu* menu = nullptr;
  TMenuItem* file = nullptr;
  TMenuItem* window = nullptr;
};

TEST_F(MDIMenuBarTest, PuttingTheItemsInAgainKeepsAMaximisedChildsSystemItems) {
  Maximize();
  const std::vector<std::string> withChild{"<sys>", "&Datei", "&Fenster", "<min>", "<restore>", "<close>"};
  const std::vector<std::string> bar = Bar(BarHandle(), menu);
  if (bar.size() < 2 || bar[0] != "<sys>") GTEST_SKIP() << "the system put no window-menu item into the bar";
  ASSERT_EQ(bar, withChild);
  HMENU childSystemMenu = GetSubMenu(BarHandle(), 0);
  struct Case {
    const char* What;
    std::function<void()> Change;
    std::vector<std::string> Expected;
  };
  TMenuItem* help = nullptr;
  const Case cases[] = {
      {"a caption", [&] { file->SetCaption("D&atei"); },
       {"<sys>", "D&atei", "&Fenster", "<min>", "<restore>", "<close>"}},
      {"an item added", [&] { help = Item(parent, menu->Items(), "&Hilfe", 10); },
       {"<sys>", "D&atei", "&Fenster", "&Hilfe", "<min>", "<restore>", "<close>"}},
      {"owner drawing", [&] { menu->SetOwnerDraw(true); },
       {"<sys>", "D&atei", "&Fenster", "&Hilfe", "<min>", "<restore>", "<close>"}},
      {"an item removed", [&] { Free(help); },
       {"<sys>", "D&atei", "&Fenster", "<min>", "<restore>", "<close>"}},
      {"an item hidden", [&] { file->SetVisible(false); }, {"<sys>", "&Fenster", "<min>", "<restore>", "<close>"}},
      {"an item shown", [&] { file->SetVisible(true); },
       {"<sys>", "D&atei", "&Fenster", "<min>", "<restore>", "<close>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    c.Change();
    EXPECT_EQ(Bar(BarHandle(), menu), c.Expected);
    EXPECT_EQ(GetSubMenu(BarHandle(), 0), childSystemMenu) << "the child's window menu still leads the line";
  }
  // The parent's items are not pushed to the right with the system's buttons.
  RECT first{}, button{};
  ASSERT_TRUE(GetMenuItemRect(parent->Handle(), BarHandle(), 1, &first));
  ASSERT_TRUE(GetMenuItemRect(parent->Handle(), BarHandle(), static_cast<UINT>(GetMenuItemCount(BarHandle()) - 1), &button));
  RECT sys{};
  ASSERT_TRUE(GetMenuItemRect(parent->Handle(), BarHandle(), 0, &sys));
  EXPECT_EQ(first.left, sys.right) << "the first item follows the child's window-menu item";
  EXPECT_GT(button.left, first.right + 50);

  // Restored, the system takes its items out: the parent's items all stay.
  SendMessageA(parent->ClientHandle(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(child->Handle()), 0);
  qv_test::PumpPending();
  EXPECT_FALSE(IsZoomed(child->Handle()));
  EXPECT_EQ(Bar(BarHandle(), menu), (std::vector<std::string>{"D&atei", "&Fenster"}));
}

TEST_F(MDIMenuBarTest, TheSystemsListOfChildrenInTheWindowMenuStaysWhenItsItemsChange) {
  HMENU windowMenu = window->Handle();
  auto texts = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < GetMenuItemCount(windowMenu); ++i) {
      char text[64]{};
      GetMenuStringA(windowMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      out.push_back(text);
    }
    return out;
  };
  const std::vector<std::string> before = texts();
  ASSERT_GE(before.size(), 3u);
  ASSERT_EQ(before[0], "&Nebeneinander");
  // The system's list: a separator and "&1 Kind 1".
  EXPECT_NE(before.back().find("Kind 1"), std::string::npos);
  Item(parent, window, "&Staffeln");
  std::vector<std::string> expected = before;
  expected.insert(expected.begin() + 1, "&Staffeln");
  EXPECT_EQ(texts(), expected) << "the new item joins the menu's own items, the system's list follows";
}

TEST_F(MDIMenuBarTest, AChildMadeByTheMDIClientIsMarkedForItsWindowsLife) {
  EXPECT_TRUE(child->FormState() & fsCreatedMDIChild);
  EXPECT_FALSE(parent->FormState() & fsCreatedMDIChild);
  // The system destroys the window (the MDI client's own close): the mark goes with it.
  SendMessageA(parent->ClientHandle(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(child->Handle()), 0);
  qv_test::PumpPending();
  EXPECT_FALSE(child->HandleAllocated());
  EXPECT_FALSE(child->FormState() & fsCreatedMDIChild);
  // Made again, marked again.
  child->HandleNeeded();
  EXPECT_TRUE(child->FormState() & fsCreatedMDIChild);
}

}  // namespace
