// The dialog adapter's border window, blend on moving and show and hide animations, on a
// real in-process system dialog under the project's skin. Animations are stepped through
// the animation clock (no sleeping); the move loop is ended from a thread timer that looks
// at the adapter while the loop runs.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "forms/border/border_form.h"
#include "forms/animations/form_animations.h"
#include "forms/animations/move_timer.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_effects.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/dialogs/dialog_animations.h"
#include "windows/dialogs/dialog_wnd.h"

namespace qv::skin::test {
namespace {

// ---------------------------------------------------------------- the dialog

INT_PTR CALLBACK TestDialogProc(HWND, UINT Msg, WPARAM, LPARAM) { return Msg == WM_INITDIALOG ? TRUE : FALSE; }

// A dialog template in memory: caption, one push button.
HWND MakeDialog(DWORD Style, DWORD ExStyle) {
  alignas(4) static WORD buf[256];
  ZeroMemory(buf, sizeof(buf));
  auto* t = reinterpret_cast<DLGTEMPLATE*>(buf);
  t->style = Style | DS_SETFONT;
  t->dwExtendedStyle = ExStyle;
  t->cdit = 1;
  t->x = 20;
  t->y = 20;
  t->cx = 200;
  t->cy = 120;
  WORD* p = reinterpret_cast<WORD*>(t + 1);
  *p++ = 0;  // menu
  *p++ = 0;  // class
  for (const char* s = "Effects"; *s; ++s) *p++ = static_cast<WORD>(*s);
  *p++ = 0;
  *p++ = 8;  // font size
  for (const char* s = "MS Shell Dlg"; *s; ++s) *p++ = static_cast<WORD>(*s);
  *p++ = 0;
  p = reinterpret_cast<WORD*>((reinterpret_cast<ULONG_PTR>(p) + 3) & ~ULONG_PTR(3));
  auto* item = reinterpret_cast<DLGITEMTEMPLATE*>(p);
  item->style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
  item->x = 10;
  item->y = 10;
  item->cx = 60;
  item->cy = 14;
  item->id = IDOK;
  p = reinterpret_cast<WORD*>(item + 1);
  *p++ = 0xFFFF;
  *p++ = 0x0080;  // button
  for (const char* s = "OK"; *s; ++s) *p++ = static_cast<WORD>(*s);
  *p++ = 0;
  *p++ = 0;  // no creation data
  return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t, nullptr, &TestDialogProc, 0);
}

// ---------------------------------------------------------------- recording

struct TShown {
  HWND Wnd;
  uint8_t Alpha;
  RECT Rect;
  bool InProgress;
  HWND Below;  // the next window down the z-order
};
std::vector<TShown> g_shown;
void NoWait(uint32_t) {}
void Record(HWND Wnd, HDC, uint8_t Alpha) {
  TShown s{Wnd, Alpha, {}, AnimationInProgress, GetWindow(Wnd, GW_HWNDNEXT)};
  GetWindowRect(Wnd, &s.Rect);
  g_shown.push_back(s);
}

// What arrives at the dialog window in front of the adapter.
struct TArrived {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};
std::vector<TArrived> g_arrived;
WNDPROC g_spyNext = nullptr;
LRESULT CALLBACK SpyProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg >= WM_NCMOUSEMOVE && Msg <= WM_NCMBUTTONDBLCLK) g_arrived.push_back({Msg, WParam, LParam});
  return CallWindowProcA(g_spyNext, Wnd, Msg, WParam, LParam);
}

// What the blend looked like while the move loop ran.
struct TBlendProbe {
  bool Seen = false;
  uint32_t StateFlags = 0;
  bool Layered = false;
  bool TimerEnabled = false;
  int Step = -1, Target = -1;
  bool BorderUpdating = false;
  bool BorderRegion = false;
};
TBlendProbe g_probe;
TacDialogWnd* g_probeAdapter = nullptr;

void CALLBACK ProbeBlend(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  TacDialogWnd* d = g_probeAdapter;
  g_probe.Seen = true;
  g_probe.StateFlags = d->StateFlags;
  g_probe.Layered = (GetWindowLongA(d->CtrlHandle, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
  if (d->MoveTimer) {
    g_probe.TimerEnabled = d->MoveTimer->Enabled();
    g_probe.Step = d->MoveTimer->AlphaStep;
    g_probe.Target = d->MoveTimer->TargetAlpha;
  }
  if (d->BorderForm) {
    g_probe.BorderUpdating = d->BorderForm->HeldAsPicture();
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    g_probe.BorderRegion = GetWindowRgn(d->BorderForm->Handle(), r) != ERROR;
    DeleteObject(r);
  }
  // The move loop ends with the button's release.
  PostMessageA(d->CtrlHandle, WM_LBUTTONUP, 0, 0);
}

// Ends the system's move loop of a dialog from inside it (the button's release).
HWND g_loopDialog = nullptr;
bool g_moveLoopRan = false;
void CALLBACK EndMoveLoop(HWND, UINT, UINT_PTR, DWORD) {
  g_moveLoopRan = true;
  PostMessageA(g_loopDialog, WM_LBUTTONUP, 0, 0);
}

// ---------------------------------------------------------------- fixture

class DialogEffectsTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    // The dialogs here get their adapter from the test, not from the window-creation hook.
    manager->SetSkinningRules(manager->SkinningRules() & ~(1u << srStdDialogs));
    AnimClock().Wait = &NoWait;
    AnimClock().FrameShown = &Record;
    g_shown.clear();
    g_arrived.clear();
    g_probe = TBlendProbe{};
    TacAnimEffects* fx = manager->AnimEffects();
    fx->DialogShow()->SetActive(false);
    fx->DialogHide()->SetActive(false);
    fx->BlendOnMoving()->SetActive(false);
  }
  void TearDown() override {
    ResetAnimClock();
    if (spied_ && dlg && IsWindow(dlg)) SetWindowLongPtrA(dlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_spyNext));
    if (TacHideTimer* t = HideTimer()) {
      t->SetEnabled(false);
      t->Window.reset();
      t->Source.reset();
    }
    if (adapter) {
      adapter->FreeEffects();
      Free(adapter);
    }
    adapter = nullptr;
    if (dlg && IsWindow(dlg)) DestroyWindow(dlg);
    AnimationInProgress = false;
    AdapterTest::TearDown();
  }

  void Open(DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, DWORD ExStyle = 0) {
    dlg = MakeDialog(Style, ExStyle);
    ASSERT_TRUE(dlg);
    adapter = Create<TacDialogWnd>(dlg, nullptr, manager, "DIALOG", false);
    ASSERT_TRUE(adapter);
    adapter->Style = Style;
    adapter->ExStyle = ExStyle;
    EnsureCache();
  }
  // The frame cache as the frame painting leaves it; a plain opaque one of the window's size
  // (extended by the border window's margins) where the frame painting made none.
  void EnsureCache() {
    adapter->PaintAll();
    if (adapter->SkinData->CacheBmp && !adapter->SkinData->CacheBmp->Empty()) return;
    RECT r{};
    GetWindowRect(dlg, &r);
    int32_t w = r.right - r.left, h = r.bottom - r.top;
    if (TacBorderForm* b = adapter->BorderForm) {
      const RECT s = b->ShadowMargins();
      w += 2 * b->OwnerLeft();
      h += b->OwnerTop() + s.bottom + b->OwnerLeft() - s.left;
    }
    adapter->SkinData->CacheBmp = NewBitmap32(w, h);
    const PixelView px = PixelViewOf(adapter->SkinData->CacheBmp.get());
    for (int32_t y = 0; y < px.Height; ++y)
      for (int32_t x = 0; x < px.Width; ++x) px.Set(x, y, 0xFF808080u);
    adapter->SkinData->BgDirty = false;
  }
  void WithBorder() {
    manager->SetExtendedBorders(true);
    adapter->SyncBorderForm();
    ASSERT_TRUE(adapter->BorderForm);
    EnsureCache();
    adapter->UpdateBorderForm(true);
    ASSERT_TRUE(adapter->BorderForm->Handle());
  }
  void Spy() {
    g_spyNext = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(dlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SpyProc)));
    spied_ = true;
  }
  HWND Border() const { return adapter->BorderForm ? adapter->BorderForm->Handle() : nullptr; }
  RECT WindowRectOf(HWND w) const {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
  }
  std::vector<int> AlphasOf(HWND W) const {
    std::vector<int> a;
    for (const TShown& s : g_shown)
      if (s.Wnd == W) a.push_back(s.Alpha);
    return a;
  }

  HWND dlg = nullptr;
  TacDialogWnd* adapter = nullptr;
  bool spied_ = false;
};

bool HasExStyle(HWND W, DWORD Bits) { return (GetWindowLongA(W, GWL_EXSTYLE) & Bits) == Bits; }

// ---------------------------------------------------------------- border window

TEST_F(DialogEffectsTest, BorderWindowFollowsExtendedBorders) {
  Open();
  manager->SetExtendedBorders(false);
  adapter->SyncBorderForm();
  EXPECT_EQ(adapter->BorderForm, nullptr) << "no border window without extended borders";

  manager->SetExtendedBorders(true);
  adapter->SyncBorderForm();
  ASSERT_NE(adapter->BorderForm, nullptr);
  HWND bw = Border();
  ASSERT_TRUE(bw);
  EXPECT_EQ(GetWindow(bw, GW_OWNER), dlg) << "the dialog owns its border window";
  EXPECT_TRUE(HasExStyle(bw, WS_EX_LAYERED | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW));
  TacBorderForm* first = adapter->BorderForm;
  adapter->SyncBorderForm();
  EXPECT_EQ(adapter->BorderForm, first) << "a second sync keeps the border window";

  manager->SetExtendedBorders(false);
  adapter->SyncBorderForm();
  EXPECT_EQ(adapter->BorderForm, nullptr);
  EXPECT_FALSE(IsWindow(bw)) << "the border window is destroyed with its border form";
}

TEST_F(DialogEffectsTest, BorderWindowFollowsTheDialog) {
  Open();
  WithBorder();
  HWND bw = Border();
  for (POINT to : {POINT{60, 70}, POINT{150, 90}}) {
    SetWindowPos(dlg, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    adapter->UpdateBorderForm(false);
    const RECT d = WindowRectOf(dlg), b = WindowRectOf(bw);
    EXPECT_TRUE(IsWindowVisible(bw));
    EXPECT_EQ(b.left, d.left - adapter->BorderForm->OwnerLeft()) << to.x;
    EXPECT_EQ(b.top, d.top - adapter->BorderForm->OwnerTop()) << to.y;
    EXPECT_EQ(b.right - b.left, adapter->SkinData->CacheBmp->Width());
    EXPECT_EQ(b.bottom - b.top, adapter->SkinData->CacheBmp->Height());
  }
}

TEST_F(DialogEffectsTest, HiddenDialogTakesItsBorderWindowAlong) {
  Open();
  WithBorder();
  HWND bw = Border();
  ASSERT_TRUE(IsWindowVisible(bw));
  ShowWindow(dlg, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(bw)) << "an owned window stays on screen when its owner is hidden";
  // Shown again, the dialog has its border window again: the same one.
  ShowWindow(dlg, SW_SHOWNOACTIVATE);
  EXPECT_EQ(Border(), bw);
  EXPECT_TRUE(IsWindowVisible(bw));
}

TEST_F(DialogEffectsTest, BorderHitTestOffersOnlyCloseAndHelp) {
  Open(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_VISIBLE, WS_EX_CONTEXTHELP);
  WithBorder();
  const RECT b = WindowRectOf(Border());
  // Laid out from the right as the frame paints them: close, maximise, minimise, help.
  adapter->LayoutButtons(adapter->FrameLayout());
  const TacRect close = adapter->ButtonClose.Rect, max = adapter->ButtonMax.Rect, min = adapter->ButtonMin.Rect,
                help = adapter->ButtonHelp.Rect;
  for (const TacRect& r : {close, max, min, help}) ASSERT_GT(RectWidth(r), 0);
  auto hit = [&](const TacRect& r) {
    TMessage m{WM_NCHITTEST, 0, MAKELPARAM(b.left + (r.Left + r.Right) / 2, b.top + (r.Top + r.Bottom) / 2), 0};
    return adapter->BorderForm->HitTest(m);
  };
  // The dialog's system menu shows neither maximise nor minimise.
  EXPECT_EQ(hit(close), HTCLOSE);
  EXPECT_EQ(hit(help), HTHELP);
  EXPECT_NE(hit(min), HTMINBUTTON);
  EXPECT_NE(hit(max), HTMAXBUTTON);

  adapter->ExStyle = 0;
  EXPECT_NE(hit(help), HTHELP) << "no help button without context help";
  adapter->Style &= ~WS_SYSMENU;
  EXPECT_NE(hit(close), HTCLOSE) << "no close button without a system menu";
}

// The border window's hit test, too, finds the buttons where the frame as it is now has
// them, not where the last paint put them.
TEST_F(DialogEffectsTest, BorderHitTestFindsTheButtonsWhereTheFrameHasThemNow) {
  Open(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, WS_EX_CONTEXTHELP);
  WithBorder();
  const RECT b = WindowRectOf(Border());
  adapter->LayoutButtons(adapter->FrameLayout());
  const TacRect close = adapter->ButtonClose.Rect;
  ASSERT_GT(RectWidth(close), 0);
  // What a paint of another size left behind.
  adapter->ButtonClose.Rect = TacRect{close.Left - 60, close.Top, close.Right - 60, close.Bottom};
  auto hit = [&](const TacRect& r) {
    TMessage m{WM_NCHITTEST, 0, MAKELPARAM(b.left + (r.Left + r.Right) / 2, b.top + (r.Top + r.Bottom) / 2), 0};
    return adapter->BorderForm->HitTest(m);
  };
  EXPECT_EQ(hit(close), HTCLOSE);
}

TEST_F(DialogEffectsTest, BorderWindowForwardsFrameClicksToTheDialog) {
  Open();
  WithBorder();
  const RECT b = WindowRectOf(Border());
  const RECT s = adapter->BorderForm->ShadowMargins();
  adapter->LayoutButtons(adapter->FrameLayout());
  const TacRect r = adapter->ButtonClose.Rect;
  ASSERT_GT(RectWidth(r), 0);
  Spy();
  const LPARAM close = MAKELPARAM(b.left + (r.Left + r.Right) / 2, b.top + (r.Top + r.Bottom) / 2);
  SendMessageA(Border(), WM_NCLBUTTONDOWN, HTCLOSE, close);
  // The press is the border window's: the dialog takes the code it came with.
  EXPECT_EQ(adapter->PressedButton, HTCLOSE);
  SendMessageA(Border(), WM_NCLBUTTONUP, HTCLOSE, close);
  ASSERT_GE(g_arrived.size(), 2u);
  EXPECT_EQ(g_arrived[0].Msg, static_cast<UINT>(WM_NCLBUTTONDOWN));
  EXPECT_EQ(g_arrived[1].Msg, static_cast<UINT>(WM_NCLBUTTONUP));
  for (int i = 0; i < 2; ++i) {
    // The border window's hit code at the same point comes with it.
    EXPECT_EQ(g_arrived[i].WParam, static_cast<WPARAM>(HTCLOSE));
    EXPECT_EQ(g_arrived[i].LParam, close);
  }

  // A press in the shadow belongs to nobody.
  g_arrived.clear();
  SendMessageA(Border(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(b.left + 1, b.top + 1));
  if (s.left > 1 && s.top > 1) {
    EXPECT_TRUE(g_arrived.empty());
  }
}

// What reaches the dialog's own procedure below the adapter; frame presses stop there, so
// that no test enters the system's move or size loop.
std::vector<TArrived> g_below;
WNDPROC g_belowNext = nullptr;
LRESULT CALLBACK BelowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_NCLBUTTONDOWN || Msg == WM_DRAWITEM) {
    g_below.push_back({Msg, WParam, LParam});
    if (Msg == WM_NCLBUTTONDOWN) return 0;
  }
  return CallWindowProcA(g_belowNext, Wnd, Msg, WParam, LParam);
}

// With a border window the size grip's corner keeps its code; any other press is tested
// again by the adapter (as a hit test: the dialog's procedure sees the press once) and goes
// on with the code it found.
TEST_F(DialogEffectsTest, FramePressWithABorderWindowIsTestedAgainButTheGripCorner) {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  dlg = MakeDialog(style, 0);
  ASSERT_TRUE(dlg);
  g_below.clear();
  g_belowNext = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(dlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BelowProc)));
  adapter = Create<TacDialogWnd>(dlg, nullptr, manager, "DIALOG", false);
  adapter->Style = style;
  EnsureCache();
  WithBorder();
  RECT c{};
  GetClientRect(dlg, &c);
  POINT mid{c.right / 2, c.bottom / 2};
  ClientToScreen(dlg, &mid);
  const LRESULT here = SendMessageA(dlg, WM_NCHITTEST, 0, MAKELPARAM(mid.x, mid.y));
  ASSERT_NE(here, HTBOTTOMRIGHT);
  struct Row {
    WPARAM sent;
    WPARAM arrives;
  } rows[] = {{HTBOTTOMRIGHT, HTBOTTOMRIGHT}, {HTBOTTOM, WPARAM(here)}, {HTGROWBOX, WPARAM(here)}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.sent);
    g_below.clear();
    SendMessageA(dlg, WM_NCLBUTTONDOWN, r.sent, MAKELPARAM(mid.x, mid.y));
    ASSERT_EQ(g_below.size(), 1u);
    EXPECT_EQ(g_below[0].WParam, r.arrives);
  }
}

// The added title buttons' codes are presses of the caption: taken, not passed on.
TEST_F(DialogEffectsTest, AddedTitleButtonCodesArePresses) {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  dlg = MakeDialog(style, 0);
  ASSERT_TRUE(dlg);
  g_belowNext = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(dlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BelowProc)));
  adapter = Create<TacDialogWnd>(dlg, nullptr, manager, "DIALOG", false);
  adapter->Style = style;
  RECT w{};
  GetWindowRect(dlg, &w);
  for (WPARAM code : {101, 102, 103}) {
    SCOPED_TRACE(code);
    g_below.clear();
    adapter->PressedButton = 0;
    SendMessageA(dlg, WM_NCLBUTTONDOWN, code, MAKELPARAM(w.left + 40, w.top + 8));
    EXPECT_TRUE(g_below.empty());
    EXPECT_EQ(adapter->PressedButton, static_cast<int32_t>(code));
  }
}

// A system-menu item drawn by the menu engine still reaches the dialog's own procedure.
TEST_F(DialogEffectsTest, MenuItemDrawingGoesOnToTheDialog) {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  dlg = MakeDialog(style, 0);
  ASSERT_TRUE(dlg);
  g_belowNext = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(dlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BelowProc)));
  adapter = Create<TacDialogWnd>(dlg, nullptr, manager, "DIALOG", false);
  adapter->Style = style;
  ASSERT_TRUE(adapter->SystemMenu && adapter->SystemMenu->ItemClose);
  auto bmp = NewBitmap32(120, 20);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_MENU;
  dis.itemData = reinterpret_cast<ULONG_PTR>(adapter->SystemMenu->ItemClose);
  dis.hDC = bmp->Canvas()->Handle();
  dis.rcItem = RECT{0, 0, 120, 20};
  g_below.clear();
  SendMessageA(dlg, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  ASSERT_EQ(g_below.size(), 1u);
  EXPECT_EQ(g_below[0].Msg, static_cast<UINT>(WM_DRAWITEM));
}

// ---------------------------------------------------------------- blend on moving

struct BlendCase {
  const char* what;
  uint8_t value;
  int step;
};

TEST_F(DialogEffectsTest, BlendOnMovingWithoutBorderWindow) {
  Open();
  manager->AnimEffects()->BlendOnMoving()->SetActive(true);
  // A thirtieth of the way down, at least 1 so that a light blend still fades.
  for (const BlendCase& c : {BlendCase{"170", 170, 2}, BlendCase{"100", 100, 5}, BlendCase{"240", 240, 1}}) {
    manager->AnimEffects()->BlendOnMoving()->SetBlendValue(c.value);
    g_probe = TBlendProbe{};
    g_probeAdapter = adapter;
    const UINT_PTR probe = SetTimer(nullptr, 0, 30, &ProbeBlend);
    adapter->StartBlendOnMoving();
    KillTimer(nullptr, probe);
    ASSERT_TRUE(g_probe.Seen) << c.what << ": the move loop ran";
    EXPECT_TRUE(g_probe.StateFlags & kBlendOnMoving) << c.what;
    EXPECT_TRUE(g_probe.Layered) << c.what;
    EXPECT_TRUE(g_probe.TimerEnabled) << c.what;
    EXPECT_EQ(g_probe.Step, c.step) << c.what;
    EXPECT_EQ(g_probe.Target, c.value) << c.what;
    // Back to normal once the loop returned.
    EXPECT_FALSE(adapter->StateFlags & kBlendOnMoving) << c.what;
    EXPECT_FALSE(HasExStyle(dlg, WS_EX_LAYERED)) << c.what;
    EXPECT_EQ(adapter->MoveTimer, nullptr) << c.what;
    EXPECT_TRUE(IsWindowVisible(dlg)) << c.what;
  }
}

TEST_F(DialogEffectsTest, BlendOnMovingWithBorderWindow) {
  Open();
  WithBorder();
  manager->AnimEffects()->BlendOnMoving()->SetActive(true);
  manager->AnimEffects()->BlendOnMoving()->SetBlendValue(170);
  g_probeAdapter = adapter;
  const UINT_PTR probe = SetTimer(nullptr, 0, 30, &ProbeBlend);
  adapter->StartBlendOnMoving();
  KillTimer(nullptr, probe);
  ASSERT_TRUE(g_probe.Seen);
  EXPECT_TRUE(g_probe.StateFlags & kBlendOnMoving);
  EXPECT_TRUE(g_probe.Layered) << "the dialog waits invisible under the dragged border window";
  EXPECT_TRUE(g_probe.TimerEnabled);
  EXPECT_EQ(g_probe.Step, 2);
  EXPECT_TRUE(g_probe.BorderUpdating) << "nothing else moves the border window during the drag";
  EXPECT_FALSE(g_probe.BorderRegion) << "the border window shows the whole dialog while dragged";

  EXPECT_FALSE(adapter->StateFlags & kBlendOnMoving);
  EXPECT_FALSE(HasExStyle(dlg, WS_EX_LAYERED));
  EXPECT_EQ(adapter->MoveTimer, nullptr);
  ASSERT_TRUE(adapter->BorderForm);
  EXPECT_FALSE(adapter->BorderForm->HeldAsPicture());
  const RECT d = WindowRectOf(dlg), b = WindowRectOf(Border());
  EXPECT_EQ(d.left, b.left + adapter->BorderForm->OwnerLeft()) << "the dialog sits inside its border window";
  EXPECT_EQ(d.top, b.top + adapter->BorderForm->OwnerTop());
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(Border(), r), ERROR) << "the hole over the client area is back";
  DeleteObject(r);
}

// A press on the caption of the border window drags the dialog with the blend on moving, at
// any level; a maximised dialog is not moved by its caption, through its border window
// neither.
TEST_F(DialogEffectsTest, TheBorderWindowsCaptionDragsOnlyADialogThatIsNotMaximised) {
  Open(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_VISIBLE);
  WithBorder();
  manager->AnimEffects()->BlendOnMoving()->SetActive(true);
  struct Case {
    const char* what;
    bool maximized;
    uint8_t value;
    bool drags;
  };
  for (const Case& c : {Case{"normal", false, 170, true}, Case{"opaque", false, 255, true},
                        Case{"maximised", true, 170, false}, Case{"maximised, opaque", true, 255, false}}) {
    SCOPED_TRACE(c.what);
    ShowWindow(dlg, c.maximized ? SW_MAXIMIZE : SW_RESTORE);
    ASSERT_EQ(IsZoomed(dlg) != FALSE, c.maximized);
    ASSERT_TRUE(adapter->BorderForm);
    manager->AnimEffects()->BlendOnMoving()->SetBlendValue(c.value);
    g_probe = TBlendProbe{};
    g_probeAdapter = adapter;
    const UINT_PTR probe = SetTimer(nullptr, 0, 30, &ProbeBlend);
    EXPECT_EQ(adapter->BorderOwner()->CaptionPressed(*adapter->BorderForm), c.drags);
    KillTimer(nullptr, probe);
    EXPECT_EQ(g_probe.Seen, c.drags) << "the move loop ran";
    EXPECT_FALSE(adapter->StateFlags & kBlendOnMoving);
  }
  ShowWindow(dlg, SW_RESTORE);
}

// The skin removed while the dialog is dragged: the adapter is freed inside the move loop and
// the end of the loop must not touch it any more.
TacDialogWnd* g_freeDuringLoop = nullptr;
HWND g_freedDialog = nullptr;
void CALLBACK FreeAdapterInLoop(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  TacDialogWnd* d = g_freeDuringLoop;
  g_freeDuringLoop = nullptr;
  g_probe.Seen = true;
  g_probe.StateFlags = d->StateFlags;
  Free(d);
  PostMessageA(g_freedDialog, WM_LBUTTONUP, 0, 0);
}

TEST_F(DialogEffectsTest, AdapterFreedDuringTheBlendedMoveLoop) {
  struct Case {
    const char* what;
    bool border;
  };
  for (const Case& c : {Case{"plain", false}, Case{"border window", true}}) {
    if (!adapter) Open();
    if (c.border) WithBorder();
    manager->AnimEffects()->BlendOnMoving()->SetActive(true);
    manager->AnimEffects()->BlendOnMoving()->SetBlendValue(170);
    g_probe = TBlendProbe{};
    TacDialogWnd* victim = adapter;
    adapter = nullptr;  // freed by the timer, not by the fixture
    g_freeDuringLoop = victim;
    g_freedDialog = dlg;
    const UINT_PTR t = SetTimer(nullptr, 0, 30, &FreeAdapterInLoop);
    victim->StartBlendOnMoving();
    KillTimer(nullptr, t);
    ASSERT_TRUE(g_probe.Seen) << c.what << ": the adapter was freed inside the move loop";
    EXPECT_TRUE(g_probe.StateFlags & kBlendOnMoving) << c.what;
    EXPECT_FALSE(HasExStyle(dlg, WS_EX_LAYERED)) << c.what << ": the freed adapter ended its blend";
    EXPECT_TRUE(IsWindowVisible(dlg)) << c.what;
    DestroyWindow(dlg);
    dlg = nullptr;
  }
}

TEST_F(DialogEffectsTest, CaptionPressOnTheBorderWindowStartsTheBlendOnlyWhenActive) {
  Open();
  WithBorder();
  Spy();
  const RECT b = WindowRectOf(Border());
  const RECT s = adapter->BorderForm->ShadowMargins();
  const LPARAM caption = MAKELPARAM((b.left + b.right) / 2, b.top + s.top);  // the first row of the title
  // Without blend on moving the dialog gets the press and its own procedure moves it: the
  // system's move loop runs until the button's release.
  g_loopDialog = dlg;
  g_moveLoopRan = false;
  const UINT_PTR ender = SetTimer(nullptr, 0, 30, &EndMoveLoop);
  SendMessageA(Border(), WM_NCLBUTTONDOWN, HTCAPTION, caption);
  KillTimer(nullptr, ender);
  ASSERT_EQ(g_arrived.size(), 1u) << "without blend on moving the dialog gets the press";
  EXPECT_EQ(g_arrived[0].WParam, static_cast<WPARAM>(HTCAPTION)) << "with the border window's hit code";
  EXPECT_TRUE(g_moveLoopRan) << "the dialog is moved by the press on its border window's caption";
  EXPECT_FALSE(adapter->StateFlags & kBlendOnMoving);

  g_arrived.clear();
  manager->AnimEffects()->BlendOnMoving()->SetActive(true);
  g_probeAdapter = adapter;
  const UINT_PTR probe = SetTimer(nullptr, 0, 30, &ProbeBlend);
  SendMessageA(Border(), WM_NCLBUTTONDOWN, HTCAPTION, caption);
  KillTimer(nullptr, probe);
  EXPECT_TRUE(g_probe.Seen) << "the press started the blend's move loop";
  EXPECT_TRUE(g_arrived.empty());
  EXPECT_FALSE(adapter->StateFlags & kBlendOnMoving);
}

// ---------------------------------------------------------------- show and hide animations

// The picture's window lies right above the dialog, under a window that lay over it.
TEST_F(DialogEffectsTest, ShowAnimationStepsAndPlacesThePicture) {
  Open();
  const RECT d = WindowRectOf(dlg);
  HWND over = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr, nullptr, nullptr);
  SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  AnimShowDialog(adapter, 24, 255, atFading);
  DestroyWindow(over);
  EXPECT_FALSE(AnimationInProgress);
  ASSERT_FALSE(g_shown.empty());
  HWND layered = g_shown.front().Wnd;
  EXPECT_NE(layered, dlg);
  // n = 2 frames and one more, a third of the way each: 85, 170, 255, after the first
  // picture at 0 and before the final one.
  EXPECT_EQ(AlphasOf(layered), (std::vector<int>{0, 85, 170, 255, 255}));
  for (const TShown& s : g_shown) {
    EXPECT_TRUE(s.InProgress);
    EXPECT_EQ(s.Rect.left, d.left);
    EXPECT_EQ(s.Rect.top, d.top);
    EXPECT_EQ(s.Below, dlg);
  }
  EXPECT_FALSE(IsWindow(layered)) << "the temporary window is gone";
}

TEST_F(DialogEffectsTest, ShowAnimationInTheBorderWindow) {
  Open();
  WithBorder();
  HWND bw = Border();
  const RECT d = WindowRectOf(dlg);
  AnimShowDialog(adapter, 36, 255, atAero);
  EXPECT_FALSE(AnimationInProgress);
  const std::vector<int> a = AlphasOf(bw);
  ASSERT_EQ(a.size(), 6u) << "first picture, n + 1 = 4 frames, final picture";
  EXPECT_EQ(a[1], 64);
  EXPECT_EQ(a[4], 255);
  for (const TShown& s : g_shown) {
    if (s.Wnd != bw) continue;
    EXPECT_EQ(s.Rect.left, d.left - adapter->BorderForm->OwnerLeft());
    EXPECT_EQ(s.Rect.top, d.top - adapter->BorderForm->OwnerTop());
  }
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(bw, r), ERROR) << "the border window gets its region back";
  DeleteObject(r);
}

// A plain window of one colour right behind Dialog, over its rectangle: what the screen
// shows wherever neither the dialog nor a picture of it covers it.
HWND MakeBackdrop(HWND Dialog, COLORREF Colour) {
  RECT r{};
  GetWindowRect(Dialog, &r);
  HWND w = CreateWindowExA(WS_EX_NOACTIVATE, PlainClassName(), "", WS_POPUP | WS_VISIBLE, r.left - 20, r.top - 20,
                           r.right - r.left + 40, r.bottom - r.top + 40, nullptr, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
  SetWindowPos(w, Dialog, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Pump(30);  // its own erase first
  HDC dc = GetDC(w);
  HBRUSH b = CreateSolidBrush(Colour);
  RECT all{0, 0, r.right - r.left + 40, r.bottom - r.top + 40};
  FillRect(dc, &all, b);
  DeleteObject(b);
  ReleaseDC(w, dc);
  GdiFlush();
  Pump(30);
  return w;
}

// What the screen showed at the centre of the dialog's client area with each frame.
struct TCentreShot {
  HWND Wnd;
  uint8_t Alpha;
  COLORREF Centre;
  bool Region;         // the frame's window had a window region
  bool DialogVisible;  // the dialog was visible (it draws itself)
};
std::vector<TCentreShot> g_centreShots;
POINT g_centre{};
HWND g_shotDialog = nullptr;
COLORREF ScreenPixel(POINT P) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, P.x, P.y);
  ReleaseDC(nullptr, screen);
  return c;
}
void ShootCentre(HWND Wnd, HDC, uint8_t Alpha) {
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  const bool region = GetWindowRgn(Wnd, r) != ERROR;
  DeleteObject(r);
  g_centreShots.push_back({Wnd, Alpha, ScreenPixel(g_centre), region, IsWindowVisible(g_shotDialog) != 0});
}

// The dialog's show animation runs while the dialog is being shown, before it is visible and
// draws itself. Its last frame at full alpha still covers the client area with the
// picture: the border window's region, with its hole over the client area, comes back only
// after the dialog has drawn itself (else the last frame shows what lies behind the dialog
// through the hole; the screen here keeps a layered window's old pixels where its region
// cuts it, so the region itself is what the test looks at).
TEST_F(DialogEffectsTest, ShowAnimationInTheBorderWindowCoversTheClientUntilTheDialogHasDrawn) {
  Open();
  WithBorder();
  HWND bw = Border();
  ShowWindow(dlg, SW_HIDE);
  const COLORREF magenta = RGB(255, 0, 255);
  struct TGone {
    HWND Wnd;
    ~TGone() { DestroyWindow(Wnd); }
  } backdrop{MakeBackdrop(dlg, magenta)};
  RECT c{};
  GetClientRect(dlg, &c);
  g_centre = POINT{c.right / 2, c.bottom / 2};
  ClientToScreen(dlg, &g_centre);
  ASSERT_EQ(ScreenPixel(g_centre), magenta) << "the backdrop shows where the hidden dialog is";
  TacDialogShow* show = manager->AnimEffects()->DialogShow();
  show->SetActive(true);
  show->SetTime(24);
  g_centreShots.clear();
  g_shotDialog = dlg;
  AnimClock().FrameShown = &ShootCentre;
  ShowWindow(dlg, SW_SHOWNOACTIVATE);
  ASSERT_FALSE(g_centreShots.empty()) << "the show ran";
  const TCentreShot& last = g_centreShots.back();
  EXPECT_EQ(last.Wnd, bw);
  EXPECT_EQ(last.Alpha, 255);
  EXPECT_FALSE(last.DialogVisible) << "the dialog has not drawn itself yet";
  EXPECT_FALSE(last.Region) << "the border window shows its whole picture in the last frame";
  EXPECT_NE(last.Centre, magenta) << "the last frame shows the dialog's picture over its client area";
  Pump(30);
  EXPECT_NE(ScreenPixel(g_centre), magenta) << "the dialog shows itself";
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(bw, r), ERROR) << "the border window gets its region back";
  DeleteObject(r);
}

// Under one frame (n = 0) the picture still passes through its layered window, shown
// whole: the first, the one stepped and the final frame all at MaxAlpha.
TEST_F(DialogEffectsTest, ShowAnimationUnderOneFrameShowsTheWholePicture) {
  Open();
  const RECT d = WindowRectOf(dlg);
  for (const TacAnimType mode : {atFading, atAero}) {
    for (const uint16_t time : {uint16_t(11), uint16_t(0)}) {
      SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " time " << time);
      g_shown.clear();
      AnimShowDialog(adapter, time, 200, mode);
      EXPECT_FALSE(AnimationInProgress);
      ASSERT_FALSE(g_shown.empty());
      HWND layered = g_shown.front().Wnd;
      EXPECT_NE(layered, dlg);
      EXPECT_EQ(AlphasOf(layered), (std::vector<int>{200, 200, 200}));
      EXPECT_EQ(g_shown.back().Rect.left, d.left);
      EXPECT_EQ(g_shown.back().Rect.top, d.top);
      EXPECT_FALSE(IsWindow(layered)) << "the temporary window is gone";
      EXPECT_TRUE(IsWindowVisible(dlg));
    }
  }
}

TEST_F(DialogEffectsTest, ShowEffectRunsOnlyWhenActiveAndTimed) {
  Open();
  TacDialogShow* show = manager->AnimEffects()->DialogShow();
  show->SetTime(24);
  adapter->RunShowAnimation();
  EXPECT_TRUE(g_shown.empty()) << "inactive";
  show->SetActive(true);
  show->SetTime(0);
  adapter->RunShowAnimation();
  EXPECT_TRUE(g_shown.empty()) << "no time";
  show->SetTime(24);
  SetWindowTextA(dlg, "Renamed");
  adapter->RunShowAnimation();
  EXPECT_FALSE(g_shown.empty());
  EXPECT_EQ(adapter->Caption, "Renamed") << "the caption is read again before the show";
}

TEST_F(DialogEffectsTest, HideAnimationTakesTheSnapshotForm) {
  Open();
  TacFormHide* hide = manager->AnimEffects()->DialogHide();
  hide->SetActive(true);
  hide->SetTime(48);
  adapter->CaptureBeforeHide();
  ASSERT_TRUE(adapter->SnapshotForm) << "without a border window a snapshot covers the dialog";
  TForm* snapshot = adapter->SnapshotForm;
  // A frame cache with transparent parts: a layered window would show nothing there.
  const PixelView cache = PixelViewOf(adapter->SkinData->CacheBmp.get());
  cache.Set(0, 0, 0x00000000u);
  AnimHideDialog(adapter);
  EXPECT_FALSE(AnimationInProgress);
  EXPECT_EQ(adapter->SnapshotForm, nullptr);
  TacHideTimer* t = HideTimer();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Window.get(), snapshot) << "the hide timer shows the picture in the snapshot form";
  ASSERT_TRUE(t->Source);
  EXPECT_EQ(t->Source->Width(), adapter->SkinData->CacheBmp->Width());
  EXPECT_EQ(t->FrameCount, 4);
  EXPECT_EQ(PixelViewOf(t->Source.get()).At(0, 0) >> 24, 255u) << "the picture is opaque everywhere";

  // A second hide takes the shared timer over and frees the first window at once.
  HWND first = snapshot->Handle();
  AnimHideDialog(adapter);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(HideTimer(), t);
  EXPECT_TRUE(t->Window);
}

TEST_F(DialogEffectsTest, HideAnimationTakesTheBorderWindow) {
  Open();
  WithBorder();
  HWND bw = Border();
  TacFormHide* hide = manager->AnimEffects()->DialogHide();
  hide->SetActive(true);
  hide->SetTime(24);
  adapter->CaptureBeforeHide();
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(bw, r), ERROR) << "the border window shows the whole captured dialog";
  DeleteObject(r);
  EXPECT_EQ(adapter->SnapshotForm, nullptr);
  AnimHideDialog(adapter);
  EXPECT_FALSE(AnimationInProgress);
  EXPECT_EQ(adapter->BorderForm, nullptr) << "the detached border form is freed";
  ASSERT_TRUE(HideTimer());
  ASSERT_TRUE(HideTimer()->Window);
  EXPECT_EQ(HideTimer()->Window->Handle(), bw) << "its window fades out on the hide timer";
  EXPECT_TRUE(IsWindow(bw));
}

TEST_F(DialogEffectsTest, HideEffectOnWindowPosChanged) {
  Open();
  TacFormHide* hide = manager->AnimEffects()->DialogHide();
  hide->SetTime(24);
  adapter->RunHideAnimation();
  EXPECT_TRUE(!HideTimer() || !HideTimer()->Window) << "inactive: no hide animation";
  hide->SetActive(true);
  SetWindowAlpha(dlg, 255);
  adapter->RunHideAnimation();
  ASSERT_TRUE(HideTimer());
  EXPECT_TRUE(HideTimer()->Window);
  EXPECT_FALSE(HasExStyle(dlg, WS_EX_LAYERED)) << "layered mode off";
  EXPECT_FALSE(AnimationInProgress);
}

// ---------------------------------------------------------------- the dialog's picture

TEST_F(DialogEffectsTest, CopyDialogImageMakesTheClientOpaque) {
  Open();
  RECT client{};
  GetClientRect(dlg, &client);
  struct Case {
    const char* what;
    bool border, fromScreen, cornerOpaque;
  } cases[] = {
      {"from the screen", false, true, false},
      {"printed, no border window: all opaque", false, false, true},
      {"printed, border window: the client only", true, false, false},
  };
  for (const Case& c : cases) {
    if (c.border && !adapter->BorderForm) WithBorder();
    TBitmap* cache = adapter->SkinData->CacheBmp.get();
    auto bmp = NewBitmap32(cache->Width(), cache->Height());
    const PixelView px = PixelViewOf(bmp.get());
    for (int32_t y = 0; y < px.Height; ++y)
      for (int32_t x = 0; x < px.Width; ++x) px.Set(x, y, 0);
    CopyDialogImage(adapter, bmp.get(), c.fromScreen);
    const int32_t x = adapter->ClientOffsetX(), y = adapter->ClientOffsetY();
    EXPECT_EQ(px.At(x + 1, y + 1) >> 24, 255u) << c.what;
    EXPECT_EQ(px.At(x + client.right - 1, y + client.bottom - 1) >> 24, 255u) << c.what;
    const bool outside = x + client.right < px.Width || y + client.bottom < px.Height;
    if (outside) {
      EXPECT_EQ(px.At(px.Width - 1, px.Height - 1) >> 24 == 255u, c.cornerOpaque) << c.what;
    }
  }
}

// While the skin changes, the border window's picture takes the dialog's client area from
// the dialog's window DC, placed where the window lies in the picture: its top-left corner
// at (OwnerLeft, OwnerTop). Only the client area is copied, and made opaque.
TEST_F(DialogEffectsTest, SkinChangeCopiesTheClientFromTheWindowIntoTheBorderPicture) {
  Open();
  WithBorder();
  TacBorderForm* border = adapter->BorderForm;
  RECT wr{}, client{};
  GetWindowRect(dlg, &wr);
  GetClientRect(dlg, &client);
  POINT origin{0, 0};
  ClientToScreen(dlg, &origin);
  const int32_t cx = origin.x - wr.left, cy = origin.y - wr.top;
  ASSERT_GT(cx + cy, 0) << "the dialog needs a frame of its own";
  // The window as the screen has it: red frame, blue client (nothing repaints it before the
  // copy: no message is pumped).
  HDC dc = GetWindowDC(dlg);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT all{0, 0, wr.right - wr.left, wr.bottom - wr.top}, inner{cx, cy, cx + client.right, cy + client.bottom};
  FillRect(dc, &all, red);
  FillRect(dc, &inner, blue);
  ReleaseDC(dlg, dc);
  DeleteObject(red);
  DeleteObject(blue);
  GdiFlush();

  adapter->StateFlags |= kSkinChanging;
  border->UpdateBorderWindow(true, 255);
  adapter->StateFlags &= ~kSkinChanging;
  const PixelView px = PixelViewOf(adapter->SkinData->CacheBmp.get());
  const int32_t x0 = border->OwnerLeft() + cx, y0 = border->OwnerTop() + cy;
  ASSERT_LE(x0 + client.right, px.Width);
  ASSERT_LE(y0 + client.bottom, px.Height);
  for (POINT p : {POINT{x0, y0}, POINT{x0 + client.right - 1, y0 + client.bottom - 1},
                  POINT{x0 + client.right / 2, y0 + client.bottom / 2}}) {
    SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
    EXPECT_EQ(px.At(p.x, p.y), 0xFF0000FFu) << "the client, blue and opaque";
  }
  // Just left of and above the client: the skin's frame, not the window's red one.
  EXPECT_NE(px.At(x0 - 1, y0 + 2) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_NE(px.At(x0 + 2, y0 - 1) & 0xFFFFFFu, 0xFF0000u);
}

}  // namespace
}  // namespace qv::skin::test
