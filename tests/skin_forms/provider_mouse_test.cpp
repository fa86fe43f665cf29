// The mouse on a skinned form's frame: real window messages to a shown form that carries a
// provider, and real input for moving by the caption.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "classes/publish.h"
#include "forms/provider/caption/button_hint.h"
#include "forms/provider/skin_provider.h"
#include "forms/provider/menus/system_menu.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "gui/forms/menus.h"
#include "skin_forms/screen_capture.h"
#include "support/message_pump.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

void Pump(DWORD Milliseconds = 0) { qv_test::PumpMessages(Milliseconds); }

LPARAM Pack(POINT p) { return MAKELPARAM(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)); }

class ProviderMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The real cursor, wherever an earlier test left it, must not hover the test's form.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
    InitializeClassLibrary();
    InitSkinEngine();
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  void TearDown() override {
    if (GetCapture()) ReleaseCapture();
    if (form) Free(form);
    Free(manager);
    SkinnedForms().clear();
    Pump();
  }
  // A shown form with a provider.
  void MakeForm(TFormBorderStyle Style, uint32_t Icons, TForm* Made = nullptr) {
    form = Made ? Made : Create<TForm>(Application);
    form->SetBorderStyle(Style);
    form->SetBorderIcons(Icons);
    form->SetBounds(120, 150, 320, 220);
    form->HandleNeeded();
    provider = Create<TsSkinProvider>(form);
    form->Show();
    Pump(50);
    ASSERT_TRUE(Internals(provider).SysMenuStyleRemoved());
    PlaceButtons();
  }
  HWND Wnd() const { return form->Handle(); }
  // The frame painted now: the title bar places the caption buttons.
  void PlaceButtons() {
    Internals(provider).FrameDirty() = true;
    provider->SkinData()->BgDirty = true;
    RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(20);
    ASSERT_FALSE(Internals(provider).ButtonClose().Rect.Empty()) << "the title bar placed no close button";
  }
  POINT Screen(POINT frame) const {
    RECT r;
    GetWindowRect(Wnd(), &r);
    return {r.left + frame.x, r.top + frame.y};
  }
  POINT Centre(const TacCaptionButtonState& b) const {
    return Screen({(b.Rect.Left + b.Rect.Right) / 2, (b.Rect.Top + b.Rect.Bottom) / 2});
  }
  POINT CaptionPoint() const {
    const TacFrameLayout l = provider->Geometry().FrameLayout();
    return Screen({l.WindowWidth / 2, l.InnerFrameExt + l.CaptionHeight(true) / 2});
  }
  LRESULT HitAt(POINT screen) { return SendMessageW(Wnd(), WM_NCHITTEST, 0, Pack(screen)); }
  // The mouse moved to a screen point, as the system tells the form: the hit test, then the
  // move over the frame with its code, or over the client in client coordinates.
  void MoveTo(POINT screen) {
    const LRESULT code = HitAt(screen);
    if (code == HTCLIENT) {
      POINT c = screen;
      ScreenToClient(Wnd(), &c);
      SendMessageW(Wnd(), WM_MOUSEMOVE, 0, Pack(c));
    } else {
      SendMessageW(Wnd(), WM_NCMOUSEMOVE, static_cast<WPARAM>(code), Pack(screen));
    }
  }
  // Press over a point and release over another (screen points), as the system delivers them.
  void Click(POINT down, POINT up) {
    const LRESULT code = HitAt(down);
    // Only buttons are pressed here: a press on the caption would start the system's move loop.
    ASSERT_TRUE(code == HTCLOSE || code == HTMINBUTTON || code == HTMAXBUTTON || code == HTHELP ||
                code >= kTitleButtonCodeBase)
        << code;
    SendMessageW(Wnd(), WM_NCMOUSEMOVE, static_cast<WPARAM>(code), Pack(down));
    SendMessageW(Wnd(), WM_NCLBUTTONDOWN, static_cast<WPARAM>(code), Pack(down));
    if (GetCapture() == Wnd()) {
      POINT c = up;
      ScreenToClient(Wnd(), &c);
      SendMessageW(Wnd(), WM_MOUSEMOVE, MK_LBUTTON, Pack(c));
      SendMessageW(Wnd(), WM_LBUTTONUP, 0, Pack(c));
    } else {
      SendMessageW(Wnd(), WM_NCLBUTTONUP, static_cast<WPARAM>(HitAt(up)), Pack(up));
    }
    Pump(20);
  }

  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
};

TEST_F(ProviderMouseTest, CaptionButtonsAnswerAtTheirNewPlaceBeforeTheFrameIsPainted) {
  // A form sized while hidden gets no frame paint: its hit test still finds the caption
  // buttons at the right end of the new width, not where the last paint put them.
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  const TacRect close = Internals(provider).ButtonClose().Rect;
  const TacRect min = Internals(provider).ButtonMin().Rect;
  form->Hide();
  Pump(20);
  form->SetBounds(120, 150, 420, 220);  // 100 pixels wider
  Pump(20);
  auto at = [&](const TacRect& r, int32_t dx) { return Screen({(r.Left + r.Right) / 2 + dx, (r.Top + r.Bottom) / 2}); };
  EXPECT_EQ(HitAt(at(close, 100)), HTCLOSE);
  EXPECT_EQ(HitAt(at(min, 100)), HTMINBUTTON);
  EXPECT_EQ(HitAt(at(close, 0)), HTCAPTION) << "the close button's old place";
}

// The grip, too: where the frame of the new size has it, not at the bottom right of the
// last paint's picture.
TEST_F(ProviderMouseTest, GripAnswersAtItsNewPlaceBeforeTheFrameIsPainted) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  provider->SetGripMode(gmRightBottom);
  PlaceButtons();
  const int32_t grip = manager->GetOwnMaskIndex("GLOBALINFO", "GRIPIMAGE");
  ASSERT_TRUE(manager->Tables().IsValidImgIndex(grip)) << "the skin has a grip image";
  const TsMaskData& md = manager->Tables().Masks()[static_cast<size_t>(grip)];
  const POINT painted = provider->Geometry().FrameLayout().GripPosition(MaskFrameWidth(md), MaskFrameHeight(md));
  const POINT inGrip{painted.x + 2, painted.y + 2};
  ASSERT_EQ(HitAt(Screen(inGrip)), HTBOTTOMRIGHT);
  form->Hide();
  Pump(20);
  form->SetBounds(120, 150, 420, 280);  // 100 pixels wider, 60 higher
  Pump(20);
  EXPECT_EQ(HitAt(Screen({inGrip.x + 100, inGrip.y + 60})), HTBOTTOMRIGHT);
  EXPECT_EQ(HitAt(Screen(inGrip)), HTCLIENT) << "the grip's old place";
  provider->SetGripMode(gmNone);
}

TEST_F(ProviderMouseTest, HitCodesAndHoverOverTheLiveFrame) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  RECT wr;
  GetWindowRect(Wnd(), &wr);
  struct Row {
    const char* what;
    POINT p;
    LRESULT code;
    int32_t hot;
  };
  const Row rows[] = {
      {"close", Centre(Internals(provider).ButtonClose()), HTCLOSE, HTCLOSE},
      {"maximise", Centre(Internals(provider).ButtonMax()), HTMAXBUTTON, HTMAXBUTTON},
      {"minimise", Centre(Internals(provider).ButtonMin()), HTMINBUTTON, HTMINBUTTON},
      {"caption", CaptionPoint(), HTCAPTION, 0},
      {"close again", Centre(Internals(provider).ButtonClose()), HTCLOSE, HTCLOSE},
      {"client", {(wr.left + wr.right) / 2, (wr.top + wr.bottom) / 2}, HTCLIENT, 0},
      {"left edge", {wr.left, (wr.top + wr.bottom) / 2}, HTLEFT, -1},
      {"bottom-right corner", {wr.right - 1, wr.bottom - 1}, HTBOTTOMRIGHT, -1},
      {"top edge", {(wr.left + wr.right) / 2, wr.top}, HTTOP, -1},
  };
  for (const Row& r : rows) {
    // The hit test only answers; the move that follows it changes the hover.
    const int32_t before = Internals(provider).HotButton();
    EXPECT_EQ(HitAt(r.p), r.code) << r.what;
    EXPECT_EQ(Internals(provider).HotButton(), before) << r.what << ": the hit test changed the hover";
    MoveTo(r.p);
    EXPECT_EQ(Internals(provider).HotButton(), r.hot) << r.what;
  }
  // Hovering moves from one button to the next: only one is hot.
  MoveTo(Centre(Internals(provider).ButtonClose()));
  EXPECT_EQ(Internals(provider).ButtonClose().State, 1);
  MoveTo(Centre(Internals(provider).ButtonMin()));
  EXPECT_EQ(Internals(provider).ButtonClose().State, 0);
  EXPECT_EQ(Internals(provider).ButtonMin().State, 1);
  // Leaving the frame clears it.
  SendMessageW(Wnd(), 0x02A2 /* WM_NCMOUSELEAVE */, 0, 0);
  EXPECT_EQ(Internals(provider).HotButton(), 0);
  EXPECT_EQ(Internals(provider).ButtonMin().State, 0);
}

// The real mouse moving from the client area onto a caption button: the client area's leave
// comes after the button became hot and must not take the hover from the button under the
// resting cursor; leaving the form does.
TEST_F(ProviderMouseTest, HoverStaysWhenTheMouseComesFromTheClient) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  SetWindowPos(Wnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(Wnd());
  Pump(50);
  RECT wr;
  GetWindowRect(Wnd(), &wr);
  const POINT client{(wr.left + wr.right) / 2, (wr.top + wr.bottom) / 2}, button = Centre(Internals(provider).ButtonClose());
  SetCursorPos(client.x, client.y);
  Pump(80);
  for (int i = 1; i <= 4; ++i) {
    SetCursorPos(client.x + (button.x - client.x) * i / 4, client.y + (button.y - client.y) * i / 4);
    Pump(40);
  }
  Pump(150);
  EXPECT_EQ(Internals(provider).HotButton(), HTCLOSE);
  EXPECT_EQ(Internals(provider).ButtonClose().State, 1);
  // Off the form: the hover goes.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
  Pump(150);
  EXPECT_EQ(Internals(provider).HotButton(), 0);
  EXPECT_EQ(Internals(provider).ButtonClose().State, 0);
}

using test_screen::UpperHalfOnScreen;

// What the user sees: the real mouse resting on the close button gives it its hot look on the
// screen, and only it; off the form the button looks as before. The rows compared lie above
// the button's middle, where the cursor is not drawn.

TEST_F(ProviderMouseTest, HotLookOnTheScreenFollowsTheRealMouse) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  SetWindowPos(Wnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(Wnd());
  Pump(80);
  test_screen::PumpPaints();
  const TacRect close = Internals(provider).ButtonClose().Rect, min = Internals(provider).ButtonMin().Rect;
  const std::unique_ptr<TBitmap> normal = test_screen::ScreenShot(Wnd());
  const POINT on = Centre(Internals(provider).ButtonClose());
  SetCursorPos(on.x - 3, on.y);
  Pump(60);
  SetCursorPos(on.x, on.y);
  Pump(150);
  test_screen::PumpPaints();
  const std::unique_ptr<TBitmap> hot = test_screen::ScreenShot(Wnd());
  EXPECT_NE(UpperHalfOnScreen(hot.get(), close), UpperHalfOnScreen(normal.get(), close)) << "no hot look";
  EXPECT_EQ(UpperHalfOnScreen(hot.get(), min), UpperHalfOnScreen(normal.get(), min)) << "another button turned hot";
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
  Pump(150);
  test_screen::PumpPaints();
  const std::unique_ptr<TBitmap> left = test_screen::ScreenShot(Wnd());
  EXPECT_EQ(UpperHalfOnScreen(left.get(), close), UpperHalfOnScreen(normal.get(), close)) << "the hot look stayed";
}

// The buttons the hit test finds are the ones the title bar shows, by the system menu's rules.
TEST_F(ProviderMouseTest, ButtonRulesOfLiveForms) {
  struct Row {
    TFormBorderStyle style;
    uint32_t icons;
  };
  const Row rows[] = {{bsSingle, biSystemMenu | biMinimize},
                      {bsSizeable, biSystemMenu | biMinimize | biMaximize},
                      {bsDialog, biSystemMenu | biMinimize | biMaximize},
                      {bsToolWindow, biSystemMenu},
                      {bsSingle, biSystemMenu | biMaximize | biHelp}};
  for (const Row& r : rows) {
    MakeForm(r.style, r.icons);
    const TacSysMenuRules want = SysMenuRulesFor(r.style, r.icons, false, false, false, true);
    const TacSysMenuRules got = Internals(provider).SysMenuRules();
    EXPECT_EQ(got.VisibleClose, want.VisibleClose) << r.style;
    EXPECT_EQ(got.VisibleMax, want.VisibleMax) << r.style;
    EXPECT_EQ(got.VisibleMin, want.VisibleMin) << r.style;
    EXPECT_EQ(got.EnabledMax, want.EnabledMax) << r.style;
    EXPECT_EQ(got.EnabledMin, want.EnabledMin) << r.style;
    EXPECT_EQ(got.EnabledRestore, want.EnabledRestore) << r.style;
    Free(form);
    form = nullptr;
  }
}

TEST_F(ProviderMouseTest, PressShowsPressedAndCapturesTheMouse) {
  MakeForm(bsSingle, biSystemMenu | biMinimize);
  const POINT p = Centre(Internals(provider).ButtonClose());
  ASSERT_EQ(HitAt(p), HTCLOSE);
  SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HTCLOSE, Pack(p));
  EXPECT_EQ(Internals(provider).ButtonClose().State, 2);
  EXPECT_TRUE(Internals(provider).CaptionButtonDown());
  EXPECT_EQ(GetCapture(), Wnd());
  // Moving off the held button drops the pressed look; back on, it returns.
  POINT off = CaptionPoint(), on = p;
  ScreenToClient(Wnd(), &off);
  ScreenToClient(Wnd(), &on);
  SendMessageW(Wnd(), WM_MOUSEMOVE, MK_LBUTTON, Pack(off));
  EXPECT_EQ(Internals(provider).ButtonClose().State, 0);
  SendMessageW(Wnd(), WM_MOUSEMOVE, MK_LBUTTON, Pack(on));
  EXPECT_EQ(Internals(provider).ButtonClose().State, 2);
  // Another window taking the mouse cancels the press.
  HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SetCapture(other);
  EXPECT_FALSE(Internals(provider).CaptionButtonDown());
  EXPECT_EQ(Internals(provider).ButtonClose().State, 0);
  ReleaseCapture();
  DestroyWindow(other);
  EXPECT_TRUE(IsWindowVisible(Wnd()));
}

class TFormMoves : public TObject {
 public:
  int moves = 0;
  void Move(TObject*, TShiftState, int, int) { ++moves; }
};

// The form hears of every move while a caption button is held, and the press still acts on
// a release over the button: the form's own mouse tracking does not end it.
TEST_F(ProviderMouseTest, HeldButtonLetsTheFormHearTheMoves) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  TFormMoves moves;
  form->OnMouseMove = TMouseMoveEvent(&moves, &TFormMoves::Move);
  const POINT p = Centre(Internals(provider).ButtonMin());
  ASSERT_EQ(HitAt(p), HTMINBUTTON);
  SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HTMINBUTTON, Pack(p));
  ASSERT_TRUE(Internals(provider).CaptionButtonDown());
  POINT off = CaptionPoint(), on = p;
  ScreenToClient(Wnd(), &off);
  ScreenToClient(Wnd(), &on);
  SendMessageW(Wnd(), WM_MOUSEMOVE, MK_LBUTTON, Pack(off));
  EXPECT_EQ(moves.moves, 1);
  EXPECT_EQ(Internals(provider).ButtonMin().State, 0);
  SendMessageW(Wnd(), WM_MOUSEMOVE, MK_LBUTTON, Pack(on));
  EXPECT_EQ(moves.moves, 2);
  EXPECT_EQ(Internals(provider).ButtonMin().State, 2);
  EXPECT_TRUE(Internals(provider).CaptionButtonDown());
  EXPECT_EQ(GetCapture(), Wnd());
  SendMessageW(Wnd(), WM_LBUTTONUP, 0, Pack(on));
  Pump(20);
  EXPECT_TRUE(IsIconic(Wnd()));
  EXPECT_EQ(GetCapture(), nullptr);
}

// The real cursor resting on another caption button than the one held (the moves come from
// elsewhere): looking for the control under the cursor during a move asks the form no hit
// test, so the press stays with the held button.
TEST_F(ProviderMouseTest, HeldButtonKeepsItsPressWhereverTheCursorRests) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  const POINT p = Centre(Internals(provider).ButtonMin());
  ASSERT_EQ(HitAt(p), HTMINBUTTON);
  SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HTMINBUTTON, Pack(p));
  SetCursorPos(Centre(Internals(provider).ButtonClose()).x, Centre(Internals(provider).ButtonClose()).y);
  POINT on = p;
  ScreenToClient(Wnd(), &on);
  SendMessageW(Wnd(), WM_MOUSEMOVE, MK_LBUTTON, Pack(on));
  EXPECT_TRUE(Internals(provider).CaptionButtonDown());
  EXPECT_EQ(Internals(provider).HotButton(), HTMINBUTTON);
  EXPECT_EQ(Internals(provider).ButtonMin().State, 2);
  EXPECT_EQ(Internals(provider).ButtonClose().State, 0);
  SendMessageW(Wnd(), WM_LBUTTONUP, 0, Pack(on));
  Pump(20);
  EXPECT_TRUE(IsIconic(Wnd()));
  EXPECT_TRUE(IsWindowVisible(Wnd()));
}

TEST_F(ProviderMouseTest, CloseButtonClosesTheForm) {
  MakeForm(bsSingle, biSystemMenu | biMinimize);
  ASSERT_EQ(HitAt(Centre(Internals(provider).ButtonClose())), HTCLOSE);
  Click(Centre(Internals(provider).ButtonClose()), Centre(Internals(provider).ButtonClose()));
  EXPECT_FALSE(IsWindowVisible(Wnd()));
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Internals(provider).HotButton(), 0);
  EXPECT_FALSE(Internals(provider).CaptionButtonDown());
}

TEST_F(ProviderMouseTest, MinimiseButtonMinimisesAnotherForm) {
  MakeForm(bsSingle, biSystemMenu | biMinimize);
  Click(Centre(Internals(provider).ButtonMin()), Centre(Internals(provider).ButtonMin()));
  EXPECT_TRUE(IsIconic(Wnd()));
  EXPECT_EQ(Internals(provider).HotButton(), 0);
}

TEST_F(ProviderMouseTest, PressReleasedElsewhereDoesNothing) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  struct Row {
    const char* what;
    TacCaptionButtonState* button;
    bool toNeighbour;  // released over the next button instead of the caption
  };
  const Row rows[] = {
      {"close, released on the caption", &Internals(provider).ButtonClose(), false},
      {"close, released on maximise", &Internals(provider).ButtonClose(), true},
      {"minimise, released on the caption", &Internals(provider).ButtonMin(), false},
      {"maximise, released on minimise", &Internals(provider).ButtonMax(), true},
  };
  for (const Row& r : rows) {
    const POINT up = r.toNeighbour ? Centre(r.button == &Internals(provider).ButtonMax() ? Internals(provider).ButtonMin() : Internals(provider).ButtonMax())
                                   : CaptionPoint();
    Click(Centre(*r.button), up);
    EXPECT_TRUE(IsWindowVisible(Wnd())) << r.what;
    EXPECT_FALSE(IsIconic(Wnd())) << r.what;
    EXPECT_FALSE(IsZoomed(Wnd())) << r.what;
    EXPECT_EQ(r.button->State, 0) << r.what;
    EXPECT_FALSE(Internals(provider).CaptionButtonDown()) << r.what;
    EXPECT_EQ(GetCapture(), nullptr) << r.what;
  }
}

class TFormMouse : public TObject {
 public:
  int ups = 0;
  void Up(TObject*, TMouseButton, TShiftState, int, int) { ++ups; }
};

// A press of ours released elsewhere ends with the provider, except minimise's, whose release
// goes on to the form.
TEST_F(ProviderMouseTest, ReleaseOfMinimiseElsewhereReachesTheForm) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  TFormMouse mouse;
  form->OnMouseUp = TMouseEvent(&mouse, &TFormMouse::Up);
  struct Row {
    const char* what;
    TacCaptionButtonState* button;
    int ups;  // releases the form hears of
  };
  const Row rows[] = {
      {"minimise", &Internals(provider).ButtonMin(), 1},
      {"close", &Internals(provider).ButtonClose(), 0},
      {"maximise", &Internals(provider).ButtonMax(), 0},
  };
  for (const Row& r : rows) {
    mouse.ups = 0;
    Click(Centre(*r.button), CaptionPoint());
    EXPECT_EQ(mouse.ups, r.ups) << r.what;
    EXPECT_FALSE(IsIconic(Wnd())) << r.what;
    EXPECT_TRUE(IsWindowVisible(Wnd())) << r.what;
    EXPECT_FALSE(Internals(provider).CaptionButtonDown()) << r.what;
  }
}

// The provider takes WS_SYSMENU off the window before the system made its system menu: the
// icon it paints still answers as the system menu.
TEST_F(ProviderMouseTest, PaintedIconOfAFormWithoutSystemMenuStyleIsTheSystemMenu) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_EQ(GetWindowLongW(Wnd(), GWL_STYLE) & WS_SYSMENU, 0);
  ASSERT_TRUE(Internals(provider).ShowsIcon());
  const TacRect icon = provider->Geometry().FrameLayout().IconRect();
  ASSERT_FALSE(icon.Empty());
  EXPECT_EQ(HitAt(Screen({(icon.Left + icon.Right) / 2, (icon.Top + icon.Bottom) / 2})), HTSYSMENU);
  EXPECT_EQ(HitAt(Screen({icon.Right + 30, (icon.Top + icon.Bottom) / 2})), HTCAPTION);
}

TEST_F(ProviderMouseTest, ReleasesWithoutAPressDoNothing) {
  MakeForm(bsSingle, biSystemMenu | biMinimize);
  POINT c = Centre(Internals(provider).ButtonClose());
  HitAt(c);
  // A left-button release whose key flags read as the close code (shift + middle button).
  POINT client = c;
  ScreenToClient(Wnd(), &client);
  SendMessageW(Wnd(), WM_LBUTTONUP, MK_SHIFT | MK_MBUTTON, Pack(client));
  SendMessageW(Wnd(), WM_NCLBUTTONUP, HTCLOSE, Pack(c));
  SendMessageW(Wnd(), WM_NCLBUTTONUP, HTMINBUTTON, Pack(Centre(Internals(provider).ButtonMin())));
  Pump(20);
  EXPECT_TRUE(IsWindowVisible(Wnd()));
  EXPECT_FALSE(IsIconic(Wnd()));
}

// Counts the frame's button messages that reach the form itself.
class TFrameClickCountingForm : public TForm {
 public:
  using TForm::TForm;
  int ncUps = 0, ncDowns = 0;
  WPARAM lastDown = 0;
  bool keepDowns = false;  // the system's own move or size loop is not started
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_NCLBUTTONUP) ++ncUps;
    if (m.Msg == WM_NCLBUTTONDOWN) {
      ++ncDowns;
      lastDown = m.WParam;
      if (keepDowns) return;
    }
    TForm::Dispatch(m);
  }
};

// A release on a caption button without a press there: close and help keep it, minimise and
// maximise pass it on.
TEST_F(ProviderMouseTest, StrayReleasesOfCloseAndHelpStayWithTheFrame) {
  auto* counting = Create<TFrameClickCountingForm>(Application);
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize, counting);
  const struct {
    const char* what;
    WPARAM code;
    TacCaptionButtonState* button;
    int reaching;
  } rows[] = {
      {"close", HTCLOSE, &Internals(provider).ButtonClose(), 0},
      {"help", HTHELP, &Internals(provider).ButtonClose(), 0},
      {"minimise", HTMINBUTTON, &Internals(provider).ButtonMin(), 1},
      {"maximise", HTMAXBUTTON, &Internals(provider).ButtonMax(), 1},
  };
  for (const auto& r : rows) {
    counting->ncUps = 0;
    HitAt(Centre(*r.button));
    SendMessageW(Wnd(), WM_NCLBUTTONUP, r.code, Pack(Centre(*r.button)));
    Pump(20);
    EXPECT_EQ(counting->ncUps, r.reaching) << r.what;
    EXPECT_EQ(Internals(provider).HotButton(), 0) << r.what;
    EXPECT_TRUE(IsWindowVisible(Wnd())) << r.what;
    EXPECT_FALSE(IsIconic(Wnd())) << r.what;
    EXPECT_FALSE(IsZoomed(Wnd())) << r.what;
  }
}

// A stray release of maximise on a form that can neither be maximised nor restored stays with
// the frame.
TEST_F(ProviderMouseTest, StrayReleaseOfADisabledMaximiseStaysWithTheFrame) {
  auto* counting = Create<TFrameClickCountingForm>(Application);
  MakeForm(bsSizeable, biSystemMenu | biMinimize, counting);
  ASSERT_FALSE(Internals(provider).SysMenuRules().EnabledMax);
  HitAt(Centre(Internals(provider).ButtonMax()));
  SendMessageW(Wnd(), WM_NCLBUTTONUP, HTMAXBUTTON, Pack(Centre(Internals(provider).ButtonMax())));
  Pump(20);
  EXPECT_EQ(counting->ncUps, 0);
  EXPECT_FALSE(IsZoomed(Wnd()));
}

// With a border window, a press the form gets with the border window's own frame answer
// goes on untouched: no outline move starts from it.
TEST_F(ProviderMouseTest, BorderWindowsFrameAnswerIsPassedOnUntouched) {
  BOOL savedFullDrag = FALSE;
  SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &savedFullDrag, 0);
  SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
  auto* counting = Create<TFrameClickCountingForm>(Application);
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize, counting);
  manager->SetExtendedBorders(true);
  Pump(50);
  provider->SetResizeMode(rmBorder);
  EXPECT_NE(provider->BorderForm(), nullptr);
  RECT before, after;
  GetWindowRect(Wnd(), &before);
  SendMessageW(Wnd(), WM_NCLBUTTONDOWN, 19, Pack(CaptionPoint()));
  EXPECT_EQ(counting->ncDowns, 1);
  EXPECT_EQ(counting->lastDown, 19u);
  EXPECT_NE(GetCapture(), Wnd());
  POINT c{CaptionPoint().x + 30, CaptionPoint().y + 20};
  ScreenToClient(Wnd(), &c);
  SendMessageW(Wnd(), WM_MOUSEMOVE, MK_LBUTTON, Pack(c));
  SendMessageW(Wnd(), WM_LBUTTONUP, 0, Pack(c));
  GetWindowRect(Wnd(), &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  manager->SetExtendedBorders(false);
  SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, savedFullDrag, nullptr, 0);
}

TEST_F(ProviderMouseTest, MaximiseGivesTheWorkAreaPlusTheFrame) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  Click(Centre(Internals(provider).ButtonMax()), Centre(Internals(provider).ButtonMax()));
  ASSERT_TRUE(IsZoomed(Wnd()));
  RECT work, wr;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(Wnd(), &wr);
  const int32_t a = GetSystemMetrics(SM_CXFRAME);
  EXPECT_EQ(wr.left, work.left - a);
  EXPECT_EQ(wr.top, work.top - a);
  EXPECT_EQ(wr.right - wr.left, work.right - work.left + 2 * a);
  EXPECT_EQ(wr.bottom - wr.top, work.bottom - work.top + 2 * a);
  // The same button restores.
  PlaceButtons();
  ASSERT_EQ(HitAt(Centre(Internals(provider).ButtonMax())), HTMAXBUTTON);
  Click(Centre(Internals(provider).ButtonMax()), Centre(Internals(provider).ButtonMax()));
  EXPECT_FALSE(IsZoomed(Wnd()));
  GetWindowRect(Wnd(), &wr);
  EXPECT_EQ(wr.left, 120);
  EXPECT_EQ(wr.right - wr.left, 320);
}

TEST_F(ProviderMouseTest, CaptionDoubleClick) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  SendMessageW(Wnd(), WM_NCLBUTTONDBLCLK, HTCAPTION, Pack(CaptionPoint()));
  EXPECT_TRUE(IsZoomed(Wnd()));
  SendMessageW(Wnd(), WM_NCLBUTTONDBLCLK, HTCAPTION, Pack(CaptionPoint()));
  EXPECT_FALSE(IsZoomed(Wnd()));
  Free(form);
  form = nullptr;

  // A dialog without maximise stays as it is.
  MakeForm(bsDialog, biSystemMenu);
  RECT before, after;
  GetWindowRect(Wnd(), &before);
  SendMessageW(Wnd(), WM_NCLBUTTONDBLCLK, HTCAPTION, Pack(CaptionPoint()));
  Pump(20);
  GetWindowRect(Wnd(), &after);
  EXPECT_FALSE(IsZoomed(Wnd()));
  EXPECT_TRUE(EqualRect(&before, &after));
  EXPECT_TRUE(IsWindowVisible(Wnd()));
}

// Refuses every close.
struct TCloseRefuser : TObject {
  int asked = 0;
  void Query(TObject*, bool& CanClose) {
    ++asked;
    CanClose = false;
  }
};

bool g_menuEnded = false;
VOID CALLBACK EndAnyMenu(HWND, UINT, UINT_PTR, DWORD) {
  g_menuEnded = true;
  EndMenu();
}

TEST_F(ProviderMouseTest, IconDoubleClickWhoseCloseIsRefusedLeavesTheFramePainting) {
  manager->SetSkinnedPopups(false);
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  TCloseRefuser refuser;
  form->OnCloseQuery = TCloseQueryEvent(&refuser, &TCloseRefuser::Query);
  ASSERT_FALSE(provider->SkinData()->HeldBack());
  // The double click alone.
  SendMessageW(Wnd(), WM_NCLBUTTONDBLCLK, HTSYSMENU, Pack(CaptionPoint()));
  EXPECT_EQ(refuser.asked, 1);
  EXPECT_TRUE(IsWindowVisible(Wnd()));
  EXPECT_FALSE(provider->SkinData()->HeldBack()) << "the frame stopped painting after a refused close";
  // The double click arriving while the first press waits: its menu is dropped and the
  // frame paints again. (Should a menu open anyway, a timer ends it.)
  g_menuEnded = false;
  const UINT_PTR guard = SetTimer(nullptr, 0, 1500, &EndAnyMenu);
  PostMessageW(Wnd(), WM_NCLBUTTONDBLCLK, HTSYSMENU, Pack(CaptionPoint()));
  SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HTSYSMENU, Pack(CaptionPoint()));
  KillTimer(nullptr, guard);
  EXPECT_EQ(refuser.asked, 2);
  EXPECT_FALSE(g_menuEnded) << "the icon's menu opened after the double click";
  EXPECT_FALSE(provider->SkinData()->HeldBack());
  form->OnCloseQuery = TCloseQueryEvent();
}

TEST_F(ProviderMouseTest, ScreenSnapToTheWorkAreaEdges) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  auto leftAfterMoveTo = [&](int x) {
    SetWindowPos(Wnd(), nullptr, x, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r;
    GetWindowRect(Wnd(), &r);
    return r.left;
  };
  EXPECT_EQ(leftAfterMoveTo(work.left + 7), work.left + 7);  // snapping is off by default
  provider->SetScreenSnap(true);
  EXPECT_EQ(leftAfterMoveTo(work.left + 7), work.left);
  EXPECT_EQ(leftAfterMoveTo(work.left + 10), work.left + 10);
  // The right edge: 7 pixels short of the work area's right end.
  EXPECT_EQ(leftAfterMoveTo(work.right - 320 - 7), work.right - 320);
  // The top edge.
  SetWindowPos(Wnd(), nullptr, 300, work.top + 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT r;
  GetWindowRect(Wnd(), &r);
  EXPECT_EQ(r.top, work.top);
}

class TTitleClicks : public TObject {
 public:
  int downs = 0, ups = 0;
  POINT downAt{}, upAt{};
  void Down(TObject*, TMouseButton, TShiftState, int X, int Y) {
    ++downs;
    downAt = {X, Y};
  }
  void Up(TObject*, TMouseButton, TShiftState, int X, int Y) {
    ++ups;
    upAt = {X, Y};
  }
};

TEST_F(ProviderMouseTest, TitleButtonHintAndClick) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  TTitleClicks clicks;
  auto* b = static_cast<TsTitleButton*>(provider->TitleButtons()->Add());
  b->SetHint("Neu laden");
  b->OnMouseDown = TMouseEvent(&clicks, &TTitleClicks::Down);
  b->OnMouseUp = TMouseEvent(&clicks, &TTitleClicks::Up);
  PlaceButtons();
  ASSERT_FALSE(b->State.Rect.Empty());
  EXPECT_LT(b->State.Rect.Right, Internals(provider).ButtonMin().Rect.Left);
  const POINT p = Screen({b->State.Rect.Left + 10, b->State.Rect.Top + 5});

  EXPECT_EQ(HitAt(p), kTitleButtonCodeBase);
  EXPECT_EQ(b->HintWindow, nullptr) << "the hit test showed the hint";
  MoveTo(p);
  auto* hint = dynamic_cast<TacButtonHint*>(b->HintWindow.get());
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(IsWindowVisible(hint->Handle()));
  EXPECT_EQ(hint->Text(), "Neu laden");
  MoveTo(CaptionPoint());
  EXPECT_EQ(b->HintWindow, nullptr);

  Click(p, CaptionPoint());
  EXPECT_EQ(clicks.downs, 1);
  EXPECT_EQ(clicks.ups, 0);
  Click(p, p);
  EXPECT_EQ(clicks.downs, 2);
  EXPECT_EQ(clicks.ups, 1);
  // The title button hears of the press and the release at the screen point.
  EXPECT_EQ(clicks.downAt.x, p.x);
  EXPECT_EQ(clicks.downAt.y, p.y);
  EXPECT_EQ(clicks.upAt.x, p.x);
  EXPECT_EQ(clicks.upAt.y, p.y);
  EXPECT_EQ(b->HintWindow, nullptr);

  // A disabled title button is caption.
  b->SetEnabled(false);
  EXPECT_EQ(HitAt(p), HTCAPTION);
}

class TExtHitProbe : public TObject {
 public:
  int asked = 0;
  void HitTest(TObject*, int& HitCode, int, int) {
    ++asked;
    HitCode = HTBORDER;
  }
};

// The extended hit test is the border window's (its own test); the form's window answers
// from its frame alone.
TEST_F(ProviderMouseTest, FormHitTestLeavesTheExtendedHitTestToTheBorderWindow) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_EQ(provider->BorderForm(), nullptr);
  TExtHitProbe probe;
  provider->OnExtHitTest = TacNCHitTest(&probe, &TExtHitProbe::HitTest);
  EXPECT_EQ(HitAt(Centre(Internals(provider).ButtonClose())), HTCLOSE);
  EXPECT_EQ(HitAt(Centre(Internals(provider).ButtonMin())), HTMINBUTTON);
  EXPECT_EQ(probe.asked, 0);
}

// Stands in for the skinned system menu: counts its pop-ups and closes each at once.
class TMenuProbe : public TObject {
 public:
  int popups = 0;
  void Popped(TObject*) {
    ++popups;
    SetTimer(nullptr, 0, 50, &CloseMenu);
  }
  static void CALLBACK CloseMenu(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    EndMenu();
  }
};

TEST_F(ProviderMouseTest, SystemMenuOpensFromTheIconAndTheCaption) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  TMenuProbe probe;
  // The provider's own skinned system menu.
  TPopupMenu* menu = provider->SystemMenu;
  ASSERT_NE(menu, nullptr);
  menu->OnPopup = TNotifyEvent(&probe, &TMenuProbe::Popped);

  EXPECT_EQ(SendMessageW(Wnd(), WM_NCRBUTTONDOWN, HTCAPTION, Pack(CaptionPoint())), 0);
  SendMessageW(Wnd(), WM_NCRBUTTONUP, HTCAPTION, Pack(CaptionPoint()));
  EXPECT_EQ(probe.popups, 1);
  // Not over a caption button.
  SendMessageW(Wnd(), WM_NCRBUTTONUP, HTCLOSE, Pack(Centre(Internals(provider).ButtonClose())));
  EXPECT_EQ(probe.popups, 1);
  // A click on the icon.
  const TacRect icon = Internals(provider).HitFrame().IconRect;
  ASSERT_FALSE(icon.Empty());
  const POINT p = Screen({(icon.Left + icon.Right) / 2, (icon.Top + icon.Bottom) / 2});
  ASSERT_EQ(HitAt(p), HTSYSMENU);
  SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HTSYSMENU, Pack(p));
  EXPECT_EQ(probe.popups, 2);
  // A double click on the icon closes the form.
  SendMessageW(Wnd(), WM_NCLBUTTONDBLCLK, HTSYSMENU, Pack(p));
  EXPECT_FALSE(IsWindowVisible(Wnd()));
}

class OutlineDragTest : public ProviderMouseTest {
 protected:
  void SetUp() override {
    ProviderMouseTest::SetUp();
    SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &savedFullDrag, 0);
    SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
  }
  void TearDown() override {
    SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, savedFullDrag, nullptr, 0);
    ProviderMouseTest::TearDown();
  }
  // Press at a screen point with the given hit code, move by (dx, dy), release.
  void Drag(POINT from, WPARAM code, int dx, int dy) {
    SendMessageW(Wnd(), WM_NCLBUTTONDOWN, code, Pack(from));
    ASSERT_EQ(GetCapture(), Wnd());
    for (int i = 1; i <= 2; ++i) {
      POINT c{from.x + dx * i / 2, from.y + dy * i / 2};
      ScreenToClient(Wnd(), &c);
      SendMessageW(Wnd(), WM_MOUSEMOVE, MK_LBUTTON, Pack(c));
    }
    RECT r;
    GetWindowRect(Wnd(), &r);
    EXPECT_EQ(r.left, before.left) << "the form waits for the release";
    POINT c{from.x + dx, from.y + dy};
    ScreenToClient(Wnd(), &c);
    SendMessageW(Wnd(), WM_LBUTTONUP, 0, Pack(c));
    EXPECT_EQ(GetCapture(), nullptr);
  }
  BOOL savedFullDrag = FALSE;
  RECT before{};
};

// With dragging of full windows switched off in the system, moving and sizing are the
// system's own: the press goes on to the form and no outline starts.
TEST_F(OutlineDragTest, FullWindowDraggingOffLeavesMovingToTheSystem) {
  auto* counting = Create<TFrameClickCountingForm>(Application);
  counting->keepDowns = true;
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize, counting);
  provider->SetResizeMode(rmBorder);
  GetWindowRect(Wnd(), &before);
  const struct {
    const char* what;
    BOOL fullDrag;
    WPARAM code;
    POINT at;
    int reaching;
  } rows[] = {
      {"caption, full dragging on", TRUE, HTCAPTION, CaptionPoint(), 0},
      {"caption, full dragging off", FALSE, HTCAPTION, CaptionPoint(), 1},
      {"edge, full dragging off", FALSE, HTBOTTOMRIGHT, {before.right - 1, before.bottom - 1}, 1},
  };
  for (const auto& r : rows) {
    SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, r.fullDrag, nullptr, 0);
    counting->ncDowns = 0;
    SendMessageW(Wnd(), WM_NCLBUTTONDOWN, r.code, Pack(r.at));
    EXPECT_EQ(counting->ncDowns, r.reaching) << r.what;
    EXPECT_EQ(GetCapture() == Wnd(), r.reaching == 0) << r.what << ": the outline holds the mouse";
    SendMessageW(Wnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    if (GetCapture()) ReleaseCapture();
  }
}

TEST_F(OutlineDragTest, MoveAndSizeFollowTheOutline) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  provider->SetResizeMode(rmBorder);
  GetWindowRect(Wnd(), &before);
  Drag(CaptionPoint(), HTCAPTION, 40, 30);
  RECT r;
  GetWindowRect(Wnd(), &r);
  EXPECT_EQ(r.left, before.left + 40);
  EXPECT_EQ(r.top, before.top + 30);
  EXPECT_EQ(r.right - r.left, 320);

  GetWindowRect(Wnd(), &before);
  Drag({before.right - 1, before.bottom - 1}, HTBOTTOMRIGHT, 25, 15);
  GetWindowRect(Wnd(), &r);
  EXPECT_EQ(r.left, before.left);
  EXPECT_EQ(r.right - r.left, 345);
  EXPECT_EQ(r.bottom - r.top, 235);

  // The left edge dragged past the right one stops at the smallest width.
  GetWindowRect(Wnd(), &before);
  Drag({before.left, (before.top + before.bottom) / 2}, HTLEFT, 1000, 0);
  GetWindowRect(Wnd(), &r);
  EXPECT_EQ(r.right, before.right);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
}

TEST_F(OutlineDragTest, PressOnAnotherFramePartMovesTheOutline) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  provider->SetResizeMode(rmBorder);
  GetWindowRect(Wnd(), &before);
  // A part of the frame that is neither caption nor sizing edge (HTBORDER) moves the form.
  Drag({before.left + 1, (before.top + before.bottom) / 2}, HTBORDER, 30, 20);
  RECT r;
  GetWindowRect(Wnd(), &r);
  EXPECT_EQ(r.left, before.left + 30);
  EXPECT_EQ(r.top, before.top + 20);
  EXPECT_EQ(r.right - r.left, before.right - before.left);
}

TEST_F(OutlineDragTest, EscapeCancels) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  provider->SetResizeMode(rmBorder);
  GetWindowRect(Wnd(), &before);
  SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HTCAPTION, Pack(CaptionPoint()));
  POINT c{CaptionPoint().x + 50, CaptionPoint().y + 50};
  ScreenToClient(Wnd(), &c);
  SendMessageW(Wnd(), WM_MOUSEMOVE, MK_LBUTTON, Pack(c));
  SendMessageW(Wnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessageW(Wnd(), WM_LBUTTONUP, 0, Pack(c));
  RECT r;
  GetWindowRect(Wnd(), &r);
  EXPECT_TRUE(EqualRect(&r, &before));
}

TEST_F(OutlineDragTest, SizeFromTheSystemMenuDragsTheOutline) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  provider->SetResizeMode(rmBorder);
  GetWindowRect(Wnd(), &before);
  SetCursorPos(before.right - 1, before.bottom - 1);
  // Should the system's own sizing loop run instead, Escape ends it.
  PostMessageW(Wnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  SendMessageW(Wnd(), WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, 0);
  EXPECT_EQ(GetCapture(), Wnd()) << "the outline drag holds the mouse";
  MSG m;
  while (PeekMessageW(&m, Wnd(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
  }
  POINT c{before.right - 1 + 30, before.bottom - 1 + 20};
  ScreenToClient(Wnd(), &c);
  SendMessageW(Wnd(), WM_MOUSEMOVE, MK_LBUTTON, Pack(c));
  SendMessageW(Wnd(), WM_LBUTTONUP, 0, Pack(c));
  RECT r;
  GetWindowRect(Wnd(), &r);
  EXPECT_EQ(r.left, before.left);
  EXPECT_EQ(r.right - r.left, 350);
  EXPECT_EQ(r.bottom - r.top, 240);
}

// Real input from another thread while this thread runs the system's move loop.
TEST_F(ProviderMouseTest, MovingByTheCaptionMovesTheForm) {
  MakeForm(bsSingle, biSystemMenu | biMinimize);
  // Real input reaches whatever window lies under the cursor: this form stays on top, away
  // from the other tests' windows.
  SetWindowPos(Wnd(), HWND_TOPMOST, 880, 700, 0, 0, SWP_NOSIZE);
  SetForegroundWindow(Wnd());
  Pump(50);
  RECT before;
  GetWindowRect(Wnd(), &before);
  const POINT start = CaptionPoint();
  ASSERT_EQ(HitAt(start), HTCAPTION);
  std::atomic<bool> done{false}, back{false};
  std::thread mouse([&] {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    auto send = [&](int x, int y, DWORD flags) {
      INPUT in{};
      in.type = INPUT_MOUSE;
      in.mi.dx = x * 65535 / (sw - 1);
      in.mi.dy = y * 65535 / (sh - 1);
      in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
      SendInput(1, &in, sizeof(in));
      Sleep(40);
    };
    send(start.x, start.y, 0);
    send(start.x, start.y, MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 5; ++i) send(start.x + 8 * i, start.y + 6 * i, 0);
    send(start.x + 40, start.y + 30, MOUSEEVENTF_LEFTUP);
    Sleep(100);
    done = true;
    // Should the release have gone astray, the system's move loop would wait for it for
    // ever: end it after a while, and the test fails on the position instead of hanging.
    for (int i = 0; i < 300 && !back; ++i) Sleep(10);
    if (!back) {
      send(start.x + 40, start.y + 30, MOUSEEVENTF_LEFTUP);
      INPUT key[2]{};
      key[0].type = key[1].type = INPUT_KEYBOARD;
      key[0].ki.wVk = key[1].ki.wVk = VK_ESCAPE;
      key[1].ki.dwFlags = KEYEVENTF_KEYUP;
      SendInput(2, key, sizeof(INPUT));
      PostMessageW(Wnd(), WM_CANCELMODE, 0, 0);
    }
  });
  while (!done) Pump(10);
  back = true;
  mouse.join();
  Pump(50);
  RECT after;
  GetWindowRect(Wnd(), &after);
  EXPECT_EQ(after.left - before.left, 40);
  EXPECT_EQ(after.top - before.top, 30);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
}

}  // namespace
}  // namespace qv::skin
