// The menu line of a skinned form: the band painted from the skin into the frame cache, the
// items drawn by the menu engine where the system places them, the rows the system wraps
// the bar into, the items' commands, and the system menu opened by the provider.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/alpha_commands.h"
#include "forms/provider/mdi/provider_mdi.h"
#include "forms/provider/skin_provider.h"
#include "forms/provider/menus/system_menu.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/menus/skinable_menus.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "gui/forms/menus.h"
#include "support/message_pump.h"
#include "support/project_skin.h"
#include "support/temp_dir.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

void Pump(DWORD Milliseconds = 0) { qv_test::PumpMessages(Milliseconds); }

// A skin colour ($00BBGGRR) as the cache holds it ($RRGGBB).
uint32_t CachePixelOf(TColor C) {
  const uint32_t c = static_cast<uint32_t>(C);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// What a menu loop showed, recorded by a timer inside it, which then ends the loop.
struct TMenuSeen {
  HWND Wnd = nullptr;
  bool HasRegion = false;
  HMENU Menu = nullptr;
  std::vector<std::pair<UINT, UINT>> States;  // command, MF_GRAYED state
  std::vector<std::string> Names;             // names of the skinned system menu's items
};
TMenuSeen seen;
TsSystemMenu* sysMenuSeen = nullptr;

void CALLBACK CloseMenuTimer(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  seen.Wnd = FindWindowA("#32768", nullptr);
  if (seen.Wnd && IsWindowVisible(seen.Wnd)) {
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    seen.HasRegion = GetWindowRgn(seen.Wnd, rgn) != ERROR;
    DeleteObject(rgn);
    seen.Menu = reinterpret_cast<HMENU>(SendMessageW(seen.Wnd, MN_GETHMENU, 0, 0));
    if (seen.Menu)
      for (UINT cmd : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}) {
        const UINT st = GetMenuState(seen.Menu, cmd, MF_BYCOMMAND);
        if (st != static_cast<UINT>(-1)) seen.States.push_back({cmd, st & MF_GRAYED});
      }
  }
  if (sysMenuSeen)
    for (int i = 0; i < sysMenuSeen->Items()->Count(); ++i) seen.Names.push_back(sysMenuSeen->Items()->Items(i)->Name());
  EndMenu();
}

// A guard: a menu loop that the first timer could not end is ended later.
void CALLBACK EmergencyEndMenu(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  EndMenu();
}

// The menu-loop messages a window got, recorded by a hook.
HWND loopWnd = nullptr;
std::vector<std::pair<UINT, WPARAM>> loopMessages;
LRESULT CALLBACK WatchMenuLoop(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(LParam);
  if (Code == HC_ACTION && m && m->hwnd == loopWnd && (m->message == WM_ENTERMENULOOP || m->message == WM_INITMENUPOPUP))
    loopMessages.push_back({m->message, m->wParam});
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// Records item clicks (event handlers live on TObjects).
struct TRecorder : TObject {
  std::vector<std::string> Clicked;
  void ItemClick(TObject* Sender) { Clicked.push_back(dynamic_cast<TMenuItem*>(Sender)->Caption()); }
};

class MenuLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
    InitializeClassLibrary();
    InitSkinEngine();
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
    seen = TMenuSeen{};
    sysMenuSeen = nullptr;
  }
  void TearDown() override {
    if (form) Free(form);
    Free(manager);
    SkinnedForms().clear();
    Pump();
  }
  // A shown skinned form whose main menu holds the given captions.
  void MakeForm(const std::vector<std::string>& Captions, int Width = 420, const std::string& LineSkin = "") {
    form = Create<TForm>(Application);
    form->SetBounds(100, 120, Width, 240);
    menu = Create<TMainMenu>(form);
    for (const std::string& c : Captions) {
      auto* item = Create<TMenuItem>(form);
      item->SetCaption(c);
      item->OnClick = {&recorder, &TRecorder::ItemClick};
      menu->Items()->Add(item);
    }
    form->SetMenu(menu);
    form->HandleNeeded();
    provider = Create<TsSkinProvider>(form);
    provider->SetMenuLineSkin(LineSkin);
    form->Show();
    Pump(50);
    Repaint();
  }
  void Repaint() {
    Internals(provider).FrameDirty() = true;
    provider->SkinData()->BgDirty = true;
    RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(20);
  }
  HWND Wnd() const { return form->Handle(); }
  TMenuItem* Item(int i) const { return menu->Items()->Items(i); }
  // The system's rectangle of the bar item at a position, in window (frame-cache) coordinates.
  RECT ItemRect(int Position) const {
    RECT r{}, w{};
    GetMenuItemRect(Wnd(), GetMenu(Wnd()), static_cast<UINT>(Position), &r);
    GetWindowRect(Wnd(), &w);
    OffsetRect(&r, -w.left, -w.top);
    return r;
  }
  PixelView Cache() const { return PixelViewOf(provider->SkinData()->CacheBmp.get()); }
  // Pixels of the cache in R whose colour is dark (text).
  int DarkPixels(const RECT& R) const {
    GdiFlush();
    const PixelView v = Cache();
    int n = 0;
    for (int y = std::max<LONG>(R.top, 0); y < std::min<LONG>(R.bottom, v.Height); ++y)
      for (int x = std::max<LONG>(R.left, 0); x < std::min<LONG>(R.right, v.Width); ++x) {
        const uint32_t p = v.At(x, y);
        if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300) ++n;
      }
    return n;
  }
  std::vector<uint32_t> Pixels(const RECT& R) const {
    GdiFlush();
    const PixelView v = Cache();
    std::vector<uint32_t> out;
    for (int y = R.top; y < R.bottom; ++y)
      for (int x = R.left; x < R.right; ++x) out.push_back(v.At(x, y) & 0xFFFFFF);
    return out;
  }
  // Runs Action while a timer records the menu loop it opens and then ends it.
  template <class F>
  void WithMenuLoop(F Action) {
    const UINT_PTR close = SetTimer(nullptr, 0, 300, &CloseMenuTimer);
    const UINT_PTR guard = SetTimer(nullptr, 0, 3000, &EmergencyEndMenu);
    Action();
    Pump(50);
    KillTimer(nullptr, close);
    KillTimer(nullptr, guard);
  }

  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
  TMainMenu* menu = nullptr;
  TsSkinProvider* provider = nullptr;
  TRecorder recorder;
  std::vector<std::string>& clicked = recorder.Clicked;
};

TEST_F(MenuLineTest, BandComesFromTheLineSectionAndItemsAreDrawnWhereTheSystemPlacesThem) {
  struct Case {
    std::string LineSkin, Section;
  };
  for (const Case& c : {Case{"", "MENULINE"}, Case{"ICOLINE", "ICOLINE"}, Case{"NOSUCHSECTION", "MENULINE"}}) {
    SCOPED_TRACE(c.LineSkin);
    MakeForm({"&Datei", "&Bearbeiten", "&Hilfe"}, 420, c.LineSkin);
    ASSERT_TRUE(Internals(provider).HasMainMenuLine());
    EXPECT_EQ(Internals(provider).MenuHeight(), GetSystemMetrics(SM_CYMENU) - 1);
    EXPECT_EQ(Internals(provider).MenuRowCount(), 1);
    // The menu engine draws the items (the bar is owner-drawn by it).
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoA(GetMenu(Wnd()), 0, TRUE, &mii));
    EXPECT_TRUE(mii.fType & MFT_OWNERDRAW);
    EXPECT_TRUE(Item(0)->OnAdvancedDrawItem);

    // Right of the last item the band is the section's colour only.
    const RECT last = ItemRect(2);
    ASSERT_GT(last.right, last.left);
    const uint32_t colour = CachePixelOf(static_cast<TColor>(
        manager->Tables().Sections()[static_cast<size_t>(manager->GetSkinIndex(c.Section))].Color));
    const RECT free{last.right + 4, last.top + 1, last.right + 40, last.bottom - 1};
    for (uint32_t p : Pixels(free)) ASSERT_EQ(p, colour);
    // Each item shows its caption there.
    for (int i = 0; i < 3; ++i) EXPECT_GT(DarkPixels(ItemRect(i)), 5) << i;
    EXPECT_EQ(DarkPixels(free), 0);
    // The band behind the items is kept for the engine: title width by one row + 1.
    ASSERT_TRUE(Internals(provider).MenuLineBitmap());
    EXPECT_EQ(Internals(provider).MenuLineBitmap()->Height(), Internals(provider).MenuHeight() + 1);
    EXPECT_EQ(Internals(provider).MenuLineBitmap()->Width(), Internals(provider).TitleWidth());
    Free(form);
    form = nullptr;
  }
}

TEST_F(MenuLineTest, InvisibleItemsGiveNoMenuLine) {
  MakeForm({"&Datei", "&Hilfe"});
  Item(0)->SetVisible(false);
  Item(1)->SetVisible(false);
  Internals(provider).MenuLineBitmap().reset();
  provider->Painting().RefreshMenuLine();
  Repaint();
  EXPECT_TRUE(Internals(provider).HasMainMenuLine());
  EXPECT_FALSE(Internals(provider).HasVisibleMenuItems());
  EXPECT_FALSE(Internals(provider).MenuLineBitmap()) << "no line was painted";
}

TEST_F(MenuLineTest, WrappedBarGivesTwoRowsAndADoubleLine) {
  MakeForm({"Eintrag &1", "Eintrag &2", "Eintrag &3", "Eintrag &4", "Eintrag &5", "Eintrag &6"}, 200);
  // As many rows as the system made: the distinct tops of the items.
  std::vector<LONG> tops;
  for (int i = 0; i < 6; ++i)
    if (std::find(tops.begin(), tops.end(), ItemRect(i).top) == tops.end()) tops.push_back(ItemRect(i).top);
  ASSERT_GE(tops.size(), 2u);
  const int rows = static_cast<int>(tops.size());
  EXPECT_EQ(Internals(provider).MenuRowCount(), rows);
  ASSERT_TRUE(Internals(provider).MenuLineBitmap());
  EXPECT_EQ(Internals(provider).MenuLineBitmap()->Height(), rows * Internals(provider).MenuHeight() + 1);
  // An item of the second row is drawn too.
  const RECT second = ItemRect(5);
  EXPECT_GT(second.top, ItemRect(0).top);
  EXPECT_GT(DarkPixels(second), 5);
  // The count is kept until something drops it; a wider form fits one row again.
  Internals(provider).MenuRows() = 7;
  EXPECT_EQ(Internals(provider).MenuRowCount(), 7);
  form->SetBounds(100, 120, 700, 240);
  Pump(20);
  EXPECT_EQ(Internals(provider).MenuRowCount(), 1);
}

// A bar that grows after the first paint wraps into more rows. Once the count is dropped the
// hit test finds every row of the bar as it is now, but keeps no count: the next paint does.
TEST_F(MenuLineTest, TheHitTestCountsTheRowsOfTheBarAsItIsNowAndKeepsNothing) {
  MakeForm({"Eintrag &1", "Eintrag &2"}, 200);
  ASSERT_EQ(Internals(provider).MenuRowCount(), 1);
  for (const char* c : {"Eintrag &3", "Eintrag &4", "Eintrag &5", "Eintrag &6"}) {
    auto* item = Create<TMenuItem>(form);
    item->SetCaption(c);
    menu->Items()->Add(item);
  }
  Pump(20);
  std::vector<LONG> tops;
  for (int i = 0; i < 6; ++i)
    if (std::find(tops.begin(), tops.end(), ItemRect(i).top) == tops.end()) tops.push_back(ItemRect(i).top);
  ASSERT_GE(tops.size(), 2u);
  const int rows = static_cast<int>(tops.size());
  EXPECT_EQ(Internals(provider).MenuRowCount(), rows) << "the grown bar's rows";
  // The count dropped (as a menu-band change drops it): the hit test asks the bar itself.
  Internals(provider).MenuRows() = -1;
  RECT w{};
  GetWindowRect(Wnd(), &w);
  const RECT last = ItemRect(5);
  const POINT onLast{w.left + (last.left + last.right) / 2, w.top + (last.top + last.bottom) / 2};
  EXPECT_EQ(Internals(provider).HitFrame().MenuRows, rows);
  EXPECT_EQ(SendMessageW(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(onLast.x, onLast.y)), HTMENU) << "the last row";
  EXPECT_EQ(Internals(provider).MenuRows(), -1) << "the hit test kept a count";
  Repaint();
  EXPECT_EQ(Internals(provider).MenuRows(), rows) << "the paint keeps the count";
}

TEST_F(MenuLineTest, ItemDrawnSelectedAndBackToNormal) {
  MakeForm({"&Datei", "&Hilfe"});
  const RECT r = ItemRect(1);
  const std::vector<uint32_t> normal = Pixels(r);
  Internals(provider).DrawMenuLineItem(Item(1), r, ODS_SELECTED);
  EXPECT_NE(Pixels(r), normal) << "the hot item looks the same";
  Internals(provider).DrawMenuLineItem(Item(1), r, 0);
  EXPECT_EQ(Pixels(r), normal);
  // An item of another menu is not drawn into this line.
  TPopupMenu* other = Create<TPopupMenu>(form);
  auto* foreign = Create<TMenuItem>(form);
  foreign->SetCaption("Fremd");
  other->Items()->Add(foreign);
  Internals(provider).DrawMenuLineItem(foreign, r, ODS_SELECTED);
  EXPECT_EQ(Pixels(r), normal);
}

TEST_F(MenuLineTest, CommandsOfTheBarRunTheItemsClick) {
  MakeForm({"&Datei", "&Hilfe"});
  PostMessageW(Wnd(), WM_COMMAND, MAKEWPARAM(Item(1)->Command(), 0), 0);
  Pump(20);
  EXPECT_EQ(clicked, std::vector<std::string>{"&Hilfe"});
  // A real click on the first item.
  SetForegroundWindow(Wnd());
  RECT r{};
  ASSERT_TRUE(GetMenuItemRect(Wnd(), GetMenu(Wnd()), 0, &r));
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Pump(20);
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  const UINT_PTR guard = SetTimer(nullptr, 0, 3000, &EmergencyEndMenu);
  SendInput(2, in, sizeof(INPUT));
  Pump(300);
  KillTimer(nullptr, guard);
  EXPECT_EQ(clicked, (std::vector<std::string>{"&Hilfe", "&Datei"}));
}

TEST_F(MenuLineTest, SkinnedSystemMenuOpensWithItsRegionAndOneSkinList) {
  MakeForm({"&Datei"});
  // The skin list reads the skin folder by its Windows path.
  manager->SetSkinDirectory(std::string("Z:") + QUORVEL_SOURCE_DIR "/resources/skins");
  ASSERT_TRUE(manager->SkinReady());
  provider->SetMakeSkinMenu(true);
  auto* sys = dynamic_cast<TsSystemMenu*>(provider->SystemMenu);
  ASSERT_TRUE(sys);
  sysMenuSeen = sys;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    seen = TMenuSeen{};
    WithMenuLoop([&] { Internals(provider).PopupSystemMenu(150, 150); });
    ASSERT_TRUE(seen.Wnd) << "no menu window";
    EXPECT_TRUE(seen.HasRegion) << "the menu was not skinned";
    EXPECT_TRUE(sys->OwnerDraw());
    int lists = 0;
    std::string names;
    for (const std::string& n : seen.Names) {
      lists += n == "SkinSelectItem";
      names += n + ",";
    }
    EXPECT_EQ(lists, 1) << names;
  }
  // The system's own message opens it at the cursor too, and is answered.
  seen = TMenuSeen{};
  LRESULT result = -1;
  WithMenuLoop([&] { result = SendMessageW(Wnd(), 0x313, 0, 0); });
  EXPECT_TRUE(seen.Wnd);
  EXPECT_EQ(result, 0);
}

// While the skinned system menu is open the form owns it: it hears the menu loop (an MDI
// parent shows its icon strip then) and gets the items' drawing.
TEST_F(MenuLineTest, TheSkinnedSystemMenuIsTheFormsWhileItIsOpen) {
  MakeForm({"&Datei"});
  auto* sys = dynamic_cast<TsSystemMenu*>(provider->SystemMenu);
  ASSERT_TRUE(sys);
  const HWND before = sys->WindowHandle();
  loopWnd = Wnd();
  loopMessages.clear();
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &WatchMenuLoop, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  WithMenuLoop([&] { Internals(provider).PopupSystemMenu(150, 150); });
  UnhookWindowsHookEx(hook);
  loopWnd = nullptr;
  ASSERT_TRUE(seen.Wnd) << "no menu window";
  int entered = 0, initialised = 0;
  for (auto& [msg, wparam] : loopMessages) {
    entered += msg == WM_ENTERMENULOOP;
    initialised += msg == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(wparam) == sys->Handle();
  }
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(initialised, 1);
  EXPECT_EQ(sys->WindowHandle(), before) << "the menu's owner is given back when it closes";
}

TEST_F(MenuLineTest, WithoutSkinnedPopupsTheSystemsMenuFollowsTheFormsRules) {
  MakeForm({"&Datei"});
  manager->SetSkinnedPopups(false);
  WithMenuLoop([&] { Internals(provider).PopupSystemMenu(150, 150); });
  ASSERT_TRUE(seen.Menu) << "no system menu was shown";
  EXPECT_FALSE(seen.HasRegion);
  auto grayed = [&](UINT cmd) {
    for (auto& [c, g] : seen.States)
      if (c == cmd) return g != 0;
    ADD_FAILURE() << "no command " << std::hex << cmd;
    return false;
  };
  // A normal sizeable form: restore off, move, minimise, maximise and close on.
  EXPECT_TRUE(grayed(SC_RESTORE));
  EXPECT_FALSE(grayed(SC_MOVE));
  EXPECT_FALSE(grayed(SC_MINIMIZE));
  EXPECT_FALSE(grayed(SC_MAXIMIZE));
  EXPECT_FALSE(grayed(SC_CLOSE));
  EXPECT_FALSE(GetWindowLongW(Wnd(), GWL_STYLE) & WS_SYSMENU) << "the frame's style was not put back";
  EXPECT_TRUE(IsWindowVisible(Wnd()));
  // Close follows the skinned system menu's close item, not the window's style: a form whose
  // frame the skin does not draw keeps WS_SYSMENU, and its skinned menu shows no close.
  provider->SetDrawNonClientArea(false);
  auto* sys = dynamic_cast<TsSystemMenu*>(provider->SystemMenu);
  ASSERT_TRUE(sys);
  ASSERT_TRUE(GetWindowLongW(Wnd(), GWL_STYLE) & WS_SYSMENU);
  ASSERT_FALSE(sys->VisibleClose());
  seen = TMenuSeen{};
  WithMenuLoop([&] { Internals(provider).PopupSystemMenu(150, 150); });
  ASSERT_TRUE(seen.Menu) << "no system menu was shown";
  EXPECT_TRUE(grayed(SC_CLOSE));
}

// Over the layered border window the menu line is shown with its alpha: a caption written
// there by plain text output would leave see-through holes, so it is written opaque with
// its contours; without a border window the text goes out as usual.
TEST_F(MenuLineTest, CaptionOnTheLineOfABorderFormIsWrittenOpaque) {
  MakeForm({"&Datei", "&Hilfe"});
  auto* engine = dynamic_cast<TsSkinableMenus*>(manager->MenuEngine());
  ASSERT_TRUE(engine);
  const TsGeneralData& line = manager->Tables().Sections()[static_cast<size_t>(manager->GetSkinIndex("MENULINE"))];
  const uint32_t font = CachePixelOf(line.FontColor);
  for (bool border : {false, true}) {
    SCOPED_TRACE(border ? "border window" : "frame in the form");
    manager->SetExtendedBorders(border);
    Pump(50);
    ASSERT_EQ(provider->Painting().HasBorderWindow(), border);
    const RECT r = ItemRect(0);
    const int w = r.right - r.left, h = r.bottom - r.top;
    ASSERT_GT(w, 0);
    std::unique_ptr<TBitmap> b = NewBitmap32(w, h);
    engine->DrawMenuLineItem(Item(0), b->Canvas(), RECT{0, 0, w, h}, 0);
    GdiFlush();
    const PixelView v = PixelViewOf(b.get());
    int text = 0, seeThrough = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t p = v.At(x, y);
        if ((p & 0xFFFFFF) == font) {
          ++text;
          seeThrough += (p >> 24) != 0xFF;
        }
      }
    EXPECT_GT(text, 5) << "the caption is drawn";
    if (border) EXPECT_EQ(seeThrough, 0);
  }
}

// An item the system draws into the window during its menu loop lies over the same part of
// the line picture as the item drawn in the frame cache. With a border window the cache
// holds the window's picture moved by the wider frame, the taller title and the shadow,
// and a maximised form whose skin title is low keeps 4 more pixels of its caption.
TEST_F(MenuLineTest, AnItemDrawnInTheWindowLiesOverTheSameLineAsInTheCache) {
  MakeForm({"&Datei", "&Hilfe"});
  manager->SetExtendedBorders(true);
  Pump(50);
  ASSERT_TRUE(provider->Painting().HasBorderWindow());
  Repaint();
  HDC cacheDC = provider->SkinData()->CacheBmp->Canvas()->Handle();
  HDC windowDC = GetWindowDC(Wnd());
  const RECT inWindow = ItemRect(1);
  for (bool zoomed : {false, true}) {
    SCOPED_TRACE(zoomed ? "maximised, low skin title" : "normal");
    Internals(provider).ZoomedSkinCaption() = zoomed;
    const TacFrameLayout l = provider->Geometry().FrameLayout();
    RECT inCache = inWindow;
    OffsetRect(&inCache, l.FrameExtra + l.ShadowMargins().Left,
               TitleHeightExtra(provider->BorderForm()) + l.ShadowMargins().Top + (zoomed ? 4 : 0));
    TBitmap* a = nullptr;
    TBitmap* b = nullptr;
    POINT fromCache{}, fromWindow{};
    ASSERT_TRUE(provider->MenuLineSource(cacheDC, inCache, a, fromCache));
    ASSERT_TRUE(provider->MenuLineSource(windowDC, inWindow, b, fromWindow));
    EXPECT_EQ(a, b);
    EXPECT_EQ(fromWindow.x, fromCache.x);
    EXPECT_EQ(fromWindow.y, fromCache.y);
  }
  Internals(provider).ZoomedSkinCaption() = false;
  ReleaseDC(Wnd(), windowDC);
}

// A maximised form with a border window shows the menu line on the screen over every row of
// the system's menu bar, whether the skin's title is lower than the system's caption (the
// window keeps 4 more pixels of caption than the frame picture) or higher: right of the
// items the bar is the line section's colour from its top row to the client area.
TEST_F(MenuLineTest, MaximisedFormWithBorderWindowShowsTheLineOverTheWholeBarOnScreen) {
  qv_test::TempDir dir{"menuline"};
  constexpr uint32_t kFrame = 0x00203040, kTitle = 0x00808000, kLine = 0x0000A0F0;  // $00BBGGRR
  struct Case {
    const char* Name;
    int TitleHeight;
    bool LowTitle;
  };
  // Titles lower than the system's caption + 4 (the window keeps 4 more pixels of caption)
  // and higher.
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  const Case cases[] = {{"Low title", 12, true},
                        {"Title just low", caption + 2, true},
                        {"Title just high", caption + 5, false},
                        {"High title", caption + 25, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string folder = dir.File(c.Name);
    CreateDirectoryA(folder.c_str(), nullptr);
    qv_test::TempDir::WriteAll(
        folder + "\\Options.dat",
        "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=" + std::to_string(c.TitleHeight) +
            "\r\n[FORM]\r\nCOLOR=" + std::to_string(kFrame) + "\r\nHOTCOLOR=" + std::to_string(kFrame) +
            "\r\nSTATES=2\r\n[FORMTITLE]\r\nCOLOR=" + std::to_string(kTitle) + "\r\nHOTCOLOR=" +
            std::to_string(kTitle) + "\r\nSTATES=2\r\n[MENULINE]\r\nCOLOR=" + std::to_string(kLine) +
            "\r\nHOTCOLOR=" + std::to_string(kLine) + "\r\nFONTCOLOR=0\r\nHOTFONTCOLOR=0\r\nSTATES=2\r\n");
    manager->SetSkinDirectory(dir.Path());
    manager->SetSkinName(c.Name);
    ASSERT_TRUE(manager->SkinReady());
    manager->SetExtendedBorders(true);
    MakeForm({"&Datei", "&Hilfe"});
    ASSERT_TRUE(provider->Painting().HasBorderWindow());
    SendMessageW(Wnd(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    SetForegroundWindow(Wnd());
    Pump(300);
    ASSERT_TRUE(IsZoomed(Wnd()));
    ASSERT_EQ(Internals(provider).ZoomedSkinCaption(), c.LowTitle);
    // The system's bar on the screen, from its top row down to the client area, right of the
    // items.
    MENUBARINFO bar{};
    bar.cbSize = sizeof(bar);
    ASSERT_TRUE(GetMenuBarInfo(Wnd(), OBJID_MENU, 0, &bar));
    RECT item{};
    ASSERT_TRUE(GetMenuItemRect(Wnd(), GetMenu(Wnd()), 1, &item));
    POINT client{0, 0};
    ClientToScreen(Wnd(), &client);
    const int left = item.right + 4, width = 40, top = std::min(bar.rcBar.top, item.top);
    const int height = client.y - top;
    ASSERT_GE(height, GetSystemMetrics(SM_CYMENU) - 1);
    std::unique_ptr<TBitmap> shot = NewBitmap32(width, height);
    HDC screen = GetDC(nullptr);
    BitBlt(shot->Canvas()->Handle(), 0, 0, width, height, screen, left, top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    const PixelView v = PixelViewOf(shot.get());
    const uint32_t line = CachePixelOf(static_cast<TColor>(kLine));
    std::vector<int> wrongRows;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if ((v.At(x, y) & 0xFFFFFF) != line) {
          wrongRows.push_back(y);
          break;
        }
    EXPECT_TRUE(wrongRows.empty()) << wrongRows.size() << " of " << height << " rows, the first " << wrongRows[0];
    ShowWindow(Wnd(), SW_RESTORE);
    Free(form);
    form = nullptr;
    manager->SetExtendedBorders(false);
    Pump(50);
  }
}

// The engine draws a line item only over a provider's line picture: an item of a menu
// without a form (so without a provider) leaves the place alone.
TEST_F(MenuLineTest, ALineItemOfAFormWithoutProviderIsNotDrawn) {
  MakeForm({"&Datei", "&Hilfe"});
  auto* engine = dynamic_cast<TsSkinableMenus*>(manager->MenuEngine());
  ASSERT_TRUE(engine);
  // A menu of no form.
  auto* bareMenu = Create<TMainMenu>(nullptr);
  auto* item = Create<TMenuItem>(bareMenu);
  item->SetCaption("&Datei");
  bareMenu->Items()->Add(item);
  for (TMenuItem* i : {item, Item(0)}) {
    SCOPED_TRACE(i == item ? "no provider" : "with provider");
    auto target = NewBitmap32(80, 20);
    const PixelView v = PixelViewOf(target.get());
    for (int y = 0; y < v.Height; ++y)
      for (int x = 0; x < v.Width; ++x) v.Set(x, y, 0xFF123456u);
    engine->DrawMenuLineItem(i, target->Canvas(), RECT{0, 0, 80, 20}, 0);
    GdiFlush();
    int changed = 0;
    for (int y = 0; y < v.Height; ++y)
      for (int x = 0; x < v.Width; ++x) changed += (v.At(x, y) & 0xFFFFFF) != 0x123456u;
    if (i == item)
      EXPECT_EQ(changed, 0);
    else
      EXPECT_GT(changed, 0);
  }
  Free(bareMenu);
}

// ---------------------------------------------------------------- an MDI parent

class MDIMenuLineTest : public MenuLineTest {
 protected:
  void MakeParent() {
    form = Create<TForm>(Application);
    form->SetFormStyle(fsMDIForm);
    form->SetBounds(60, 60, 560, 400);
    menu = Create<TMainMenu>(form);
    auto* file = Create<TMenuItem>(form);
    file->SetCaption("&Datei");
    menu->Items()->Add(file);
    windowMenu = Create<TMenuItem>(form);
    windowMenu->SetCaption("&Fenster");
    menu->Items()->Add(windowMenu);
    auto* tile = Create<TMenuItem>(form);
    tile->SetCaption("&Nebeneinander");
    windowMenu->Add(tile);
    form->SetMenu(menu);
    form->SetWindowMenu(windowMenu);
    form->HandleNeeded();
    ASSERT_TRUE(form->ClientHandle());
    provider = Create<TsSkinProvider>(form);
    form->Show();
    Pump(50);
    for (const char* caption : {"Kind 1", "Kind 2"}) {
      auto* child = Create<TForm>(Application);
      child->SetFormStyle(fsMDIChild);
      child->SetBounds(10, 10, 200, 150);
      child->SetCaption(caption);
      // A skinned child: its provider is the active child provider when it is activated.
      Create<TsSkinProvider>(child);
      child->Show();
      children.push_back(child);
    }
    Pump(50);
    ASSERT_EQ(form->MDIChildCount(), 2);
  }
  void TearDown() override {
    for (TForm* c : children) Free(c);
    children.clear();
    MenuLineTest::TearDown();
  }
  // The window menu's entries (caption, "*" when checked); the system's menu holds exactly
  // these (its own list of children is gone).
  std::vector<std::string> WindowMenuEntries() {
    std::vector<std::string> out;
    for (int i = 0; i < windowMenu->Count(); ++i)
      out.push_back(windowMenu->Items(i)->Caption() + (windowMenu->Items(i)->Checked() ? "*" : ""));
    EXPECT_EQ(GetMenuItemCount(windowMenu->Handle()), windowMenu->Count());
    return out;
  }
  void OpenWindowMenu() { SendMessageW(Wnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(windowMenu->Handle()), 1); }
  TMenuItem* windowMenu = nullptr;
  std::vector<TForm*> children;
};

TEST_F(MDIMenuLineTest, WindowMenuListsTheChildrenOnceAndActivatesThem) {
  MakeParent();
  OpenWindowMenu();
  OpenWindowMenu();
  const std::vector<std::string> expected{"&Nebeneinander", "-", "Kind 1", "Kind 2*"};
  EXPECT_EQ(WindowMenuEntries(), expected);
  ASSERT_EQ(windowMenu->Count(), 4);
  EXPECT_EQ(windowMenu->Items(2)->Tag(), 0x200);
  EXPECT_EQ(windowMenu->Items(3)->Tag(), 0x201);
  // Choosing the first child's entry brings it to the front.
  windowMenu->Items(2)->Click();
  Pump(20);
  EXPECT_EQ(form->ActiveMDIChild(), children[0]);
  OpenWindowMenu();
  EXPECT_EQ(WindowMenuEntries(), (std::vector<std::string>{"&Nebeneinander", "-", "Kind 1*", "Kind 2"}));
}

// The entries the provider added to the window menu call it when clicked: they go with it,
// and the menu keeps its own entries.
TEST_F(MDIMenuLineTest, WindowMenuEntriesGoWithTheProvider) {
  MakeParent();
  OpenWindowMenu();
  ASSERT_EQ(windowMenu->Count(), 4);
  const TObject* gone = provider;
  Free(provider);
  provider = nullptr;
  ASSERT_EQ(windowMenu->Count(), 1);
  EXPECT_EQ(windowMenu->Items(0)->Caption(), "&Nebeneinander");
  for (int i = 0; i < windowMenu->Count(); ++i) EXPECT_NE(windowMenu->Items(i)->OnClick.Data(), gone);
}

// The window menu is a popup other than the system menu: its opening ends the mark a skinned
// popup left (the menu windows paint their skinned look only while it is set); the system
// menu's opening keeps it.
TEST_F(MDIMenuLineTest, OpeningTheWindowMenuEndsTheMarkOfAnEarlierSkinnedPopup) {
  MakeParent();
  PopupInProgress = true;
  OpenWindowMenu();
  EXPECT_FALSE(PopupInProgress);
  PopupInProgress = true;
  SendMessageW(Wnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSystemMenu(Wnd(), FALSE)), MAKELPARAM(0, 1));
  EXPECT_TRUE(PopupInProgress);
  PopupInProgress = false;
}

TEST_F(MDIMenuLineTest, MaximizedChildsButtonsSitAtTheRightEndAndWork) {
  MakeParent();
  SendMessageW(form->ClientHandle(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(children[1]->Handle()), 0);
  Pump(20);
  ASSERT_TRUE(IsZoomed(children[1]->Handle()));
  ASSERT_TRUE(Internals(provider).HasMDIButtons());
  provider->Painting().RefreshMenuLine();
  Repaint();
  const TacRect close = Internals(provider).ButtonMDIClose().Rect, restore = Internals(provider).ButtonMDIMax().Rect,
                minimize = Internals(provider).ButtonMDIMin().Rect;
  ASSERT_FALSE(close.Empty());
  // Right to left: close, restore, minimise, inside the menu band at the right end.
  EXPECT_LT(minimize.Right, restore.Right);
  EXPECT_LT(restore.Right, close.Right);
  const TacFrameLayout l = provider->Geometry().FrameLayout();
  EXPECT_LE(close.Right, l.WindowWidth - l.FrameWidth);
  EXPECT_GT(close.Right, l.WindowWidth - l.FrameWidth - 10);
  const int32_t bandTop = l.InnerFrame + l.CaptionHeight(true);
  EXPECT_GE(close.Top, bandTop);
  EXPECT_LE(close.Bottom, bandTop + Internals(provider).MenuHeight() + 1);
  // The user's items still start after the child's window-menu item.
  EXPECT_GT(DarkPixels(ItemRect(1)), 5);

  RECT w{};
  GetWindowRect(Wnd(), &w);
  auto centre = [&](const TacRect& r) { return POINT{w.left + (r.Left + r.Right) / 2, w.top + (r.Top + r.Bottom) / 2}; };
  EXPECT_EQ(Internals(provider).HitTest(centre(close).x, centre(close).y), HTMDICLOSE);
  EXPECT_EQ(Internals(provider).HitTest(centre(restore).x, centre(restore).y), HTMDIRESTORE);
  EXPECT_EQ(Internals(provider).HitTest(centre(minimize).x, centre(minimize).y), HTMDIMINIMIZE);
  EXPECT_EQ(SendMessageW(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(centre(restore).x, centre(restore).y)), HTMDIRESTORE);

  // Pressing and releasing restore restores the child; the buttons go.
  const POINT p = centre(restore);
  SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HTMDIRESTORE, MAKELPARAM(p.x, p.y));
  SendMessageW(Wnd(), WM_NCLBUTTONUP, HTMDIRESTORE, MAKELPARAM(p.x, p.y));
  Pump(20);
  EXPECT_FALSE(IsZoomed(children[1]->Handle()));
  EXPECT_FALSE(Internals(provider).HasMDIButtons());
  EXPECT_EQ(GetCapture(), nullptr);
}

// A child restored by the restore button on the parent's line and maximised again by other
// means than its maximise command (the MDI client's maximise message, or the form's window
// state) gives the parent's line its buttons back: they are placed, drawn and hit.
TEST_F(MDIMenuLineTest, ChildMaximisedAgainAfterTheLinesRestoreGetsItsButtonsBack) {
  struct Row {
    const char* how;
    void (*maximise)(TForm* Parent, TForm* Child);
  } rows[] = {
      {"WM_MDIMAXIMIZE",
       [](TForm* Parent, TForm* Child) {
         SendMessageW(Parent->ClientHandle(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(Child->Handle()), 0);
       }},
      {"WindowState", [](TForm*, TForm* Child) { Child->SetWindowState(wsMaximized); }},
  };
  MakeParent();
  TForm* child = children[1];
  for (const Row& row : rows) {
    SCOPED_TRACE(row.how);
    row.maximise(form, child);
    Pump(20);
    ASSERT_TRUE(IsZoomed(child->Handle()));
    provider->Painting().RefreshMenuLine();
    Repaint();
    ASSERT_TRUE(Internals(provider).HasMDIButtons());
    const TacRect restore = Internals(provider).ButtonMDIMax().Rect;
    ASSERT_FALSE(restore.Empty());
    RECT w{};
    GetWindowRect(Wnd(), &w);
    const POINT p{w.left + (restore.Left + restore.Right) / 2, w.top + (restore.Top + restore.Bottom) / 2};
    ASSERT_EQ(SendMessageW(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTMDIRESTORE);
    const RECT spot{restore.Left, restore.Top, restore.Right, restore.Bottom};
    const std::vector<uint32_t> withButtons = Pixels(spot);

    // Restored through the line's restore button.
    SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HTMDIRESTORE, MAKELPARAM(p.x, p.y));
    SendMessageW(Wnd(), WM_NCLBUTTONUP, HTMDIRESTORE, MAKELPARAM(p.x, p.y));
    Pump(20);
    if (GetCapture()) ReleaseCapture();
    ASSERT_FALSE(IsZoomed(child->Handle()));
    EXPECT_FALSE(Internals(provider).HasMDIButtons());
    Repaint();
    const std::vector<uint32_t> plain = Pixels(spot);
    EXPECT_NE(plain, withButtons) << "the restored child's buttons stayed on the line";

    // Maximised again, not by its maximise command.
    row.maximise(form, child);
    Pump(20);
    ASSERT_TRUE(IsZoomed(child->Handle()));
    provider->Painting().RefreshMenuLine();
    Repaint();
    ASSERT_NE(ActiveChildProvider(), nullptr);
    EXPECT_EQ(ActiveChildProvider()->OwnerForm(), child);
    ASSERT_TRUE(Internals(provider).HasMDIButtons());
    for (const TacCaptionButtonState* b : {&Internals(provider).ButtonMDIClose(), &Internals(provider).ButtonMDIMax(), &Internals(provider).ButtonMDIMin()})
      EXPECT_FALSE(b->Rect.Empty());
        EXPECT_EQ(SendMessageW(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTMDIRESTORE);
    EXPECT_EQ(Pixels(spot), withButtons) << "the buttons are not drawn again";

    ShowWindow(child->Handle(), SW_RESTORE);
    Pump(20);
  }
}

// The maximised child's restore and minimise buttons in the line of a parent that is
// maximised itself: a maximised parent cannot be maximised, but the buttons are the
// child's and work by what the child can do.
TEST_F(MDIMenuLineTest, ChildsButtonsWorkInAMaximisedParent) {
  MakeParent();
  ShowWindow(Wnd(), SW_MAXIMIZE);
  Pump(30);
  ASSERT_TRUE(IsZoomed(Wnd()));
  RECT w{};
  GetWindowRect(Wnd(), &w);
  auto centre = [&](const TacRect& r) { return POINT{w.left + (r.Left + r.Right) / 2, w.top + (r.Top + r.Bottom) / 2}; };
  struct Row {
    const char* what;
    int32_t code;
  } rows[] = {{"restore", HTMDIRESTORE}, {"minimise", HTMDIMINIMIZE}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Maximised by its own maximise command, as its maximise button does.
    SendMessageW(children[1]->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Pump(20);
    ASSERT_TRUE(IsZoomed(children[1]->Handle()));
    provider->Painting().RefreshMenuLine();
    Repaint();
    GetWindowRect(Wnd(), &w);
    const TacCaptionButtonState& b = row.code == HTMDIRESTORE ? Internals(provider).ButtonMDIMax() : Internals(provider).ButtonMDIMin();
    ASSERT_FALSE(b.Rect.Empty());
    const POINT p = centre(b.Rect);
    ASSERT_EQ(SendMessageW(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), row.code);
    SendMessageW(Wnd(), WM_NCLBUTTONDOWN, static_cast<WPARAM>(row.code), MAKELPARAM(p.x, p.y));
    EXPECT_TRUE(Internals(provider).CaptionButtonDown()) << "the press was refused";
    SendMessageW(Wnd(), WM_NCLBUTTONUP, static_cast<WPARAM>(row.code), MAKELPARAM(p.x, p.y));
    Pump(20);
    EXPECT_FALSE(IsZoomed(children[1]->Handle()));
    if (row.code == HTMDIMINIMIZE) EXPECT_TRUE(IsIconic(children[1]->Handle()));
    if (GetCapture()) ReleaseCapture();
    ShowWindow(children[1]->Handle(), SW_RESTORE);
    Pump(20);
  }
}

// The window menu opened again after children came and went lists the live children once;
// the system's own list is taken out entry by entry, the menu's own entries stay (also as
// plain text entries, when popups are not skinned).
TEST_F(MDIMenuLineTest, WindowMenuOpenedAgainAfterChildrenComeAndGoListsTheLiveOnes) {
  MakeParent();
  auto expected = [&] {
    std::vector<std::string> out{"&Nebeneinander", "-"};
    for (int i = 0; i < form->MDIChildCount(); ++i)
      out.push_back(form->MDIChildren(i)->Caption() + (form->MDIChildren(i) == form->ActiveMDIChild() ? "*" : ""));
    return out;
  };
  auto ownEntriesOnly = [&] {
    HMENU h = windowMenu->Handle();
    ASSERT_EQ(GetMenuItemCount(h), windowMenu->Count());
    for (int i = 0; i < GetMenuItemCount(h); ++i) EXPECT_EQ(MenuEntryItem(h, i), windowMenu->Items(i)) << i;
  };
  OpenWindowMenu();
  EXPECT_EQ(WindowMenuEntries(), expected());
  // A third child comes.
  auto* third = Create<TForm>(Application);
  third->SetFormStyle(fsMDIChild);
  third->SetBounds(40, 40, 200, 150);
  third->SetCaption("Kind 3");
  Create<TsSkinProvider>(third);
  third->Show();
  children.push_back(third);
  Pump(50);
  ASSERT_EQ(form->MDIChildCount(), 3);
  OpenWindowMenu();
  EXPECT_EQ(WindowMenuEntries(), expected());
  ownEntriesOnly();
  // The first child goes.
  Free(children[0]);
  children.erase(children.begin());
  Pump(50);
  OpenWindowMenu();
  OpenWindowMenu();
  EXPECT_EQ(WindowMenuEntries(), expected());
  ownEntriesOnly();
  // Plain popups: the entries carry their texts; the system's list still goes, ours stays.
  manager->SetSkinnedPopups(false);
  Pump(20);
  OpenWindowMenu();
  EXPECT_EQ(WindowMenuEntries(), expected());
  ownEntriesOnly();
}

// A maximised child's items in the parent's bar (its window menu in front, the system's
// minimise, restore and close behind) survive the bar being made again, by a new skin's
// measuring or by a new item; the child's window menu still opens from the line, and the
// restore leaves the parent's own items in place.
TEST_F(MDIMenuLineTest, AMaximisedChildsItemsStayWhenTheBarIsMadeAgain) {
  MakeParent();
  HWND child = children[1]->Handle();
  SendMessageW(form->ClientHandle(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
  Pump(20);
  ASSERT_TRUE(IsZoomed(child));
  HMENU bar = GetMenu(Wnd());
  HMENU childMenu = GetSubMenu(bar, 0);
  if (!childMenu || MenuEntryItem(bar, 0)) GTEST_SKIP() << "the system put no window-menu item into the bar";
  auto holds = [&](UINT Command) { return GetMenuState(GetMenu(Wnd()), Command, MF_BYCOMMAND) != static_cast<UINT>(-1); };
  struct Case {
    const char* What;
    std::function<void()> Change;
  };
  const Case cases[] = {
      {"measured again for a skin", [&] { Internals(provider).RemeasureMenuLine(); }},
      {"an item added", [&] {
         auto* help = Create<TMenuItem>(form);
         help->SetCaption("&Hilfe");
         help->SetGroupIndex(10);
         menu->Items()->Add(help);
       }},
      {"a new skin", [&] { manager->SetSkinName("Snow Leopard"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    c.Change();
    Pump(20);
    EXPECT_EQ(GetMenu(Wnd()), bar);
    EXPECT_EQ(GetSubMenu(bar, 0), childMenu) << "the child's window menu leads the line";
    EXPECT_TRUE(holds(SC_MINIMIZE));
    EXPECT_TRUE(holds(SC_RESTORE));
    EXPECT_TRUE(holds(SC_CLOSE));
    EXPECT_EQ(MenuEntryItem(bar, 1), menu->LineItems()[0]) << "the parent's items follow it";
  }
  // The child's window menu opens from the line.
  Repaint();
  RECT item{};
  ASSERT_TRUE(GetMenuItemRect(Wnd(), bar, 0, &item));
  SetForegroundWindow(Wnd());
  WithMenuLoop([&] {
    PostMessageW(Wnd(), WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2));
  });
  EXPECT_EQ(seen.Menu, childMenu);
  // Restored: the system takes its items out, the parent's own stay.
  SendMessageW(form->ClientHandle(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
  Pump(20);
  ASSERT_FALSE(IsZoomed(child));
  const std::vector<TMenuItem*> line = menu->LineItems();
  ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(line.size()));
  for (int i = 0; i < GetMenuItemCount(bar); ++i) EXPECT_EQ(MenuEntryItem(bar, i), line[static_cast<size_t>(i)]) << i;
}

// The active child's items stand in the parent's line: the engine draws them over the
// parent's menu-line picture, not over a line of the child's own (it has none).
// The active child's items stand in the parent's line: the engine draws them over the
// parent's menu-line picture, not over a line of the child's own (it has none). A plain
// form's items beside the MDI parent keep their own form's line.
TEST_F(MDIMenuLineTest, AChildsMergedItemIsDrawnOverTheParentsLine) {
  MakeParent();
  auto* childMenu = Create<TMainMenu>(children[0]);
  auto* edit = Create<TMenuItem>(children[0]);
  edit->SetCaption("&Bearbeiten");
  edit->SetGroupIndex(3);
  childMenu->Items()->Add(edit);
  children[0]->SetMenu(childMenu);
  SendMessageW(form->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(children[0]->Handle()), 0);
  Pump(20);
  ASSERT_EQ(menu->MergedMenu(), childMenu);
  Repaint();
  // A plain skinned form with a menu of its own.
  auto* plain = Create<TForm>(Application);
  children.push_back(plain);
  plain->SetBounds(200, 300, 300, 200);
  auto* plainMenu = Create<TMainMenu>(plain);
  auto* view = Create<TMenuItem>(plain);
  view->SetCaption("&Ansicht");
  plainMenu->Items()->Add(view);
  plain->SetMenu(plainMenu);
  plain->HandleNeeded();
  TsSkinProvider* plainProvider = Create<TsSkinProvider>(plain);
  plain->Show();
  Pump(50);
  Internals(plainProvider).FrameDirty() = true;
  plainProvider->SkinData()->BgDirty = true;
  RedrawWindow(plain->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Pump(20);
  // The parent's provider is the process-wide MDI parent provider (the MDI client support
  // that makes it so is not part of these tests); its destruction clears it.
  if (!MDIParentProvider()) MDIParentProvider() = provider;
  ASSERT_EQ(MDIParentProvider(), provider);
  auto* engine = dynamic_cast<TsSkinableMenus*>(manager->MenuEngine());
  ASSERT_TRUE(engine);
  // A disabled item is faded toward the line behind it: drawn over two line pictures of
  // different colours, it comes out different when the line is the one expected.
  struct Case {
    TMenuItem* Item;
    TsSkinProvider* Line;
    HWND Wnd;
    int Position;
  };
  const std::vector<TMenuItem*> items = menu->LineItems();
  const Case cases[] = {{items.front(), provider, Wnd(), 0},
                        {edit, provider, Wnd(), static_cast<int>(items.size()) - 1},
                        {view, plainProvider, plain->Handle(), 0}};
  ASSERT_EQ(items.back(), edit);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item->Caption());
    ASSERT_TRUE(Internals(c.Line).MenuLineBitmap() && !Internals(c.Line).MenuLineBitmap()->Empty());
    RECT r{}, w{};
    ASSERT_TRUE(GetMenuItemRect(c.Wnd, GetMenu(c.Wnd), static_cast<UINT>(c.Position), &r));
    GetWindowRect(c.Wnd, &w);
    OffsetRect(&r, -w.left, -w.top);
    c.Item->SetEnabled(false);
    auto drawnOver = [&](TsSkinProvider* Line, uint32_t Colour) {
      for (TsSkinProvider* p : {provider, plainProvider}) {
        const PixelView line = PixelViewOf(Internals(p).MenuLineBitmap().get());
        for (int y = 0; y < line.Height; ++y)
          for (int x = 0; x < line.Width; ++x) line.Set(x, y, 0xFF000000u | (p == Line ? Colour : 0x808080u));
      }
      auto target = NewBitmap32(r.right, r.bottom);
      // As the system draws into the window during its menu loop.
      engine->DrawMenuLineItem(c.Item, target->Canvas(), r, ODS_DISABLED);
      GdiFlush();
      return PixelViewOf(target.get()).At(r.left + 1, r.top + 1) & 0xFFFFFF;
    };
    EXPECT_NE(drawnOver(c.Line, 0x0000FF), drawnOver(c.Line, 0x00FF00)) << "not the expected line behind the item";
    c.Item->SetEnabled(true);
  }
}

}  // namespace
}  // namespace qv::skin
