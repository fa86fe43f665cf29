// The tool bar adapters under a hand-made skin: a raw "ToolbarWindow32" of a dialog-like
// window painted button by button, and the class library's tool bar painted through its
// custom-draw events; button states, hot tracking, drop-down arrows, long texts and the
// events given back when the adapter goes.
#include <windows.h>
// after windows.h
#include <commctrl.h>
#include <windowsx.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/alpha_commands.h"
#include "gdi/messages/alpha_message.h"
#include "gui/forms/forms.h"
#include "gui/bars/tool_bar.h"
#include "skin_windows/bar_skin_fixture.h"
#include "windows/controls/bars/library_tool_bar_wnd.h"
#include "windows/controls/bars/tool_bar_wnd.h"

namespace qv::skin::test {
namespace {

// Channels of two colours within one step of each other.
bool Near(TColor a, TColor b) {
  for (int s = 0; s < 24; s += 8)
    if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 1) return false;
  return true;
}
// A blended 0.4 toward Bg (60 % background).
TColor Blend(TColor a, TColor bg) {
  TColor r = 0;
  for (int s = 0; s < 24; s += 8) {
    const double v = ((bg >> s) & 0xFF) * 0.6 + ((a >> s) & 0xFF) * 0.4;
    r |= static_cast<TColor>(static_cast<int>(v + 0.5)) << s;
  }
  return r;
}

// ---------------------------------------------------------------------------------------
// Splitting a button text into two lines.

TEST(ToolButtonTextTest, TextsAreSplitBeforeTheFirstWordThatNoLongerFits) {
  struct Case {
    const char* text;
    size_t widest;  // longest first line that fits
    const char* first;
    const char* second;
  } cases[] = {
      {"Senden", 100, "", "Senden"},
      {"Neue Nachricht", 100, "", "Neue Nachricht"},
      {"Alle Nachrichten jetzt senden", 100, "Alle Nachrichten", "jetzt senden"},
      {"Alle Nachrichten jetzt senden", 10, "Alle", "Nachrichten jetzt senden"},
      {"Alle Nachrichten jetzt senden", 2, "", "Alle Nachrichten jetzt senden"},
      {"", 100, "", ""},
  };
  for (const Case& c : cases) {
    std::string first, second;
    SplitToolButtonText(c.text, [&](const std::string& s) { return s.size() <= c.widest; }, first, second);
    EXPECT_EQ(first, c.first) << c.text << " / " << c.widest;
    EXPECT_EQ(second, c.second) << c.text << " / " << c.widest;
  }
}

// ---------------------------------------------------------------------------------------
// The tool bar of a dialog.

class DialogToolBarTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    manager = Create<TsSkinManager>(nullptr);
    InstallBarSkin(manager, false);
    ShowWindow(top, SW_SHOWNOACTIVATE);
    tb = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                         10, 10, 360, 40, top, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(tb);
    SendMessageA(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(tb, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    images = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    AddSolidImage(kImage0);
    AddSolidImage(kImage1);
    SendMessageA(tb, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    TBBUTTON b[] = {
        {0, 100, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1},
        {8, 101, 0, BTNS_SEP, {}, 0, -1},
        {0, 102, 0, BTNS_BUTTON, {}, 0, -1},  // disabled
        {1, 103, TBSTATE_ENABLED, BTNS_WHOLEDROPDOWN, {}, 0, -1},
        {0, 104, TBSTATE_ENABLED | TBSTATE_PRESSED, BTNS_BUTTON, {}, 0, -1},
        {I_IMAGENONE, 105, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1},
        {1, 106, TBSTATE_ENABLED, BTNS_DROPDOWN, {}, 0, -1},  // split drop-down
    };
    SendMessageA(tb, TB_ADDBUTTONS, 7, reinterpret_cast<LPARAM>(b));
    SendMessageA(tb, TB_SETBUTTONSIZE, 0, MAKELPARAM(40, 34));
    // Far from the bar, so that no button is hot by chance.
    SetCursorPos(0, 0);
    adapter = Create<TacToolBarWnd>(tb, nullptr, manager, "TOOLBAR", true);
    ASSERT_FALSE(adapter->Released);
  }
  void TearDown() override {
    if (adapter) {
      TacMainWnd* a = adapter;
      UnsubclassWnd(tb, true, false, a);
    }
    if (images) ImageList_Destroy(images);
    AdapterTest::TearDown();
  }
  void AddSolidImage(TColor c) {
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 16);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT r{0, 0, 16, 16};
    HBRUSH br = CreateSolidBrush(c);
    FillRect(dc, &r, br);
    DeleteObject(br);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    ImageList_Add(images, bmp, nullptr);
    DeleteObject(bmp);
  }
  RECT ItemRect(int i) {
    RECT r{};
    SendMessageA(tb, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    return r;
  }

  static constexpr TColor kImage0 = 0x00FF00, kImage1 = 0xFF8000;
  HWND tb = nullptr;
  HIMAGELIST images = nullptr;
  TacToolBarWnd* adapter = nullptr;
};

TEST_F(DialogToolBarTest, ButtonsSeparatorsAndImagesArePaintedFromTheSkin) {
  auto bmp = PrintedWindow(tb);
  // The bar beyond the last button.
  EXPECT_EQ(PixelAt(bmp.get(), 350, 20), kBarColor);
  // A normal button: its frame in state 0 around the section colour, image 0 at y = 4.
  const RECT b0 = ItemRect(0);
  const int mid = (b0.top + b0.bottom) / 2;
  EXPECT_EQ(PixelAt(bmp.get(), b0.left, mid), kFrame[0]);
  EXPECT_EQ(PixelAt(bmp.get(), b0.left + 3, b0.bottom - 4), kButtonColor);
  EXPECT_EQ(PixelAt(bmp.get(), (b0.left + b0.right) / 2, b0.top + 4 + 8), kImage0);
  // The separator shows the divider.
  const RECT sep = ItemRect(1);
  EXPECT_EQ(PixelAt(bmp.get(), sep.left + (sep.right - sep.left) / 2, mid), kDividerColor);
  // A pressed button: the pressed frame, the image one pixel further down and right.
  const RECT b4 = ItemRect(4);
  EXPECT_EQ(PixelAt(bmp.get(), b4.left, mid), kFrame[2]);
  EXPECT_EQ(PixelAt(bmp.get(), (b4.left + b4.right) / 2 - 8, b4.top + 4), kButtonHot);
  EXPECT_EQ(PixelAt(bmp.get(), (b4.left + b4.right) / 2 - 8 + 1, b4.top + 5), kImage0);
  // A negative image index shows no image.
  const RECT b5 = ItemRect(5);
  EXPECT_EQ(PixelAt(bmp.get(), (b5.left + b5.right) / 2, b5.top + 4 + 8), kButtonColor);
  // The drop-down button: the arrow at the right, image 1 centred in the rest.
  const RECT b3 = ItemRect(3);
  const int w3 = b3.right - b3.left, h3 = b3.bottom - b3.top;
  EXPECT_EQ(PixelAt(bmp.get(), b3.left + w3 - 5 - 2 + 2, b3.top + (h3 - 3) / 2 + 1), kArrowColor);
  EXPECT_EQ(PixelAt(bmp.get(), b3.left + (w3 - 5 - 2) / 2, b3.top + 4 + 8), kImage1);
  // A split drop-down button gets no arrow glyph of ours; its image is centred in the whole width.
  const RECT b6 = ItemRect(6);
  const int w6 = b6.right - b6.left, h6 = b6.bottom - b6.top;
  EXPECT_NE(PixelAt(bmp.get(), b6.left + w6 - 5 - 2 + 2, b6.top + (h6 - 3) / 2 + 1), kArrowColor);
  EXPECT_EQ(PixelAt(bmp.get(), b6.left + w6 / 2 - 7, b6.top + 4 + 8), kImage1);
  EXPECT_EQ(PixelAt(bmp.get(), b6.left + w6 / 2 + 7, b6.top + 4 + 8), kImage1);
}

TEST_F(DialogToolBarTest, ADisabledButtonIsBlendedTowardTheBar) {
  auto bmp = PrintedWindow(tb);
  const RECT b2 = ItemRect(2);
  const int mid = (b2.top + b2.bottom) / 2;
  EXPECT_TRUE(Near(PixelAt(bmp.get(), b2.left, mid), Blend(kFrame[0], kBarColor)));
  EXPECT_TRUE(Near(PixelAt(bmp.get(), b2.left + 3, b2.bottom - 4), Blend(kButtonColor, kBarColor)));
}

TEST_F(DialogToolBarTest, TheButtonUnderTheCursorIsHot) {
  const RECT b0 = ItemRect(0);
  POINT p{(b0.left + b0.right) / 2, b0.bottom - 3};
  ClientToScreen(tb, &p);
  SetCursorPos(p.x, p.y);
  auto bmp = PrintedWindow(tb);
  const int mid = (b0.top + b0.bottom) / 2;
  EXPECT_EQ(PixelAt(bmp.get(), b0.left, mid), kFrame[1]);
  EXPECT_EQ(PixelAt(bmp.get(), b0.left + 3, b0.bottom - 4), kButtonHot);
  // The others stay normal.
  const RECT b5 = ItemRect(5);
  EXPECT_EQ(PixelAt(bmp.get(), b5.left, mid), kFrame[0]);
  SetCursorPos(0, 0);
}

// On a bar with a client edge the buttons' rectangles are moved by the border into the
// window's picture: the hot test must not take the border off a second time.
TEST_F(DialogToolBarTest, OnABarWithAClientEdgeTheHotAreaIsTheButtonsOwn) {
  SetWindowLongA(tb, GWL_EXSTYLE, GetWindowLongA(tb, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
  SetWindowPos(tb, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  const RECT b0 = ItemRect(0);
  const int mid = (b0.top + b0.bottom) / 2;
  struct Case {
    POINT At;  // client coordinates
    TColor Frame;
  } cases[] = {
      {{b0.right - 1, b0.bottom - 1}, kFrame[1]},  // the button's last pixel: hot
      {{b0.left + 1, b0.top + 1}, kFrame[1]},
      {{b0.left + 1, b0.bottom + 1}, kFrame[0]},  // below the button
  };
  for (const Case& c : cases) {
    POINT p = c.At;
    ClientToScreen(tb, &p);
    SetCursorPos(p.x, p.y);
    auto bmp = PrintedWindow(tb);
    EXPECT_EQ(PixelAt(bmp.get(), b0.left, mid), c.Frame) << c.At.x << "," << c.At.y;
  }
  SetCursorPos(0, 0);
}

// A see-through divider shows the bar under its own place, not under the separator's corner.
TEST_F(DialogToolBarTest, ADividerShowsTheBarBehindItsOwnPlace) {
  InstallBarSkin(manager, false, true, 100);
  adapter->SkinData->BgDirty = true;
  PrintedWindow(tb);  // builds the cache
  ASSERT_FALSE(adapter->SkinData->BgDirty);
  const RECT sep = ItemRect(1);
  const int x = (sep.right - sep.left) / 2 - 1;
  // Mark the cache where the divider lies.
  TBitmap* cache = adapter->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  const PixelView cv = PixelViewOf(cache);
  constexpr TColor kMark = 0x3060A0;
  for (int yy = sep.top + 2; yy < sep.bottom - 2; ++yy)
    for (int xx = sep.left + x; xx < sep.left + x + 4; ++xx) cv.Set(xx, yy, SkinPx(kMark) | 0xFF000000u);
  auto bmp = PrintedWindow(tb);
  const int mid = (sep.top + sep.bottom) / 2;
  EXPECT_EQ(PixelAt(bmp.get(), sep.left + x + 1, mid), kMark);
  EXPECT_EQ(PixelAt(bmp.get(), sep.left + x + 2, mid), kMark);
  EXPECT_EQ(PixelAt(bmp.get(), sep.left + x, mid), kDividerColor);  // the divider's own frame
}

TEST_F(DialogToolBarTest, AVeryLongButtonTextIsReadWhole) {
  SendMessageA(tb, TB_SETSTYLE, 0, SendMessageA(tb, TB_GETSTYLE, 0, 0));
  std::string text;
  for (int i = 0; i < 700; ++i) text += "Wort ";
  text += "Ende";
  TBBUTTON b{I_IMAGENONE, 200, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, reinterpret_cast<INT_PTR>(text.c_str())};
  ASSERT_TRUE(SendMessageA(tb, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b)));
  EXPECT_EQ(adapter->ButtonText(200), text);
  EXPECT_EQ(adapter->ButtonText(100), "");
  EXPECT_EQ(adapter->ButtonText(-1), "");
  // And the bar paints with it.
  auto bmp = PrintedWindow(tb);
  EXPECT_EQ(PixelAt(bmp.get(), ItemRect(0).left, (ItemRect(0).top + ItemRect(0).bottom) / 2), kFrame[0]);
}

// A bar with a client edge but no size yet has no cache picture: its frame painting is
// skipped, not crashed on.
TEST_F(DialogToolBarTest, AZeroSizeBarWithAClientEdgeSurvivesItsFramePainting) {
  // On a parent that is not preparing (the test's window answers every command).
  HWND host = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 50, 100, 40, top, nullptr, nullptr, nullptr);
  HWND zero = CreateWindowExA(WS_EX_CLIENTEDGE, TOOLBARCLASSNAMEA, "",
                              WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 10, 10, 0, 0,
                              host, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(zero);
  TacMainWnd* a = Create<TacToolBarWnd>(zero, nullptr, manager, "TOOLBAR", true);
  ASSERT_FALSE(a->Released);
  // The tool bar drops the client edge it was created with (also when its visual style
  // changes): it is given back, so that the frame painting runs.
  SetWindowLongA(zero, GWL_EXSTYLE, GetWindowLongA(zero, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
  ASSERT_TRUE(GetWindowLongA(zero, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  a->SkinData->CacheBmp.reset();
  a->SkinData->BgDirty = true;
  ASSERT_FALSE(a->SkinData->Preparing());
  EXPECT_EQ(SendMessageA(zero, WM_NCPAINT, 1, 0), 0);
  // The frame painting ran: it made no picture for a bar without size.
  EXPECT_FALSE(a->SkinData->BgDirty);
  EXPECT_FALSE(a->SkinData->CacheBmp);
  EXPECT_TRUE(IsWindow(zero));
  UnsubclassWnd(zero, true, false, a);
  DestroyWindow(zero);
  DestroyWindow(host);
}

// One pixel of the screen as the user sees it.
TColor ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 1, 1);
  HGDIOBJ old = SelectObject(dc, bmp);
  BitBlt(dc, 0, 0, 1, 1, screen, x, y, SRCCOPY);
  const TColor c = GetPixel(dc, 0, 0);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return c;
}

// Without a client edge the frame is the system's: a bar with WS_BORDER keeps its line.
TEST_F(DialogToolBarTest, ABorderedBarWithoutClientEdgeKeepsItsBorderLine) {
  SetWindowLongA(tb, GWL_STYLE, GetWindowLongA(tb, GWL_STYLE) | WS_BORDER);
  SetWindowPos(tb, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  ASSERT_FALSE(GetWindowLongA(tb, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  Pump(50);
  RECT wr{};
  GetWindowRect(tb, &wr);
  // A marker on the screen where the frame lies, then the frame is painted again.
  constexpr TColor kMark = 0xFF00FF;
  HDC screen = GetDC(nullptr);
  HBRUSH br = CreateSolidBrush(kMark);
  FillRect(screen, &wr, br);
  DeleteObject(br);
  ReleaseDC(nullptr, screen);
  ASSERT_EQ(ScreenPixel(wr.left, (wr.top + wr.bottom) / 2), kMark);
  RedrawWindow(tb, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Pump(50);
  const TColor line = GetSysColor(COLOR_WINDOWFRAME);
  EXPECT_EQ(ScreenPixel(wr.left, (wr.top + wr.bottom) / 2), line);
  EXPECT_EQ(ScreenPixel(wr.right - 1, (wr.top + wr.bottom) / 2), line);
  EXPECT_EQ(ScreenPixel((wr.left + wr.right) / 2, wr.top), line);
  EXPECT_EQ(ScreenPixel((wr.left + wr.right) / 2, wr.bottom - 1), line);
}

// ---------------------------------------------------------------------------------------
// The tool bar of the class library.

class VclToolBarTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    manager = Create<TsSkinManager>(nullptr);
    InstallBarSkin(manager, false);
  }
  void Make(bool flat, int borderWidth = 0) {
    form = Create<TForm>(Application);
    form->SetBounds(60, 60, 420, 200);
    bar = Create<TToolBar>(form);
    bar->SetParent(form);
    bar->SetAlign(alNone);
    bar->SetFlat(flat);
    bar->SetBorderWidth(borderWidth);
    bar->SetBounds(0, 0, 400, 32 + 2 * borderWidth);
    bar->SetButtonWidth(40);
    bar->SetButtonHeight(28);
    for (TToolButtonStyle s : {tbsButton, tbsCheck, tbsSeparator, tbsDropDown, tbsButton}) {
      auto* b = Create<TToolButton>(form);
      b->SetStyle(s);
      b->SetParent(bar);
    }
    bar->Buttons(1)->SetDown(true);
    bar->Buttons(4)->SetEnabled(false);
    form->Show();
    data = new TsCommonData(bar, true);
    adapter = Create<TacLibraryToolBarWnd>(bar->Handle(), data, manager, "", true);
    ASSERT_FALSE(adapter->Released);
    // On the form but below the bar, so that no button is hot by chance. (A point outside
    // every window of the process may leave the pointer where an earlier test put it: the
    // pointer is the display's, and the display outlives a test.)
    SetCursorPos(form->Left() + 200, form->Top() + 150);
    Pump(20);
  }
  void TearDown() override {
    FreeAdapter();
    delete data;
    if (form) Free(form);
    AdapterTest::TearDown();
  }
  void FreeAdapter() {
    if (!adapter) return;
    TacMainWnd* a = adapter;
    UnsubclassWnd(bar->Handle(), true, false, a);
    adapter = nullptr;
  }
  RECT ItemRect(int i) {
    RECT r{};
    SendMessageA(bar->Handle(), TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  LPARAM Centre(int i) {
    const RECT r = ItemRect(i);
    return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  TColor FrameOf(TBitmap* bmp, int i) {
    const RECT r = ItemRect(i);
    return PixelAt(bmp, r.left, (r.top + r.bottom) / 2);
  }

  TForm* form = nullptr;
  TToolBar* bar = nullptr;
  TsCommonData* data = nullptr;
  TacLibraryToolBarWnd* adapter = nullptr;
};

TEST_F(VclToolBarTest, TheAdapterTakesTheCustomDrawEventsAndGivesThemBack) {
  Make(false);
  EXPECT_EQ(data->SkinSection(), "TOOLBAR");
  EXPECT_EQ(adapter->OwnerBar, bar);
  EXPECT_EQ(bar->OnAdvancedCustomDraw.Data(), adapter);
  EXPECT_EQ(bar->OnAdvancedCustomDrawButton.Data(), adapter);
  // The skin removed: both events are cleared; a new skin sets them again.
  SendOwnMessage(bar->Handle(), SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
  EXPECT_FALSE(bar->OnAdvancedCustomDraw.Assigned());
  EXPECT_FALSE(bar->OnAdvancedCustomDrawButton.Assigned());
  SendOwnMessage(bar->Handle(), SM_ALPHACMD, AlphaWParam(AC_NEWSKIN), reinterpret_cast<LPARAM>(manager));
  EXPECT_EQ(bar->OnAdvancedCustomDraw.Data(), adapter);
  // Released, the adapter leaves no event behind that would call it.
  FreeAdapter();
  EXPECT_FALSE(bar->OnAdvancedCustomDraw.Assigned());
  EXPECT_FALSE(bar->OnAdvancedCustomDrawButton.Assigned());
  RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

TEST_F(VclToolBarTest, ABarFreedBeforeItsAdapterIsNotTouchedAgain) {
  Make(false);
  Free(form);
  form = nullptr;
  EXPECT_TRUE(adapter->Released);
  EXPECT_EQ(adapter->OwnerBar, nullptr);
  Free(adapter);
  adapter = nullptr;
}

TEST_F(VclToolBarTest, BarAndButtonsArePaintedFromTheSkinInTheirStates) {
  Make(false);
  auto bmp = PrintedWindow(bar->Handle());
  EXPECT_EQ(PixelAt(bmp.get(), 390, 16), kBarColor);
  const RECT b0 = ItemRect(0);
  EXPECT_EQ(FrameOf(bmp.get(), 0), kFrame[0]);
  EXPECT_EQ(PixelAt(bmp.get(), b0.left + 3, b0.bottom - 4), kButtonColor);
  // The checked button is drawn pressed.
  const RECT b1 = ItemRect(1);
  EXPECT_EQ(FrameOf(bmp.get(), 1), kFrame[2]);
  EXPECT_EQ(PixelAt(bmp.get(), b1.left + 3, b1.bottom - 4), kButtonHot);
  // The separator is the bar's background.
  const RECT sep = ItemRect(2);
  EXPECT_EQ(PixelAt(bmp.get(), (sep.left + sep.right) / 2, (sep.top + sep.bottom) / 2), kBarColor);
  // The disabled button is blended toward what lies behind it.
  EXPECT_NE(FrameOf(bmp.get(), 4), kFrame[0]);
  EXPECT_NE(FrameOf(bmp.get(), 4), kBarColor);
}

TEST_F(VclToolBarTest, ABorderIsPaintedAroundTheButtonsFromTheBarsPicture) {
  Make(false, 3);
  RECT cr{};
  GetClientRect(bar->Handle(), &cr);
  ASSERT_EQ(cr.bottom, 32);
  auto bmp = PrintedWindow(bar->Handle());
  // The border band comes from the bar's cache; the buttons sit inside it.
  EXPECT_EQ(PixelAt(bmp.get(), 1, 17), kBarColor);
  EXPECT_EQ(PixelAt(bmp.get(), 200, 1), kBarColor);
  EXPECT_EQ(PixelAt(bmp.get(), 398, 36), kBarColor);
  const RECT b0 = ItemRect(0);
  EXPECT_EQ(PixelAt(bmp.get(), 3 + b0.left, 3 + (b0.top + b0.bottom) / 2), kFrame[0]);
  EXPECT_EQ(PixelAt(bmp.get(), 3 + b0.left + 3, 3 + b0.bottom - 4), kButtonColor);
}

TEST_F(VclToolBarTest, TheCornersOfTheBarsBorderShowTheParentOnEveryPaint) {
  // The bar's section gets a border image whose 2 x 2 corners are holes.
  auto& t = manager->Tables();
  std::vector<uint32_t> px(36, Opaque(kBarColor));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      if ((x < 2 || x >= 4) && (y < 2 || y >= 4)) px[static_cast<size_t>(y * 6 + x)] = H;
  TsMaskData border = OwnImage(Image(6, 6, px), 1, 0, 2, 2, 2, 2, 0);
  border.SectionName = "TOOLBAR";
  border.PropertyName = "BORDERSMASK";
  TsMaskArray masks = t.Masks();
  masks.push_back(border);
  TsGeneralDataArray sections = t.Sections();
  for (TsGeneralData& s : sections)
    if (s.SectionName == "TOOLBAR") s.BorderMaskIndex = static_cast<int32_t>(masks.size() - 1);
  t.SetTables(std::move(masks), {}, std::move(sections));
  t.ComputeCachedIndexes();
  Make(false);
  auto first = PrintedWindow(bar->Handle());
  const TColor parent = PixelAt(first.get(), 0, 0);
  ASSERT_NE(parent, kBarColor) << "the corner is no hole";
  ASSERT_TRUE(data->CacheBmp);
  ASSERT_FALSE(data->BgDirty);
  // A stale corner in a cache that is not rebuilt: the next paint takes the parent's
  // picture into it again.
  PixelViewOf(data->CacheBmp.get()).Set(0, 0, 0xFF010203u);
  PixelViewOf(data->CacheBmp.get()).Set(399, 31, 0xFF010203u);
  auto bmp = PrintedWindow(bar->Handle());
  EXPECT_FALSE(data->BgDirty);
  EXPECT_EQ(PixelAt(bmp.get(), 0, 0), parent);
  EXPECT_EQ(PixelAt(bmp.get(), 399, 31), parent);
  EXPECT_NE(parent, static_cast<TColor>(0x030201));
  EXPECT_EQ(PixelAt(bmp.get(), 390, 0), kBarColor);  // the border itself
}

TEST_F(VclToolBarTest, TheDropDownArrowHasItsOwnPart) {
  Make(false);
  auto bmp = PrintedWindow(bar->Handle());
  const RECT b3 = ItemRect(3);
  const int w = b3.right - b3.left;
  const int aw = w - GetSystemMetrics(SM_CXVSCROLL) - 2;
  const int arrowW = w - aw;
  // The arrow part has a frame of its own; the glyph sits in its middle.
  EXPECT_EQ(PixelAt(bmp.get(), b3.left + aw, (b3.top + b3.bottom) / 2), kFrame[0]);
  EXPECT_EQ(PixelAt(bmp.get(), b3.left + aw + 2 + (arrowW - 5 - 3) / 2 + 2, b3.top + (bar->ButtonHeight() - 3) / 2 + 1),
            kArrowColor);
  // A press on the arrow part drops the button down until the bar says it is closed.
  const LPARAM arrow = MAKELPARAM(b3.right - 3, (b3.top + b3.bottom) / 2);
  SendMessageA(bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, arrow);
  EXPECT_EQ(adapter->DroppedButton, bar->Buttons(3));
  SendMessageA(bar->Handle(), WM_LBUTTONUP, 0, arrow);
  Pump(30);
  EXPECT_EQ(adapter->DroppedButton, nullptr);
  // A press on the button part does not.
  SendMessageA(bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, Centre(0));
  EXPECT_EQ(adapter->DroppedButton, nullptr);
  SendMessageA(bar->Handle(), WM_LBUTTONUP, 0, Centre(0));
  Pump(10);
  // A down drop-down button shows its arrow pressed.
  bar->Buttons(3)->SetDown(true);
  bmp = PrintedWindow(bar->Handle());
  EXPECT_EQ(PixelAt(bmp.get(), b3.left + aw, (b3.top + b3.bottom) / 2), kFrame[2]);
}

TEST_F(VclToolBarTest, TheHotButtonFollowsTheMouse) {
  Make(false);
  SendMessageA(bar->Handle(), WM_MOUSEMOVE, 0, Centre(0));
  EXPECT_EQ(adapter->HotButton, 0);
  auto bmp = PrintedWindow(bar->Handle());
  EXPECT_EQ(FrameOf(bmp.get(), 0), kFrame[1]);
  EXPECT_EQ(FrameOf(bmp.get(), 3), kFrame[0]);
  // A disabled button does not become hot; the separator is no button.
  SendMessageA(bar->Handle(), WM_MOUSEMOVE, 0, Centre(4));
  EXPECT_EQ(adapter->HotButton, 0);
  SendMessageA(bar->Handle(), WM_MOUSEMOVE, 0, Centre(2));
  EXPECT_EQ(adapter->HotButton, -1);
  SendMessageA(bar->Handle(), WM_MOUSEMOVE, 0, Centre(3));
  EXPECT_EQ(adapter->HotButton, 3);
  // Leaving the bar ends it, and the button is drawn normal again.
  SendMessageA(bar->Handle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(adapter->HotButton, -1);
  bmp = PrintedWindow(bar->Handle());
  EXPECT_EQ(FrameOf(bmp.get(), 3), kFrame[0]);
}

TEST_F(VclToolBarTest, TheHotButtonFollowsTheRealMouseAndGoesWhenItLeavesTheBar) {
  Make(false);
  auto pumpUntil = [](const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) Pump(10);
    return done();
  };
  auto moveTo = [&](int i) {
    const RECT r = ItemRect(i);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(bar->Handle(), &p);
    SetCursorPos(p.x, p.y);
    return pumpUntil([&] { return adapter->HotButton == i; });
  };
  ASSERT_TRUE(moveTo(0));
  ASSERT_TRUE(moveTo(3));
  auto bmp = PrintedWindow(bar->Handle());
  EXPECT_EQ(FrameOf(bmp.get(), 3), kFrame[1]);
  // From a button straight off the bar (the button is the class library's mouse control,
  // so the bar hears only the button's leave): no button stays hot.
  SetCursorPos(form->Left() + 200, form->Top() + 150);
  EXPECT_TRUE(pumpUntil([&] { return adapter->HotButton == -1; }));
  bmp = PrintedWindow(bar->Handle());
  EXPECT_EQ(FrameOf(bmp.get(), 3), kFrame[0]);
}

TEST_F(VclToolBarTest, AFlatBarLeavesHotTrackingToItself) {
  Make(true);
  // A hot index the adapter holds (as a bar that was not flat would have left it): on a flat
  // bar the adapter neither moves it nor paints by it.
  adapter->HotButton = 3;
  SendMessageA(bar->Handle(), WM_MOUSEMOVE, 0, Centre(0));
  EXPECT_EQ(adapter->HotButton, 3) << "the mouse is not followed";
  auto bmp = PrintedWindow(bar->Handle());
  EXPECT_EQ(FrameOf(bmp.get(), 3), kFrame[0]) << "the adapter's hot index paints nothing hot";
  // The bar tracks its hot button itself.
  EXPECT_EQ(SendMessageA(bar->Handle(), TB_GETHOTITEM, 0, 0), 0);
  SendMessageA(bar->Handle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(adapter->HotButton, 3) << "nor is the leaving";
  adapter->HotButton = -1;
}

TEST_F(VclToolBarTest, ButtonsDeletedForgetTheHotIndex) {
  Make(false);
  SendMessageA(bar->Handle(), WM_MOUSEMOVE, 0, Centre(3));
  ASSERT_EQ(adapter->HotButton, 3);
  // The index would now name the disabled button.
  Free(bar->Buttons(0));
  EXPECT_EQ(adapter->HotButton, -1);
}

}  // namespace
}  // namespace qv::skin::test
