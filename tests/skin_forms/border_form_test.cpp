// The layered border window of extended borders: its shadow picture, and a shown skinned form with the manager's ExtendedBorders on, driven by real window
// messages (geometry against the loaded skin's values, region, hit codes, cursors, input
// forwarded to the form, the shadow passing clicks through, edge double-clicks).
#include "forms/border/border_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "forms/animations/animation_hook_tables.h"
#include "forms/animations/form_animations.h"
#include "forms/frame/frame_shadow.h"
#include "forms/provider/skin_provider.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gdi/manager/skin_change_freeze.h"
#include "gui/forms/forms.h"
#include "gui/controls/size_constraints.h"
#include "skin_forms/screen_capture.h"
#include "support/message_pump.h"
#include "support/proc_in_front.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

void Pump(DWORD Milliseconds = 0) { qv_test::PumpMessages(Milliseconds); }

LPARAM Pack(POINT p) { return MAKELPARAM(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)); }

TEST(BorderShadow, ShadowOutsideTheFrameAndUnderItsHoles) {
  auto cache = std::make_shared<TacSkinImage>(12, 10, 0x00112233u);
  cache->At(2, 2) = kHoleColor;  // a transparent frame corner
  // The template reaches one pixel under the frame, as the skin's frame offset makes it.
  TacSkinImage shadow(8, 8, 0x80000000u);
  const TacRect frame{2, 2, 10, 8};
  PaintExtendedShadow(cache->View(), frame, &shadow, TacRect{3, 3, 3, 3});
  EXPECT_EQ(cache->At(0, 0), 0x80000000u) << "the shadow band takes the template";
  EXPECT_EQ(cache->At(11, 9), 0x80000000u);
  EXPECT_EQ(cache->At(2, 2), 0x80000000u) << "a hole of the frame shows the shadow under it";
  EXPECT_EQ(cache->At(5, 5), 0xFF112233u) << "the frame itself is opaque";
  EXPECT_EQ(cache->At(9, 7), 0xFF112233u);

  // Without a template the band is transparent.
  auto plain = std::make_shared<TacSkinImage>(12, 10, 0xFFFFFFFFu);
  PaintExtendedShadow(plain->View(), frame, nullptr, TacRect{2, 2, 2, 2});
  EXPECT_EQ(plain->At(0, 0), 0u);
  EXPECT_EQ(plain->At(5, 5), 0xFFFFFFFFu);
}

// ---------------------------------------------------------------- a live form

// A window of our own class that counts the left-button presses it gets.
struct Probe {
  static LRESULT CALLBACK Proc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
    if (Msg == WM_LBUTTONDOWN) {
      ++presses;
      last = {static_cast<short>(LOWORD(L)), static_cast<short>(HIWORD(L))};
      return 0;
    }
    return DefWindowProcW(Wnd, Msg, W, L);
  }
  static HWND Make(RECT r) {
    static bool registered = false;
    if (!registered) {
      WNDCLASSW c{};
      c.lpfnWndProc = &Proc;
      c.hInstance = GetModuleHandleW(nullptr);
      c.lpszClassName = L"QuorvelBorderProbe";
      c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      RegisterClassW(&c);
      registered = true;
    }
    presses = 0;
    return CreateWindowExW(WS_EX_TOOLWINDOW, L"QuorvelBorderProbe", L"", WS_POPUP | WS_VISIBLE, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  static inline int presses = 0;
  static inline POINT last{};
};

class BorderFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
    InitializeClassLibrary();
    InitSkinEngine();
    savedLayered_ = LayeredWindowsSource();
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
    ASSERT_TRUE(LayeredWindowsAvailable());
  }
  void TearDown() override {
    if (GetCapture()) ReleaseCapture();
    if (form) Free(form);
    Free(manager);
    if (probe) DestroyWindow(probe);
    SkinnedForms().clear();
    LayeredWindowsSource() = savedLayered_;
    Pump();
  }
  // A shown form with a provider; the manager's extended borders then switched on.
  void MakeForm(TFormBorderStyle Style, uint32_t Icons, bool Extended = true) {
    form = Create<TForm>(Application);
    form->SetBorderStyle(Style);
    form->SetBorderIcons(Icons);
    form->SetBounds(200, 180, 320, 220);
    form->HandleNeeded();
    provider = Create<TsSkinProvider>(form);
    form->Show();
    Pump(50);
    if (Extended && manager->ExtendedBorders()) {
      // A form shown while the borders are on: what its show does.
      provider->Commands().SyncBorderWindow(true);
    } else if (Extended) {
      manager->SetExtendedBorders(true);
    }
    Pump(50);
  }
  HWND Border() const { return provider->BorderForm() ? provider->BorderForm()->Handle() : nullptr; }
  RECT BorderRect() const {
    RECT r{};
    GetWindowRect(Border(), &r);
    return r;
  }
  POINT ToScreen(POINT local) const {
    const RECT r = BorderRect();
    return {r.left + local.x, r.top + local.y};
  }
  int32_t HitAt(POINT local) {
    TMessage m{WM_NCHITTEST, 0, Pack(ToScreen(local)), 0};
    return provider->BorderForm()->HitTest(m);
  }
  TacRect Shadow() const { return manager->ShadowMargins(); }
  int32_t SystemFrame() const {
    return GetSystemMetrics((GetWindowLongW(form->Handle(), GWL_STYLE) & WS_THICKFRAME) ? SM_CXFRAME : SM_CXDLGFRAME);
  }
  POINT Centre(const TacRect& r) const { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
  HWND probe = nullptr;

 private:
  TLayeredWindowsSource savedLayered_ = nullptr;
};

TEST_F(BorderFormTest, LayeredNonActivatingWindowOwnedByTheForm) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(provider->BorderForm(), nullptr);
  HWND b = Border();
  ASSERT_TRUE(IsWindow(b));
  EXPECT_TRUE(IsWindowVisible(b));
  const LONG ex = GetWindowLongW(b, GWL_EXSTYLE);
  EXPECT_TRUE(ex & WS_EX_LAYERED);
  EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
  EXPECT_EQ(GetWindow(b, GW_OWNER), form->Handle());
  EXPECT_EQ(provider->BorderForm()->BorderWnd->Tag(), -98);
  // Next to its owner in the z-order.
  EXPECT_TRUE(GetWindow(b, GW_HWNDNEXT) == form->Handle() || GetWindow(form->Handle(), GW_HWNDNEXT) == b);
  // A click does not activate it; the form stays the active window.
  SetForegroundWindow(form->Handle());
  Pump(20);
  EXPECT_EQ(SendMessageW(b, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(form->Handle()),
                         MAKELPARAM(HTCAPTION, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
  Pump(20);
  EXPECT_NE(GetActiveWindow(), b);
}

// The grip answers where the frame paint puts it: at the bottom right of the border
// window's picture, not the form's height measured from the picture's top, also when the
// picture was dropped.
TEST_F(BorderFormTest, GripAnswersWhereItIsPainted) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  provider->SetGripMode(gmRightBottom);
  Internals(provider).FrameDirty() = true;
  provider->SkinData()->BgDirty = true;
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump(30);
  const int32_t grip = manager->GetOwnMaskIndex("GLOBALINFO", "GRIPIMAGE");
  ASSERT_TRUE(manager->Tables().IsValidImgIndex(grip)) << "the skin has a grip image";
  const TsMaskData& md = manager->Tables().Masks()[static_cast<size_t>(grip)];
  TBitmap* cache = provider->SkinData()->CacheBmp.get();
  ASSERT_NE(cache, nullptr);
  const TacFrameLayout l = provider->Geometry().FrameLayout();
  ASSERT_EQ(l.TitleWidth(), cache->Width());
  ASSERT_EQ(l.CacheHeight(), cache->Height());
  const POINT painted = l.GripPosition(MaskFrameWidth(md), MaskFrameHeight(md));
  EXPECT_EQ(HitAt({painted.x + 1, painted.y + 1}), HTBOTTOMRIGHT);
  EXPECT_NE(HitAt({painted.x + 1, painted.y - 3}), HTBOTTOMRIGHT) << "the client above the grip started sizing";
  // A form that is hidden or minimised drops its picture; its grip stays where the next
  // paint puts it.
  cache->SetSize(0, 0);
  EXPECT_EQ(HitAt({painted.x + 1, painted.y + 1}), HTBOTTOMRIGHT) << "without the picture";
  EXPECT_NE(HitAt({painted.x + 1, painted.y - 3}), HTBOTTOMRIGHT) << "without the picture, above the grip";
  provider->SetGripMode(gmNone);
}

// The border window surrounds the form by the skin's frame, title and shadow.
TEST_F(BorderFormTest, SurroundsTheFormByTheSkinsMargins) {
  for (TFormBorderStyle style : {bsSizeable, bsSingle}) {
    SCOPED_TRACE(style == bsSizeable ? "sizeable" : "single");
    MakeForm(style, biSystemMenu | biMinimize);
    ASSERT_NE(Border(), nullptr);
    const TsSkinData& d = manager->Tables().SkinData;
    const int32_t bw = d.FrameBorderWidth, title = d.FrameTitleHeight;
    const int32_t fw = SystemFrame(), caption = GetSystemMetrics(SM_CYCAPTION);
    const TacRect s = Shadow();
    RECT fr{};
    GetWindowRect(form->Handle(), &fr);
    const RECT br = BorderRect();
    EXPECT_EQ(fr.left - br.left, bw + s.Left - fw);
    EXPECT_EQ(fr.top - br.top, s.Top + title - fw - caption);
    EXPECT_EQ(br.right - br.left, (fr.right - fr.left) + 2 * (bw - fw) + s.Left + s.Right);
    EXPECT_EQ(br.bottom - br.top, (fr.bottom - fr.top) + (bw - fw) + (title - caption - fw) + s.Top + s.Bottom);
    EXPECT_EQ(provider->BorderForm()->OwnerLeft(), fr.left - br.left);
    EXPECT_EQ(provider->BorderForm()->OwnerTop(), fr.top - br.top);

    // The region has a hole exactly over the form's client area.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(Border(), rgn), ERROR);
    POINT client{0, 0};
    ClientToScreen(form->Handle(), &client);
    const POINT hole{client.x - br.left, client.y - br.top};
    EXPECT_FALSE(PtInRegion(rgn, hole.x, hole.y)) << "the client's top-left";
    EXPECT_FALSE(PtInRegion(rgn, hole.x + 50, hole.y + 50));
    EXPECT_TRUE(PtInRegion(rgn, hole.x - 1, hole.y + 50)) << "the frame left of the client";
    EXPECT_TRUE(PtInRegion(rgn, hole.x + 50, hole.y - 1)) << "the title above the client";
    DeleteObject(rgn);
    Free(form);
    form = nullptr;
    Pump(20);
  }
}

// What the user sees: around the form the border window shows the frame picture (its opaque
// pixels as painted, title and sides), and through its hole the form's own client area.
TEST_F(BorderFormTest, ScreenShowsTheFramePictureAroundTheFormsClient) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  constexpr TColor kClient = 0x00306090;
  form->SetColor(kClient);
  SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  provider->BorderForm()->UpdateBorderWindow(true, 255);
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(50);
  TBitmap* cache = provider->BorderForm()->SkinData->CacheBmp.get();
  ASSERT_NE(cache, nullptr);
  auto shot = test_screen::ScreenShot(Border());
  ASSERT_EQ(shot->Width(), cache->Width());
  const PixelView picture = PixelViewOf(cache);
  const TacRect s = Shadow();
  POINT client{0, 0};
  ClientToScreen(form->Handle(), &client);
  const RECT br = BorderRect();
  const POINT hole{client.x - br.left, client.y - br.top};
  // Rows through the title and through the left side of the frame.
  int compared = 0, equal = 0;
  auto compareRow = [&](int y, int from, int to) {
    for (int x = from; x < to; ++x) {
      const uint32_t p = picture.At(x, y);
      if ((p >> 24) != 255) continue;
      ++compared;
      if (test_screen::ShotPixel(shot.get(), x, y) == RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)) ++equal;
    }
  };
  compareRow((s.Top + hole.y) / 2, s.Left, cache->Width() - s.Right);
  compareRow(hole.y + 40, s.Left, hole.x);
  ASSERT_GT(compared, 50);
  EXPECT_EQ(equal, compared);
  // Through the hole the form's own window shows (painted in the skin's form colour).
  const POINT inside{client.x + 60, client.y + 60};
  EXPECT_EQ(WindowFromPoint(inside), form->Handle());
  const int formSection = manager->GetSkinIndex("FORM");
  ASSERT_GE(formSection, 0);
  EXPECT_EQ(test_screen::ShotPixel(shot.get(), hole.x + 60, hole.y + 60),
            COLORREF(SkinColorToRGB(manager->Tables().Sections()[size_t(formSection)].Color)));
}

// Stands in for the border window's own procedure to see which messages reach it.
struct SavedProcSpy : TObject {
  TWndMethod Next;
  int HitTests = 0;
  void Proc(TMessage& Message) {
    if (Message.Msg == WM_NCHITTEST) ++HitTests;
    Next(Message);
  }
};

TEST_F(BorderFormTest, ShadowHitTestPassesThroughTheOwnProcedureAndStaysTransparent) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  const RECT br = BorderRect();
  const int32_t w = br.right - br.left, h = br.bottom - br.top;
  TacBorderForm* b = provider->BorderForm();
  SavedProcSpy spy;
  spy.Next = b->WindowHook()->Saved();
  b->WindowHook()->ChainBehind(TWndMethod(&spy, &SavedProcSpy::Proc));
  const LRESULT shadow = SendMessageW(Border(), WM_NCHITTEST, 0, Pack(ToScreen({1, h / 2})));
  const int shadowCalls = spy.HitTests;
  const LRESULT frame = SendMessageW(Border(), WM_NCHITTEST, 0, Pack(ToScreen({w / 2, h / 2})));
  b->WindowHook()->ChainBehind(spy.Next);
  EXPECT_EQ(shadow, HTTRANSPARENT);
  EXPECT_EQ(shadowCalls, 1);
  EXPECT_EQ(frame, 19);
  EXPECT_EQ(spy.HitTests, 1) << "inside the frame the answer is the border's own";
}

TEST_F(BorderFormTest, HitCodesOfTheLiveFrame) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  const TacRect s = Shadow();
  ASSERT_GT(s.Left, 2);
  const RECT br = BorderRect();
  const int32_t w = br.right - br.left, h = br.bottom - br.top, fw = SystemFrame();
  ASSERT_FALSE(Internals(provider).ButtonClose().Rect.Empty());
  struct Row {
    const char* what;
    POINT p;
    int32_t code;
  } rows[] = {
      {"close", Centre(Internals(provider).ButtonClose().Rect), HTCLOSE},
      {"maximise", Centre(Internals(provider).ButtonMax().Rect), HTMAXBUTTON},
      {"minimise", Centre(Internals(provider).ButtonMin().Rect), HTMINBUTTON},
      {"icon", Centre(Internals(provider).HitFrame().IconRect), HTSYSMENU},
      {"caption", {w / 2, s.Top + fw + 4}, HTCAPTION},
      {"left", {s.Left + 1, h / 2}, HTLEFT},
      {"right", {w - s.Right - 1, h / 2}, HTRIGHT},
      {"top", {w / 2, s.Top + 1}, HTTOP},
      {"bottom", {w / 2, h - s.Bottom - 1}, HTBOTTOM},
      {"top-left", {s.Left + 1, s.Top + 1}, HTTOPLEFT},
      {"bottom-right", {w - s.Right - 1, h - s.Bottom - 1}, HTBOTTOMRIGHT},
  };
  for (const Row& r : rows) EXPECT_EQ(HitAt(r.p), r.code) << r.what;
  // The window's own answer: transparent over the shadow, its frame code elsewhere.
  EXPECT_EQ(SendMessageW(Border(), WM_NCHITTEST, 0, Pack(ToScreen({1, h / 2}))), HTTRANSPARENT);
  EXPECT_EQ(SendMessageW(Border(), WM_NCHITTEST, 0, Pack(ToScreen({w / 2, s.Top + fw + 4}))), 19);
  // The hit test only answers; moving onto a button makes it the hot one.
  auto moveTo = [&](POINT local) {
    SendMessageW(Border(), WM_NCMOUSEMOVE, SendMessageW(Border(), WM_NCHITTEST, 0, Pack(ToScreen(local))),
                 Pack(ToScreen(local)));
  };
  HitAt(Centre(Internals(provider).ButtonClose().Rect));
  EXPECT_EQ(Internals(provider).HotButton(), 0) << "the hit test changed the hover";
  moveTo(Centre(Internals(provider).ButtonClose().Rect));
  EXPECT_EQ(Internals(provider).HotButton(), HTCLOSE);
  HitAt({w / 2, s.Top + fw + 4});
  EXPECT_EQ(Internals(provider).HotButton(), HTCLOSE) << "the hit test changed the hover";
  moveTo({w / 2, s.Top + fw + 4});
  EXPECT_EQ(Internals(provider).HotButton(), 0);
}

// Through the border window: the real mouse resting on its close button shows the button's
// hot look in the border window on the screen; off the form the look goes again. The rows
// compared lie above the button's middle, where the cursor is not drawn.
TEST_F(BorderFormTest, HotLookOnTheScreenFollowsTheRealMouse) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(form->Handle());
  Pump(80);
  provider->Commands().SyncBorderWindow(true);
  Pump(50);
  test_screen::PumpPaints();
  const TacRect close = Internals(provider).ButtonClose().Rect, min = Internals(provider).ButtonMin().Rect;
  auto upperHalf = [](TBitmap* shot, const TacRect& r) {
    std::vector<COLORREF> px;
    for (int y = r.Top + 1; y < (r.Top + r.Bottom) / 2 - 2; ++y)
      for (int x = r.Left + 1; x < r.Right - 1; ++x) px.push_back(test_screen::ShotPixel(shot, x, y));
    return px;
  };
  const std::unique_ptr<TBitmap> normal = test_screen::ScreenShot(Border());
  const POINT on = ToScreen(Centre(close));
  ASSERT_EQ(WindowFromPoint(on), Border());
  SetCursorPos(on.x - 3, on.y);
  Pump(60);
  SetCursorPos(on.x, on.y);
  Pump(150);
  test_screen::PumpPaints();
  EXPECT_EQ(Internals(provider).HotButton(), HTCLOSE);
  const std::unique_ptr<TBitmap> hot = test_screen::ScreenShot(Border());
  EXPECT_NE(upperHalf(hot.get(), close), upperHalf(normal.get(), close)) << "no hot look";
  EXPECT_EQ(upperHalf(hot.get(), min), upperHalf(normal.get(), min)) << "another button turned hot";
  // Onto the shadow, which lets the mouse through to the window below: the hover goes.
  const TacRect s = Shadow();
  if (s.Left > 2) {
    const RECT br = BorderRect();
    SetCursorPos(br.left + 1, (br.top + br.bottom) / 2);
    Pump(150);
    test_screen::PumpPaints();
    EXPECT_EQ(Internals(provider).HotButton(), 0);
    const std::unique_ptr<TBitmap> shadow = test_screen::ScreenShot(Border());
    EXPECT_EQ(upperHalf(shadow.get(), close), upperHalf(normal.get(), close)) << "the hot look stayed on the shadow";
    SetCursorPos(on.x, on.y);
    Pump(150);
  }
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
  Pump(150);
  test_screen::PumpPaints();
  const std::unique_ptr<TBitmap> left = test_screen::ScreenShot(Border());
  EXPECT_EQ(upperHalf(left.get(), close), upperHalf(normal.get(), close)) << "the hot look stayed";
}

// The form's own hit test (OnExtHitTest) answers first on the border window too: a non-zero
// answer is the code (no caption button turns hot), and it is what the form hears of a
// right press there; no answer leaves the frame's code.
class TBorderExtHit : public TObject {
 public:
  POINT asked{};
  void HitTest(TObject*, int& HitCode, int X, int Y) {
    asked = {X, Y};
    if (X % 2) HitCode = HTBORDER;  // odd columns only
  }
  TWndMethod next;
  std::vector<WPARAM> pressed;  // WParam of the right presses the form got
  void Proc(TMessage& m) {
    if (m.Msg == WM_NCRBUTTONDOWN) pressed.push_back(m.WParam);
    next(m);
  }
};

TEST_F(BorderFormTest, TheFormsOwnHitTestAnswersFirstOnTheBorderWindow) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  TBorderExtHit probe;
  provider->OnExtHitTest = TacNCHitTest(&probe, &TBorderExtHit::HitTest);
  probe.next = form->WindowProc;
  form->WindowProc = TWndMethod(&probe, &TBorderExtHit::Proc);
  POINT c = Centre(Internals(provider).ButtonClose().Rect);
  const POINT onScreen = ToScreen(c);
  c.x += (onScreen.x % 2) ? 0 : 1;  // an odd screen column
  const POINT odd = ToScreen(c);
  Internals(provider).HotButton() = 0;
  EXPECT_EQ(HitAt(c), HTBORDER);
  EXPECT_EQ(probe.asked.x, odd.x);
  EXPECT_EQ(probe.asked.y, odd.y);
  EXPECT_EQ(Internals(provider).HotButton(), 0) << "the close button turned hot";
  SendMessageW(Border(), WM_NCRBUTTONDOWN, 19, Pack(odd));
  ASSERT_FALSE(probe.pressed.empty());
  EXPECT_EQ(probe.pressed.back(), WPARAM(HTBORDER));
  // An even column: the event gives no answer, the frame's close button is there.
  c.x -= 1;
  EXPECT_EQ(HitAt(c), HTCLOSE);
  SendMessageW(Border(), WM_NCRBUTTONDOWN, 19, Pack(ToScreen(c)));
  EXPECT_EQ(probe.pressed.back(), WPARAM(HTCLOSE));
  form->WindowProc = probe.next;
  provider->OnExtHitTest = TacNCHitTest();
}

TEST_F(BorderFormTest, SizingCursorsOverTheEdges) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  const TacRect s = Shadow();
  const RECT br = BorderRect();
  const int32_t w = br.right - br.left, h = br.bottom - br.top, fw = SystemFrame();
  struct Row {
    const char* what;
    POINT p;
    LPCSTR cursor;
  } rows[] = {
      {"left", {s.Left + 1, h / 2}, IDC_SIZEWE},
      {"bottom", {w / 2, h - s.Bottom - 1}, IDC_SIZENS},
      {"top-left", {s.Left + 1, s.Top + 1}, IDC_SIZENWSE},
      {"top-right", {w - s.Right - 1, s.Top + 1}, IDC_SIZENESW},
      {"caption", {w / 2, s.Top + fw + 4}, IDC_ARROW},
  };
  for (const Row& r : rows) {
    const POINT p = ToScreen(r.p);
    SetCursorPos(p.x, p.y);
    SetCursor(nullptr);
    EXPECT_EQ(SendMessageW(Border(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Border()), MAKELPARAM(19, WM_MOUSEMOVE)),
              1)
        << r.what;
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, r.cursor)) << r.what;
  }
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
}

TEST_F(BorderFormTest, MaximisedFormHasNoSizingZones) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  ShowWindow(form->Handle(), SW_MAXIMIZE);
  Pump(50);
  provider->BorderForm()->UpdateBorderWindow(true, 255);
  const TacBorderHitFrame f = provider->BorderForm()->HitFrame();
  ASSERT_TRUE(f.Buttons.Maximized);
  EXPECT_NE(BorderHitTest(f, POINT{f.Shadow.Left + 1, f.Height / 2}).Code, HTLEFT);
  EXPECT_NE(BorderHitTest(f, POINT{f.Width / 2, f.Shadow.Top + 1}).Code, HTTOP);
}

// The border window is not placed again while the form's skin data is being updated, while
// an animation covers the form or while the screen arranges its forms; it follows the form
// at the next update after that.
TEST_F(BorderFormTest, HeldInPlaceWhileTheFormIsUpdatedCoveredOrArranged) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  struct Case {
    const char* what;
    std::function<void(bool)> hold;
  };
  const Case cases[] = {
      {"skin data updating (state bit)",
       [&](bool on) {
         uint16_t& st = provider->SkinData()->SkinState;
         st = on ? static_cast<uint16_t>(st | kStateUpdating) : static_cast<uint16_t>(st & ~kStateUpdating);
       }},
      {"animation covering the form", [&](bool on) { Internals(provider).AnimPending() = on; }},
      {"screen arranging its forms", [&](bool on) { on ? Screen->DisableAlign() : Screen->EnableAlign(); }},
  };
  int x = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    provider->BorderForm()->UpdateBorderWindow(true, 255);
    const RECT before = BorderRect();
    c.hold(true);
    x += 30;
    SetWindowPos(form->Handle(), nullptr, x, 180, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump(20);
    provider->BorderForm()->UpdateBorderWindow(false, 255);
    EXPECT_EQ(BorderRect().left, before.left);
    c.hold(false);
    provider->BorderForm()->UpdateBorderWindow(false, 255);
    EXPECT_EQ(BorderRect().left, before.left + 30);
  }
}

TEST_F(BorderFormTest, ClickOnTheCloseButtonClosesTheForm) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  const POINT p = ToScreen(Centre(Internals(provider).ButtonClose().Rect));
  ASSERT_EQ(SendMessageW(Border(), WM_NCHITTEST, 0, Pack(p)), 19);
  SendMessageW(Border(), WM_NCLBUTTONDOWN, 19, Pack(p));
  EXPECT_TRUE(Internals(provider).CaptionButtonDown()) << "the press reached the form";
  EXPECT_EQ(Internals(provider).ButtonClose().State, 2);
  SendMessageW(Border(), WM_NCLBUTTONUP, 19, Pack(p));
  Pump(30);
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
}

TEST_F(BorderFormTest, ClickInTheShadowReachesTheWindowBelow) {
  probe = Probe::Make(RECT{100, 100, 600, 500});
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  const RECT br = BorderRect();
  const POINT local{2, (br.bottom - br.top) / 2};
  ASSERT_TRUE(InShadowZone(br.right - br.left, br.bottom - br.top, Shadow(), local));
  SendMessageW(Border(), WM_LBUTTONDOWN, MK_LBUTTON, Pack(local));
  EXPECT_EQ(Probe::presses, 1);
  // In the receiver's own client coordinates.
  EXPECT_EQ(Probe::last.x, br.left + local.x - 100);
  EXPECT_EQ(Probe::last.y, br.top + local.y - 100);
  // A press on the frame itself goes nowhere else.
  SendMessageW(Border(), WM_LBUTTONDOWN, MK_LBUTTON, Pack(POINT{(br.right - br.left) / 2, Shadow().Top + 3}));
  EXPECT_EQ(Probe::presses, 1);
}

TEST_F(BorderFormTest, EdgeDoubleClickStretchesAndRestores) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  const TacRect s = Shadow();
  const TsSkinData& d = manager->Tables().SkinData;
  const int32_t fw = SystemFrame();
  const int32_t frameExtra = d.FrameBorderWidth - fw;
  const int32_t titleExtra = d.FrameTitleHeight - GetSystemMetrics(SM_CYCAPTION) - fw;
  auto dblclick = [&](bool horizontal) {
    const RECT br = BorderRect();
    const POINT local = horizontal ? POINT{s.Left + 1, (br.bottom - br.top) / 2}
                                   : POINT{(br.right - br.left) / 2, br.bottom - br.top - s.Bottom - 1};
    SendMessageW(Border(), WM_NCLBUTTONDBLCLK, 19, Pack(ToScreen(local)));
    Pump(20);
  };
  dblclick(true);
  EXPECT_EQ(form->Left(), work.left + frameExtra);
  EXPECT_EQ(form->Width(), (work.right - work.left) - 2 * frameExtra);
  EXPECT_EQ(form->Top(), 180);
  EXPECT_EQ(form->Height(), 220);
  dblclick(true);
  EXPECT_EQ(form->Left(), 200);
  EXPECT_EQ(form->Width(), 320);

  dblclick(false);
  EXPECT_EQ(form->Top(), work.top + titleExtra);
  EXPECT_EQ(form->Height(), (work.bottom - work.top) - titleExtra - frameExtra);
  EXPECT_EQ(form->Left(), 200);
  dblclick(false);
  EXPECT_EQ(form->Top(), 180);
  EXPECT_EQ(form->Height(), 220);
  // The border window followed the form.
  RECT fr{};
  GetWindowRect(form->Handle(), &fr);
  EXPECT_EQ(fr.left - BorderRect().left, provider->BorderForm()->OwnerLeft());
}

// While the form is dragged with blend on moving, the border window snaps to the work area's
// edges by its visible frame: the shadow and the skin's alignment offset lie beyond the edge.
TEST_F(BorderFormTest, DraggedBorderSnapsByTheVisibleFrame) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  manager->Tables().SkinData.FrameAlignOffset = 6;
  provider->SetScreenSnap(true);
  provider->SetSnapBuffer(10);
  Internals(provider).StateFlags() |= kBlendOnMoving;
  const TacRect s = Shadow();
  const RECT before = BorderRect();
  const int32_t w = before.right - before.left, h = before.bottom - before.top;
  // 4 pixels short of the left and top edges.
  SetWindowPos(Border(), nullptr, work.left - s.Left - 6 + 4, work.top - s.Top - 6 + 4, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT r = BorderRect();
  EXPECT_EQ(r.left, work.left - s.Left - 6);
  EXPECT_EQ(r.top, work.top - s.Top - 6);
  // 3 pixels short of the right and bottom edges.
  SetWindowPos(Border(), nullptr, work.right - w + s.Right + 6 - 3, work.bottom - h + s.Bottom + 6 - 3, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  r = BorderRect();
  EXPECT_EQ(r.right, work.right + s.Right + 6);
  EXPECT_EQ(r.bottom, work.bottom + s.Bottom + 6);
  Internals(provider).StateFlags() &= ~kBlendOnMoving;
  manager->Tables().SkinData.FrameAlignOffset = 0;
}

// While the border follows a size change of a form that is not shown, the hole over the
// client has the size the last size change left.
TEST_F(BorderFormTest, RegionOfAHiddenFormFollowsItsLastClientSize) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  form->Hide();
  Pump(20);
  Internals(provider).StateFlags() |= kBorderFollowsSize;
  Internals(provider).LastClientRect() = RECT{0, 0, 100, 80};
  const int32_t x = provider->ClientOffsetX(), y = provider->ClientOffsetY();
  HRGN rgn = provider->BorderForm()->BuildRegion(0, 0);
  Internals(provider).StateFlags() &= ~kBorderFollowsSize;
  ASSERT_NE(rgn, nullptr);
  EXPECT_FALSE(PtInRegion(rgn, x + 50, y + 40)) << "inside the last client size";
  EXPECT_TRUE(PtInRegion(rgn, x + 150, y + 40)) << "right of it, where the current client reaches";
  EXPECT_TRUE(PtInRegion(rgn, x + 50, y + 120)) << "below it";
  DeleteObject(rgn);
}

// The new size passed in counts only for a form that is not showing and only above the
// form's minimum size; a showing form's hole is its current client.
TEST_F(BorderFormTest, RegionTakesTheNewSizeOnlyForAHiddenFormAboveItsMinimum) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  RECT wr{}, cr{};
  GetWindowRect(form->Handle(), &wr);
  GetClientRect(form->Handle(), &cr);
  const int32_t dw = (wr.right - wr.left) - cr.right, dh = (wr.bottom - wr.top) - cr.bottom;
  const int32_t x = provider->ClientOffsetX(), y = provider->ClientOffsetY();
  struct Case {
    const char* name;
    bool hidden;
    int minWidth, minHeight;
    int32_t newWidth, newHeight;
    int32_t holeWidth, holeHeight;  // the client hole expected
  } cases[] = {
      {"hidden, above the minimum: the new size", true, 100, 60, 150 + dw, 90 + dh, 150, 90},
      {"hidden, no new size: the last client", true, 0, 0, 0, 0, 100, 80},
      {"hidden, width at the minimum: the last client", true, 150 + dw, 60, 150 + dw, 90 + dh, 100, 80},
      {"hidden, height below the minimum: the last client", true, 100, 200, 150 + dw, 90 + dh, 100, 80},
      {"showing: the current client", false, 0, 0, 150 + dw, 90 + dh, cr.right, cr.bottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.hidden) {
      form->Hide();
    } else {
      form->Show();
    }
    Pump(20);
    ASSERT_EQ(form->Showing(), !c.hidden);
    // Every minimum lies below the form's own 320 x 220, so the form keeps its size.
    form->Constraints()->SetMinWidth(c.minWidth);
    form->Constraints()->SetMinHeight(c.minHeight);
    Internals(provider).StateFlags() |= kBorderFollowsSize;
    Internals(provider).LastClientRect() = RECT{0, 0, 100, 80};
    HRGN rgn = provider->BorderForm()->BuildRegion(c.newWidth, c.newHeight);
    Internals(provider).StateFlags() &= ~kBorderFollowsSize;
    ASSERT_NE(rgn, nullptr);
    EXPECT_FALSE(PtInRegion(rgn, x + c.holeWidth - 2, y + c.holeHeight - 2)) << "inside the hole";
    EXPECT_TRUE(PtInRegion(rgn, x + c.holeWidth + 2, y + 10)) << "right of the hole";
    EXPECT_TRUE(PtInRegion(rgn, x + 10, y + c.holeHeight + 2)) << "below the hole";
    DeleteObject(rgn);
  }
  form->Constraints()->SetMinWidth(0);
  form->Constraints()->SetMinHeight(0);
}

TEST_F(BorderFormTest, StretchSurvivesANewBorderWindowAndAMoveGivesTheHeightBack) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  const TacRect s = Shadow();
  auto dblclickBottom = [&] {
    const RECT br = BorderRect();
    const POINT local{(br.right - br.left) / 2, br.bottom - br.top - s.Bottom - 1};
    SendMessageW(Border(), WM_NCLBUTTONDBLCLK, 19, Pack(ToScreen(local)));
    Pump(20);
  };
  dblclickBottom();
  ASSERT_NE(form->Height(), 220);
  // The border window is made again (extended borders off and on): the next double click
  // still knows the bounds from before the stretch.
  provider->Commands().SyncBorderWindow(false);
  ASSERT_EQ(Border(), nullptr);
  provider->Commands().SyncBorderWindow(true);
  ASSERT_NE(Border(), nullptr);
  dblclickBottom();
  EXPECT_EQ(form->Top(), 180);
  EXPECT_EQ(form->Height(), 220);

  // Stretched again, then moved by the user: the form takes its height from before back.
  dblclickBottom();
  ASSERT_NE(form->Height(), 220);
  SetWindowPos(form->Handle(), nullptr, 150, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump(20);
  EXPECT_EQ(form->Height(), 220);
  EXPECT_EQ(form->Left(), 150);
  EXPECT_EQ(form->Width(), 320);
  EXPECT_EQ(Internals(provider).StateFlags() & (kStretchedVert | kStretchedHorz), 0u);
}

// Stretched by an edge double click, then sized at its bottom edge (the top stays): the form
// takes its top from before the stretch back, its bottom staying where the user put it.
TEST_F(BorderFormTest, StretchedFormSizedAtItsBottomKeepsTheNewBottom) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  const int32_t topBefore = form->Top();
  const TacRect s = Shadow();
  const RECT br = BorderRect();
  const POINT local{(br.right - br.left) / 2, br.bottom - br.top - s.Bottom - 1};
  SendMessageW(Border(), WM_NCLBUTTONDBLCLK, 19, Pack(ToScreen(local)));
  Pump(20);
  ASSERT_NE(Internals(provider).StateFlags() & kStretchedVert, 0u);
  ASSERT_NE(form->Top(), topBefore);
  const int32_t stretchedTop = form->Top();
  const int32_t newBottom = stretchedTop + form->Height() - 40;
  SetWindowPos(form->Handle(), nullptr, form->Left(), stretchedTop, form->Width(), newBottom - stretchedTop,
               SWP_NOZORDER | SWP_NOACTIVATE);
  Pump(20);
  EXPECT_EQ(form->Top(), topBefore);
  EXPECT_EQ(form->Top() + form->Height(), newBottom);
  EXPECT_EQ(Internals(provider).StateFlags() & (kStretchedVert | kStretchedHorz), 0u);
}

// A stretched form moved near a work-area edge snaps there as any form does, and takes its
// height from before the stretch back.
TEST_F(BorderFormTest, StretchedFormMovedNearAnEdgeSnapsAndTakesItsHeightBack) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  provider->SetScreenSnap(true);
  provider->SetSnapBuffer(10);
  const int32_t heightBefore = form->Height();
  const TacRect s = Shadow();
  const RECT br = BorderRect();
  const POINT local{(br.right - br.left) / 2, br.bottom - br.top - s.Bottom - 1};
  SendMessageW(Border(), WM_NCLBUTTONDBLCLK, 19, Pack(ToScreen(local)));
  Pump(20);
  ASSERT_NE(Internals(provider).StateFlags() & kStretchedVert, 0u);
  ASSERT_NE(form->Height(), heightBefore);
  // Moved 3 pixels right of the work area's left edge.
  const int32_t x = work.left + 3, y = work.top + 100;
  SetWindowPos(form->Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump(20);
  const int32_t stretchedLeft = form->Left();
  EXPECT_EQ(form->Height(), heightBefore);
  EXPECT_EQ(Internals(provider).StateFlags() & (kStretchedVert | kStretchedHorz), 0u);
  // The same move of the form no longer stretched.
  SetWindowPos(form->Handle(), nullptr, x + 200, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump(20);
  SetWindowPos(form->Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump(20);
  EXPECT_NE(form->Left(), x);  // the move snaps
  EXPECT_EQ(stretchedLeft, form->Left());
  provider->SetScreenSnap(false);
}

TEST_F(BorderFormTest, CaptionDoubleClickMaximisesOnlyWithAMaximiseButton) {
  for (uint32_t icons : {uint32_t(biSystemMenu), uint32_t(biSystemMenu | biMaximize)}) {
    MakeForm(bsSingle, icons);
    ASSERT_NE(Border(), nullptr);
    const RECT br = BorderRect();
    const POINT p = ToScreen({(br.right - br.left) / 2, Shadow().Top + SystemFrame() + 4});
    SendMessageW(Border(), WM_NCLBUTTONDBLCLK, 19, Pack(p));
    Pump(20);
    EXPECT_EQ(IsZoomed(form->Handle()) != FALSE, (icons & biMaximize) != 0) << icons;
    Free(form);
    form = nullptr;
    Pump(20);
  }
}

// A double click on the border window while an outline move runs ends the move where the
// mouse is: the message's point is a screen point.
TEST_F(BorderFormTest, DoubleClickEndsAnOutlineMoveAtItsPoint) {
  BOOL fullDrag = FALSE;
  SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
  SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
  // No maximise: the double click on the caption does nothing more.
  MakeForm(bsSingle, biSystemMenu);
  ASSERT_NE(Border(), nullptr);
  provider->SetResizeMode(rmBorder);
  RECT before{};
  GetWindowRect(form->Handle(), &before);
  const RECT br = BorderRect();
  const POINT start = ToScreen({(br.right - br.left) / 2, Shadow().Top + SystemFrame() + 4});
  SendMessageW(form->Handle(), WM_NCLBUTTONDOWN, HTCAPTION, Pack(start));
  EXPECT_EQ(GetCapture(), form->Handle()) << "no outline move started";
  const POINT end{start.x + 40, start.y + 30};
  POINT c = end;
  ScreenToClient(form->Handle(), &c);
  SendMessageW(form->Handle(), WM_MOUSEMOVE, MK_LBUTTON, Pack(c));
  SendMessageW(Border(), WM_NCLBUTTONDBLCLK, 19, Pack(end));
  Pump(20);
  SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, fullDrag, nullptr, 0);
  RECT r{};
  GetWindowRect(form->Handle(), &r);
  EXPECT_EQ(r.left, before.left + 40);
  EXPECT_EQ(r.top, before.top + 30);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(IsZoomed(form->Handle()));
}

TEST_F(BorderFormTest, IconDoubleClickClosesTheForm) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  const POINT p = ToScreen(Centre(Internals(provider).HitFrame().IconRect));
  SendMessageW(Border(), WM_NCLBUTTONDBLCLK, 19, Pack(p));
  Pump(30);
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
}

TEST_F(BorderFormTest, AnimatedSkinChangeLeavesTheBorderWithAWindow) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  InstallFormAnimationHooks();
  TacSkinChanging* change = manager->AnimEffects()->SkinChanging();
  change->SetActive(true);
  change->SetTime(48);
  FreezeForSkinChange(manager);
  ThawAfterSkinChange(manager);
  FormAnimationHooks().AnimateSkinChange = nullptr;
  FormAnimationHooks().AppMinimizeCommand = nullptr;
  Pump(50);
  ASSERT_NE(provider->BorderForm(), nullptr);
  HWND b = Border();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(IsWindowVisible(b));
  // The border still follows the form.
  const RECT before = BorderRect();
  form->SetBounds(form->Left() + 30, form->Top() + 20, form->Width(), form->Height());
  Pump(50);
  const RECT after = BorderRect();
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 20);
}

TEST_F(BorderFormTest, FreedWhenExtendedBordersEndOrAreNotAllowed) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  HWND b = Border();
  ASSERT_NE(b, nullptr);
  manager->SetExtendedBorders(false);
  Pump(20);
  EXPECT_EQ(provider->BorderForm(), nullptr);
  EXPECT_FALSE(IsWindow(b));
  // The form's frame is its own again: no region cut down to the client.
  const TacFrameLayout l = provider->Geometry().FrameLayout();
  EXPECT_FALSE(l.HasBorderWindow);

  manager->SetExtendedBorders(true);
  Pump(20);
  b = Border();
  ASSERT_NE(b, nullptr);
  provider->SetAllowExtBorders(false);
  Pump(20);
  EXPECT_EQ(provider->BorderForm(), nullptr);
  EXPECT_FALSE(IsWindow(b));
  provider->SetAllowExtBorders(true);
  EXPECT_NE(provider->BorderForm(), nullptr);
}

TEST_F(BorderFormTest, FormWithoutFrameGetsNoBorderWindow) {
  MakeForm(bsNone, biSystemMenu);
  EXPECT_EQ(provider->BorderForm(), nullptr);
}

// The two holds are separate: the end of a drag lets go of the drag's hold only, the end of
// a hide effect (ForgetShown, or the owner's state) of the hide's only. While either holds,
// an update leaves the window where it is.
TEST_F(BorderFormTest, HoldsForAHideAndForADragAreEachLetGoByTheirOwnEnd) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  TacBorderForm* b = provider->BorderForm();
  int x = 200;
  // The owner's state holds the hide while the effect runs.
  const auto hide = [&] {
    Internals(provider).StateFlags() |= kHiddenByEffect;
    b->HoldShown();
  };
  const auto hideEnds = [&] {
    Internals(provider).StateFlags() &= ~kHiddenByEffect;
    b->ForgetShown();
  };
  const auto stateEnds = [&] {
    Internals(provider).StateFlags() &= ~kHiddenByEffect;
    b->UpdateBorderWindow(false, 255);
  };
  const struct Step {
    const char* What;
    std::function<void()> Act;
    bool Held, Shown;
  } steps[] = {
      {"the hide effect holds", hide, true, true},
      {"a drag holds too", [&] { b->HoldWhileDragged(true); }, true, true},
      {"the drag ends", [&] { b->HoldWhileDragged(false); }, true, true},
      {"a drag holds again", [&] { b->HoldWhileDragged(true); }, true, true},
      {"the hide effect ends", hideEnds, true, false},
      {"the drag ends", [&] { b->HoldWhileDragged(false); }, false, false},
      {"the hide effect holds", hide, true, true},
      {"a drag holds", [&] { b->HoldWhileDragged(true); }, true, true},
      {"the owner's state holds neither", stateEnds, true, false},
      {"the drag ends", [&] { b->HoldWhileDragged(false); }, false, false},
  };
  ASSERT_EQ(Internals(provider).StateFlags() & (kHiddenByEffect | kBlendOnMoving | kMinimizing | kRestoring), 0u);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.What);
    step.Act();
    EXPECT_EQ(b->HeldAsPicture(), step.Held);
    EXPECT_EQ(b->Shown(), step.Shown);
    // The form moves: a held window stays, a free one follows.
    const RECT before = BorderRect();
    x += 10;
    form->SetBounds(x, 180, 320, 220);
    b->UpdateBorderWindow(false, 255);
    EXPECT_EQ(BorderRect().left == before.left, step.Held);
  }
}

// A procedure someone put in front of the border window's own: the window taken away for an
// animation keeps it in front, and what it passes on reaches the window's own procedure, not
// the border's.
TEST_F(BorderFormTest, AWindowTakenAwayKeepsAProcedurePutInFrontOfTheBorders) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  TacBorderForm* b = provider->BorderForm();
  for (const bool hookedOver : {false, true}) {
    SCOPED_TRACE(hookedOver ? "hooked over" : "alone");
    const RECT br = BorderRect();
    const LPARAM frame = Pack({(br.left + br.right) / 2, br.top + 10});
    ASSERT_EQ(SendMessageW(Border(), WM_NCHITTEST, 0, frame), HTBORDERFRAME);
    TForm* w = b->BorderWnd;
    const TWndMethod own = b->WindowHook()->Saved();
    qv_test::ProcInFront other;
    const TWndMethod theirs = other.Method();
    if (hookedOver) other.PutInFront(w);
    TForm* taken = DetachBorderWindow(b);
    ASSERT_EQ(taken, w);
    EXPECT_EQ(b->BorderWnd, nullptr);
    EXPECT_EQ(w->WindowProc, hookedOver ? theirs : own);
    EXPECT_NE(SendMessageW(w->Handle(), WM_NCHITTEST, 0, frame), HTBORDERFRAME) << "the border let go";
    EXPECT_EQ(other.Seen > 0, hookedOver);
    Free(taken);
    b->CreateLayeredForm();
    b->UpdateBorderWindow(true, 255);
    Pump(20);
  }
}

TEST_F(BorderFormTest, HideEffectKeepsTheBorderAsTheFormsPicture) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  manager->AnimEffects()->FormHide()->SetActive(true);
  manager->AnimEffects()->FormHide()->SetTime(100);
  const bool wasAnimating = AnimationInProgress;
  AnimationInProgress = false;
  SendMessageW(Border(), WM_SHOWWINDOW, 0, 0);
  EXPECT_TRUE(Internals(provider).StateFlags() & kHiddenByEffect);
  EXPECT_TRUE(IsWindowVisible(Border()));
  EXPECT_TRUE(provider->BorderForm()->HeldAsPicture()) << "held as the picture";
  // Once the form is back the border follows it again.
  Internals(provider).StateFlags() &= ~kHiddenByEffect;
  form->SetBounds(260, 200, 320, 220);
  provider->BorderForm()->UpdateBorderWindow(false, 255);
  RECT fr{};
  GetWindowRect(form->Handle(), &fr);
  EXPECT_EQ(fr.left - BorderRect().left, provider->BorderForm()->OwnerLeft());
  AnimationInProgress = wasAnimating;
}

// While the skin changes the border window is not held as a picture for the hide effect:
// the old skin's picture would stay on the screen.
TEST_F(BorderFormTest, HideDuringASkinChangeIsPassedOn) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  manager->AnimEffects()->FormHide()->SetActive(true);
  manager->AnimEffects()->FormHide()->SetTime(100);
  const bool wasAnimating = AnimationInProgress;
  AnimationInProgress = false;
  Internals(provider).StateFlags() |= kSkinChanging;
  SendMessageW(Border(), WM_SHOWWINDOW, 0, 0);
  Internals(provider).StateFlags() &= ~kSkinChanging;
  EXPECT_FALSE(Internals(provider).StateFlags() & kHiddenByEffect);
  EXPECT_FALSE(provider->BorderForm()->HeldAsPicture());
  AnimationInProgress = wasAnimating;
}

// The hide effect holds the border window for a hide by ShowWindow (0) only; the owner being
// minimised (1, parent closing) and any other reason go on to the window's own procedure
// (which the spy keeps from the system's default, so a nested ShowWindow does not blur the
// answer).
struct ShowWindowSpy : TObject {
  TWndMethod Next;
  int PassedOn = 0;
  void Proc(TMessage& Message) {
    if (Message.Msg == WM_SHOWWINDOW) {
      ++PassedOn;
      return;
    }
    Next(Message);
  }
};

TEST_F(BorderFormTest, HideEffectAnswersOnlyAShowWindowHide) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_NE(Border(), nullptr);
  manager->AnimEffects()->FormHide()->SetActive(true);
  manager->AnimEffects()->FormHide()->SetTime(100);
  const bool wasAnimating = AnimationInProgress;
  AnimationInProgress = false;
  TacBorderForm* b = provider->BorderForm();
  ShowWindowSpy spy;
  spy.Next = b->WindowHook()->Saved();
  b->WindowHook()->ChainBehind(TWndMethod(&spy, &ShowWindowSpy::Proc));
  const struct {
    LPARAM reason;
    bool held;
  } cases[] = {{0, true}, {SW_PARENTCLOSING, false}, {SW_OTHERZOOM, false}, {SW_PARENTOPENING, false},
               {SW_OTHERUNZOOM, false}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "lParam " << c.reason);
    spy.PassedOn = 0;
    SendMessageW(Border(), WM_SHOWWINDOW, 0, c.reason);
    EXPECT_EQ((Internals(provider).StateFlags() & kHiddenByEffect) != 0, c.held);
    EXPECT_EQ(b->HeldAsPicture(), c.held);
    EXPECT_EQ(spy.PassedOn, c.held ? 0 : 1);
    Internals(provider).StateFlags() &= ~kHiddenByEffect;
    b->UpdateBorderWindow(false, 255);  // lets the window go again
    ASSERT_FALSE(b->HeldAsPicture());
  }
  b->WindowHook()->ChainBehind(spy.Next);
  AnimationInProgress = wasAnimating;
}

TEST_F(BorderFormTest, CoverFormOverTheCaption) {
  MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize, false);
  Internals(provider).ShowCoverForm(false);
  ASSERT_NE(Internals(provider).CoverForm(), nullptr);
  HWND cover = Internals(provider).CoverForm()->Handle();
  EXPECT_TRUE(IsWindowVisible(cover));
  EXPECT_EQ(Internals(provider).CoverForm()->Tag(), -98);
  RECT cr{}, fr{};
  GetWindowRect(cover, &cr);
  GetWindowRect(form->Handle(), &fr);
  EXPECT_EQ(cr.left, fr.left);
  EXPECT_EQ(cr.top, fr.top);
  EXPECT_EQ(cr.right - cr.left, fr.right - fr.left);
  EXPECT_EQ(cr.bottom - cr.top, provider->Geometry().FrameLayout().TopAreaHeight());
  // Right above the form.
  EXPECT_EQ(GetWindow(cover, GW_HWNDNEXT), form->Handle());
  // It never erases its background: the screen's pixels stay.
  HDC dc = GetDC(cover);
  EXPECT_NE(SendMessageW(cover, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
  ReleaseDC(cover, dc);

  Internals(provider).ShowCoverForm(true);
  GetWindowRect(cover, &cr);
  EXPECT_EQ(cr.bottom - cr.top, fr.bottom - fr.top) << "the whole form";
  Internals(provider).RemoveCoverForm();
  EXPECT_EQ(Internals(provider).CoverForm(), nullptr);
  EXPECT_FALSE(IsWindow(cover));

  // With a border window and no menu line there is nothing to cover.
  manager->SetExtendedBorders(true);
  Pump(20);
  ASSERT_NE(Border(), nullptr);
  Internals(provider).ShowCoverForm(false);
  EXPECT_EQ(Internals(provider).CoverForm(), nullptr);
}

}  // namespace
}  // namespace qv::skin
