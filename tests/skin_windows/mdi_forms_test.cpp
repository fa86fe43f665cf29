// A skinned MDI parent with two skinned children, each with a menu: the children's menus
// merged into the parent's line as the active child changes, tiling, cascading, maximising
// and restoring, the MDI buttons kept visible during the system's menu loop, a child's
// outline drag, and the parent printed into a bitmap with its children.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adapter_fixture.h"
#include "classes/publish.h"
#include "forms/provider/mdi/provider_mdi.h"
#include "forms/provider/mdi/provider_mdi_icons.h"
#include "forms/provider/skin_provider.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "core/alpha_commands.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/common_data/common_data.h"
#include "gdi/messages/control_tree.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/controls/controls.h"
#include "gui/forms/forms.h"
#include "gui/forms/menus.h"
#include "real_mouse.h"
#include "rtl/exceptions.h"
#include "windows/mdi/mdi_wnd.h"
#include "support/provider_test_access.h"

namespace qv::skin::test {
namespace {

// Records what the provider asks the menu items to draw, and paints the children.
struct TProbe : TObject {
  std::vector<std::pair<std::string, RECT>> Drawn;
  std::vector<std::pair<TCustomForm*, uint32_t>> Colours;
  void Measure(TObject*, TCanvas*, int& Width, int& Height) {
    Width = 60;
    Height = GetSystemMetrics(SM_CYMENU) - 1;
  }
  void Draw(TObject* Sender, TCanvas*, RECT R, UINT) {
    Drawn.push_back({dynamic_cast<TMenuItem*>(Sender)->Caption(), R});
  }
  void Paint(TObject* Sender) {
    auto* f = dynamic_cast<TCustomForm*>(Sender);
    for (auto& [form, colour] : Colours)
      if (form == f) {
        RECT r{};
        GetClientRect(f->Handle(), &r);
        PaintSolidRect(f->Canvas()->Handle(), r, colour);
      }
  }
};

// What a menu loop showed, recorded by a timer inside it, which then ends the loop.
struct TLoopSeen {
  bool StripShown = false;
  RECT Strip{};
  bool ParentNoRegion = false;
};
TLoopSeen g_loop;
TsSkinProvider* g_loopParent = nullptr;

void CALLBACK RecordLoop(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  if (TForm* strip = MDIIconsForm(); strip && strip->HandleAllocated()) {
    g_loop.StripShown = IsWindowVisible(strip->Handle()) != FALSE;
    GetWindowRect(strip->Handle(), &g_loop.Strip);
  }
  if (g_loopParent) g_loop.ParentNoRegion = Internals(g_loopParent).NoRegion();
  EndMenu();
}

void CALLBACK EmergencyEndMenu(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  EndMenu();
}

// The popup menu a menu loop opened, recorded by a timer inside the loop, which then ends it.
struct TPopupSeen {
  bool Shown = false;
  HMENU Menu = nullptr;
  std::vector<UINT> Commands;
  bool StripShown = false;
};
TPopupSeen g_popup;

void CALLBACK RecordPopup(HWND, UINT, UINT_PTR Id, DWORD) {
  HWND popup = FindWindowW(L"#32768", nullptr);
  if (!popup || !IsWindowVisible(popup)) return;  // not open yet: the next tick looks again
  KillTimer(nullptr, Id);
  g_popup.Shown = true;
  g_popup.Menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
  for (int i = 0; g_popup.Menu && i < GetMenuItemCount(g_popup.Menu); ++i)
    g_popup.Commands.push_back(GetMenuItemID(g_popup.Menu, i));
  if (TForm* strip = MDIIconsForm(); strip && strip->HandleAllocated())
    g_popup.StripShown = IsWindowVisible(strip->Handle()) != FALSE;
  EndMenu();
}

// Whether the parent's cover form was up whenever the system recalculated or painted the
// parent's frame.
struct TFrameSeen {
  HWND Parent = nullptr;
  TsSkinProvider* Provider = nullptr;
  int Seen = 0, Covered = 0;
};
TFrameSeen g_frame;

LRESULT CALLBACK WatchParentFrame(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(LParam);
  if (Code == HC_ACTION && m && m->hwnd == g_frame.Parent && (m->message == WM_NCCALCSIZE || m->message == WM_NCPAINT)) {
    ++g_frame.Seen;
    TForm* cover = g_frame.Provider ? Internals(g_frame.Provider).CoverForm() : nullptr;
    if (cover && cover->HandleAllocated() && IsWindowVisible(cover->Handle())) ++g_frame.Covered;
  }
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

class MDIFormsTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
  }
  void TearDown() override {
    FreeForms();
    AdapterTest::TearDown();
  }
  void FreeForms() {
    for (TForm* c : children)
      if (c) Free(c);
    children.clear();
    childProviders.clear();
    if (form) Free(form);
    form = nullptr;
    SkinnedForms().clear();
    ActiveChildProvider() = nullptr;
    ChildCreatedMaximized = false;
  }
  TMenuItem* AddItem(TMainMenu* Menu, TComponent* Owner, const std::string& Caption, int Group) {
    auto* item = Create<TMenuItem>(Owner);
    item->SetCaption(Caption);
    item->SetGroupIndex(Group);
    auto* sub = Create<TMenuItem>(Owner);
    sub->SetCaption(Caption + " ...");
    item->Add(sub);
    Menu->Items()->Add(item);
    return item;
  }
  // The parent's menu: "&Datei" (group 0), "&Fenster" (group 9, the window menu). Child 1:
  // "&Projekt" (group 0, in place of "&Datei") and "&Bild" (group 1); child 2: "&Text"
  // (group 1).
  void MakeForms() {
    form = Create<TForm>(Application);
    form->SetFormStyle(fsMDIForm);
    form->SetBounds(40, 40, 600, 440);
    menu = Create<TMainMenu>(form);
    AddItem(menu, form, "&Datei", 0);
    windowMenu = AddItem(menu, form, "&Fenster", 9);
    form->SetMenu(menu);
    form->SetWindowMenu(windowMenu);
    form->HandleNeeded();
    ASSERT_TRUE(form->ClientHandle());
    provider = Create<TsSkinProvider>(form);
    form->Show();
    Pump(50);
    const std::vector<std::vector<std::pair<std::string, int>>> menus{{{"&Projekt", 0}, {"&Bild", 1}}, {{"&Text", 1}}};
    for (size_t i = 0; i < menus.size(); ++i) {
      auto* child = Create<TForm>(Application);
      child->SetFormStyle(fsMDIChild);
      child->SetBounds(10 + 250 * static_cast<int>(i), 10, 200, 150);
      child->SetCaption(i == 0 ? "Kind 1" : "Kind 2");
      auto* m = Create<TMainMenu>(child);
      for (auto& [caption, group] : menus[i]) AddItem(m, child, caption, group);
      child->SetMenu(m);
      childProviders.push_back(Create<TsSkinProvider>(child));
      child->Show();
      children.push_back(child);
    }
    Pump(50);
    ASSERT_EQ(form->MDIChildCount(), 2);
  }
  HWND Wnd() const { return form->Handle(); }
  HWND Client() const { return form->ClientHandle(); }
  void Activate(int i) {
    SendMessageW(Client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(children[static_cast<size_t>(i)]->Handle()), 0);
    Pump(20);
  }
  // The captions of the bar's items, found by their submenus (the items are owner-drawn).
  std::vector<std::string> BarCaptions() {
    std::vector<std::string> out;
    HMENU bar = GetMenu(Wnd());
    std::vector<TMenuItem*> known = menu->LineItems();
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      HMENU sub = GetSubMenu(bar, i);
      std::string caption = "?";
      for (TMenuItem* item : known)
        if (item->Count() > 0 && item->Handle() == sub) caption = item->Caption();
      out.push_back(caption);
    }
    return out;
  }
  RECT ChildRect(int i) const {
    RECT r{};
    GetWindowRect(children[static_cast<size_t>(i)]->Handle(), &r);
    MapWindowPoints(nullptr, Client(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  void Repaint() {
    provider->Painting().RefreshMenuLine();
    RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(20);
  }

  TForm* form = nullptr;
  TMainMenu* menu = nullptr;
  TMenuItem* windowMenu = nullptr;
  TsSkinProvider* provider = nullptr;
  std::vector<TForm*> children;
  std::vector<TsSkinProvider*> childProviders;
  TProbe probe;
};

TEST_F(MDIFormsTest, TheActiveChildsMenuIsMergedIntoTheParentsLineAndDrawnThere) {
  MakeForms();
  ASSERT_TRUE(provider->MDIForm());
  struct Case {
    int Child;
    std::vector<std::string> Bar;
  };
  for (const Case& c : {Case{0, {"&Projekt", "&Bild", "&Fenster"}}, Case{1, {"&Datei", "&Text", "&Fenster"}}}) {
    SCOPED_TRACE(c.Child);
    Activate(c.Child);
    EXPECT_EQ(form->ActiveMDIChild(), children[static_cast<size_t>(c.Child)]);
    EXPECT_EQ(BarCaptions(), c.Bar);
    std::vector<std::string> line;
    for (TMenuItem* item : menu->LineItems()) line.push_back(item->Caption());
    EXPECT_EQ(line, c.Bar);
    // The render draws each item of the line where the system placed it, the child's too.
    for (TMenuItem* item : menu->LineItems()) {
      item->OnMeasureItem = {&probe, &TProbe::Measure};
      item->OnAdvancedDrawItem = {&probe, &TProbe::Draw};
    }
    probe.Drawn.clear();
    Repaint();
    std::vector<std::string> drawn;
    for (auto& d : probe.Drawn) drawn.push_back(d.first);
    ASSERT_GE(drawn.size(), c.Bar.size());
    drawn.resize(c.Bar.size());
    EXPECT_EQ(drawn, c.Bar);
    RECT w{}, second{};
    GetWindowRect(Wnd(), &w);
    GetMenuItemRect(Wnd(), GetMenu(Wnd()), 1, &second);
    EXPECT_EQ(probe.Drawn[1].second.left - (second.left - w.left), 0) << "drawn where the system put it";
  }
  // A child that goes takes its items out of the line.
  Activate(0);
  Free(children[0]);
  children[0] = nullptr;
  Pump(20);
  EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"&Datei", "&Text", "&Fenster"}));
}

TEST_F(MDIFormsTest, MaximiseAndRestoreKeepTheChildShownAndTheParentsLineRight) {
  MakeForms();
  Activate(0);
  HWND child = children[0]->Handle();
  SendMessageW(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(20);
  ASSERT_TRUE(IsZoomed(child));
  EXPECT_TRUE(IsWindowVisible(child)) << "shown again after its hidden maximise";
  EXPECT_EQ(ActiveChildProvider(), childProviders[0]);
  EXPECT_TRUE(Internals(provider).HasMDIButtons());
  EXPECT_FALSE(provider->SkinData()->HeldBack()) << "the parent is not left frozen";
  EXPECT_EQ(Internals(provider).RedrawLockCount(), 0);
  // The second child, behind the maximised one, prints nothing.
  auto bmp = NewBitmap32(50, 50);
  PaintSolidRect(bmp->Canvas()->Handle(), RECT{0, 0, 50, 50}, 0x123456);
  GdiFlush();
  const uint32_t sentinel = PixelViewOf(bmp.get()).At(25, 25) & 0xFFFFFF;
  SendMessageW(children[1]->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), PRF_CLIENT);
  GdiFlush();
  EXPECT_EQ(PixelViewOf(bmp.get()).At(25, 25) & 0xFFFFFF, sentinel);

  SendMessageW(child, WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump(20);
  EXPECT_FALSE(IsZoomed(child));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_EQ(ActiveChildProvider(), nullptr);
  EXPECT_FALSE(Internals(provider).HasMDIButtons());
  EXPECT_FALSE(provider->SkinData()->HeldBack());
  EXPECT_FALSE(childProviders[0]->SkinData()->HeldBack());
  EXPECT_EQ(Internals(provider).RedrawLockCount(), 0);
  EXPECT_EQ(Internals(childProviders[0]).RedrawLockCount(), 0);
  EXPECT_FALSE(GetWindowLongW(child, GWL_STYLE) & WS_SYSMENU) << "the skin draws the child's frame";

  // Activating the other child makes it the active child provider.
  Activate(1);
  EXPECT_EQ(ActiveChildProvider(), childProviders[1]);
}

TEST_F(MDIFormsTest, BesideAnUnskinnedMaximisedChildTheLinesItemsAreDrawnWhereTheSystemPlacedThem) {
  MakeForms();
  // A child that is never skinned: no active child provider, no MDI buttons of the skin,
  // but the system still puts the child's window-menu item in front of the line.
  auto* plain = Create<TForm>(Application);
  plain->SetTag(-98);
  plain->SetFormStyle(fsMDIChild);
  plain->SetBounds(30, 30, 200, 150);
  plain->SetCaption("Kind 3");
  plain->Show();
  children.push_back(plain);
  Pump(20);
  SendMessageW(Client(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(plain->Handle()), 0);
  Pump(20);
  ASSERT_TRUE(IsZoomed(plain->Handle()));
  ASSERT_EQ(form->ActiveMDIChild(), plain);
  ActiveChildProvider() = nullptr;
  EXPECT_FALSE(Internals(provider).HasMDIButtons());
  HMENU bar = GetMenu(Wnd());
  const std::vector<TMenuItem*> line = menu->LineItems();
  ASSERT_EQ(line.size(), 2u);  // "&Datei", "&Fenster"
  // The system puts the maximised child's window menu in front of the line as a popup item.
  // Where it did not, the item is put there the same way, so that the bar always has it.
  if (!(GetSubMenu(bar, 0) && GetSubMenu(bar, 0) != line[0]->Handle())) {
    ASSERT_TRUE(InsertMenuW(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()),
                            reinterpret_cast<LPCWSTR>(HBMMENU_SYSTEM)));
    DrawMenuBar(Wnd());
  }
  ASSERT_TRUE(GetSubMenu(bar, 0) && GetSubMenu(bar, 0) != line[0]->Handle()) << "the window-menu item in the bar";
  for (TMenuItem* item : line) {
    item->OnMeasureItem = {&probe, &TProbe::Measure};
    item->OnAdvancedDrawItem = {&probe, &TProbe::Draw};
  }
  probe.Drawn.clear();
  Repaint();
  ASSERT_GE(probe.Drawn.size(), 2u);
  RECT w{};
  GetWindowRect(Wnd(), &w);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(line[i]->Caption());
    RECT r{};
    ASSERT_TRUE(GetMenuItemRect(Wnd(), bar, static_cast<UINT>(i + 1), &r));
    EXPECT_EQ(probe.Drawn[i].first, line[i]->Caption());
    EXPECT_EQ(probe.Drawn[i].second.left, r.left - w.left) << "drawn over another item of the bar";
  }
}

TEST_F(MDIFormsTest, ClosingAMaximisedChildLeavesTheParentDrawing) {
  MakeForms();
  HWND child = children[0]->Handle();
  SendMessageW(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(20);
  ASSERT_TRUE(IsZoomed(child));
  Internals(provider).NoRegion() = false;
  SendMessageW(child, WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump(50);
  EXPECT_FALSE(Internals(provider).NoRegion()) << "the region lock is only held around the close";
  EXPECT_FALSE(provider->SkinData()->HeldBack()) << "the parent is not left frozen";
  EXPECT_EQ(Internals(provider).RedrawLockCount(), 0);
  // The line shows buttons only for a maximised active child that is shown.
  TCustomForm* active = form->ActiveMDIChild();
  EXPECT_EQ(Internals(provider).HasMDIButtons(),
            active && IsWindowVisible(active->Handle()) && IsZoomed(active->Handle()) && ActiveChildProvider());
}

// A maximised child closed by its close command or by the close button on the parent's line
// (a form's close hides it) is no longer shown maximised, and the parent's line keeps buttons
// only for an active child that is shown maximised.
TEST_F(MDIFormsTest, ClosingAMaximisedChildTakesItsButtonsOffTheParentsLine) {
  struct Case {
    const char* How;
    void (*Close)(TsSkinProvider* Parent, HWND Child);
  } cases[] = {
      {"the child's close command",
       [](TsSkinProvider*, HWND Child) { SendMessageW(Child, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"the form hidden by the program",
       [](TsSkinProvider*, HWND Child) { ShowWindow(Child, SW_HIDE); }},
      {"the close button on the parent's line",
       [](TsSkinProvider* Parent, HWND) {
         HWND wnd = Parent->OwnerForm()->Handle();
         const TacRect r = Internals(Parent).ButtonMDIClose().Rect;
         const POINT o = Internals(Parent).ScreenToFrame(0, 0);
         const LPARAM at = MAKELPARAM((r.Left + r.Right) / 2 - o.x, (r.Top + r.Bottom) / 2 - o.y);
         ASSERT_EQ(SendMessageW(wnd, WM_NCHITTEST, 0, at), HTMDICLOSE);
         SendMessageW(wnd, WM_NCLBUTTONDOWN, HTMDICLOSE, at);
         SendMessageW(wnd, WM_NCLBUTTONUP, HTMDICLOSE, at);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.How);
    MakeForms();
    Activate(1);
    HWND child = children[1]->Handle();
    SendMessageW(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Pump(20);
    Repaint();
    ASSERT_TRUE(Internals(provider).HasMDIButtons());
    c.Close(provider, child);
    Pump(50);
    EXPECT_FALSE(IsWindow(child) && IsWindowVisible(child) && IsZoomed(child)) << "still shown maximised";
    TCustomForm* active = form->ActiveMDIChild();
    const bool shownMaximised = active && IsWindowVisible(active->Handle()) && IsZoomed(active->Handle());
    EXPECT_EQ(Internals(provider).HasMDIButtons(), shownMaximised);
    EXPECT_FALSE(provider->SkinData()->HeldBack()) << "the parent is not left frozen";
    FreeForms();
  }
}

TEST_F(MDIFormsTest, TileAndCascadeArrangeTheChildren) {
  MakeForms();
  struct Case {
    UINT Msg;
    WPARAM WParam;
  };
  for (const Case c : {Case{WM_MDITILE, MDITILE_VERTICAL}, Case{WM_MDICASCADE, 0}}) {
    SCOPED_TRACE(c.Msg);
    SendMessageW(Client(), c.Msg, c.WParam, 0);
    Pump(20);
    const RECT a = ChildRect(0), b = ChildRect(1);
    RECT common{};
    if (c.Msg == WM_MDITILE)
      EXPECT_FALSE(IntersectRect(&common, &a, &b)) << "tiled children do not overlap";
    else
      EXPECT_NE(a.top, b.top) << "cascaded children step down";
    for (TForm* f : children) EXPECT_TRUE(IsWindowVisible(f->Handle()));
    EXPECT_FALSE(provider->SkinData()->HeldBack());
  }
}

TEST_F(MDIFormsTest, TheMDIButtonsStayVisibleWhileTheMenuLoopRuns) {
  MakeForms();
  SendMessageW(children[1]->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(20);
  Repaint();
  ASSERT_TRUE(Internals(provider).HasMDIButtons());
  g_loop = TLoopSeen{};
  g_loopParent = provider;
  const UINT_PTR record = SetTimer(nullptr, 0, 300, &RecordLoop);
  const UINT_PTR guard = SetTimer(nullptr, 0, 3000, &EmergencyEndMenu);
  SetForegroundWindow(Wnd());
  SendMessageW(Wnd(), WM_SYSCOMMAND, SC_KEYMENU, 0);
  Pump(50);
  KillTimer(nullptr, record);
  KillTimer(nullptr, guard);
  g_loopParent = nullptr;
  EXPECT_TRUE(g_loop.StripShown);
  EXPECT_TRUE(g_loop.ParentNoRegion) << "the region stays while the strip is shown";
  // The strip lies over the right end of the menu band, where the buttons are.
  RECT w{};
  GetWindowRect(Wnd(), &w);
  const TacRect close = Internals(provider).ButtonMDIClose().Rect;
  EXPECT_LE(g_loop.Strip.left, w.left + close.Left);
  EXPECT_GE(g_loop.Strip.right, w.left + close.Right);
  EXPECT_LE(g_loop.Strip.top, w.top + close.Top);
  EXPECT_GE(g_loop.Strip.bottom, w.top + close.Bottom);
  // After the loop: gone.
  EXPECT_EQ(MDIIconsForm(), nullptr);
  EXPECT_FALSE(Internals(provider).NoRegion());
}

// A parent sized while hidden gets no frame paint: its hit test still finds the maximised
// child's buttons at the right end of its new width, not where the last paint put them.
TEST_F(MDIFormsTest, TheMDIButtonsAnswerAtTheirNewPlaceBeforeTheParentIsPainted) {
  MakeForms();
  Activate(1);
  SendMessageW(children[1]->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(20);
  Repaint();
  ASSERT_TRUE(Internals(provider).HasMDIButtons());
  const TacRect close = Internals(provider).ButtonMDIClose().Rect;
  const TacRect min = Internals(provider).ButtonMDIMin().Rect;
  ASSERT_FALSE(close.Empty());
  form->Hide();
  Pump(20);
  form->SetBounds(40, 40, 700, 440);  // 100 pixels wider
  Pump(20);
  ASSERT_TRUE(Internals(provider).HasMDIButtons());
  // Frame points to screen points through the provider's own origin (the border window's,
  // when the form has one).
  const POINT origin = Internals(provider).ScreenToFrame(0, 0);
  auto at = [&](const TacRect& r, int32_t dx) {
    const int32_t x = (r.Left + r.Right) / 2 + dx - origin.x, y = (r.Top + r.Bottom) / 2 - origin.y;
    return SendMessageW(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(x, y));
  };
  EXPECT_EQ(at(close, 100), HTMDICLOSE);
  EXPECT_EQ(at(min, 100), HTMDIMINIMIZE);
  EXPECT_NE(at(close, 0), HTMDICLOSE) << "the close button's old place";
}

// The window menu opened from the line by the system's menu loop, twice: the popup shows the
// menu's own entry, one separator and one entry per child, the active one checked; choosing
// an entry brings that child to the front.
TEST_F(MDIFormsTest, TheWindowMenuOpenedFromTheLineListsEachChildOnce) {
  MakeForms();
  Activate(1);
  HMENU bar = GetMenu(Wnd());
  ASSERT_TRUE(bar);
  int at = -1;
  for (int i = 0; i < GetMenuItemCount(bar); ++i)
    if (GetSubMenu(bar, i) == windowMenu->Handle()) at = i;
  ASSERT_GE(at, 0) << "the window menu is in the line";
  RECT item{};
  ASSERT_TRUE(GetMenuItemRect(Wnd(), bar, static_cast<UINT>(at), &item));
  const POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    g_popup = TPopupSeen{};
    const UINT_PTR record = SetTimer(nullptr, 0, 100, &RecordPopup);
    const UINT_PTR guard = SetTimer(nullptr, 0, 3000, &EmergencyEndMenu);
    SetForegroundWindow(Wnd());
    PostMessageW(Wnd(), WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(p.x, p.y));
    Pump(100);
    KillTimer(nullptr, record);
    KillTimer(nullptr, guard);
    ASSERT_TRUE(g_popup.Shown) << "the window menu opened";
    EXPECT_EQ(g_popup.Menu, windowMenu->Handle());
    std::vector<std::string> entries;
    for (UINT command : g_popup.Commands) {
      std::string caption = "?";
      for (int i = 0; i < windowMenu->Count(); ++i)
        if (windowMenu->Items(i)->Command() == command)
          caption = windowMenu->Items(i)->Caption() + (windowMenu->Items(i)->Checked() ? "*" : "");
      entries.push_back(caption);
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"&Fenster ...", "-", "Kind 1", "Kind 2*"}));
  }
  // The first child's entry, chosen: that child comes to the front.
  ASSERT_EQ(windowMenu->Count(), 4);
  SendMessageW(Wnd(), WM_COMMAND, windowMenu->Items(2)->Command(), 0);
  Pump(20);
  EXPECT_EQ(form->ActiveMDIChild(), children[0]);
}

// The strip shows what the parent's frame shows under it: the MDI buttons where they are, not
// a block taken beside them.
TEST_F(MDIFormsTest, TheMDIIconStripShowsTheFrameUnderIt) {
  MakeForms();
  SendMessageW(children[1]->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(20);
  Repaint();
  ASSERT_TRUE(Internals(provider).HasMDIButtons());
  Internals(provider).ShowMDIIcons();
  TForm* strip = MDIIconsForm();
  ASSERT_TRUE(strip && strip->HandleAllocated());
  // What the strip's window shows, read back from its DC after it painted.
  RECT sr{};
  GetWindowRect(strip->Handle(), &sr);
  const int sw = sr.right - sr.left, sh = sr.bottom - sr.top;
  ASSERT_GT(sw, 0);
  ASSERT_GT(sh, 0);
  auto shot = NewBitmap32(sw, sh);
  PaintSolidRect(shot->Canvas()->Handle(), RECT{0, 0, sw, sh}, 0x00FF00);
  HDC screen = GetDC(strip->Handle());
  RedrawWindow(strip->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump(20);
  BitBlt(shot->Canvas()->Handle(), 0, 0, sw, sh, screen, 0, 0, SRCCOPY);
  ReleaseDC(strip->Handle(), screen);
  GdiFlush();
  // The cache under the strip: its window position moved into the cache.
  RECT w{};
  GetWindowRect(Wnd(), &w);
  const TacFrameLayout l = provider->Geometry().FrameLayout();
  const TacRect s = l.ShadowMargins();
  const int cx = sr.left - w.left + l.FrameExtra + s.Left;
  const int cy = sr.top - w.top + TitleHeightExtra(provider->BorderForm()) + s.Top;
  const PixelView cache = PixelViewOf(provider->SkinData()->CacheBmp.get());
  ASSERT_LE(cx + sw, cache.Width);
  ASSERT_LE(cy + sh, cache.Height);
  const PixelView got = PixelViewOf(shot.get());
  int same = 0;
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) same += (got.At(x, y) & 0xFFFFFF) == (cache.At(cx + x, cy + y) & 0xFFFFFF);
  EXPECT_EQ(same, sw * sh) << "the strip differs from the frame under it";
  Internals(provider).HideMDIIcons();
  EXPECT_EQ(MDIIconsForm(), nullptr);
}

TEST_F(MDIFormsTest, AChildsOutlineDragLandsWhereItWasDropped) {
  MakeForms();
  BOOL fullDrag = FALSE;
  SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
  SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
  TsSkinProvider* p = childProviders[0];
  p->SetResizeMode(rmBorder);
  HWND child = children[0]->Handle();
  const RECT before = ChildRect(0);
  RECT w{};
  GetWindowRect(child, &w);
  const POINT from{(w.left + w.right) / 2, w.top + p->CaptionHeight(false) / 2 + 2};
  SendMessageW(child, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(from.x, from.y));
  ASSERT_EQ(GetCapture(), child);
  for (int i = 1; i <= 2; ++i) {
    POINT c{from.x + 20 * i, from.y + 15 * i};
    ScreenToClient(child, &c);
    SendMessageW(child, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, c.y));
  }
  POINT c{from.x + 40, from.y + 30};
  ScreenToClient(child, &c);
  SendMessageW(child, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
  SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, fullDrag, nullptr, 0);
  const RECT after = ChildRect(0);
  EXPECT_EQ(after.left - before.left, 40);
  EXPECT_EQ(after.top - before.top, 30);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
}

TEST_F(MDIFormsTest, PrintingTheParentPaintsItsChildrenWhereTheyLie) {
  MakeForms();
  const uint32_t colours[] = {0x2040C0, 0x30A050};
  for (size_t i = 0; i < children.size(); ++i) {
    probe.Colours.push_back({children[i], colours[i]});
    children[i]->OnPaint = {&probe, &TProbe::Paint};
  }
  RECT w{};
  GetWindowRect(Wnd(), &w);
  auto bmp = NewBitmap32(w.right - w.left, w.bottom - w.top);
  const TacFrameLayout l = provider->Geometry().FrameLayout();
  TacFormPaintInfo info;
  info.ClientOffsetX = l.ClientOffsetX();
  info.ClientOffsetY = l.ClientOffsetY();
  PaintControlToBitmap(bmp.get(), form, 0, 0, &info);
  GdiFlush();
  const PixelView v = PixelViewOf(bmp.get());
  for (size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(i);
    RECT c{};
    GetClientRect(children[i]->Handle(), &c);
    POINT centre{c.right / 2, c.bottom / 2};
    ClientToScreen(children[i]->Handle(), &centre);
    POINT formClient{0, 0};
    ClientToScreen(Wnd(), &formClient);
    const int x = centre.x - formClient.x + info.ClientOffsetX, y = centre.y - formClient.y + info.ClientOffsetY;
    ASSERT_TRUE(x >= 0 && y >= 0 && x < v.Width && y < v.Height);
    // The fill takes a colour value ($00BBGGRR); the picture holds $RRGGBB.
    const uint32_t k = colours[i], rgb = ((k & 0xFF) << 16) | (k & 0xFF00) | ((k >> 16) & 0xFF);
    EXPECT_EQ(v.At(x, y) & 0xFFFFFF, rgb) << "the child is in the picture at its place";
  }
}


TEST_F(MDIFormsTest, TheSystemMenuOfAMaximisedChildOpensFromTheParentsLine) {
  MakeForms();
  HWND child = children[0]->Handle();
  Activate(0);
  SendMessageW(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(20);
  Repaint();
  ASSERT_TRUE(IsZoomed(child));
  ASSERT_TRUE(Internals(provider).HasMDIButtons());
  // The system puts the child's window menu in front of the parent's items.
  HMENU bar = GetMenu(Wnd());
  ASSERT_TRUE(bar);
  HMENU childSys = GetSubMenu(bar, 0);
  ASSERT_TRUE(childSys) << "the maximised child's window menu leads the line";
  RECT item{};
  ASSERT_TRUE(GetMenuItemRect(Wnd(), bar, 0, &item));
  const POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  EXPECT_EQ(SendMessageW(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), HTMENU);

  g_popup = TPopupSeen{};
  const UINT_PTR record = SetTimer(nullptr, 0, 100, &RecordPopup);
  const UINT_PTR guard = SetTimer(nullptr, 0, 3000, &EmergencyEndMenu);
  SetForegroundWindow(Wnd());
  PostMessageW(Wnd(), WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(at.x, at.y));
  Pump(100);
  KillTimer(nullptr, record);
  KillTimer(nullptr, guard);
  ASSERT_TRUE(g_popup.Shown) << "the child's window menu opened";
  EXPECT_EQ(g_popup.Menu, childSys);
  auto holds = [](UINT Command) {
    return std::find(g_popup.Commands.begin(), g_popup.Commands.end(), Command) != g_popup.Commands.end();
  };
  EXPECT_TRUE(holds(SC_CLOSE));
  EXPECT_TRUE(holds(SC_RESTORE));
  EXPECT_TRUE(g_popup.StripShown) << "the MDI buttons stay visible while the menu is open";
  // The menu closed without a command: the child stays maximised, nothing is left frozen.
  EXPECT_TRUE(IsZoomed(child));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_FALSE(provider->SkinData()->HeldBack());
  EXPECT_FALSE(childProviders[0]->SkinData()->HeldBack());
  EXPECT_EQ(Internals(provider).RedrawLockCount(), 0);
  EXPECT_EQ(MDIIconsForm(), nullptr);
  EXPECT_FALSE(Internals(provider).NoRegion());
}

TEST_F(MDIFormsTest, AMaximisedChildsNewCaptionChangesTheParentsTitleUnderItsCover) {
  MakeForms();
  HWND child = children[0]->Handle();
  Activate(0);
  SendMessageW(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(20);
  Repaint();
  ASSERT_TRUE(IsZoomed(child));
  g_frame = TFrameSeen{Wnd(), provider, 0, 0};
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &WatchParentFrame, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  children[0]->SetCaption("Kind 1 neu");
  UnhookWindowsHookEx(hook);
  Pump(20);
  // The system rebuilds the parent's title and frame for a maximised child's caption.
  wchar_t title[200]{};
  GetWindowTextW(Wnd(), title, 200);
  EXPECT_NE(std::wstring(title).find(L"Kind 1 neu"), std::wstring::npos);
  ASSERT_GT(g_frame.Seen, 0);
  EXPECT_GT(g_frame.Covered, 0) << "the system's caption drawing happens under the parent's cover";
  EXPECT_TRUE(Internals(provider).CoverForm() == nullptr || !IsWindowVisible(Internals(provider).CoverForm()->Handle()))
      << "the cover goes afterwards";
  EXPECT_FALSE(provider->SkinData()->HeldBack());

  // A child that is not maximised leaves the parent uncovered.
  SendMessageW(child, WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump(20);
  ASSERT_FALSE(IsZoomed(child));
  g_frame = TFrameSeen{Wnd(), provider, 0, 0};
  hook = SetWindowsHookExW(WH_CALLWNDPROC, &WatchParentFrame, nullptr, GetCurrentThreadId());
  children[0]->SetCaption("Kind 1");
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(g_frame.Covered, 0);
}

// An MDI child whose own handler of a new text raises, as any handler of the class library
// may.
class TRaisingChild : public TForm {
  QV_CLASS(TRaisingChild)
 public:
  using TForm::TForm;
  bool Raise = false;
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_SETTEXT && Raise) {
      Raise = false;
      throw EAbort("Abbruch im Kind");
    }
    TForm::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TRaisingChild, TForm)

// The parent's cover goes however the maximised child's handler of its new text ends.
TEST_F(MDIFormsTest, TheParentsCoverGoesWhenAMaximisedChildsTextHandlerRaises) {
  MakeForms();
  auto* child = Create<TRaisingChild>(Application);
  child->SetFormStyle(fsMDIChild);
  child->SetBounds(30, 40, 200, 150);
  child->SetCaption("Kind 3");
  children.push_back(child);
  childProviders.push_back(Create<TsSkinProvider>(child));
  child->Show();
  Pump(20);
  SendMessageW(child->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(20);
  ASSERT_TRUE(IsZoomed(child->Handle()));
  auto coverShown = [&] {
    TForm* cover = Internals(provider).CoverForm();
    return cover && cover->HandleAllocated() && IsWindowVisible(cover->Handle());
  };
  ASSERT_FALSE(coverShown());
  child->Raise = true;
  EXPECT_THROW(child->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Kind 3 neu")), EAbort);
  EXPECT_FALSE(child->Raise) << "the child's handler was not reached";
  EXPECT_FALSE(coverShown()) << "the cover stays over the parent";
  // The next new text goes through as usual.
  EXPECT_NO_THROW(child->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Kind 3 neu")));
  EXPECT_FALSE(coverShown());
}

TEST_F(MDIFormsTest, AChildMadeBesideAMaximisedOneMaximisesItselfWithItsFirstPaint) {
  MakeForms();
  // The mark its creation sets when the active child is maximised (this system restores the
  // maximised child before a new visible one is made, so the mark is set here).
  Activate(1);
  HWND child = children[1]->Handle();
  ASSERT_FALSE(IsZoomed(child));
  ASSERT_TRUE(childProviders[1]->SkinData()->ComplexBackground());
  ChildCreatedMaximized = true;
  // While marked, its restore is swallowed.
  SendMessageW(child, WM_SYSCOMMAND, SC_RESTORE, 0);
  RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  UpdateWindow(child);
  // Maximised by the paint itself, not by a message left for later.
  EXPECT_TRUE(IsZoomed(child));
  EXPECT_FALSE(ChildCreatedMaximized) << "the mark is cleared by the first paint";
  Pump(20);
  EXPECT_TRUE(IsZoomed(child));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_EQ(ActiveChildProvider(), childProviders[1]);
  EXPECT_TRUE(Internals(provider).HasMDIButtons());
  EXPECT_FALSE(provider->SkinData()->HeldBack());
  EXPECT_EQ(Internals(provider).RedrawLockCount(), 0);
  // Its restore is not swallowed any more.
  SendMessageW(child, WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump(20);
  EXPECT_FALSE(IsZoomed(child));
}

TEST_F(MDIFormsTest, APlainChildsEraseKeepsOnlyTheTitlePartOfItsCache) {
  MakeForms();
  TsSkinProvider* p = childProviders[0];
  HWND child = children[0]->Handle();
  struct Case {
    const char* Name;
    int Left;  // where the child lies in the client
    bool Shrinks;
  };
  for (const Case c : {Case{"inside", 10, true}, Case{"partly outside", -40, false}}) {
    SCOPED_TRACE(c.Name);
    SetWindowPos(child, nullptr, c.Left, 10, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump(20);
    p->SkinData()->BgDirty = true;
    RedrawWindow(child, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(20);
    TBitmap* cache = p->SkinData()->CacheBmp.get();
    ASSERT_TRUE(cache && !cache->Empty());
    RECT w{};
    GetWindowRect(child, &w);
    const int full = cache->Height();
    ASSERT_GE(full, w.bottom - w.top) << "the frame was drawn whole";
    p->SkinData()->SkinState |= kStatePlainColor;
    ASSERT_FALSE(p->SkinData()->ComplexBackground());
    p->SkinData()->BgDirty = false;
    HDC dc = GetDC(child);
    SendMessageW(child, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(child, dc);
    const TacFrameLayout l = p->Geometry().FrameLayout();
    const int title = l.InnerFrameExt + p->CaptionHeight(true) + std::max(0, Internals(p).MenuRowCount()) * Internals(p).MenuHeight() + 1;
    if (c.Shrinks) {
      EXPECT_EQ(cache->Height(), title);
      EXPECT_TRUE(p->SkinData()->BgDirty) << "the rest is drawn again";
      // The next frame paint draws the whole frame again.
      SendMessageW(child, WM_NCPAINT, 1, 0);
      EXPECT_GE(p->SkinData()->CacheBmp->Height(), w.bottom - w.top);
    } else {
      EXPECT_EQ(cache->Height(), full);
    }
    p->SkinData()->SkinState &= static_cast<uint16_t>(~kStatePlainColor);
  }
}


TEST_F(MDIFormsTest, RefreshingTheMDIParentFreesItsCaptionGlowCaches) {
  // Every section's caption text glows, so that the parent's caption caches its glow.
  TacSkinTables& t = manager->Tables();
  for (int i = 0; t.IsValidSkinIndex(i); ++i)
    t.EditSection(i, [](TsGeneralData& s) {
      for (TsGenState& st : s.Props) {
        st.GlowSize = 3;
        st.GlowColor = 0xFFFFFF;
      }
    });
  MakeForms();
  form->SetCaption("Nachrichten");
  provider->SkinData()->BgDirty = true;
  Repaint();
  ASSERT_TRUE(Internals(provider).CaptionCachesHeld()) << "the parent's caption was drawn glowing";
  RefreshMDIParent(false);
  EXPECT_FALSE(Internals(provider).CaptionCachesHeld());
  EXPECT_FALSE(provider->SkinData()->HeldBack());
}

}  // namespace
}  // namespace qv::skin::test

// ---------------------------------------------------------------- more rules of children

namespace qv::skin::test {
namespace {

// WM_NCPAINT messages sent to one window while the hook is set (with ZeroOnly those with
// WParam 0 only: the skin's paint from its cache; the system never sends 0).
struct TNcPaintCount {
  HWND Wnd = nullptr;
  int Count = 0;
  bool ZeroOnly = false;
};
TNcPaintCount g_ncPaint;

LRESULT CALLBACK CountNcPaint(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(LParam);
  if (Code == HC_ACTION && m && m->hwnd == g_ncPaint.Wnd && m->message == WM_NCPAINT &&
      (!g_ncPaint.ZeroOnly || m->wParam == 0))
    ++g_ncPaint.Count;
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// Counts the WM_NCPAINT sent to Wnd while Action runs.
template <class F>
int NcPaintsDuring(HWND Wnd, F Action, bool ZeroOnly = false) {
  g_ncPaint = TNcPaintCount{Wnd, 0, ZeroOnly};
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &CountNcPaint, nullptr, GetCurrentThreadId());
  Action();
  UnhookWindowsHookEx(hook);
  return g_ncPaint.Count;
}

TEST_F(MDIFormsTest, AChildIsSetUpWhenItIsShownNotWhenItsWindowIsMade) {
  MakeForms();
  auto* child = Create<TForm>(Application);
  child->SetFormStyle(fsMDIChild);
  child->SetBounds(30, 40, 200, 150);
  child->SetCaption("Kind 3");
  TsSkinProvider* p = Create<TsSkinProvider>(child);
  children.push_back(child);
  childProviders.push_back(p);
  child->HandleNeeded();
  ASSERT_TRUE(child->HandleAllocated());
  // Made but not shown: its skin waits for the showing.
  if (!IsWindowVisible(child->Handle())) {
    EXPECT_EQ(p->SystemMenu, nullptr);
  }
  child->Show();
  EXPECT_NE(p->SystemMenu, nullptr) << "set up when shown";
  EXPECT_FALSE(child->FormState() & fsShowing) << "the mark lasts only while it is shown";
  Pump(20);
  EXPECT_TRUE(childProviders.back()->SkinData()->Skinned(false));
}

TEST_F(MDIFormsTest, AMaximisedChildShownAgainRefreshesTheParent) {
  MakeForms();
  Free(children[1]);
  children[1] = nullptr;
  Pump(20);
  HWND child = children[0]->Handle();
  Activate(0);
  SendMessageW(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(20);
  ASSERT_TRUE(IsZoomed(child));
  children[0]->Hide();
  Pump(20);
  Repaint();
  ASSERT_TRUE(Internals(provider).TitleButtonsBitmap()) << "the parent's title buttons were drawn";
  // Shown maximised again (the form's own state says so).
  children[0]->SetWindowState(wsMaximized);
  // The parent is refreshed at once: its MDI client's frame is painted again.
  const int clientPaints = NcPaintsDuring(Client(), [&] { children[0]->Show(); });
  ASSERT_TRUE(IsZoomed(child));
  EXPECT_GT(clientPaints, 0);
  EXPECT_FALSE(provider->SkinData()->HeldBack());
  Pump(20);
  EXPECT_TRUE(Internals(provider).HasMDIButtons());
}

TEST_F(MDIFormsTest, AParentResizedPaintsItsFrameOnce) {
  MakeForms();
  ASSERT_TRUE(provider->SkinData()->ComplexBackground());
  RECT c{};
  GetClientRect(Wnd(), &c);
  struct Case {
    const char* Name;
    bool CacheKeptSize;
    int Paints;
  };
  // A frame cache made anew also needs a new region: the first frame paint sets it with a
  // redraw and ends there, and the redraw paints the frame once with the region in place.
  for (const Case k : {Case{"cache of another size", false, 2}, Case{"cache of the frame's size", true, 1}}) {
    SCOPED_TRACE(k.Name);
    provider->SkinData()->BgDirty = true;
    RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(20);
    TBitmap* cache = provider->SkinData()->CacheBmp.get();
    ASSERT_TRUE(cache && !cache->Empty());
    if (!k.CacheKeptSize) cache->SetSize(cache->Width() - 1, cache->Height());
    EXPECT_EQ(NcPaintsDuring(Wnd(), [&] { SendMessageW(Wnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom)); }),
              k.Paints);
  }
}

TEST_F(MDIFormsTest, AChildsMoveFromItsMenuIsAnOutlineDragWithTheBorderMode) {
  MakeForms();
  TsSkinProvider* p = childProviders[0];
  p->SetResizeMode(rmBorder);
  HWND child = children[0]->Handle();
  Activate(0);
  const RECT before = ChildRect(0);
  RECT w{};
  GetWindowRect(child, &w);
  const POINT from{(w.left + w.right) / 2, w.top + 8};
  SetCursorPos(from.x, from.y);
  // Should the system's own move loop start, this ends it.
  PostMessageW(child, WM_KEYDOWN, VK_ESCAPE, 0);
  SendMessageW(child, WM_SYSCOMMAND, SC_MOVE, 0);
  EXPECT_EQ(GetCapture(), child) << "the outline follows the mouse";
  MSG left{};
  while (PeekMessageW(&left, child, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
  }
  POINT c{from.x + 30, from.y + 20};
  ScreenToClient(child, &c);
  SendMessageW(child, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, c.y));
  SendMessageW(child, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
  EXPECT_NE(GetCapture(), child);
  const RECT after = ChildRect(0);
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 20);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
}

TEST_F(MDIFormsTest, MDIFramesWaitForAChildMadeMaximisedOthersDoNot) {
  MakeForms();
  auto* other = Create<TForm>(Application);
  other->SetBounds(300, 300, 200, 120);
  TsSkinProvider* otherProvider = Create<TsSkinProvider>(other);
  other->Show();
  Pump(20);
  struct Case {
    const char* Name;
    HWND Wnd;
    TsSkinProvider* Provider;
    bool Waits;
  };
  ChildCreatedMaximized = true;
  for (const Case c : {Case{"MDI child", children[0]->Handle(), childProviders[0], true},
                       Case{"MDI parent", Wnd(), provider, true}, Case{"another form", other->Handle(), otherProvider, false}}) {
    SCOPED_TRACE(c.Name);
    c.Provider->SkinData()->BgDirty = true;
    SendMessageW(c.Wnd, WM_NCPAINT, 1, 0);
    EXPECT_EQ(c.Provider->SkinData()->BgDirty, c.Waits) << "the frame is painted unless it waits";
  }
  ChildCreatedMaximized = false;
  SendMessageW(children[0]->Handle(), WM_NCPAINT, 1, 0);
  EXPECT_FALSE(childProviders[0]->SkinData()->BgDirty);
  Free(other);
}

TEST_F(MDIFormsTest, WithoutSmallButtonImagesTheMDIButtonsTakeTheBigOnes) {
  TacSkinTables& t = manager->Tables();
  t.EditMask(t.GetOwnMaskIndex("GLOBALINFO", "SICONCLOSE"), [](TsMaskData& m) { m.PropertyName = "XSICONCLOSE"; });
  ASSERT_FALSE(t.IsValidImgIndex(t.GetOwnMaskIndex("GLOBALINFO", "SICONCLOSE")));
  MakeForms();
  Activate(1);
  SendMessageW(children[1]->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(20);
  Repaint();
  ASSERT_TRUE(Internals(provider).HasMDIButtons());
  EXPECT_EQ(Internals(provider).ButtonMDIClose().ImageIndex, t.GetOwnMaskIndex("GLOBALINFO", "BICONCLOSE"));
  EXPECT_EQ(Internals(provider).ButtonMDIMin().ImageIndex, t.GetOwnMaskIndex("GLOBALINFO", "BICONMIN"));
  EXPECT_TRUE(t.IsValidImgIndex(Internals(provider).ButtonMDIClose().ImageIndex));
  EXPECT_FALSE(Internals(provider).ButtonMDIClose().Rect.Empty());
}

}  // namespace
}  // namespace qv::skin::test

// ---------------------------------------------------------------- activation and the parent's paint

namespace qv::skin::test {
namespace {

// A windowless control that fills itself with one colour and notes the repaint requests its
// MDI parent sends it before painting it.
class TColourBox : public TGraphicControl {
  QV_CLASS(TColourBox)
 public:
  using TGraphicControl::TGraphicControl;
  uint32_t Colour = 0x2080F0;
  int RepaintRequests = 0;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == SM_ALPHACMD && AlphaSubCommand(Message) == AC_REPAINTNOW) ++RepaintRequests;
    TGraphicControl::Dispatch(Message);
  }

 protected:
  void Paint() override { PaintSolidRect(Canvas()->Handle(), RECT{0, 0, Width(), Height()}, Colour); }
};
QV_SIMPLE_CLASS(TColourBox, TGraphicControl)

// An MDI child activated while it is being shown (from its OnShow, where its form is marked
// as showing and its window is visible): the frame paints of the parent and of its MDI client
// during that activation are counted.
struct TShownActivation : TObject {
  HWND Parent = nullptr, Client = nullptr;
  bool Sent = false, Inside = false, Visible = false;
  int ParentPaints = 0, ClientPaints = 0;
  void Shown(TObject* Sender) {
    auto* f = dynamic_cast<TCustomForm*>(Sender);
    if (Sent || !f) return;
    Sent = true;
    // The child's window is visible by now: where the system had not shown it yet, it is
    // shown here, before the activation.
    if (!IsWindowVisible(f->Handle())) ShowWindow(f->Handle(), SW_SHOWNOACTIVATE);
    Visible = IsWindowVisible(f->Handle()) != FALSE;
    Inside = true;
    SendMessageW(f->Handle(), WM_NCACTIVATE, 1, 0);
    Inside = false;
  }
};
TShownActivation* g_shown = nullptr;

LRESULT CALLBACK CountFramePaints(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(LParam);
  if (Code == HC_ACTION && m && g_shown && g_shown->Inside && m->message == WM_NCPAINT) {
    if (m->hwnd == g_shown->Parent) ++g_shown->ParentPaints;
    if (m->hwnd == g_shown->Client) ++g_shown->ClientPaints;
  }
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

TEST_F(MDIFormsTest, AChildSetUpAtItsFirstActivationWhileShownRepaintsTheParentsFrameAndLine) {
  MakeForms();
  auto* child = Create<TForm>(Application);
  child->SetFormStyle(fsMDIChild);
  child->SetBounds(30, 40, 200, 150);
  child->SetCaption("Kind 3");
  TsSkinProvider* p = Create<TsSkinProvider>(child);
  children.push_back(child);
  childProviders.push_back(p);
  child->HandleNeeded();
  ASSERT_EQ(p->SystemMenu, nullptr) << "not set up before it is shown";
  Repaint();
  Internals(provider).MenuRows() = 3;  // a count the parent's line does not have
  TShownActivation shown;
  shown.Parent = Wnd();
  shown.Client = Client();
  g_shown = &shown;
  child->OnShow = {&shown, &TShownActivation::Shown};
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &CountFramePaints, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  child->Show();
  UnhookWindowsHookEx(hook);
  g_shown = nullptr;
  child->OnShow = {};
  ASSERT_TRUE(shown.Sent);
  ASSERT_TRUE(shown.Visible) << "the child's window is visible in its OnShow";
  EXPECT_NE(p->SystemMenu, nullptr) << "set up by its first activation";
  EXPECT_GT(shown.ParentPaints, 0) << "the parent's frame is painted again during the activation";
  EXPECT_GT(shown.ClientPaints, 0) << "and its MDI client's";
  EXPECT_NE(Internals(provider).MenuRows(), 3) << "the parent's menu line is measured again";
  EXPECT_FALSE(provider->SkinData()->HeldBack());
}

TEST_F(MDIFormsTest, AChildDraggedByItsCaptionWithTheMouseLandsWhereItWasDropped) {
  MakeForms();
  // Real input reaches whatever window lies under the cursor: the parent stays on top.
  SetWindowPos(Wnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(Wnd());
  BOOL fullDrag = FALSE;
  SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
  SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
  TsSkinProvider* p = childProviders[0];
  p->SetResizeMode(rmBorder);
  HWND child = children[0]->Handle();
  Activate(0);
  const RECT before = ChildRect(0);
  RECT w{};
  GetWindowRect(child, &w);
  const POINT from{(w.left + w.right) / 2, w.top + p->CaptionHeight(false) / 2 + 2};
  ASSERT_EQ(SendMessageW(child, WM_NCHITTEST, 0, MAKELPARAM(from.x, from.y)), HTCAPTION);
  DragWithTheMouse(from, POINT{from.x + 40, from.y + 30});
  SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, fullDrag, nullptr, 0);
  SetWindowPos(Wnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
  EXPECT_NE(GetCapture(), child) << "nothing of the drag is left";
  const RECT after = ChildRect(0);
  EXPECT_EQ(after.left - before.left, 40);
  EXPECT_EQ(after.top - before.top, 30);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

TEST_F(MDIFormsTest, TheParentsPaintDrawsItsWindowlessControls) {
  MakeForms();
  auto* box = Create<TColourBox>(form);
  box->SetBounds(0, 0, 120, 24);
  box->SetParent(form);
  box->SetAlign(alTop);
  Pump(20);
  ASSERT_TRUE(provider->SkinData()->ComplexBackground());
  RECT c{};
  GetClientRect(Wnd(), &c);
  auto bmp = NewBitmap32(c.right, c.bottom);
  PaintSolidRect(bmp->Canvas()->Handle(), RECT{0, 0, c.right, c.bottom}, 0x123456);
  GdiFlush();
  const uint32_t sentinel = PixelViewOf(bmp.get()).At(5, 5) & 0xFFFFFF;
  box->RepaintRequests = 0;
  SendMessageW(Wnd(), WM_PAINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), 0);
  GdiFlush();
  const PixelView v = PixelViewOf(bmp.get());
  const uint32_t k = box->Colour, rgb = ((k & 0xFF) << 16) | (k & 0xFF00) | ((k >> 16) & 0xFF);
  const POINT mid{box->Left() + box->Width() / 2, box->Top() + box->Height() / 2};
  EXPECT_EQ(v.At(mid.x, mid.y) & 0xFFFFFF, rgb) << "the control is painted into the paint's DC";
  EXPECT_NE(rgb, sentinel);
  EXPECT_GT(box->RepaintRequests, 0) << "an aligned control of an MDI parent is asked to repaint first";
}

}  // namespace
}  // namespace qv::skin::test

namespace qv::skin::test {
namespace {

TEST_F(MDIFormsTest, TheParentBesideAMaximisedChildsButtonsMeasuresItsLineAgainWhenActivated) {
  MakeForms();
  Activate(0);
  SendMessageW(children[0]->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(20);
  Repaint();
  ASSERT_TRUE(Internals(provider).HasMDIButtons());
  const int rows = Internals(provider).MenuRowCount();
  struct Case {
    const char* Name;
    WPARAM Active;
    bool Buttons;
  };
  for (const Case c : {Case{"activated", 1, true}, Case{"deactivated while its child is active", 0, true},
                       Case{"without buttons", 1, false}}) {
    SCOPED_TRACE(c.Name);
    if (!c.Buttons) {
      SendMessageW(children[0]->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
      Pump(20);
      Repaint();
      ASSERT_FALSE(Internals(provider).HasMDIButtons());
    }
    // A count the line does not have: kept unless the line is measured again.
    Internals(provider).MenuRows() = rows + 2;
    if (!c.Active) SetFocus(children[0]->Handle());
    SendMessageW(Wnd(), WM_NCACTIVATE, c.Active, 0);
    if (c.Buttons && (c.Active || children[0]->Active()))
      EXPECT_EQ(Internals(provider).MenuRowCount(), rows);
    else
      EXPECT_EQ(Internals(provider).MenuRows(), rows + 2);
  }
}

// The parent's own window commands: once the system is done its frame is painted again from
// its cache (WM_NCPAINT 0, which the system never sends).
TEST_F(MDIFormsTest, TheParentsOwnWindowCommandsPaintItsFrameAfterTheSystem) {
  MakeForms();
  struct Case {
    WPARAM Command;
    bool Zoomed, Iconic;
  };
  for (const Case c : {Case{SC_MAXIMIZE, true, false}, Case{SC_RESTORE, false, false}, Case{SC_MINIMIZE, false, true},
                       Case{SC_RESTORE, false, false}}) {
    SCOPED_TRACE(c.Command);
    Pump(20);
    const int fromCache = NcPaintsDuring(Wnd(), [&] { SendMessageW(Wnd(), WM_SYSCOMMAND, c.Command, 0); }, true);
    EXPECT_EQ(IsZoomed(Wnd()) != FALSE, c.Zoomed);
    EXPECT_EQ(IsIconic(Wnd()) != FALSE, c.Iconic);
    EXPECT_GT(fromCache, 0) << "the frame painted from the cache once the system is done";
  }
}

}  // namespace
}  // namespace qv::skin::test

namespace qv::skin::test {
namespace {

// The skin removed from an MDI parent: its MDI support goes and its client is drawn by the
// system again (seen on the screen); a new skin brings the support back.
TEST_F(MDIFormsTest, TheSkinRemovedFromTheParentGivesItsClientBackToTheSystem) {
  MakeForms();
  ASSERT_NE(provider->MDIForm(), nullptr);
  RECT c{};
  GetClientRect(Client(), &c);
  POINT free{c.right - 12, c.bottom - 12};
  ClientToScreen(Client(), &free);
  ASSERT_EQ(WindowFromPoint(free), Client()) << "the point is not the client's";
  auto onScreen = [&] {
    HDC dc = GetDC(nullptr);
    const COLORREF px = GetPixel(dc, free.x, free.y);
    ReleaseDC(nullptr, dc);
    return px;
  };
  const COLORREF skinned = onScreen();
  manager->SetActive(false);
  Pump(100);
  EXPECT_EQ(provider->MDIForm(), nullptr);
  EXPECT_EQ(onScreen(), GetSysColor(COLOR_APPWORKSPACE));
  EXPECT_NE(skinned, GetSysColor(COLOR_APPWORKSPACE)) << "the skin's client looked like the system's";
  manager->SetActive(true);
  Pump(100);
  EXPECT_NE(provider->MDIForm(), nullptr);
  EXPECT_EQ(onScreen(), skinned);
}

// What the parent's skin data said when the child got its minimise, recorded by a hook.
HWND g_minimisedChild = nullptr;
TsCommonData* g_parentData = nullptr;
int g_parentUpdatingAtMinimise = -1;
LRESULT CALLBACK WatchChildMinimise(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(LParam);
  if (Code == HC_ACTION && m && m->hwnd == g_minimisedChild && m->message == WM_SYSCOMMAND &&
      (m->wParam & 0xFFF0) == SC_MINIMIZE)
    g_parentUpdatingAtMinimise = g_parentData->HeldBack() ? 1 : 0;
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// The released minimise button of a maximised child in the parent's line: the parent's frame
// waits (its skin data updating) while the child is minimised, and is let go afterwards.
TEST_F(MDIFormsTest, TheParentWaitsWhileTheLinesMinimiseButtonMinimisesTheChild) {
  MakeForms();
  TForm* child = children[0];
  Activate(0);
  SendMessageW(child->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(20);
  Repaint();
  ASSERT_TRUE(IsZoomed(child->Handle()));
  ASSERT_TRUE(Internals(provider).HasMDIButtons());
  const TacRect r = Internals(provider).ButtonMDIMin().Rect;
  RECT w{};
  GetWindowRect(Wnd(), &w);
  const POINT p{w.left + (r.Left + r.Right) / 2, w.top + (r.Top + r.Bottom) / 2};
  g_minimisedChild = child->Handle();
  g_parentData = provider->SkinData();
  g_parentUpdatingAtMinimise = -1;
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &WatchChildMinimise, nullptr, GetCurrentThreadId());
  SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HTMDIMINIMIZE, MAKELPARAM(p.x, p.y));
  SendMessageW(Wnd(), WM_NCLBUTTONUP, HTMDIMINIMIZE, MAKELPARAM(p.x, p.y));
  UnhookWindowsHookEx(hook);
  g_minimisedChild = nullptr;
  Pump(20);
  EXPECT_TRUE(IsIconic(child->Handle()));
  EXPECT_EQ(g_parentUpdatingAtMinimise, 1);
  EXPECT_FALSE(provider->SkinData()->HeldBack());
}

// A child minimised while the minimise animation is on is no longer covered by an animation
// (it plays for the main form only); with the animation off the mark is left alone.
TEST_F(MDIFormsTest, AChildMinimisedWithTheAnimationOnIsNotLeftCovered) {
  MakeForms();
  TacMinimizing* minimizing = manager->AnimEffects()->Minimizing();
  const bool saved = minimizing->Active();
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "animation on" : "animation off");
    minimizing->SetActive(on);
    TsSkinProvider* child = childProviders[0];
    Internals(child).AnimPending() = true;
    SendMessageW(children[0]->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump(20);
    ASSERT_TRUE(IsIconic(children[0]->Handle()));
    EXPECT_EQ(Internals(child).AnimPending(), !on);
    Internals(child).AnimPending() = false;
    SendMessageW(children[0]->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    Pump(20);
  }
  minimizing->SetActive(saved);
}

TEST_F(MDIFormsTest, TheMinimiseButtonOfAChildThatCannotBeMinimisedDoesNothing) {
  struct Case {
    const char* Name;
    bool CanMinimise;
  };
  for (const Case c : {Case{"may be minimised", true}, Case{"may not be minimised", false}}) {
    SCOPED_TRACE(c.Name);
    MakeForms();
    TForm* child = children[0];
    if (!c.CanMinimise) child->SetBorderIcons(child->BorderIcons() & ~biMinimize);
    Activate(0);
    SendMessageW(child->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Pump(20);
    Repaint();
    ASSERT_TRUE(IsZoomed(child->Handle()));
    ASSERT_TRUE(Internals(provider).HasMDIButtons());
    const TacRect r = Internals(provider).ButtonMDIMin().Rect;
    ASSERT_FALSE(r.Empty());
    RECT w{};
    GetWindowRect(Wnd(), &w);
    const POINT p{w.left + (r.Left + r.Right) / 2, w.top + (r.Top + r.Bottom) / 2};
    SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HTMDIMINIMIZE, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(Internals(provider).CaptionButtonDown(), c.CanMinimise) << "a disabled button is not pressed";
    SendMessageW(Wnd(), WM_NCLBUTTONUP, HTMDIMINIMIZE, MAKELPARAM(p.x, p.y));
    Pump(20);
    EXPECT_EQ(IsIconic(child->Handle()) != FALSE, c.CanMinimise);
    EXPECT_FALSE(provider->SkinData()->HeldBack()) << "the parent is not left frozen";
    EXPECT_EQ(GetCapture(), nullptr);
    TearDown();
    SetUp();
  }
}

TEST_F(MDIFormsTest, WhatAChildsActivationRefreshAndEndPaintAgain) {
  MakeForms();
  HWND first = children[0]->Handle(), second = children[1]->Handle();
  // A child activated: every other visible child paints its frame again (its title goes
  // inactive), and the parent's frame cache is dirty.
  provider->Painting().PaintAll();
  ASSERT_FALSE(provider->SkinData()->BgDirty);
  EXPECT_GT(NcPaintsDuring(first, [&] { SendMessageW(second, WM_ACTIVATE, WA_ACTIVE, 0); }), 0);
  EXPECT_TRUE(provider->SkinData()->BgDirty);

  // A refresh of the parent while its active child is maximised: the parent's frame is
  // painted again and the child, covering the client, is invalidated.
  Activate(0);
  SendMessageW(first, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(20);
  ASSERT_TRUE(IsZoomed(first));
  ValidateRect(first, nullptr);
  const int parentPaints =
      NcPaintsDuring(Wnd(), [&] { SendOwnMessage(Wnd(), SM_ALPHACMD, AlphaWParam(AC_REFRESH), reinterpret_cast<LPARAM>(manager)); });
  EXPECT_GT(parentPaints, 0);
  RECT dirty{};
  EXPECT_TRUE(GetUpdateRect(first, &dirty, FALSE)) << "the maximised child is painted again";
  Pump(20);

  // A child's window ends: the parent's line is measured again; once no child is left the
  // MDI client is redrawn.
  SendMessageW(first, WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump(20);
  Free(children[0]);
  children[0] = nullptr;
  Pump(20);
  Internals(provider).MenuRows() = 3;
  const int clientPaints = NcPaintsDuring(Client(), [&] {
    Free(children[1]);
    children[1] = nullptr;
  });
  EXPECT_NE(Internals(provider).MenuRows(), 3) << "the parent's line is measured again";
  EXPECT_GT(clientPaints, 0) << "the empty MDI client is drawn again";
  EXPECT_FALSE(provider->SkinData()->HeldBack());
}

}  // namespace
}  // namespace qv::skin::test

namespace qv::skin::test {
namespace {

// The menu loops entered by one window while the hook is set.
struct TMenuLoops {
  HWND Wnd = nullptr;
  int Entered = 0;
};
TMenuLoops g_menuLoops;

LRESULT CALLBACK CountMenuLoops(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(LParam);
  if (Code == HC_ACTION && m && m->hwnd == g_menuLoops.Wnd && m->message == WM_ENTERMENULOOP) ++g_menuLoops.Entered;
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

TEST_F(MDIFormsTest, TheMenuKeyInAChildOpensTheParentsLine) {
  MakeForms();
  struct Case {
    const char* Name;
    bool Maximised;
  };
  for (const Case c : {Case{"restored child", false}, Case{"maximised child", true}}) {
    SCOPED_TRACE(c.Name);
    HWND child = children[0]->Handle();
    Activate(0);
    if (c.Maximised) {
      SendMessageW(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      Pump(20);
      ASSERT_TRUE(IsZoomed(child));
    }
    SetForegroundWindow(Wnd());
    g_menuLoops = TMenuLoops{Wnd(), 0};
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &CountMenuLoops, nullptr, GetCurrentThreadId());
    const UINT_PTR guard = SetTimer(nullptr, 0, 300, &EmergencyEndMenu);
    // What the system sends the window with the focus when the menu key is released.
    SendMessageW(child, WM_SYSCOMMAND, SC_KEYMENU, 0);
    Pump(400);
    KillTimer(nullptr, guard);
    UnhookWindowsHookEx(hook);
    EXPECT_GT(g_menuLoops.Entered, 0) << "the parent's menu line takes the keyboard";
    EXPECT_FALSE(provider->SkinData()->HeldBack()) << "the parent is not left frozen";
    EXPECT_EQ(IsZoomed(child) != FALSE, c.Maximised);
  }
}

// A child's window commands in a row, each sent as WM_SYSCOMMAND to the child: the child takes
// the state, the parent's line shows the MDI buttons only while the child is maximised, and
// nothing is left frozen or with its drawing held (the close: ClosingAMaximisedChild...).
TEST_F(MDIFormsTest, EachWindowCommandOfAChildKeepsTheParentsLineRight) {
  MakeForms();
  Activate(0);
  HWND child = children[0]->Handle();
  TsSkinProvider* childProvider = childProviders[0];
  enum class State { Normal, Maximised, Minimised };
  struct Step {
    const char* Name;
    WPARAM Command;
    State After;
  };
  // A child minimised from its maximised state is restored to it.
  const Step steps[] = {{"maximise", SC_MAXIMIZE, State::Maximised},
                        {"restore", SC_RESTORE, State::Normal},
                        {"minimise", SC_MINIMIZE, State::Minimised},
                        {"restore", SC_RESTORE, State::Normal},
                        {"maximise again", SC_MAXIMIZE, State::Maximised},
                        {"minimise the maximised child", SC_MINIMIZE, State::Minimised},
                        {"restore to maximised", SC_RESTORE, State::Maximised}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    SendMessageW(child, WM_SYSCOMMAND, s.Command, 0);
    Pump(20);
    Repaint();
    ASSERT_TRUE(IsWindow(child));
    EXPECT_EQ(IsZoomed(child) != FALSE, s.After == State::Maximised);
    EXPECT_EQ(IsIconic(child) != FALSE, s.After == State::Minimised);
    EXPECT_TRUE(IsWindowVisible(child));
    if (s.After == State::Maximised) EXPECT_EQ(ActiveChildProvider(), childProvider);
    EXPECT_EQ(Internals(provider).HasMDIButtons(), s.After == State::Maximised);
    EXPECT_EQ(Internals(provider).ButtonMDIClose().Rect.Empty(), s.After != State::Maximised)
        << "the buttons are painted into the line only for the maximised child";
    EXPECT_FALSE(provider->SkinData()->HeldBack()) << "the parent is not left frozen";
    EXPECT_FALSE(childProvider->SkinData()->HeldBack());
    EXPECT_EQ(Internals(provider).RedrawLockCount(), 0);
    EXPECT_EQ(Internals(childProvider).RedrawLockCount(), 0);
    EXPECT_FALSE(GetWindowLongW(child, GWL_STYLE) & WS_SYSMENU) << "the skin draws the child's frame";
  }
}

}  // namespace
}  // namespace qv::skin::test
