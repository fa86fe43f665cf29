// Rules of a skinned form's frame on live forms: the window region of maximised forms with
// a size limit, of docked forms and of forms whose window procedure keeps its own region;
// the icon's system menu when the system draws the frame; the border window brought back
// by the form's paint.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "forms/animations/form_animations.h"
#include "forms/border/border_form.h"
#include "forms/provider/skin_provider.h"
#include "forms/provider/menus/system_menu.h"
#include "forms/frame/window_region.h"
#include "core/pixel_view.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "gui/forms/menus.h"
#include "gui/controls/size_constraints.h"
#include "solid_skin.h"
#include "support/message_pump.h"
#include "support/temp_dir.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

void Pump(DWORD Milliseconds = 0) { qv_test::PumpMessages(Milliseconds); }

// Puts x in the low word and y in the high word, each as a signed 16-bit value. A point over the
// frame can have negative client coordinates: -5 is stored as 0xFFFB and reads back as -5 when the
// word is taken as signed.
LPARAM Pack(POINT p) { return MAKELPARAM(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)); }

// A skin whose 12 x 12 frame image has two-pixel fuchsia corners, and a title of 30 pixels.
void WriteCornerSkin(const qv_test::TempDir& Dir, const std::string& Name) {
  const std::string folder = Dir.File(Name);
  CreateDirectoryA(folder.c_str(), nullptr);
  qv_test::WriteSolidBmp(folder + "\\FRAME.BMP", 12, 12, [](int x, int y) -> uint32_t {
    // dx and dy are the distances to the nearest vertical and horizontal edge. A sum below 2 picks
    // three pixels per corner, at the top left (0,0), (1,0) and (0,1), so (2,0) is the first solid
    // pixel of the top row.
    const int dx = std::min(x, 11 - x), dy = std::min(y, 11 - y);
    return dx + dy < 2 ? 0xFF00FFu : 0xA05020u;
  });
  qv_test::WriteSolidBmp(folder + "\\CLOSE.BMP", 48, 14, [](int x, int) { return x < 16 ? 0x0000FFu : 0x00FF00u; });
  // The form's COLOR=10506272 is 0xA05020 in decimal, the same number the body of the frame image
  // is filled with.
  qv_test::TempDir::WriteAll(folder + "\\Options.dat",
                             "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=30\r\nBIRIGHT=4\r\nBILEFT=6\r\n"
                             "BICONCLOSE=!CLOSE.BMP!3!0!0\r\n"
                             "[FORM]\r\nCOLOR=10506272\r\nHOTCOLOR=11558960\r\nSTATES=2\r\n"
                             "BORDERSMASK=!FRAME.BMP!1!0!0!4!4!4!4!1\r\n"
                             "[FORMTITLE]\r\nCOLOR=12615744\r\nHOTCOLOR=4227264\r\nSTATES=2\r\n");
}

// Holds one manager and at most one form, provider and host at a time. A test that makes several
// forms in a loop must free each and set the pointer to null, because MakeForm overwrites it and
// TearDown frees whatever is still set. The provider is made with the form as its owner and is not
// freed here, so its pointer is stale once the form is gone.
class ProviderFrameRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parks the cursor at the upper right edge of the screen, away from the forms near the upper
    // left, so that the real mouse does not put a button or the frame into its hot state.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
    InitializeClassLibrary();
    InitSkinEngine();
    WriteCornerSkin(dir, "Corners");
    manager = Create<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(dir.Path());
    manager->SetSkinName("Corners");
    // A failed assertion here skips the test body but TearDown still runs. It uses the manager
    // without a check, which holds because the manager was created before this point.
    ASSERT_TRUE(manager->SkinReady());
  }
  void TearDown() override {
    // A sizing test that stops halfway leaves the mouse captured, which would carry over into the
    // next test.
    if (GetCapture()) ReleaseCapture();
    // The form goes before the host, since it may still be the host's child, and both go before
    // the manager whose skin they use.
    if (form) Free(form);
    if (host) Free(host);
    manager->SetExtendedBorders(false);
    Free(manager);
    // The list is shared by the whole process, so it is emptied to let the next test begin without
    // entries. The pump after it handles messages still queued from the freed windows.
    SkinnedForms().clear();
    Pump();
  }
  TForm* MakeForm(TFormBorderStyle Style = bsSizeable) {
    form = Create<TForm>(Application);
    form->SetBorderStyle(Style);
    form->SetBorderIcons(biSystemMenu | biMinimize | biMaximize);
    form->SetBounds(60, 60, 320, 220);
    return form;
  }
  // The window exists before the provider is made, and the provider exists before the form is
  // shown, so the first visible painting already passes through it. Constraints, border icons and
  // parent have to be set before this call if that first painting is to see them.
  void AddProviderAndShow() {
    form->HandleNeeded();
    provider = Create<TsSkinProvider>(form);
    form->Show();
    Pump(150);
  }
  HWND Wnd() const { return form->Handle(); }
  // The form's window region; an empty box when it has none.
  bool RegionCovers(int X, int Y, bool* HasRegion = nullptr) {
    // GetWindowRgn copies into a region that must already exist and returns ERROR when the window
    // has none. The point is relative to the window's upper left corner, not to the client area. A
    // false result means either no region or a point outside it; HasRegion tells the two apart.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    const bool has = GetWindowRgn(Wnd(), rgn) != ERROR;
    if (HasRegion) *HasRegion = has;
    const bool in = has && PtInRegion(rgn, X, Y);
    DeleteObject(rgn);
    return in;
  }

  qv_test::TempDir dir{"framerules"};
  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
  TForm* host = nullptr;
  TsSkinProvider* provider = nullptr;
};

// ---------------------------------------------------------------- the window region

TEST_F(ProviderFrameRulesTest, MaximisedFormWithASizeLimitKeepsItsShapedCorners) {
  struct Case {
    const char* what;
    int maxWidth, maxHeight;
    bool shaped;  // the cut-out region of the whole frame, else the rectangle inside the frame
  } cases[] = {
      {"no limit", 0, 0, false},
      {"largest width", 600, 0, true},
      {"largest height", 0, 500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeForm();
    // Zero stands for no limit, so the first row runs through the same calls as the limited ones.
    form->Constraints()->SetMaxWidth(c.maxWidth);
    form->Constraints()->SetMaxHeight(c.maxHeight);
    AddProviderAndShow();
    ShowWindow(Wnd(), SW_MAXIMIZE);
    Pump(150);
    ASSERT_TRUE(IsZoomed(Wnd()));
    RECT w{};
    GetWindowRect(Wnd(), &w);
    // The width is measured rather than taken from the table, since a limited form does not fill
    // the screen when maximised. A window 600 wide is probed at column 300, well away from both
    // corners.
    const int width = w.right - w.left;
    bool has = false;
    // The top row in the middle of the title lies outside the system frame's rectangle.
    EXPECT_EQ(RegionCovers(width / 2, 0, &has), c.shaped);
    // Both kinds of form must have a region. Without this check the unlimited row would also pass
    // for a window with no region at all, because RegionCovers answers false for that too.
    EXPECT_TRUE(has);
    if (c.shaped) {
      EXPECT_FALSE(RegionCovers(0, 0)) << "the corner is cut away";
      EXPECT_TRUE(RegionCovers(2, 0));
    }
    Free(form);
    form = nullptr;
  }
}

TEST_F(ProviderFrameRulesTest, DockedFormHasNoRegion) {
  // Both kinds take exactly the same steps, and the dragged one must keep a region. That shows the
  // missing region of the docked form comes from its kind and not from being a child window.
  for (TDragKind kind : {dkDrag, dkDock}) {
    SCOPED_TRACE(kind == dkDock ? "docked" : "dragged");
    host = Create<TForm>(Application);
    host->SetBounds(20, 20, 600, 450);
    host->Show();
    MakeForm(bsSingle);
    form->SetDragKind(kind);
    form->SetParent(host);
    form->SetBounds(10, 10, 320, 220);
    AddProviderAndShow();
    ASSERT_TRUE(IsWindowVisible(Wnd()));
    // A region first, as an undocked form had it.
    SetWindowRgn(Wnd(), CreateRectRgn(0, 0, 50, 50), FALSE);
    // Marks the region and the cached background as stale, so that the repaint below has to decide
    // about the region again instead of leaving the 50 x 50 one in place.
    Internals(provider).RegionDirty() = true;
    provider->SkinData()->BgDirty = true;
    // RDW_FRAME together with RDW_INVALIDATE asks for WM_NCPAINT, and RDW_UPDATENOW has it sent
    // before the call returns.
    RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(50);
    bool has = false;
    RegionCovers(0, 0, &has);
    EXPECT_EQ(has, kind != dkDock);
    Free(form);
    form = nullptr;
    Free(host);
    host = nullptr;
  }
}

// Placed in front of the provider: answers the region query, so the form's own region stays.
class TRegionKeeper : public TObject {
 public:
  TWndMethod next;
  bool answer = true;
  int asked = 0;
  HWND wnd = nullptr;
  RECT firstPaint{};
  // The region query is answered here and does not reach the provider. Other messages go to the
  // next procedure first, so after WM_NCPAINT the code below sees the region as the provider left
  // it.
  void Proc(TMessage& m) {
    if (answer && m.Msg == kRegionQueryMsg && m.WParam == kRegionQueryCode) {
      ++asked;
      m.Result = static_cast<LRESULT>(kRegionQueryCode);
      return;
    }
    next(m);
    // A right edge of zero means nothing was recorded yet. If the window has no region at the
    // first frame paint the box stays empty and a later paint is tried.
    if (m.Msg == WM_NCPAINT && !firstPaint.right) {
      // The region as the first frame paint left it.
      HRGN rgn = CreateRectRgn(0, 0, 0, 0);
      if (GetWindowRgn(wnd, rgn) != ERROR) GetRgnBox(rgn, &firstPaint);
      DeleteObject(rgn);
    }
  }
};

TEST_F(ProviderFrameRulesTest, AProcedureInFrontKeepsItsRegionUntilTheFrameWasPainted) {
  MakeForm(bsSingle);
  form->HandleNeeded();
  provider = Create<TsSkinProvider>(form);
  TRegionKeeper keeper;
  keeper.next = form->WindowProc;
  form->WindowProc = TWndMethod(&keeper, &TRegionKeeper::Proc);
  // The region is much smaller than the 320 x 220 form, so its box alone tells whose region is in
  // place: 100 x 80 is this one, the form's full size would be the skin's. The system owns the
  // region after the call, so it is not deleted here.
  SetWindowRgn(Wnd(), CreateRectRgn(0, 0, 100, 80), FALSE);
  // Set before the form is shown, because the keeper needs the window to measure the region at the
  // first frame paint.
  keeper.wnd = Wnd();
  form->Show();
  Pump(150);
  ASSERT_TRUE(Internals(provider).FramePainted());
  EXPECT_GT(keeper.asked, 0);
  EXPECT_EQ(keeper.firstPaint.right, 100) << "the region of the procedure in front was replaced";
  EXPECT_EQ(keeper.firstPaint.bottom, 80);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  RECT box{};
  // Once the frame was painted the skin's region follows the next size change.
  form->SetBounds(60, 60, 340, 230);
  Pump(150);
  ASSERT_NE(GetWindowRgn(Wnd(), rgn), ERROR);
  GetRgnBox(rgn, &box);
  // The keeper is still in front and still answers the query, yet the region now follows the form.
  // Cut corners do not shrink the bounding box, so it equals the new size of 340 x 230.
  EXPECT_EQ(box.right, 340);
  EXPECT_EQ(box.bottom, 230);
  DeleteObject(rgn);
  // The keeper lives on this function's stack while the form is freed later in TearDown, so the
  // displaced procedure is put back before the keeper goes.
  form->WindowProc = keeper.next;
}

// ---------------------------------------------------------------- the icon's menu

// Counts the pop-ups of the skinned system menu and notes where the menu window lies.
struct TMenuSeen {
  int popups = 0;
  RECT where{};
};
// Global because a timer callback receives no pointer to the test's data. The test resets it
// before it opens the menu.
TMenuSeen g_menu;

// Ends the menu that Popped saw opening, which lets the blocked SendMessage of the test return.
// The timer is killed first, as it would otherwise keep firing. The position has to be read before
// EndMenu, while the menu window still exists; #32768 is the system's window class for menus.
void CALLBACK CloseMenuNoting(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  if (HWND m = FindWindowW(L"#32768", nullptr)) GetWindowRect(m, &g_menu.where);
  EndMenu();
}
void CALLBACK EmergencyEndMenu(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  EndMenu();
}

class TMenuPopProbe : public TObject {
 public:
  // The menu is closed from a timer and not from here, because it has to be on screen before its
  // place can be measured. The menu's own message loop dispatches the timer while the test waits.
  void Popped(TObject*) {
    ++g_menu.popups;
    SetTimer(nullptr, 0, 80, &CloseMenuNoting);
  }
};

TEST_F(ProviderFrameRulesTest, IconOpensTheSkinnedSystemMenuWhenTheSystemDrawsTheFrame) {
  MakeForm(bsSizeable);
  AddProviderAndShow();
  provider->SetDrawNonClientArea(false);
  Pump(50);
  ASSERT_NE(provider->SystemMenu, nullptr);
  // The probe is a local object, so the handler is taken off again at the end of the test, before
  // the form and its menu are freed.
  TMenuPopProbe probe;
  provider->SystemMenu->OnPopup = TNotifyEvent(&probe, &TMenuPopProbe::Popped);
  g_menu = TMenuSeen{};
  RECT r{};
  GetWindowRect(Wnd(), &r);
  // Eight pixels inside the system frame on both axes, in screen coordinates as the non-client
  // mouse messages expect.
  const POINT icon{r.left + GetSystemMetrics(SM_CXFRAME) + 8, r.top + GetSystemMetrics(SM_CYFRAME) + 8};
  // Should the system's own menu loop run instead, it is ended after a while.
  const UINT_PTR guard = SetTimer(nullptr, 0, 2000, &EmergencyEndMenu);
  // Does not return until the menu is closed, normally by the 80 ms timer. The result 0 and the
  // single pop-up together show that the provider handled the click.
  EXPECT_EQ(SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HTSYSMENU, Pack(icon)), 0);
  KillTimer(nullptr, guard);
  Pump(20);
  EXPECT_EQ(g_menu.popups, 1) << "the skinned system menu did not open";
  EXPECT_EQ(g_menu.where.left, r.left + provider->Geometry().FrameLayout().FrameWidthExt);
  // Other codes stay the system's.
  SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HTCLIENT, Pack(icon));
  EXPECT_EQ(g_menu.popups, 1);
  provider->SystemMenu->OnPopup = TNotifyEvent();
}

// ---------------------------------------------------------------- the border window

TEST_F(ProviderFrameRulesTest, PaintBringsBackAMissingOrHiddenBorderWindow) {
  manager->SetExtendedBorders(true);
  MakeForm(bsSizeable);
  AddProviderAndShow();
  // Makes the border window exist before the loop, which starts by taking it away.
  provider->Commands().SyncBorderWindow(true);
  Pump(50);
  // This object stays valid through the loop. The steps hide its window or detach and free it, and
  // the handle is asked for again after each paint because it may be a new one.
  TacBorderForm* border = provider->BorderForm();
  ASSERT_NE(border, nullptr);
  ASSERT_NE(border->Handle(), nullptr);
  const struct {
    const char* what;
    std::function<void()> take;
  } steps[] = {
      {"hidden", [&] { ShowWindow(border->Handle(), SW_HIDE); }},
      {"missing", [&] { Free(DetachBorderWindow(border)); }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.take();
    // Confirms that the step really took the window away; otherwise the checks after the paint
    // would pass without the paint having done anything.
    ASSERT_TRUE(!border->Handle() || !IsWindowVisible(border->Handle()));
    // UpdateWindow sends WM_PAINT only when part of the window is invalid, so the client area is
    // invalidated first. The paint is finished when UpdateWindow returns, and no pumping is needed
    // before the checks.
    InvalidateRect(Wnd(), nullptr, FALSE);
    UpdateWindow(Wnd());
    ASSERT_NE(border->Handle(), nullptr);
    EXPECT_TRUE(IsWindowVisible(border->Handle()));
  }
  // While the form waits for its show animation the border window stays as it is.
  ShowWindow(border->Handle(), SW_HIDE);
  Internals(provider).ShowPending() = true;
  InvalidateRect(Wnd(), nullptr, FALSE);
  UpdateWindow(Wnd());
  EXPECT_FALSE(IsWindowVisible(border->Handle()));
  Internals(provider).ShowPending() = false;
}


// ---------------------------------------------------------------- the outline's smallest size

TEST_F(ProviderFrameRulesTest, OutlineSizingStopsAtTheFormsSmallestSize) {
  // Dragging with full windows is a setting of the user's session, not of this program. The old
  // value is read first and put back at the end, and the last argument of 0 keeps the change out
  // of the stored profile.
  BOOL savedFullDrag = FALSE;
  SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &savedFullDrag, 0);
  SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
  MakeForm(bsSizeable);
  form->Constraints()->SetMinWidth(250);
  form->Constraints()->SetMinHeight(190);
  AddProviderAndShow();
  provider->SetResizeMode(rmBorder);
  struct Case {
    const char* what;
    WPARAM code;
    int dx, dy;
  } cases[] = {{"left edge past the right", HTLEFT, 1000, 0}, {"top edge past the bottom", HTTOP, 0, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases use the same form. The first leaves it 250 wide, so the second starts from that
    // size and must be compared with what is measured here, not with the original 320 x 220.
    RECT before{};
    GetWindowRect(Wnd(), &before);
    const POINT from = c.code == HTLEFT ? POINT{before.left, (before.top + before.bottom) / 2}
                                        : POINT{(before.left + before.right) / 2, before.top};
    SendMessageW(Wnd(), WM_NCLBUTTONDOWN, c.code, Pack(from));
    // The capture shows that the provider follows the mouse through ordinary messages, so the
    // moves and the release sent below reach it.
    ASSERT_EQ(GetCapture(), Wnd());
    for (int i = 1; i <= 2; ++i) {
      // Two moves, at 500 and then 1000 pixels from the start. Both lie beyond the opposite edge
      // of a form that is at most 320 wide and 220 high.
      POINT p{from.x + c.dx * i / 2, from.y + c.dy * i / 2};
      // The button press took screen coordinates, but WM_MOUSEMOVE and WM_LBUTTONUP take client
      // coordinates. The point is converted anew for each message.
      ScreenToClient(Wnd(), &p);
      SendMessageW(Wnd(), WM_MOUSEMOVE, MK_LBUTTON, Pack(p));
    }
    POINT p{from.x + c.dx, from.y + c.dy};
    ScreenToClient(Wnd(), &p);
    SendMessageW(Wnd(), WM_LBUTTONUP, 0, Pack(p));
    RECT r{};
    GetWindowRect(Wnd(), &r);
    // The opposite edge stays where it was; the form is as small as it may be.
    EXPECT_EQ(r.right, before.right);
    EXPECT_EQ(r.bottom, before.bottom);
    EXPECT_EQ(r.right - r.left, c.code == HTLEFT ? 250 : before.right - before.left);
    EXPECT_EQ(r.bottom - r.top, c.code == HTTOP ? 190 : before.bottom - before.top);
  }
  SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, savedFullDrag, nullptr, 0);
}

// ---------------------------------------------------------------- the caption-button images

// Skin Name with the big images always and the small ones, the lone close image and the help
// images as asked.
void WriteButtonSkin(const qv_test::TempDir& Dir, const std::string& Name, bool Small, bool Alone) {
  const std::string folder = Dir.File(Name);
  CreateDirectoryA(folder.c_str(), nullptr);
  // The three images look alike, so the test tells them apart by the index of the skin entry and
  // not by their pixels.
  for (const char* f : {"BIG", "SMALL", "ALONE"})
    qv_test::WriteSolidBmp(folder + "\\" + f + ".BMP", 48, 14, [](int, int) { return 0x00FF00u; });
  std::string g = "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=30\r\n";
  for (const char* n : {"BICONCLOSE", "BICONMIN", "BICONMAX", "BICONHELP"}) g += std::string(n) + "=!BIG.BMP!3!0!0\r\n";
  // There is no small help image, which is why the dialog with small images still expects
  // BICONHELP.
  if (Small)
    for (const char* n : {"SICONCLOSE", "SICONMIN", "SICONMAX"}) g += std::string(n) + "=!SMALL.BMP!3!0!0\r\n";
  if (Alone) g += "BICLOSEALONE=!ALONE.BMP!3!0!0\r\n";
  qv_test::TempDir::WriteAll(folder + "\\Options.dat",
                             g + "[FORM]\r\nCOLOR=10506272\r\nSTATES=1\r\n[FORMTITLE]\r\nCOLOR=12615744\r\nSTATES=1\r\n");
}

TEST_F(ProviderFrameRulesTest, ButtonImagesFollowTheBorderStyleAndTheSkin) {
  WriteButtonSkin(dir, "Small", true, true);
  WriteButtonSkin(dir, "Big only", false, false);
  // The three names are the skin entries each button must use. With the small images present, a
  // dialog switches its close and minimise buttons to the SICON entries. The lone close image
  // needs both a form without the other buttons and a skin that has it; otherwise the big image is
  // used.
  struct Case {
    const char* what;
    const char* skin;
    TFormBorderStyle style;
    uint32_t icons;
    const char* close;
    const char* min;
    const char* help;
    bool titleImage;
  } cases[] = {
      {"dialog, small images", "Small", bsDialog, biSystemMenu | biHelp, "SICONCLOSE", "SICONMIN", "BICONHELP", false},
      {"dialog, big images only", "Big only", bsDialog, biSystemMenu, "BICONCLOSE", "BICONMIN", "BICONHELP", true},
      {"single with buttons", "Small", bsSingle, biSystemMenu | biMinimize | biMaximize, "BICONCLOSE", "BICONMIN",
       "BICONHELP", true},
      {"single, close alone", "Small", bsSingle, biSystemMenu, "BICLOSEALONE", "BICONMIN", "BICONHELP", true},
      {"single, close alone without the image", "Big only", bsSingle, biSystemMenu, "BICONCLOSE", "BICONMIN",
       "BICONHELP", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The skin is changed while no form exists, since the previous round has freed its own.
    manager->SetSkinName(c.skin);
    ASSERT_TRUE(manager->SkinReady());
    MakeForm(c.style);
    form->SetBorderIcons(c.icons);
    AddProviderAndShow();
    Internals(provider).LoadButtonImages();
    auto own = [&](const char* n) { return manager->GetOwnMaskIndex("GLOBALINFO", n); };
    // Makes sure the expected close entry exists in the skin, so that the comparison below cannot
    // match two failed lookups.
    EXPECT_GE(own(c.close), 0);
    EXPECT_EQ(Internals(provider).ButtonClose().ImageIndex, own(c.close));
    EXPECT_EQ(Internals(provider).ButtonMin().ImageIndex, own(c.min));
    EXPECT_EQ(Internals(provider).ButtonHelp().ImageIndex, own(c.help));
    EXPECT_EQ(Internals(provider).ButtonClose().TitleImage, c.titleImage);
    EXPECT_EQ(Internals(provider).ButtonMax().TitleImage, c.titleImage);
    Free(form);
    form = nullptr;
  }
}


// ---------------------------------------------------------------- the maximised size

TEST_F(ProviderFrameRulesTest, MaximisedSizeWithABorderWindowHidesTheSystemCaption) {
  manager->SetExtendedBorders(true);
  MakeForm(bsSizeable);
  AddProviderAndShow();
  provider->Commands().SyncBorderWindow(true);
  Pump(50);
  ASSERT_NE(provider->BorderForm(), nullptr);
  // The message is sent directly with a zeroed structure, so the values checked are those filled
  // in while it is handled.
  MINMAXINFO info{};
  SendMessageW(Wnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const TacFrameLayout l = provider->Geometry().FrameLayout();
  // The skin's title (30) is taller than the system caption and frame: the window moves up
  // by the frame only by what the taller title does not cover.
  const int a = l.FrameWidth;
  // c is the part of the skin's title that the system's frame and caption do not cover. With a
  // frame of 4 and a system caption of 23 it is 30 - 27 = 3. With a frame of 8 the difference is
  // -1, and c becomes the frame width, 8.
  const int c = l.CaptionHeight(true) - (a + l.CaptionHeight(false)) > 0 ? l.CaptionHeight(true) - (a + l.CaptionHeight(false)) : a;
  ASSERT_EQ(l.CaptionHeight(true), 30);
  EXPECT_EQ(info.ptMaxPosition.x, work.left - a);
  EXPECT_EQ(info.ptMaxPosition.y, work.top + c - a);
  EXPECT_EQ(info.ptMaxSize.x, work.right - work.left + 2 * a);
  // Position and size are tied together: the top is moved by c - a and the height is reduced by c,
  // so the lower edge lies a pixels below the work area whatever c is. The right edge likewise
  // overhangs by a.
  EXPECT_EQ(info.ptMaxSize.y, work.bottom - work.top + 2 * a - c);
}

// ---------------------------------------------------------------- the caption's place

// The leftmost and rightmost column of the title band holding colour C ($00RRGGBB).
std::pair<int, int> TitleColumnsOf(TsSkinProvider* P, uint32_t C) {
  TBitmap* cache = P->SkinData()->CacheBmp.get();
  // -1 for both columns means that the colour was not found or that there is no cache yet. Callers
  // test the first value for this.
  int lo = -1, hi = -1;
  if (!cache) return {lo, hi};
  // GDI may still hold drawing calls in its batch, and the pixels are read straight from memory.
  GdiFlush();
  const PixelView v = PixelViewOf(cache);
  for (int y = 0; y < P->CaptionHeight(); ++y)
    for (int x = 0; x < cache->Width(); ++x)
      if ((v.At(x, y) & 0xFFFFFF) == C) {
        // Rows are scanned one after the other, so a later row can reach further left or right
        // than the first hit. The comparison ignores the top byte but is otherwise exact, so
        // blended edge pixels of the text do not count.
        if (lo < 0 || x < lo) lo = x;
        hi = std::max(hi, x);
      }
  return {lo, hi};
}

TEST_F(ProviderFrameRulesTest, CaptionAlignmentAndEllipsis) {
  const std::string folder = dir.File("Text");
  WriteCornerSkin(dir, "Text");
  // The title's font in a colour of its own ($00BBGGRR 0x0000C0 is $C00000 in the cache).
  qv_test::TempDir::WriteAll(folder + "\\Options.dat",
                             "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=30\r\nBIRIGHT=4\r\nBILEFT=6\r\n"
                             "BICONCLOSE=!CLOSE.BMP!3!0!0\r\n"
                             "[FORM]\r\nCOLOR=10506272\r\nSTATES=1\r\nBORDERSMASK=!FRAME.BMP!1!0!0!4!4!4!4!1\r\n"
                             "[FORMTITLE]\r\nCOLOR=12615744\r\nFONTCOLOR=192\r\nSTATES=1\r\n");
  manager->SetSkinName("Text");
  ASSERT_TRUE(manager->SkinReady());
  constexpr uint32_t kText = 0xC00000;
  MakeForm(bsSingle);
  form->SetBorderIcons(biSystemMenu);
  form->SetCaption("WWWW");
  AddProviderAndShow();
  // The cache is painted anew for each alignment. Without the dirty flag the columns of the
  // previous text could still be standing in it.
  auto columns = [&](TAlignment A) {
    provider->SetCaptionAlignment(A);
    provider->SkinData()->BgDirty = true;
    provider->Painting().PaintAll();
    return TitleColumnsOf(provider, kText);
  };
  const auto left = columns(taLeftJustify), centre = columns(taCenter), right = columns(taRightJustify);
  // A first column of -1 would mean that no text was found, and the comparisons below would say
  // nothing.
  ASSERT_GE(left.first, 0);
  const int width = left.second - left.first;
  EXPECT_EQ(centre.second - centre.first, width);
  EXPECT_EQ(right.second - right.first, width);
  // A margin of 20 pixels keeps the three positions clearly apart instead of accepting a shift by
  // a pixel or two.
  EXPECT_LT(left.first + 20, centre.first);
  EXPECT_LT(centre.first + 20, right.first);
  // The right-aligned text ends before the close button.
  EXPECT_LT(right.second, Internals(provider).ButtonClose().Rect.Left);
  // A caption wider than the space starts at the left limit, even centred, and is cut.
  form->SetCaption(std::string(80, 'W'));
  const auto longLeft = columns(taLeftJustify), longCentre = columns(taCenter);
  EXPECT_EQ(longCentre.first, left.first);
  EXPECT_EQ(longLeft.first, left.first);
  EXPECT_LT(longCentre.second, Internals(provider).ButtonClose().Rect.Left) << "the long caption runs into the buttons";
}

TEST_F(ProviderFrameRulesTest, AddedTitleWithoutColourTakesTheTitleFontColour) {
  WriteCornerSkin(dir, "Text");
  qv_test::TempDir::WriteAll(dir.File("Text") + "\\Options.dat",
                             "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=30\r\nBIRIGHT=4\r\nBILEFT=6\r\n"
                             "BICONCLOSE=!CLOSE.BMP!3!0!0\r\n"
                             "[FORM]\r\nCOLOR=10506272\r\nSTATES=1\r\nBORDERSMASK=!FRAME.BMP!1!0!0!4!4!4!4!1\r\n"
                             "[FORMTITLE]\r\nCOLOR=12615744\r\nFONTCOLOR=192\r\nSTATES=1\r\n");
  manager->SetSkinName("Text");
  ASSERT_TRUE(manager->SkinReady());
  constexpr uint32_t kText = 0xC00000;
  MakeForm(bsSingle);
  form->SetBorderIcons(biSystemMenu);
  // A single narrow letter, so that the caption's own pixels end well before the column from which
  // the added title is looked for.
  form->SetCaption("i");
  AddProviderAndShow();
  struct Case {
    const char* what;
    TColor colour;
    bool inTitleColour;
  } cases[] = {{"no colour", clNone, true}, {"window text", clWindowText, true}, {"own colour", clLime, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    provider->AddedTitle()->Font()->SetColor(c.colour);
    provider->AddedTitle()->SetShowMainCaption(true);
    provider->AddedTitle()->SetText("WWWWWW");
    provider->SkinData()->BgDirty = true;
    SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0);
    // Set again because handling the activation may already have painted and used up the first
    // mark.
    provider->SkinData()->BgDirty = true;
    provider->Painting().PaintAll();
    // Right of the caption's own text: the added title's columns.
    const int32_t captionEnd = provider->Geometry().FrameLayout().FrameWidthExt + 60;
    const auto cols = TitleColumnsOf(provider, kText);
    // With its own colour the added title leaves just the short caption in the title colour, so
    // the rightmost such column stays left of captionEnd.
    EXPECT_EQ(cols.second > captionEnd, c.inTitleColour);
    if (!c.inTitleColour) EXPECT_GE(TitleColumnsOf(provider, 0x00FF00).first, 0) << "its own colour";
  }
}

// Without the main caption the added title stands in the caption's place, still in its own
// font's colour (or the title section's for clNone); the form's caption is not written.
TEST_F(ProviderFrameRulesTest, AddedTitleInTheCaptionsPlaceKeepsItsOwnColour) {
  WriteCornerSkin(dir, "Text");
  qv_test::TempDir::WriteAll(dir.File("Text") + "\\Options.dat",
                             "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=30\r\nBIRIGHT=4\r\nBILEFT=6\r\n"
                             "BICONCLOSE=!CLOSE.BMP!3!0!0\r\n"
                             "[FORM]\r\nCOLOR=10506272\r\nSTATES=1\r\nBORDERSMASK=!FRAME.BMP!1!0!0!4!4!4!4!1\r\n"
                             "[FORMTITLE]\r\nCOLOR=12615744\r\nFONTCOLOR=192\r\nSTATES=1\r\n");
  manager->SetSkinName("Text");
  ASSERT_TRUE(manager->SkinReady());
  constexpr uint32_t kText = 0xC00000, kLime = 0x00FF00;
  MakeForm(bsSingle);
  form->SetBorderIcons(biSystemMenu);
  form->SetCaption("WWWWWWWW");
  AddProviderAndShow();
  SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0);
  // Exactly one of the two colours may appear in each row. In the lime row a single pixel of the
  // title colour would mean that the form's caption was written as well.
  struct Case {
    const char* what;
    TColor colour;
    bool inLime, inTitleColour;
  } cases[] = {{"own colour", clLime, true, false}, {"no colour", clNone, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    provider->AddedTitle()->Font()->SetColor(c.colour);
    provider->AddedTitle()->SetShowMainCaption(false);
    provider->AddedTitle()->SetText("MMMM");
    provider->SkinData()->BgDirty = true;
    provider->Painting().PaintAll();
    const auto lime = TitleColumnsOf(provider, kLime);
    const auto title = TitleColumnsOf(provider, kText);
    EXPECT_EQ(lime.first >= 0, c.inLime);
    EXPECT_EQ(title.first >= 0, c.inTitleColour);
    // The added title starts where the caption would.
    const auto& text = c.inLime ? lime : title;
    EXPECT_LT(text.first, provider->Geometry().FrameLayout().FrameWidthExt + 40);
  }
}

// The form section's TITLEBAR image lies behind the caption buttons, over their block and
// twice its own width to the left of it; a form without caption buttons has none.
TEST_F(ProviderFrameRulesTest, TitleBarImageCoversTheButtonBlock) {
  constexpr uint32_t kBarBgr = 0x30C0F0, kBar = 0xF0C030;  // the image's colour, and as the cache holds it
  WriteCornerSkin(dir, "Bar");
  qv_test::WriteSolidBmp(dir.File("Bar") + "\\TBAR.BMP", 6, 10, [](int, int) { return kBarBgr; });
  qv_test::TempDir::WriteAll(dir.File("Bar") + "\\Options.dat",
                             "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=30\r\nBIRIGHT=4\r\nBILEFT=6\r\n"
                             "BICONCLOSE=!CLOSE.BMP!3!0!0\r\n"
                             "[FORM]\r\nCOLOR=10506272\r\nSTATES=1\r\nBORDERSMASK=!FRAME.BMP!1!0!0!4!4!4!4!1\r\n"
                             "TITLEBAR=!TBAR.BMP!1!0!0\r\n"
                             "[FORMTITLE]\r\nCOLOR=12615744\r\nSTATES=1\r\n");
  manager->SetSkinName("Bar");
  ASSERT_TRUE(manager->SkinReady());
  const struct {
    const char* what;
    uint32_t icons;
    bool bar;
  } cases[] = {{"close button", biSystemMenu, true}, {"no caption buttons", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeForm(bsSingle);
    form->SetBorderIcons(c.icons);
    AddProviderAndShow();
    provider->SkinData()->BgDirty = true;
    provider->Painting().PaintAll();
    TBitmap* cache = provider->SkinData()->CacheBmp.get();
    ASSERT_TRUE(cache);
    GdiFlush();
    const PixelView v = PixelViewOf(cache);
    // The 6 is the width of TBAR.BMP. In a cache 320 wide with a button block of 24, the image
    // would start at column 320 - (12 + 24) = 284.
    const int32_t left = v.Width - (2 * 6 + Internals(provider).ButtonsWidth());
    auto at = [&](int x, int y) { return v.At(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(left + 1, 1) == kBar, c.bar);
    // The lowest row the image reaches is the title height plus the inner frame, minus one. The
    // probe further down uses plus one and must miss it.
    EXPECT_EQ(at(left + 1, provider->CaptionHeight(true) + provider->Geometry().FrameLayout().InnerFrame - 1) == kBar, c.bar);
    EXPECT_NE(at(left - 2, 1), kBar) << "left of the image's place";
    EXPECT_NE(at(left + 1, provider->CaptionHeight(true) + provider->Geometry().FrameLayout().InnerFrame + 1), kBar)
        << "below the title";
    Free(form);
    form = nullptr;
  }
}

}  // namespace
}  // namespace qv::skin
