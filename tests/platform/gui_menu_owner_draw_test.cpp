// Owner-drawn menu items: the system's measure and draw messages reach the item named in the
// message (whichever window receives them), and pointers that are no live item are left alone.
#include <gtest/gtest.h>

#include "classes/publish.h"
#include "gui/forms/forms.h"
#include "gui/graphics/graphics.h"
#include "gui/forms/menus.h"

namespace {

using namespace qv;

struct Recorder : TObject {
  int measured = 0, drawn = 0;
  UINT state = 0;
  void Measure(TObject*, TCanvas* c, int& w, int& h) {
    ++measured;
    EXPECT_TRUE(c->HandleAllocated());
    w = 77;
    h = 19;
  }
  void Draw(TObject*, TCanvas* c, RECT, UINT s) {
    ++drawn;
    state = s;
    EXPECT_TRUE(c->HandleAllocated());
  }
};

TEST(MenuOwnerDraw, MeasureAndDrawReachTheItemThroughPopupListAndForms) {
  InitializeClassLibrary();
  auto* menu = Create<TPopupMenu>(nullptr);
  auto* item = Create<TMenuItem>(menu);
  item->SetCaption("Eins");
  menu->Items()->Add(item);
  Recorder r;
  item->OnMeasureItem = {&r, &Recorder::Measure};
  item->OnAdvancedDrawItem = {&r, &Recorder::Draw};
  menu->SetOwnerDraw(true);
  // The menu's own item is flagged owner-drawn and carries the item as its data.
  HMENU h = menu->Handle();
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_DATA;
  ASSERT_TRUE(GetMenuItemInfoA(h, 0, TRUE, &info));
  EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
  EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(item));

  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_MENU;
  mis.itemData = reinterpret_cast<ULONG_PTR>(item);
  SendMessageA(PopupListWindow(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  EXPECT_EQ(r.measured, 1);
  EXPECT_EQ(mis.itemWidth, 77u);
  EXPECT_EQ(mis.itemHeight, 19u);

  // A form that shows a menu with its own window as owner passes the drawing on too.
  auto* form = Create<TForm>(Application);
  HDC dc = GetDC(form->Handle());
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_MENU;
  dis.hDC = dc;
  dis.itemState = ODS_SELECTED;
  dis.hwndItem = reinterpret_cast<HWND>(h);
  dis.itemData = reinterpret_cast<ULONG_PTR>(item);
  SendMessageA(form->Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  ReleaseDC(form->Handle(), dc);
  EXPECT_EQ(r.drawn, 1);
  EXPECT_EQ(r.state, static_cast<UINT>(ODS_SELECTED));

  // Plain again: the item is a string item once more.
  menu->SetOwnerDraw(false);
  info.fMask = MIIM_FTYPE;
  ASSERT_TRUE(GetMenuItemInfoA(h, 0, TRUE, &info));
  EXPECT_FALSE(info.fType & MFT_OWNERDRAW);
  Free(form);
  Free(menu);
}

TEST(MenuOwnerDraw, MessagesNamingNoLiveItemAreNotDispatched) {
  InitializeClassLibrary();
  auto* item = Create<TMenuItem>(nullptr);
  Recorder r;
  item->OnMeasureItem = {&r, &Recorder::Measure};
  const ULONG_PTR stale = reinterpret_cast<ULONG_PTR>(item);
  Free(item);
  int garbage[8] = {};
  for (ULONG_PTR data : {stale, reinterpret_cast<ULONG_PTR>(garbage), ULONG_PTR(0)}) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemData = data;
    TMessage m{};
    m.Msg = WM_MEASUREITEM;
    m.LParam = reinterpret_cast<LPARAM>(&mis);
    EXPECT_FALSE(DispatchMenuOwnerDraw(m));
  }
  EXPECT_EQ(r.measured, 0);
  EXPECT_FALSE(IsLiveMenuItem(reinterpret_cast<void*>(stale)));
}

}  // namespace
