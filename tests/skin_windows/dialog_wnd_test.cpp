// The dialog frame adapter on real system dialogs made in this process: border kinds and
// caption-button images, the system menu's items, the hit test of icon and buttons, the
// buttons worked with mouse messages, the region, the painted frame, the dialog brush and
// the paint rules.
#include <windows.h>

#include <string>
#include <vector>

#include "core/bg_source.h"
#include "core/skin_loader.h"
#include "forms/frame/frame_geometry.h"
#include "forms/frame/window_region.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/forms.h"
#include "rtl/os_version.h"
#include "skin_forms/screen_capture.h"
#include "skin_forms/solid_skin.h"
#include "skin_windows/adapter_fixture.h"
#include "support/temp_dir.h"
#include "windows/dialogs/dialog_wnd.h"

namespace qv::skin::test {
namespace {

struct DlgNote {
  UINT Msg;
  WPARAM WParam;
};
std::vector<DlgNote>& DlgLog() {
  static std::vector<DlgNote> log;
  return log;
}
bool KeepsRegion = false;

std::vector<WPARAM> SysCommands() {
  std::vector<WPARAM> r;
  for (auto& n : DlgLog())
    if (n.Msg == WM_SYSCOMMAND) r.push_back(n.WParam & 0xFFF0);
  return r;
}
int DlgCount(UINT msg) {
  int n = 0;
  for (auto& d : DlgLog()) n += d.Msg == msg;
  return n;
}

// Records what reaches the dialog; system commands are swallowed so that no test closes,
// moves or enters help mode for real.
INT_PTR CALLBACK TestDlgProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM) {
  switch (Msg) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_SYSCOMMAND:
    case WM_PAINT:
      DlgLog().push_back(DlgNote{Msg, WParam});
      return Msg == WM_SYSCOMMAND;
    case kRegionQueryMsg:
      if (KeepsRegion && WParam == kRegionQueryCode) {
        SetWindowLongPtrA(Wnd, DWLP_MSGRESULT, kRegionQueryCode);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kSizable = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD kBoxes = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

class DialogWndTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    // The dialogs here get their adapter from the test, not from the window-creation hook.
    manager->SetSkinningRules(manager->SkinningRules() & ~(1u << srStdDialogs));
    DlgLog().clear();
    KeepsRegion = false;
    // The pointer far from where the dialogs open: a pointer an earlier test left over the
    // title would make the real mouse's moves take the hot button back.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
  }
  void TearDown() override {
    if (adapter) {
      TacMainWnd* a = adapter;
      UnsubclassWnd(dlg, true, false, a);
    }
    adapter = nullptr;
    if (dlg && IsWindow(dlg)) DestroyWindow(dlg);
    dlg = nullptr;
    AdapterTest::TearDown();
  }
  // A dialog from an in-memory template (no controls, no font), adopted and shown.
  void Open(DWORD style, DWORD exStyle = 0, bool show = true, HWND owner = nullptr) {
    std::vector<DWORD> buf(64, 0);
    auto* t = reinterpret_cast<DLGTEMPLATE*>(buf.data());
    t->style = style;
    t->dwExtendedStyle = exStyle;
    t->cdit = 0;
    t->x = 20;
    t->y = 20;
    t->cx = 220;
    t->cy = 130;
    WORD* p = reinterpret_cast<WORD*>(t + 1);
    *p++ = 0;  // no menu
    *p++ = 0;  // the dialog class
    for (const wchar_t* s = L"Nachricht"; *s; ++s) *p++ = static_cast<WORD>(*s);
    *p++ = 0;
    dlg = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t, owner, &TestDlgProc, 0);
    ASSERT_TRUE(dlg);
    adapter = Create<TacDialogWnd>(dlg, nullptr, manager, "DIALOG", false);
    ASSERT_FALSE(adapter->Released);
    adapter->Init();
    if (show) {
      ShowWindow(dlg, SW_SHOWNORMAL);
      UpdateWindow(dlg);
      SendMessageA(dlg, WM_NCPAINT, 1, 0);
      Pump(30);
    }
    DlgLog().clear();
  }
  int Mask(const char* name) { return manager->GetOwnMaskIndex("GLOBALINFO", name); }
  // Screen point at the centre of a caption button (its rectangle from the last render).
  POINT Centre(const TacCaptionButtonState& b) {
    RECT w{};
    GetWindowRect(dlg, &w);
    return POINT{w.left + (b.Rect.Left + b.Rect.Right) / 2, w.top + (b.Rect.Top + b.Rect.Bottom) / 2};
  }
  POINT IconPoint() {
    RECT w{};
    GetWindowRect(dlg, &w);
    const int32_t h = CaptionButtonHeight(manager->Tables(), adapter->ButtonClose.ImageIndex);
    return POINT{w.left + WindowFrameWidth(dlg, nullptr, false) + 2, w.top + adapter->ButtonRowTop() + h / 2};
  }
  // A caption point left of the buttons and right of the icon.
  POINT CaptionPoint() {
    RECT w{};
    GetWindowRect(dlg, &w);
    return POINT{w.left + 60, w.top + WindowFrameWidth(dlg, nullptr, false) + GetSystemMetrics(SM_CYCAPTION) / 2};
  }
  LRESULT HitAt(POINT s) { return SendMessageA(dlg, WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y)); }
  // The mouse moved to a screen point, as the system tells the dialog: the hit test, then the
  // move over the frame with its code, or over the client in client coordinates.
  void MoveTo(POINT s, WPARAM keys = 0) {
    const LRESULT code = HitAt(s);
    if (code == HTCLIENT) {
      POINT c = s;
      ScreenToClient(dlg, &c);
      SendMessageA(dlg, WM_MOUSEMOVE, keys, MAKELPARAM(c.x, c.y));
    } else {
      SendMessageA(dlg, WM_NCMOUSEMOVE, static_cast<WPARAM>(code), MAKELPARAM(s.x, s.y));
    }
  }
  void Click(UINT down, WPARAM downCode, POINT downAt, WPARAM upCode, POINT upAt) {
    SendMessageA(dlg, down, downCode, MAKELPARAM(downAt.x, downAt.y));
    SendMessageA(dlg, WM_NCLBUTTONUP, upCode, MAKELPARAM(upAt.x, upAt.y));
  }
  LRESULT Alpha(uint16_t cmd, LPARAM lp = 0) { return SendOwnMessage(dlg, SM_ALPHACMD, AlphaWParam(cmd), lp); }

  HWND dlg = nullptr;
  TacDialogWnd* adapter = nullptr;
};

// ---------------------------------------------------------------- kinds and images

struct KindCase {
  const char* name;
  DWORD style;
  uint8_t kind;
  const char* closeImage;
  bool bigImages;
  bool restoreVisible, sizeVisible;
};

TEST_F(DialogWndTest, BorderKindsChooseButtonImagesAndSystemMenuItems) {
  const KindCase cases[] = {
      {"message box", kModal, kDialogModalFrame, "SICONCLOSE", false, false, false},
      {"message box with boxes", kModal | kBoxes, kDialogModalFrame, "SICONCLOSE", false, false, false},
      {"sizable", kSizable, kDialogSizable, "BICLOSEALONE", true, true, true},
      {"sizable with boxes", kSizable | kBoxes, kDialogSizable, "BICONCLOSE", true, true, true},
      {"sizable with min box only", kSizable | WS_MINIMIZEBOX, kDialogSizable, "BICONCLOSE", true, true, true},
      {"plain caption", WS_POPUP | WS_CAPTION | WS_SYSMENU, kDialogSizable, "BICLOSEALONE", true, true, true},
      {"popup without caption", WS_POPUP | WS_BORDER, kDialogPopup, "SICONCLOSE", false, false, false},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.style, 0, false);
    EXPECT_EQ(adapter->BorderKind, c.kind);
    EXPECT_EQ(adapter->ButtonClose.ImageIndex, Mask(c.closeImage));
    EXPECT_GE(adapter->ButtonClose.ImageIndex, 0);
    EXPECT_EQ(adapter->BigButtonImages, c.bigImages);
    TacSystemMenu* menu = adapter->SystemMenu;
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->ItemRestore->Visible(), c.restoreVisible);
    EXPECT_EQ(menu->ItemSize->Visible(), c.sizeVisible);
    EXPECT_TRUE(menu->ItemMove->Visible());
    EXPECT_EQ(menu->ItemMinimize->Visible(), (c.style & WS_MINIMIZEBOX) != 0);
    EXPECT_EQ(menu->ItemMaximize->Visible(), (c.style & WS_MAXIMIZEBOX) != 0);
    EXPECT_EQ(menu->ItemClose->Visible(), (c.style & WS_SYSMENU) != 0);
    // Only a sizable kind can be maximised; nothing is restorable while the dialog is normal.
    EXPECT_EQ(menu->ItemMaximize->Enabled(), (c.style & WS_MAXIMIZEBOX) && c.kind == kDialogSizable);
    EXPECT_EQ(menu->ItemMinimize->Enabled(), (c.style & WS_MINIMIZEBOX) != 0);
    EXPECT_FALSE(menu->ItemRestore->Enabled());
    EXPECT_TRUE(menu->ItemClose->Enabled());
    TearDown();
    SetUp();
  }
}

// The caption is written in the character set of the program's main form.
TEST_F(DialogWndTest, CaptionFontTakesTheMainFormsCharacterSet) {
  TCustomForm* main = Application->MainForm();
  TForm* made = nullptr;
  if (!main) {
    Application->CreateForm(made);
    main = made;
  }
  ASSERT_NE(main, nullptr);
  const int saved = main->Font()->Charset();
  main->Font()->SetCharset(RUSSIAN_CHARSET);
  Open(kModal);
  main->Font()->SetCharset(saved);
  if (made) Free(made);
  ASSERT_NE(adapter->CaptionFont, nullptr);
  EXPECT_EQ(adapter->CaptionFont->Charset(), RUSSIAN_CHARSET);
  LOGFONTA lf{};
  ASSERT_TRUE(GetObjectA(adapter->CaptionFont->Handle(), sizeof lf, &lf));
  EXPECT_EQ(lf.lfCharSet, RUSSIAN_CHARSET);
  // The size stays the system caption font's.
  NONCLIENTMETRICSA ncm{};
  ncm.cbSize = sizeof ncm;
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
    EXPECT_EQ(lf.lfHeight, ncm.lfCaptionFont.lfHeight);
  }
}

TEST_F(DialogWndTest, SystemMenuStyleIsRemovedButRemembered) {
  Open(kSizable | kBoxes, WS_EX_CONTEXTHELP);
  EXPECT_EQ(GetWindowLongA(dlg, GWL_STYLE) & WS_SYSMENU, 0);
  EXPECT_TRUE(adapter->HasSysMenu());
  EXPECT_TRUE(adapter->HasMaxButton());
  EXPECT_TRUE(adapter->HasMinButton());
  EXPECT_TRUE(adapter->HasHelpButton());
  EXPECT_TRUE(adapter->SystemMenu->VisibleClose());
  EXPECT_FALSE(adapter->SystemMenu->VisibleMax());
  EXPECT_EQ(adapter->SystemMenu->ItemClose->ShortCut(), 0x8073);
}

TEST_F(DialogWndTest, DialogWithoutSystemMenuShowsNoButtons) {
  Open(WS_POPUP | WS_CAPTION | WS_THICKFRAME | kBoxes);
  for (const TacCaptionButtonState* b : {&adapter->ButtonClose, &adapter->ButtonMax, &adapter->ButtonMin})
    EXPECT_EQ(RectWidth(b->Rect), 0);
  EXPECT_FALSE(adapter->SystemMenu->ItemClose->Visible());
}

// ---------------------------------------------------------------- hit test

struct HitCase {
  const char* name;
  DWORD style, exStyle;
  int button;  // 0 icon, else the hit code whose button is aimed at
  LRESULT expected;
};

TEST_F(DialogWndTest, HitTestOfIconAndCaptionButtons) {
  const HitCase cases[] = {
      {"icon", kModal, 0, 0, HTSYSMENU},
      {"close", kModal, 0, HTCLOSE, HTCLOSE},
      {"help", kModal, WS_EX_CONTEXTHELP, HTHELP, HTHELP},
      {"maximise of a sizable dialog", kSizable | kBoxes, 0, HTMAXBUTTON, HTMAXBUTTON},
      {"minimise", kSizable | kBoxes, 0, HTMINBUTTON, HTMINBUTTON},
      {"maximise of a message box is caption", kModal | kBoxes, 0, HTMAXBUTTON, HTCAPTION},
      {"minimise of a message box", kModal | kBoxes, 0, HTMINBUTTON, HTMINBUTTON},
      {"help beside the boxes", kSizable | kBoxes, WS_EX_CONTEXTHELP, HTHELP, HTHELP},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.style, c.exStyle);
    POINT at = IconPoint();
    if (c.button) {
      TacCaptionButtonState* b = adapter->ButtonByCode(c.button);
      ASSERT_TRUE(b);
      ASSERT_GT(RectWidth(b->Rect), 0);
      at = Centre(*b);
    }
    EXPECT_EQ(HitAt(at), c.expected);
    EXPECT_EQ(adapter->HotButton, 0) << "the hit test changed the hover";
    MoveTo(at);
    if (c.expected == HTCLOSE || c.expected == HTHELP || c.expected == HTMINBUTTON || c.expected == HTMAXBUTTON) {
      EXPECT_EQ(adapter->HotButton, c.expected);
      EXPECT_EQ(adapter->ButtonByCode(static_cast<int32_t>(c.expected))->State, 1);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(DialogWndTest, ButtonsLieInsideTheTitleAndDoNotOverlap) {
  Open(kSizable | kBoxes, WS_EX_CONTEXTHELP);
  const int32_t width = WindowRectWidth(dlg);
  const int32_t bottom = WindowFrameWidth(dlg, nullptr, false) + GetSystemMetrics(SM_CYCAPTION);
  const TacCaptionButtonState* order[] = {&adapter->ButtonClose, &adapter->ButtonMax, &adapter->ButtonMin,
                                          &adapter->ButtonHelp};
  int32_t right = width;
  for (const TacCaptionButtonState* b : order) {
    EXPECT_GT(RectWidth(b->Rect), 0);
    EXPECT_LE(b->Rect.Right, right);
    EXPECT_GE(b->Rect.Top, 0);
    EXPECT_LE(b->Rect.Bottom, bottom + 2);
    right = b->Rect.Left;
  }
  EXPECT_GT(adapter->ButtonHelp.Rect.Left, WindowFrameWidth(dlg, nullptr, false) + GetSystemMetrics(SM_CXSMICON));
}

// The hit test only answers; each move turns the button under the mouse hot and lets the
// one before go, and off the buttons (the caption, the client, a sizing edge) none stays hot.
TEST_F(DialogWndTest, HoverFollowsTheMovesAndTheHitTestChangesNothing) {
  manager->Effects()->SetAllowGlowing(false);
  Open(kSizable | kBoxes);
  RECT w{};
  GetWindowRect(dlg, &w);
  const POINT close = Centre(adapter->ButtonClose), max = Centre(adapter->ButtonMax), min = Centre(adapter->ButtonMin);
  struct Row {
    const char* what;
    POINT p;
    LRESULT code;
    int32_t hot;
  };
  const Row rows[] = {
      {"close", close, HTCLOSE, HTCLOSE},
      {"caption", CaptionPoint(), HTCAPTION, 0},
      {"maximise", max, HTMAXBUTTON, HTMAXBUTTON},
      {"minimise", min, HTMINBUTTON, HTMINBUTTON},
      {"client", {(w.left + w.right) / 2, (w.top + w.bottom) / 2}, HTCLIENT, 0},
      {"close again", close, HTCLOSE, HTCLOSE},
      {"left edge", {w.left, (w.top + w.bottom) / 2}, HTLEFT, 0},
      {"maximise again", max, HTMAXBUTTON, HTMAXBUTTON},
      {"top edge", {(w.left + w.right) / 2, w.top}, HTTOP, 0},
      {"close once more", close, HTCLOSE, HTCLOSE},
      {"bottom-right corner", {w.right - 1, w.bottom - 1}, HTBOTTOMRIGHT, 0},
  };
  for (const Row& r : rows) {
    const int32_t before = adapter->HotButton;
    EXPECT_EQ(HitAt(r.p), r.code) << r.what;
    EXPECT_EQ(adapter->HotButton, before) << r.what << ": the hit test changed the hover";
    MoveTo(r.p);
    EXPECT_EQ(adapter->HotButton, r.hot) << r.what;
    for (const TacCaptionButtonState* b : {&adapter->ButtonClose, &adapter->ButtonMax, &adapter->ButtonMin})
      EXPECT_EQ(b->State, b->HitCode == r.hot ? 1 : 0) << r.what << ": button " << b->HitCode;
  }
}

// A held button (the dialog takes no capture) shows pressed while the mouse is on it, normal
// while it is off it, and pressed again when it comes back.
TEST_F(DialogWndTest, HeldButtonFollowsTheMoves) {
  manager->Effects()->SetAllowGlowing(false);
  Open(kModal);
  const POINT p = Centre(adapter->ButtonClose);
  MoveTo(p);
  SendMessageA(dlg, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(p.x, p.y));
  ASSERT_EQ(adapter->ButtonClose.State, 2);
  MoveTo(CaptionPoint(), MK_LBUTTON);
  EXPECT_EQ(adapter->ButtonClose.State, 0);
  EXPECT_EQ(adapter->PressedButton, HTCLOSE);
  // Leaving the frame keeps the press.
  SendMessageA(dlg, WM_NCMOUSELEAVE, 0, 0);
  EXPECT_EQ(adapter->PressedButton, HTCLOSE);
  MoveTo(p, MK_LBUTTON);
  EXPECT_EQ(adapter->ButtonClose.State, 2);
  SendMessageA(dlg, WM_NCLBUTTONUP, HTCLOSE, MAKELPARAM(p.x, p.y));
  EXPECT_EQ(SysCommands(), std::vector<WPARAM>{SC_CLOSE});
}

// A dialog sized while hidden gets no frame paint: its hit test still finds the caption
// buttons at the right end of the new width, not where the last paint put them.
TEST_F(DialogWndTest, CaptionButtonsAnswerAtTheirNewPlaceBeforeTheFrameIsPainted) {
  Open(kSizable | kBoxes, WS_EX_CONTEXTHELP);
  const TacRect close = adapter->ButtonClose.Rect, max = adapter->ButtonMax.Rect, help = adapter->ButtonHelp.Rect;
  ASSERT_GT(RectWidth(close), 0);
  ShowWindow(dlg, SW_HIDE);
  Pump(20);
  const int32_t wider = 200;
  SetWindowPos(dlg, nullptr, 0, 0, WindowRectWidth(dlg) + wider, WindowRectHeight(dlg),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump(20);
  auto at = [&](const TacRect& r, int32_t dx) {
    RECT w{};
    GetWindowRect(dlg, &w);
    return POINT{w.left + (r.Left + r.Right) / 2 + dx, w.top + (r.Top + r.Bottom) / 2};
  };
  EXPECT_EQ(HitAt(at(close, wider)), HTCLOSE);
  EXPECT_EQ(HitAt(at(max, wider)), HTMAXBUTTON);
  EXPECT_EQ(HitAt(at(help, wider)), HTHELP);
  EXPECT_EQ(HitAt(at(close, 0)), HTCAPTION) << "the close button's old place";
  EXPECT_EQ(HitAt(at(help, 0)), HTCAPTION) << "the help button's old place";
}

// Every standard item of the skinned system menu sends its own command to the dialog.
TEST_F(DialogWndTest, SystemMenuItemsSendTheirCommands) {
  Open(kSizable | kBoxes);
  TacSystemMenu* menu = adapter->SystemMenu;
  ASSERT_TRUE(menu);
  const struct {
    TMenuItem* item;
    WPARAM command;
  } cases[] = {
      {menu->ItemRestore, SC_RESTORE},   {menu->ItemMove, SC_MOVE},         {menu->ItemSize, SC_SIZE},
      {menu->ItemMinimize, SC_MINIMIZE}, {menu->ItemMaximize, SC_MAXIMIZE}, {menu->ItemClose, SC_CLOSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item->Name());
    DlgLog().clear();
    c.item->Click();
    EXPECT_EQ(SysCommands(), std::vector<WPARAM>{c.command});
  }
}

// ---------------------------------------------------------------- the mouse

struct ClickCase {
  const char* name;
  DWORD style, exStyle;
  int pressed;       // hit code pressed
  int released;      // hit code released on (0: the caption)
  std::vector<WPARAM> commands;
};

TEST_F(DialogWndTest, CaptionButtonsActOnlyWhenReleasedOnThePressedButton) {
  const ClickCase cases[] = {
      {"close", kModal, 0, HTCLOSE, HTCLOSE, {SC_CLOSE}},
      {"help sends context help", kModal, WS_EX_CONTEXTHELP, HTHELP, HTHELP, {SC_CONTEXTHELP}},
      {"maximise", kSizable | kBoxes, 0, HTMAXBUTTON, HTMAXBUTTON, {SC_MAXIMIZE}},
      {"minimise", kSizable | kBoxes, 0, HTMINBUTTON, HTMINBUTTON, {SC_MINIMIZE}},
      {"close released on the caption", kModal, 0, HTCLOSE, 0, {}},
      {"close released on maximise", kSizable | kBoxes, 0, HTCLOSE, HTMAXBUTTON, {}},
      {"maximise of a message box does not press", kModal | kBoxes, 0, HTMAXBUTTON, HTMAXBUTTON, {}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.style, c.exStyle);
    const POINT down = Centre(*adapter->ButtonByCode(c.pressed));
    const POINT up = c.released ? Centre(*adapter->ButtonByCode(c.released)) : CaptionPoint();
    SendMessageA(dlg, WM_NCLBUTTONDOWN, c.pressed, MAKELPARAM(down.x, down.y));
    SendMessageA(dlg, WM_NCLBUTTONUP, c.released ? c.released : HTCAPTION, MAKELPARAM(up.x, up.y));
    EXPECT_EQ(SysCommands(), c.commands);
    EXPECT_EQ(adapter->PressedButton, 0);
    EXPECT_EQ(adapter->ButtonByCode(c.pressed)->State, 0);
    TearDown();
    SetUp();
  }
}

TEST_F(DialogWndTest, PressedButtonIsDrawnPressed) {
  Open(kModal);
  const POINT p = Centre(adapter->ButtonClose);
  SendMessageA(dlg, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(p.x, p.y));
  EXPECT_EQ(adapter->ButtonClose.State, 2);
  EXPECT_EQ(adapter->PressedButton, HTCLOSE);
  // Released over the client area: no command, the press is over.
  SendMessageA(dlg, WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
  EXPECT_TRUE(SysCommands().empty());
  EXPECT_EQ(adapter->PressedButton, 0);
  EXPECT_EQ(adapter->ButtonClose.State, 0);
}

struct DoubleClickCase {
  const char* name;
  DWORD style;
  WPARAM code;  // HTSYSMENU or HTCAPTION
  std::vector<WPARAM> commands;
  bool minimized = false;
};

TEST_F(DialogWndTest, DoubleClicksOnIconAndCaption) {
  const DoubleClickCase cases[] = {
      {"icon closes", kModal, HTSYSMENU, {SC_CLOSE}},
      {"caption without maximise box", kModal, HTCAPTION, {}},
      {"caption of a message box with maximise box", kModal | kBoxes, HTCAPTION, {}},
      {"caption of a sizable dialog maximises", kSizable | kBoxes, HTCAPTION, {SC_MAXIMIZE}},
      // As the system does it, with or without a maximise box.
      {"caption of a minimised dialog restores", kModal | WS_MINIMIZEBOX, HTCAPTION, {SC_RESTORE}, true},
      {"caption of a minimised dialog with both boxes restores", kSizable | kBoxes, HTCAPTION, {SC_RESTORE}, true},
  };
  for (const DoubleClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.style);
    if (c.minimized) {
      ShowWindow(dlg, SW_MINIMIZE);
      ASSERT_TRUE(IsIconic(dlg));
      DlgLog().clear();
    }
    const POINT p = c.code == HTSYSMENU ? IconPoint() : CaptionPoint();
    SendMessageA(dlg, WM_NCLBUTTONDBLCLK, c.code, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(SysCommands(), c.commands);
    EXPECT_FALSE(IsZoomed(dlg));
    TearDown();
    SetUp();
  }
}

TEST_F(DialogWndTest, RightPressOnCaptionIsConsumed) {
  Open(kModal);
  const POINT p = CaptionPoint();
  EXPECT_EQ(SendMessageA(dlg, WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y)), 0);
  EXPECT_TRUE(SysCommands().empty());
}

// ---------------------------------------------------------------- region and paint

TEST_F(DialogWndTest, RegionIsCutFromTheBorderImages) {
  Open(kModal);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(dlg, rgn), ERROR);
  const int32_t w = WindowRectWidth(dlg), h = WindowRectHeight(dlg);
  // The dialog's own border image (from its section) and the title's.
  const int32_t border = adapter->SkinData->BorderMaskIndex;
  const int32_t title = manager->GetMaskIndex(manager->GetSkinIndex("FORMTITLE"), "FORMTITLE", "BORDERSMASK");
  ASSERT_GE(border, 0);
  ASSERT_GE(title, 0);
  HRGN expected = BuildFrameRegion(CollectFrameCutRects(manager->Tables(), border, title, w, h), 0, 0, w, h);
  ASSERT_TRUE(expected);
  EXPECT_TRUE(EqualRgn(rgn, expected));
  RECT box{};
  GetRgnBox(rgn, &box);
  EXPECT_EQ(box.right - box.left, w);
  EXPECT_EQ(box.bottom - box.top, h);
  DeleteObject(expected);
  DeleteObject(rgn);
}

TEST_F(DialogWndTest, RegionFollowsTheSize) {
  Open(kSizable);
  SetWindowPos(dlg, nullptr, 0, 0, 420, 330, SWP_NOMOVE | SWP_NOZORDER);
  Pump(30);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(dlg, rgn), ERROR);
  RECT box{};
  GetRgnBox(rgn, &box);
  EXPECT_EQ(box.right - box.left, 420);
  EXPECT_EQ(box.bottom - box.top, 330);
  DeleteObject(rgn);
  ASSERT_TRUE(adapter->SkinData->CacheBmp);
  EXPECT_EQ(adapter->SkinData->CacheBmp->Width(), 420);
  EXPECT_EQ(adapter->SkinData->CacheBmp->Height(), 330);
}

// A maximised dialog keeps the parts of its frame that lie beyond the screen out of its
// region, as a maximised form does; restored it gets its shaped corners back.
TEST_F(DialogWndTest, MaximisedDialogRegionLeavesTheOuterFrameOut) {
  Open(kSizable | kBoxes);
  ShowWindow(dlg, SW_MAXIMIZE);
  Pump(30);
  ASSERT_TRUE(IsZoomed(dlg));
  const int32_t w = WindowRectWidth(dlg), h = WindowRectHeight(dlg);
  const int32_t f = WindowFrameWidth(dlg, nullptr, false), inner = InnerFrameWidth(dlg, nullptr, false);
  ASSERT_GT(f, 0);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(dlg, rgn), ERROR);
  HRGN expected = CreateRectRgn(f, inner, w - f, h - inner);
  EXPECT_TRUE(EqualRgn(rgn, expected));
  DeleteObject(expected);

  ShowWindow(dlg, SW_RESTORE);
  Pump(30);
  ASSERT_FALSE(IsZoomed(dlg));
  ASSERT_NE(GetWindowRgn(dlg, rgn), ERROR);
  RECT box{};
  GetRgnBox(rgn, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right - box.left, WindowRectWidth(dlg));
  EXPECT_EQ(box.bottom - box.top, WindowRectHeight(dlg));
  DeleteObject(rgn);
}

TEST_F(DialogWndTest, DialogAnsweringTheRegionQueryKeepsItsShape) {
  KeepsRegion = true;
  Open(kModal);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(dlg, rgn), ERROR);
  DeleteObject(rgn);
}

TEST_F(DialogWndTest, PopupWithoutCaptionGetsNoRegion) {
  Open(WS_POPUP | WS_BORDER);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(dlg, rgn), ERROR);
  DeleteObject(rgn);
}

TEST_F(DialogWndTest, FrameOnScreenIsTheRenderedCache) {
  Open(kModal, WS_EX_CONTEXTHELP);
  SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SendMessageA(dlg, WM_NCPAINT, 1, 0);
  Pump(50);
  TBitmap* cache = adapter->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  ASSERT_EQ(cache->Width(), WindowRectWidth(dlg));
  ASSERT_EQ(cache->Height(), WindowRectHeight(dlg));
  EXPECT_FALSE(adapter->SkinData->BgDirty);
  HDC screen = GetWindowDC(dlg);
  HDC src = cache->Canvas()->Handle();
  const int32_t w = WindowRectWidth(dlg), h = WindowRectHeight(dlg);
  const int32_t frame = WindowFrameWidth(dlg, nullptr, false);
  const POINT points[] = {{w / 2, 1}, {w / 2, frame + 3}, {1, h / 2}, {w - 2, h / 2}, {w / 2, h - 2},
                          {adapter->ButtonClose.Rect.Left + 3, adapter->ButtonClose.Rect.Top + 3}};
  for (const POINT& p : points) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(GetPixel(screen, p.x, p.y) & 0xFFFFFF, GetPixel(src, p.x, p.y) & 0xFFFFFF);
  }
  ReleaseDC(dlg, screen);
  // The caption is painted in the title strip right of the icon.
  const int32_t y0 = frame, y1 = frame + GetSystemMetrics(SM_CYCAPTION);
  int differing = 0;
  const COLORREF ref = GetPixel(src, w / 2 + 40, y0 + 2);
  for (int y = y0 + 2; y < y1 - 2; ++y)
    for (int x = 30; x < 80; ++x) differing += GetPixel(src, x, y) != ref;
  EXPECT_GT(differing, 10);
}

// The window's title strip as the screen shows it (0x00RRGGBB).
std::vector<uint32_t> TitleOnScreen(HWND Wnd, int Height) {
  RECT r{};
  GetWindowRect(Wnd, &r);
  const int w = r.right - r.left;
  std::vector<uint32_t> px;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, Height, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  px.assign(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + w * Height);
  for (uint32_t& p : px) p &= 0xFFFFFF;
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return px;
}

// A request to prepare the picture (sent, for instance, before the dialog's scroll bars are
// painted) is not the dialog's: its cache holds the whole frame, and a plain picture of its
// section in its place would take the title, the icon and the buttons off the frame. A
// message box has an owner, where such a picture would be placed.
TEST_F(DialogWndTest, PreparingThePictureKeepsTheWholeFrame) {
  Open(kModal, WS_EX_CONTEXTHELP, true, top);
  ASSERT_EQ(GetParent(dlg), top);
  SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  SendMessageA(dlg, WM_NCPAINT, 1, 0);
  Pump(50);
  const int title = WindowFrameWidth(dlg, nullptr, false) + GetSystemMetrics(SM_CYCAPTION);
  const std::vector<uint32_t> before = TitleOnScreen(dlg, title);
  adapter->SkinData->BgDirty = true;
  Alpha(AC_PREPARECACHE);
  SendMessageA(dlg, WM_NCPAINT, 1, 0);
  Pump(50);
  const std::vector<uint32_t> after = TitleOnScreen(dlg, title);
  ASSERT_EQ(before.size(), after.size());
  size_t differing = 0;
  for (size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
  EXPECT_EQ(differing, 0u) << "the title bar changed";
}

TEST_F(DialogWndTest, ClientAreaShowsTheCacheAtTheClientOffset) {
  Open(kModal);
  SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump(50);
  TBitmap* cache = adapter->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  HDC dc = GetDC(dlg);
  const int32_t ox = adapter->ClientOffsetX(), oy = adapter->ClientOffsetY();
  for (const POINT& p : {POINT{5, 5}, POINT{100, 60}, POINT{200, 150}}) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(GetPixel(dc, p.x, p.y) & 0xFFFFFF, GetPixel(cache->Canvas()->Handle(), p.x + ox, p.y + oy) & 0xFFFFFF);
  }
  ReleaseDC(dlg, dc);
}

TEST_F(DialogWndTest, ClientOffsetIsTheRealClientOrigin) {
  const DWORD styles[] = {kModal, kSizable | kBoxes, WS_POPUP | WS_BORDER, WS_POPUP | WS_DLGFRAME};
  for (DWORD style : styles) {
    SCOPED_TRACE(style);
    Open(style);
    RECT w{};
    GetWindowRect(dlg, &w);
    POINT c{0, 0};
    ClientToScreen(dlg, &c);
    const LRESULT r = Alpha(AC_GETCLIENTOFFSET);
    EXPECT_EQ(LOWORD(r), c.x - w.left);
    EXPECT_EQ(HIWORD(r), c.y - w.top);
    TearDown();
    SetUp();
  }
}

TEST_F(DialogWndTest, DialogBrushIsTheSkinsGlobalColourAndIsReused) {
  Open(kModal);
  HDC dc = GetDC(dlg);
  const auto b1 = reinterpret_cast<HBRUSH>(SendMessageA(dlg, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(dlg)));
  const auto b2 = reinterpret_cast<HBRUSH>(SendMessageA(dlg, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(dlg)));
  ReleaseDC(dlg, dc);
  ASSERT_TRUE(b1);
  EXPECT_EQ(b1, b2);  // one brush, not a new one per message
  LOGBRUSH lb{};
  ASSERT_EQ(GetObjectA(b1, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, ColorToRGB(manager->GetGlobalColor()));
}

TEST_F(DialogWndTest, ValidateOnlyPaintFollowsTheSystemVersion) {
  auto saved = OSVersionSource();
  struct Case {
    uint32_t major;
    bool validateOnly;
  };
  for (const Case& c : {Case{5, false}, Case{6, true}, Case{10, true}}) {
    SCOPED_TRACE(c.major);
    static uint32_t major;
    major = c.major;
    OSVersionSource() = [] { return TOSVersion{kPlatformWin32NT, major, 0}; };
    Open(kModal);
    EXPECT_EQ(adapter->ValidateOnlyPaint, c.validateOnly);
    InvalidateRect(dlg, nullptr, FALSE);
    UpdateWindow(dlg);
    RECT r{};
    EXPECT_FALSE(GetUpdateRect(dlg, &r, FALSE));
    // Only validated: the dialog's own procedure never paints.
    EXPECT_EQ(DlgCount(WM_PAINT) == 0, c.validateOnly);
    TearDown();
    SetUp();
  }
  OSVersionSource() = saved;
}

TEST_F(DialogWndTest, CommandMessagesAnswerForTheDialog) {
  Open(kModal);
  EXPECT_EQ(Alpha(AC_QUERYPREPARING), adapter->SkinData->HeldBack() ? 1 : 0);
  EXPECT_EQ(static_cast<COLORREF>(Alpha(AC_GETBGCOLOR)), adapter->SkinData->GetBgColor(0, dlg));
  EXPECT_EQ(Alpha(AC_QUERYPOSDEPENDENT), adapter->SkinData->Section()->ImagePercent +
                                              adapter->SkinData->Section()->GradientPercent > 0 ? 1 : 0);
}

TEST_F(DialogWndTest, BackgroundAnswerPointsAtTheClientAreaOfTheFrameCache) {
  Open(kModal);
  ASSERT_GT(adapter->SkinData->Section()->ImagePercent, 0);  // the skin's dialog has a texture
  TacBgRequest req{};
  Alpha(AC_GETBGINFO, reinterpret_cast<LPARAM>(&req));
  ASSERT_EQ(req.Kind, bgkBitmap);
  EXPECT_EQ(req.Bmp, adapter->SkinData->CacheBmp.get());
  // Not the frame's corner: the client origin inside the cache.
  EXPECT_EQ(req.OffsetX, adapter->ClientOffsetX());
  EXPECT_EQ(req.OffsetY, adapter->ClientOffsetY());
  EXPECT_GT(req.OffsetY, GetSystemMetrics(SM_CYCAPTION));
}

TEST_F(DialogWndTest, TextChangeRepaintsTheCaption) {
  Open(kModal);
  TBitmap* cache = adapter->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  const int32_t frame = WindowFrameWidth(dlg, nullptr, false);
  auto strip = [&] {
    std::vector<COLORREF> px;
    for (int y = frame + 2; y < frame + GetSystemMetrics(SM_CYCAPTION) - 2; ++y)
      for (int x = 25; x < 120; ++x) px.push_back(GetPixel(cache->Canvas()->Handle(), x, y));
    return px;
  };
  const auto before = strip();
  SetWindowTextA(dlg, "Eine ganz andere Überschrift");
  Pump(20);
  EXPECT_NE(strip(), before);
  EXPECT_FALSE(adapter->SkinData->BgDirty);
}

// A title section of one state: the active title takes the glow of the state record, which the
// loader fills from the normal state, not the flat hot fields, which stay empty.
TEST_F(DialogWndTest, OneStateTitleGlowsWhenActive) {
  Open(kModal);
  TBitmap* cache = adapter->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  const int32_t ti = manager->GetSkinIndex("FORMTITLE");
  const int32_t textSection = manager->Tables().IsValidSkinIndex(adapter->CaptionIndex) ? adapter->CaptionIndex : ti;
  ASSERT_TRUE(manager->Tables().IsValidSkinIndex(textSection));
  const TsGeneralData saved = manager->Tables().Sections()[static_cast<size_t>(textSection)];
  const int32_t frame = WindowFrameWidth(dlg, nullptr, false);
  auto render = [&](bool active, uint8_t glow) {
    manager->Tables().EditSection(textSection, [&](TsGeneralData& sec) {
      sec.States = 1;
      sec.GlowSize = glow;
      sec.GlowColor = 0x00FF00;
      sec.Props[0].GlowSize = glow;
      sec.Props[0].GlowColor = 0x00FF00;
      sec.Props[1] = sec.Props[0];
      sec.HotGlowSize = 0;
    });
    adapter->Active = active;
    adapter->SkinData->BgDirty = true;
    SendMessageA(dlg, WM_NCPAINT, 1, 0);
    GdiFlush();
    std::vector<COLORREF> px;
    for (int y = frame; y < frame + GetSystemMetrics(SM_CYCAPTION); ++y)
      for (int x = 20; x < 120; ++x) px.push_back(GetPixel(cache->Canvas()->Handle(), x, y));
    return px;
  };
  for (const bool active : {true, false}) {
    SCOPED_TRACE(active ? "active" : "inactive");
    const auto plain = render(active, 0);
    const auto glowing = render(active, 6);
    int differing = 0;
    for (size_t i = 0; i < plain.size(); ++i) differing += plain[i] != glowing[i];
    EXPECT_GT(differing, 20);
  }
  manager->Tables().EditSection(textSection, [&](TsGeneralData& sec) { sec = saved; });
}

TEST_F(DialogWndTest, DestroyGivesTheWindowBack) {
  Open(kModal);
  const POINT p = Centre(adapter->ButtonClose);
  SendMessageA(dlg, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(p.x, p.y));
  DestroyWindow(dlg);
  EXPECT_TRUE(adapter->Released);
  EXPECT_EQ(adapter->PressedButton, 0);
  TacMainWnd* a = adapter;
  Free(a);
  adapter = nullptr;
  dlg = nullptr;
}

}  // namespace
}  // namespace qv::skin::test

namespace qv::skin::test {
namespace {

TEST_F(DialogWndTest, OneButtonRepaintPutsTheTitleBackUnderTheButton) {
  manager->Effects()->SetAllowGlowing(false);
  Open(kModal);
  TBitmap* cache = adapter->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  const TacRect r = adapter->ButtonClose.Rect;
  ASSERT_GT(RectWidth(r), 0);
  auto pixels = [&] {
    std::vector<COLORREF> px;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) px.push_back(GetPixel(cache->Canvas()->Handle(), x, y));
    return px;
  };
  const auto normal = pixels();
  adapter->SetHotButton(HTCLOSE, true);
  EXPECT_EQ(adapter->ButtonClose.State, 1);
  EXPECT_FALSE(adapter->ButtonClose.Animation);
  const auto hot = pixels();
  EXPECT_NE(hot, normal);
  // Back to normal: the strip saved before the buttons were drawn is the background, so
  // the half-transparent button image is not laid over its old self.
  adapter->SetHotButton(0, true);
  EXPECT_EQ(pixels(), normal);
  adapter->SetHotButton(HTCLOSE, true);
  EXPECT_EQ(pixels(), hot);
  // The window shows the cache's button.
  SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  Pump(20);
  adapter->SetHotButton(0, true);
  adapter->SetHotButton(HTCLOSE, true);
  HDC dc = GetWindowDC(dlg);
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  EXPECT_EQ(GetPixel(dc, cx, cy) & 0xFFFFFF, GetPixel(cache->Canvas()->Handle(), cx, cy) & 0xFFFFFF);
  ReleaseDC(dlg, dc);
}

bool MenuWasShown = false;
// Runs inside the menu's modal loop: notes the popup window and closes the menu.
void CALLBACK EndMenuTimer(HWND, UINT, UINT_PTR Id, DWORD) {
  HWND menu = FindWindowA("#32768", nullptr);
  if (menu && IsWindowVisible(menu)) MenuWasShown = true;
  KillTimer(nullptr, Id);
  EndMenu();
}

TEST_F(DialogWndTest, IconPressAndCaptionRightClickShowTheSystemMenu) {
  manager->Effects()->SetAllowGlowing(false);
  Open(kSizable | kBoxes);
  struct Case {
    const char* name;
    UINT msg;
    WPARAM code;
  };
  for (const Case& c : {Case{"icon press", WM_NCLBUTTONDOWN, HTSYSMENU}, Case{"caption right click", WM_NCRBUTTONUP, HTCAPTION}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HitAt(Centre(adapter->ButtonClose)), HTCLOSE);
    MenuWasShown = false;
    SetTimer(nullptr, 0, 150, &EndMenuTimer);
    const POINT p = c.code == HTSYSMENU ? IconPoint() : CaptionPoint();
    SendMessageA(dlg, c.msg, c.code, MAKELPARAM(p.x, p.y));
    EXPECT_TRUE(MenuWasShown);
    EXPECT_EQ(adapter->SystemMenu->WindowHandle(), dlg);  // the dialog owns the open menu
    EXPECT_EQ(adapter->HotButton, 0);
    EXPECT_TRUE(SysCommands().empty());
    // Items by the dialog's state at the time of the popup.
    EXPECT_TRUE(adapter->SystemMenu->ItemMaximize->Enabled());
    EXPECT_FALSE(adapter->SystemMenu->ItemRestore->Enabled());
  }
}

TEST_F(DialogWndTest, WithGlowingTheButtonChangeFades) {
  manager->Effects()->SetAllowGlowing(true);
  Open(kModal);
  ASSERT_TRUE(manager->Effects()->GetAllowGlowing()) << "the test desktop has layered windows";
  MoveTo(Centre(adapter->ButtonClose));
  EXPECT_TRUE(adapter->ButtonClose.Animation);
  // The notice that the dialog is hidden (CM_VISIBLECHANGED, WParam 0) frees the fades.
  SendMessageA(dlg, CM_VISIBLECHANGED, 0, 0);
  EXPECT_FALSE(adapter->ButtonClose.Animation);
}

TEST_F(DialogWndTest, LeavingTheFrameClearsTheHotButton) {
  manager->Effects()->SetAllowGlowing(false);
  Open(kModal);
  MoveTo(Centre(adapter->ButtonClose));
  ASSERT_EQ(adapter->HotButton, HTCLOSE);
  SendMessageA(dlg, WM_NCMOUSELEAVE, 0, 0);
  EXPECT_EQ(adapter->HotButton, 0);
  EXPECT_EQ(adapter->ButtonClose.State, 0);
}

using test_screen::UpperHalfOnScreen;

// The real mouse over the close button shows it hot on the screen, and only it; moved off
// the dialog the button looks as before.
TEST_F(DialogWndTest, HotLookOnTheScreenFollowsTheRealMouse) {
  manager->Effects()->SetAllowGlowing(false);
  Open(kSizable | kBoxes);
  SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(dlg);
  Pump(80);
  test_screen::PumpPaints();
  const TacRect close = adapter->ButtonClose.Rect, min = adapter->ButtonMin.Rect;
  ASSERT_GT(RectWidth(close), 0);
  ASSERT_GT(RectWidth(min), 0);
  const std::unique_ptr<TBitmap> normal = test_screen::ScreenShot(dlg);
  const POINT on = Centre(adapter->ButtonClose);
  SetCursorPos(on.x - 3, on.y);
  Pump(60);
  SetCursorPos(on.x, on.y);
  Pump(150);
  test_screen::PumpPaints();
  const std::unique_ptr<TBitmap> hot = test_screen::ScreenShot(dlg);
  EXPECT_NE(UpperHalfOnScreen(hot.get(), close), UpperHalfOnScreen(normal.get(), close)) << "no hot look";
  EXPECT_EQ(UpperHalfOnScreen(hot.get(), min), UpperHalfOnScreen(normal.get(), min)) << "another button turned hot";
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
  // The system tells the frame that the mouse left it once the cursor has rested off it for
  // the hover time (Wine looks on a timer).
  for (int waited = 0; adapter->HotButton != 0 && waited < 3000; waited += 50) Pump(50);
  test_screen::PumpPaints();
  const std::unique_ptr<TBitmap> left = test_screen::ScreenShot(dlg);
  EXPECT_EQ(UpperHalfOnScreen(left.get(), close), UpperHalfOnScreen(normal.get(), close)) << "the hot look stayed";
}

TEST_F(DialogWndTest, MinimisedDialogRestoresFromTheMinimiseButton) {
  manager->Effects()->SetAllowGlowing(false);
  Open(kSizable | kBoxes);
  ShowWindow(dlg, SW_MINIMIZE);
  Pump(50);
  ASSERT_TRUE(IsIconic(dlg)) << "the test desktop minimises windows";
  adapter->SkinData->BgDirty = true;
  SendMessageA(dlg, WM_NCPAINT, 1, 0);
  DlgLog().clear();
  ASSERT_GT(RectWidth(adapter->ButtonMin.Rect), 0);
  const POINT p = Centre(adapter->ButtonMin);
  EXPECT_EQ(HitAt(p), HTMINBUTTON);
  Click(WM_NCLBUTTONDOWN, HTMINBUTTON, p, HTMINBUTTON, p);
  EXPECT_EQ(SysCommands(), std::vector<WPARAM>{SC_RESTORE});
}

// A skin whose big caption buttons are aligned at the top of the title (BIVALIGN 1): frame
// and title of one colour, the close button's three states of another, 18 pixels high.
constexpr uint32_t kTopSkinFrame = 0x00806040, kTopSkinClose = 0x000000FF;
constexpr int32_t kTopSkinButtonHeight = 18;
void WriteTopAlignedSkin(const qv_test::TempDir& Dir, const std::string& Name) {
  const std::string folder = Dir.File(Name);
  CreateDirectoryA(folder.c_str(), nullptr);
  qv_test::WriteSolidBmp(folder + "\\FRAME.BMP", 12, 12, [](int, int) { return kTopSkinFrame; });
  qv_test::WriteSolidBmp(folder + "\\CLOSE.BMP", 3 * 20, kTopSkinButtonHeight, [](int, int) { return kTopSkinClose; });
  qv_test::WriteSolidBmp(folder + "\\OTHER.BMP", 3 * 20, kTopSkinButtonHeight, [](int, int) { return 0x0000FF00u; });
  const std::string frame = std::to_string(kTopSkinFrame);
  const std::string text =
      "[GLOBALINFO]\r\nVERSION=7\r\nBIVALIGN=1\r\nBIRIGHT=4\r\n"
      "BICONCLOSE=!CLOSE.BMP!3!0!0\r\nBICONMAX=!OTHER.BMP!3!0!0\r\nBICONMIN=!OTHER.BMP!3!0!0\r\n"
      "BICONNORM=!OTHER.BMP!3!0!0\r\n"
      "[FORM]\r\nCOLOR=" + frame + "\r\nHOTCOLOR=" + frame +
      "\r\nSTATES=2\r\nBORDERSMASK=!FRAME.BMP!1!0!0!4!4!4!4!1\r\n"
      "[DIALOG]\r\nPARENTCLASS=FORM\r\n"
      "[FORMTITLE]\r\nCOLOR=" + frame + "\r\nHOTCOLOR=" + frame + "\r\nFONTCOLOR=0\r\nHOTFONTCOLOR=0\r\nSTATES=2\r\n";
  qv_test::TempDir::WriteAll(folder + "\\Options.dat", text);
}

// A maximised dialog's frame lies off the screen: its top-aligned caption buttons come down
// by the frame as a maximised form's do, instead of losing their top rows above the screen.
TEST_F(DialogWndTest, MaximisedDialogShowsItsTopAlignedButtonsOnTheScreen) {
  qv_test::TempDir dir;
  WriteTopAlignedSkin(dir, "Top");
  manager->SetSkinDirectory(dir.Path());
  manager->SetSkinName("Top");
  ASSERT_TRUE(manager->SkinReady());
  Open(kSizable | kBoxes);
  ASSERT_TRUE(adapter->ButtonClose.TitleImage);
  SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  ShowWindow(dlg, SW_MAXIMIZE);
  Pump(80);
  ASSERT_TRUE(IsZoomed(dlg));
  adapter->SkinData->BgDirty = true;
  SendMessageA(dlg, WM_NCPAINT, 1, 0);
  Pump(80);
  RECT w{};
  GetWindowRect(dlg, &w);
  ASSERT_LT(w.top, 0) << "the maximised frame lies above the screen";
  // The close button's rows on the screen, down its middle from the screen's top.
  const TacRect close = adapter->ButtonClose.Rect;
  ASSERT_GT(RectWidth(close), 0);
  HDC screen = GetDC(nullptr);
  int32_t rows = 0;
  for (int y = 0; y < 2 * kTopSkinButtonHeight; ++y)
    rows += (GetPixel(screen, w.left + (close.Left + close.Right) / 2, y) & 0xFFFFFF) == kTopSkinClose;
  ReleaseDC(nullptr, screen);
  // The form's rule puts the button's top one row above the visible frame's inner edge.
  EXPECT_GE(rows, kTopSkinButtonHeight - 1) << "the button lost its top rows above the screen";
  // The hit test finds it where it is painted.
  EXPECT_EQ(HitAt(POINT{w.left + (close.Left + close.Right) / 2, w.top + close.Bottom - 2}), HTCLOSE);
}

}  // namespace
}  // namespace qv::skin::test
