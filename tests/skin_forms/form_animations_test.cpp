// The form animations stepped frame by frame: the frame wait is replaced by nothing and
// every frame shown in a layered window is recorded with its alpha (and, where it matters,
// a look at its pixels), on a real skinned form.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "forms/animations/button_animation.h"
#include "forms/animations/animation_hook_tables.h"
#include "forms/animations/form_animations.h"
#include "forms/animations/layered_show.h"
#include "forms/animations/skin_change_animation.h"
#include "forms/animations/minimize_animation.h"
#include "forms/border/border_form.h"
#include "forms/animations/minimize_animation_timer.h"
#include "forms/animations/move_timer.h"
#include "forms/provider/skin_provider.h"
#include "classes/thread.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gdi/manager/skin_change_freeze.h"
#include "gui/forms/forms.h"
#include "gui/bars/page_control.h"
#include "gui/statics/panel.h"
#include "skin_forms/screen_capture.h"
#include "support/freed_memory_watch.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"
#include "support/temp_dir.h"

namespace qv::skin {
namespace {

struct TShownFrame {
  HWND Wnd;
  uint8_t Alpha;
  int32_t Width;
  uint32_t LeftPixel;    // column Width / 16, middle row
  uint32_t CentrePixel;  // the middle
  RECT Place;            // the window's rectangle on the screen
};
std::vector<TShownFrame> g_frames;
int g_throwAt = -1;

void NoWait(uint32_t) {}

bool RectsEqual(const RECT& A, const RECT& B) { return EqualRect(&A, &B) != 0; }

void Record(HWND Wnd, HDC Source, uint8_t Alpha) {
  TShownFrame f{Wnd, Alpha, 0, 0, 0, {}};
  GetWindowRect(Wnd, &f.Place);
  if (Source)
    if (HBITMAP b = static_cast<HBITMAP>(GetCurrentObject(Source, OBJ_BITMAP))) {
      const PixelView px = PixelViewOf(b);
      if (px.Valid()) {
        f.Width = px.Width;
        f.LeftPixel = px.At(px.Width / 16, px.Height / 2);
        f.CentrePixel = px.At(px.Width / 2, px.Height / 2);
      }
    }
  g_frames.push_back(f);
  if (g_throwAt >= 0 && static_cast<int>(g_frames.size()) > g_throwAt) throw std::runtime_error("frame failed");
}

std::vector<int> AlphasOf(HWND Wnd) {
  std::vector<int> a;
  for (const TShownFrame& f : g_frames)
    if (f.Wnd == Wnd) a.push_back(f.Alpha);
  return a;
}

std::vector<int> AllAlphas() {
  std::vector<int> a;
  for (const TShownFrame& f : g_frames) a.push_back(f.Alpha);
  return a;
}

BOOL CALLBACK CountWindow(HWND, LPARAM Count) {
  ++*reinterpret_cast<int*>(Count);
  return TRUE;
}

int ThreadWindows() {
  int n = 0;
  EnumThreadWindows(GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&n));
  return n;
}

void Pump(DWORD Milliseconds = 0) {
  const DWORD end = GetTickCount() + Milliseconds;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    CheckSynchronize();
    if (Milliseconds) Sleep(5);
  } while (static_cast<int32_t>(GetTickCount() - end) < 0);
}

class FormAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
    InitializeClassLibrary();
    InitSkinEngine();
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
    g_frames.clear();
    g_throwAt = -1;
    AnimClock().Wait = &NoWait;
    AnimClock().FrameShown = &Record;
  }
  void TearDown() override {
    ResetAnimClock();
    if (form) Free(form);
    Free(manager);
    SkinnedForms().clear();
    Pump();
    AnimationInProgress = false;
  }
  void MakeForm() {
    form = Create<TForm>(Application);
    form->SetBorderStyle(bsSizeable);
    form->SetBounds(100, 120, 320, 240);
    form->HandleNeeded();
    provider = Create<TsSkinProvider>(form);
    form->Show();
    Pump(50);
    Internals(provider).FrameDirty() = true;
    provider->SkinData()->BgDirty = true;
    RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(20);
    g_frames.clear();  // the frames of the show itself
  }
  HWND Wnd() const { return form->Handle(); }
  bool Layered() const { return (GetWindowLongPtrA(Wnd(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
};

// ---------------------------------------------------------------- show

TEST_F(FormAnimationTest, ShowFadesInFramesOfTwelveMilliseconds) {
  MakeForm();
  const int windows = ThreadWindows();
  const struct {
    uint16_t Time;
    std::vector<int> Alphas;  // first frame, the n + 1 stepped frames, the final frame
  } cases[] = {
      {24, {0, 128, 255, 255, 255}},  // 127.5 rounds to the even 128
      {36, {0, 85, 170, 255, 255, 255}},
      // Under one frame: the first, the one stepped and the final frame, all at MaxAlpha.
      {11, {255, 255, 255}},
      {0, {255, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Time);
    g_frames.clear();
    SendMessageA(Wnd(), WM_SETREDRAW, 0, 0);
    AnimShowForm(provider, c.Time, 255, atFading);
    EXPECT_EQ(AllAlphas(), c.Alphas);
    if (!g_frames.empty()) {
      EXPECT_NE(g_frames.front().Wnd, Wnd()) << "the frames go to a window of their own";
      EXPECT_FALSE(IsWindow(g_frames.front().Wnd)) << "the temporary window is freed";
    }
    EXPECT_FALSE(AnimationInProgress);
    EXPECT_FALSE(Internals(provider).ShowPending());
    EXPECT_TRUE(IsWindowVisible(Wnd()));
    EXPECT_FALSE(Layered());
    EXPECT_EQ(ThreadWindows(), windows);
  }
}

TEST_F(FormAnimationTest, ZoomGrowsFromAnEighthInsetToFullSize) {
  MakeForm();
  AnimShowForm(provider, 48, 255, atAero);  // n = 4
  ASSERT_EQ(AllAlphas(), (std::vector<int>{0, 64, 128, 191, 255, 255, 255}));
  const int32_t w = g_frames.front().Width;
  ASSERT_GT(w, 16);
  // Column W/16 lies inside the W/8 inset of the first frames: transparent there.
  EXPECT_EQ(g_frames[0].LeftPixel, 0u);
  EXPECT_EQ(g_frames[1].LeftPixel, 0u);
  EXPECT_NE(g_frames[1].CentrePixel >> 24, 0u) << "the picture itself is opaque";
  // The last stepped frame and the final one are full size.
  EXPECT_EQ(g_frames[5].LeftPixel >> 24, 0xFFu);
  EXPECT_EQ(g_frames[6].LeftPixel >> 24, 0xFFu);
  EXPECT_FALSE(AnimationInProgress);
}

// Under one frame the zoom has no step to grow by: every frame is the whole picture.
TEST_F(FormAnimationTest, ZoomUnderOneFrameShowsTheWholePicture) {
  MakeForm();
  AnimShowForm(provider, 11, 200, atAero);  // n = 0
  ASSERT_EQ(AllAlphas(), (std::vector<int>{200, 200, 200}));
  for (const TShownFrame& f : g_frames) {
    ASSERT_GT(f.Width, 16);
    EXPECT_EQ(f.LeftPixel >> 24, 0xFFu) << "no inset";
  }
  EXPECT_FALSE(AnimationInProgress);
}

// What the screen shows of a window: its rectangle copied from the screen.
struct TScreenShot {
  RECT Rect{};
  std::vector<COLORREF> Pixels;
  COLORREF At(int X, int Y) const {
    const int w = Rect.right - Rect.left;
    if (X < 0 || Y < 0 || X >= w || Y >= Rect.bottom - Rect.top) return CLR_INVALID;
    return Pixels[static_cast<size_t>(Y) * w + X];
  }
};

TScreenShot ShootWindow(HWND Wnd) {
  TScreenShot shot;
  GetWindowRect(Wnd, &shot.Rect);
  const int w = shot.Rect.right - shot.Rect.left, h = shot.Rect.bottom - shot.Rect.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, shot.Rect.left, shot.Rect.top, SRCCOPY);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) shot.Pixels.push_back(GetPixel(mem, x, y));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return shot;
}

TScreenShot g_lastFullFrame;

// The last frame shown at full alpha, as the screen shows it.
void ShootFullFrame(HWND Wnd, HDC Source, uint8_t Alpha) {
  if (Source && Alpha == 255) g_lastFullFrame = ShootWindow(Wnd);
}

// The show animation's picture of the form, seen on the screen, has a tab sheet's children
// inside the sheet's border, as the form itself shows them.
TEST_F(FormAnimationTest, ShownPictureKeepsATabSheetsChildrenInsideItsBorder) {
  MakeForm();
  auto* pages = Create<TPageControl>(form);
  pages->SetParent(form);
  pages->SetBounds(10, 10, 200, 150);
  auto* sheet = Create<TTabSheet>(form);
  sheet->SetPageControl(pages);
  sheet->SetColor(static_cast<TColor>(RGB(255, 0, 0)));
  sheet->SetBorderWidth(8);
  auto* panel = Create<TPanel>(form);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(static_cast<TColor>(RGB(0, 0, 255)));
  panel->SetBounds(0, 0, 40, 30);
  panel->SetParent(sheet);
  Pump(50);
  ASSERT_TRUE(sheet->HandleAllocated() && IsWindowVisible(sheet->Handle()));
  RECT fw{}, sw{};
  GetWindowRect(Wnd(), &fw);
  GetWindowRect(sheet->Handle(), &sw);
  const int x = sw.left - fw.left, y = sw.top - fw.top;  // the sheet in the form's window

  AnimClock().FrameShown = &ShootFullFrame;
  g_lastFullFrame = {};
  SendMessageA(Wnd(), WM_SETREDRAW, 0, 0);
  AnimShowForm(provider, 24, 255, atFading);
  ASSERT_FALSE(g_lastFullFrame.Pixels.empty()) << "a frame at full alpha was shown";
  Pump(50);
  const TScreenShot real = ShootWindow(Wnd());
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  const struct {
    int Dx, Dy;
    COLORREF Colour;
    const char* What;
  } points[] = {
      {2, 2, red, "the sheet's border"},
      {4, 20, red, "the border beside the child"},
      {8, 8, blue, "the child's corner, inside the border"},
      {46, 36, blue, "the child's far corner"},
      {50, 40, red, "the sheet's inside"},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(p.What);
    EXPECT_EQ(g_lastFullFrame.At(x + p.Dx, y + p.Dy), p.Colour) << "in the animation's picture";
    EXPECT_EQ(real.At(x + p.Dx, y + p.Dy), p.Colour) << "on the form";
  }
}

// The show animation's picture of a skinned form lays the form's children in its client
// area, where the form shows them, not at the corner of its frame.
TEST_F(FormAnimationTest, ShownPictureHasTheFormsChildrenInItsClientArea) {
  MakeForm();
  auto* panel = Create<TPanel>(form);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(static_cast<TColor>(RGB(0, 160, 0)));
  panel->SetBounds(30, 20, 50, 40);
  panel->SetParent(form);
  Pump(50);
  RECT fw{}, pw{};
  GetWindowRect(Wnd(), &fw);
  GetWindowRect(panel->Handle(), &pw);
  const int x = pw.left - fw.left, y = pw.top - fw.top;

  AnimClock().FrameShown = &ShootFullFrame;
  g_lastFullFrame = {};
  SendMessageA(Wnd(), WM_SETREDRAW, 0, 0);
  AnimShowForm(provider, 24, 255, atFading);
  ASSERT_FALSE(g_lastFullFrame.Pixels.empty());
  Pump(50);
  const TScreenShot real = ShootWindow(Wnd());
  const COLORREF green = RGB(0, 160, 0);
  const struct {
    int Dx, Dy;
    bool Green;
  } points[] = {{1, 1, true}, {48, 38, true}, {-2, 20, false}, {25, -2, false}, {51, 20, false}, {25, 41, false}};
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << p.Dx << "," << p.Dy);
    EXPECT_EQ(real.At(x + p.Dx, y + p.Dy) == green, p.Green) << "on the form";
    EXPECT_EQ(g_lastFullFrame.At(x + p.Dx, y + p.Dy) == green, p.Green) << "in the animation's picture";
  }
}

TEST_F(FormAnimationTest, FailingFrameLeavesNoFlagAndNoWindow) {
  MakeForm();
  const int windows = ThreadWindows();
  g_throwAt = 2;
  EXPECT_THROW(AnimShowForm(provider, 120, 255, atFading), std::runtime_error);
  EXPECT_FALSE(AnimationInProgress);
  EXPECT_EQ(ThreadWindows(), windows);
  g_throwAt = 2;
  g_frames.clear();
  EXPECT_THROW(AnimSkinChange(form, 120, 255, atFading), std::runtime_error);
  EXPECT_FALSE(AnimationInProgress);
  EXPECT_EQ(ThreadWindows(), windows);
}

// The show is prepared with the form kept from drawing: a frame that fails gives the form
// its drawing back and ends the pending show.
TEST_F(FormAnimationTest, FailingShowFrameGivesTheFormItsDrawingBack) {
  MakeForm();
  Internals(provider).ShowPending() = true;
  SendMessageA(Wnd(), WM_SETREDRAW, 0, 0);
  g_throwAt = 2;
  EXPECT_THROW(AnimShowForm(provider, 120, 255, atFading), std::runtime_error);
  EXPECT_FALSE(Internals(provider).ShowPending());
  EXPECT_TRUE(IsWindowVisible(Wnd())) << "drawing switched on again";
  SendMessageA(Wnd(), WM_SETREDRAW, 1, 0);
}

// A border window taken from its form for a last fade stays a top-level window of its own,
// owned again by its earlier owner, so the fade is seen on the screen.
// A maximised form whose skin title is lower than the system's caption (its skin caption is
// zoomed) fades in where its border window stands afterwards: the picture does not jump
// when the show ends.
TEST_F(FormAnimationTest, ShowOfAMaximisedFormWithLowTitleFadesInWhereTheBorderWindowStays) {
  qv_test::TempDir dir{"lowtitle"};
  const std::string folder = dir.File("Low title");
  CreateDirectoryA(folder.c_str(), nullptr);
  qv_test::TempDir::WriteAll(folder + "\\Options.dat",
                             "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=12\r\n[FORM]\r\nCOLOR=3158064\r\n"
                             "HOTCOLOR=3158064\r\nSTATES=2\r\n[FORMTITLE]\r\nCOLOR=8421376\r\nHOTCOLOR=8421376\r\nSTATES=2\r\n");
  manager->SetSkinDirectory(dir.Path());
  manager->SetSkinName("Low title");
  ASSERT_TRUE(manager->SkinReady());
  manager->SetExtendedBorders(true);
  MakeForm();
  SendMessageW(Wnd(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(300);
  ASSERT_TRUE(IsZoomed(Wnd()));
  ASSERT_TRUE(Internals(provider).ZoomedSkinCaption());
  TacBorderForm* border = provider->BorderForm();
  ASSERT_NE(border, nullptr);
  const HWND bw = border->Handle();
  ASSERT_NE(bw, nullptr);
  RECT settled{};
  GetWindowRect(bw, &settled);
  g_frames.clear();
  SendMessageA(Wnd(), WM_SETREDRAW, 0, 0);
  AnimShowForm(provider, 24, 255, atFading);
  std::vector<RECT> places;
  for (const TShownFrame& f : g_frames)
    if (f.Wnd == bw) places.push_back(f.Place);
  ASSERT_FALSE(places.empty()) << "the show fades in through the border window";
  EXPECT_EQ(places.back().left, settled.left);
  EXPECT_EQ(places.back().top, settled.top) << "the faded-in picture lies where the border window stays";
  Pump(50);
  RECT after{};
  GetWindowRect(bw, &after);
  EXPECT_EQ(after.top, settled.top);
}

TEST_F(FormAnimationTest, DetachedBorderWindowStaysTopLevelAndVisible) {
  manager->SetExtendedBorders(true);
  MakeForm();
  provider->Commands().SyncBorderWindow(true);
  Pump(30);
  TacBorderForm* border = provider->BorderForm();
  ASSERT_NE(border, nullptr);
  ASSERT_NE(border->Handle(), nullptr);
  const HWND earlierOwner = border->PrevParent;
  TacOwned<TForm> w(DetachBorderWindow(border));
  ASSERT_TRUE(w && w->HandleAllocated());
  const HWND wnd = w->Handle();
  EXPECT_EQ(border->BorderWnd, nullptr);
  EXPECT_EQ(GetAncestor(wnd, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CHILD, 0);
  EXPECT_EQ(GetWindow(wnd, GW_OWNER), earlierOwner);
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  EXPECT_TRUE(IsWindowVisible(wnd)) << "a hidden parent would hide the fade";
  ShowWindow(wnd, SW_HIDE);
}

// ---------------------------------------------------------------- skin change

TEST_F(FormAnimationTest, SkinChangeFadesTheNewPictureInThroughTheThawHook) {
  MakeForm();
  InstallFormAnimationHooks();
  ASSERT_NE(FormAnimationHooks().AnimateSkinChange, nullptr);
  const int windows = ThreadWindows();
  manager->AnimEffects()->SkinChanging()->SetActive(true);
  manager->AnimEffects()->SkinChanging()->SetTime(36);
  manager->AnimEffects()->SkinChanging()->SetMode(atFading);
  FreezeForSkinChange(manager);
  ThawAfterSkinChange(manager);
  EXPECT_EQ(AllAlphas(), (std::vector<int>{0, 85, 170, 255, 255, 255}));
  EXPECT_FALSE(AnimationInProgress);
  EXPECT_EQ(ThreadWindows(), windows);
  EXPECT_TRUE(IsWindowVisible(Wnd()));
  FormAnimationHooks().AnimateSkinChange = nullptr;
}

// Where the frames' window lies in the z-order while the frames are shown, with another
// window of the form's band lying over the form: a form's show puts it right above the form
// (below the other window), a skin change at the top of the form's band (above the other
// window). A topmost form's frames go to the top of the topmost band either way.
HWND g_zForm = nullptr;
HWND g_zOther = nullptr;
struct TZPlace {
  bool RightAboveForm;
  bool AboveOther;
};
std::vector<TZPlace> g_zPlaces;

bool ZAbove(HWND Wnd, HWND Other) {
  for (HWND w = GetWindow(Wnd, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
    if (w == Other) return true;
  return false;
}

void RecordZPlace(HWND Wnd, HDC, uint8_t) {
  g_zPlaces.push_back({GetWindow(g_zForm, GW_HWNDPREV) == Wnd, ZAbove(Wnd, g_zOther)});
}

TEST_F(FormAnimationTest, FramesWindowLiesAboveTheFormForAShowAndOnTopForASkinChange) {
  MakeForm();
  AnimClock().FrameShown = &RecordZPlace;
  g_zForm = Wnd();
  const struct {
    const char* Name;
    bool Topmost;
    bool SkinChange;
    bool RightAboveForm, AboveOther;
  } cases[] = {
      {"show", false, false, true, false},
      {"skin change", false, true, false, true},
      {"show of a topmost form", true, false, false, true},
      {"skin change of a topmost form", true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetWindowPos(Wnd(), c.Topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    g_zOther = CreateWindowExA(c.Topmost ? WS_EX_TOPMOST : 0, "STATIC", "", WS_POPUP | WS_VISIBLE, 150, 150, 60, 60,
                               nullptr, nullptr, nullptr, nullptr);
    SetWindowPos(g_zOther, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(ZAbove(g_zOther, Wnd()));
    g_zPlaces.clear();
    if (c.SkinChange) {
      AnimSkinChange(form, 36, 255, atFading);
    } else {
      SendMessageA(Wnd(), WM_SETREDRAW, 0, 0);
      AnimShowForm(provider, 36, 255, atFading);
    }
    ASSERT_EQ(g_zPlaces.size(), 6u) << "the first, four stepped and the final frame";
    for (const TZPlace& z : g_zPlaces) {
      EXPECT_EQ(z.RightAboveForm, c.RightAboveForm);
      EXPECT_EQ(z.AboveOther, c.AboveOther);
    }
    DestroyWindow(g_zOther);
    Pump();
  }
  SetWindowPos(Wnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------- hide

TEST_F(FormAnimationTest, HideFadesOutOnItsTimerAndFreesTheWindow) {
  const struct {
    uint16_t Time;
    std::vector<int> Alphas;  // the picture at full alpha, then one frame per tick
  } cases[] = {
      {48, {255, 191, 128, 64, 0, 0}},  // 127.5 rounds to the even 128
      {11, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Time);
    g_frames.clear();
    TacHelperForm* window = MakeHelperForm(nullptr, WS_EX_TOOLWINDOW);
    SetWindowPos(window->Handle(), nullptr, 50, 50, 40, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    const HWND wnd = window->Handle();
    ForgetHideTimer();
    StartHideAnimation(window, NewBitmap32(40, 30).release(), c.Time, atFading, 255);
    if (c.Alphas.empty()) {
      EXPECT_FALSE(IsWindow(wnd)) << "no frame: the window goes at once";
      EXPECT_TRUE(g_frames.empty());
      continue;
    }
    for (int i = 0; i < 200 && IsWindow(wnd); ++i) Pump(10);
    EXPECT_FALSE(IsWindow(wnd)) << "the window is freed at the end";
    EXPECT_EQ(AlphasOf(wnd), c.Alphas);
  }
}

TEST_F(FormAnimationTest, ForgottenHideTimerRunsOnAndFreesItself) {
  TacHelperForm* first = MakeHelperForm(nullptr, WS_EX_TOOLWINDOW);
  const HWND firstWnd = first->Handle();
  ForgetHideTimer();
  StartHideAnimation(first, NewBitmap32(20, 20).release(), 120, atFading, 255);
  TacHideTimer* firstTimer = HideTimer();
  ASSERT_NE(firstTimer, nullptr);
  ForgetHideTimer();  // a form hide: the next one gets a timer of its own
  TacHelperForm* second = MakeHelperForm(nullptr, WS_EX_TOOLWINDOW);
  const HWND secondWnd = second->Handle();
  StartHideAnimation(second, NewBitmap32(20, 20).release(), 120, atFading, 255);
  EXPECT_NE(HideTimer(), firstTimer);
  EXPECT_TRUE(IsWindow(firstWnd)) << "the first hide is not cut short";
  for (int i = 0; i < 300 && (IsWindow(firstWnd) || IsWindow(secondWnd)); ++i) Pump(10);
  EXPECT_FALSE(IsWindow(firstWnd));
  EXPECT_FALSE(IsWindow(secondWnd));
  EXPECT_EQ(AlphasOf(firstWnd).back(), 0);
}

TEST_F(FormAnimationTest, SharedHideTimerFreesTheEarlierWindowAtOnce) {
  ForgetHideTimer();
  TacHelperForm* first = MakeHelperForm(nullptr, WS_EX_TOOLWINDOW);
  const HWND firstWnd = first->Handle();
  StartHideAnimation(first, NewBitmap32(20, 20).release(), 120, atFading, 255);
  TacHelperForm* second = MakeHelperForm(nullptr, WS_EX_TOOLWINDOW);
  const HWND secondWnd = second->Handle();
  StartHideAnimation(second, NewBitmap32(20, 20).release(), 120, atFading, 255);
  EXPECT_FALSE(IsWindow(firstWnd));
  EXPECT_TRUE(IsWindow(secondWnd));
  for (int i = 0; i < 300 && IsWindow(secondWnd); ++i) Pump(10);
  EXPECT_FALSE(IsWindow(secondWnd));
}

// ---------------------------------------------------------------- blend on moving

TEST(BlendOnMovingStep, SpreadsTheWayOverTheTime) {
  const struct {
    uint16_t Time;
    uint8_t Target;
    uint8_t Step;
  } cases[] = {
      {12, 170, 85},     // one step
      {1000, 170, 1},    // round(85 / 83.33)
      {100, 100, 19},    // round(155 / 8.33)
      {65535, 170, 1},   // never 0 while there is a way to go
      {1000, 255, 0},    // nothing to fade
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Time);
    EXPECT_EQ(BlendOnMovingStep(c.Time, c.Target), c.Step);
  }
}

TEST(BlendOnMovingStep, DialogTakesAThirtiethRoundedDown) {
  const struct {
    uint8_t Target, Step;
  } cases[] = {
      {170, 2},  // 85 / 30 = 2.83: rounded down, where a form's rule would round up
      {100, 5},  // 155 / 30
      {240, 1},  // 15 / 30: never 0 while there is a way to go
      {0, 8},    // 255 / 30
      {255, 0},  // nothing to fade
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Target);
    EXPECT_EQ(DialogBlendOnMovingStep(c.Target), c.Step);
  }
}

TEST_F(FormAnimationTest, MoveTimerStepsDownToTheTargetAndStays) {
  const struct {
    uint8_t Target, Step;
    int Ticks;
    uint8_t Last;
  } cases[] = {
      {170, 85, 3, 170},   // Time 12: one step
      {170, 1, 90, 170},   // Time 1000
      {100, 2, 80, 99},    // the last step may pass the target
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Target) * 1000 + c.Step);
    TacOwned<TacHelperForm> w(MakeHelperForm(nullptr, WS_EX_TOOLWINDOW));
    TacOwned<TacMoveTimer> t(Create<TacMoveTimer>(nullptr));
    t->SetInterval(0);  // the ticks come from the test
    t->SetEnabled(true);
    t->Wnd = w->Handle();
    t->TargetAlpha = c.Target;
    t->AlphaStep = c.Step;
    g_frames.clear();
    for (int i = 0; i < c.Ticks; ++i) t->TickHandler();
    const std::vector<int> a = AllAlphas();
    ASSERT_EQ(static_cast<int>(a.size()), c.Ticks);
    EXPECT_EQ(a.front(), 255);
    EXPECT_EQ(a.back(), c.Last);
    EXPECT_TRUE(std::is_sorted(a.rbegin(), a.rend()));
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(w->Handle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, c.Last);
  }
}

TEST_F(FormAnimationTest, BlendOnMovingRunsTheMoveLoopAndEndsOpaque) {
  MakeForm();
  TacBlendOnMoving* blend = manager->AnimEffects()->BlendOnMoving();
  blend->SetActive(true);
  blend->SetBlendValue(170);
  blend->SetTime(12);
  // The system's move loop ends on Escape.
  PostMessageA(Wnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  provider->Commands().StartBlendOnMoving();
  EXPECT_FALSE(Internals(provider).StateFlags() & kBlendOnMoving);
  EXPECT_EQ(Internals(provider).AnimTimer(), nullptr) << "the move timer is freed with the move";
  EXPECT_FALSE(Layered());
  const std::vector<int> a = AlphasOf(Wnd());
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a.front(), 255) << "the form becomes layered while still opaque";
  // Not active: nothing starts.
  blend->SetActive(false);
  g_frames.clear();
  provider->Commands().StartBlendOnMoving();
  EXPECT_TRUE(g_frames.empty());
  EXPECT_EQ(Internals(provider).AnimTimer(), nullptr);
}

// What the border window was doing while the move loop ran.
TsSkinProvider* g_blendProvider = nullptr;
bool g_borderShownInLoop = false;
void CALLBACK LookAtBorderInMoveLoop(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  if (g_blendProvider && g_blendProvider->BorderForm()) g_borderShownInLoop = g_blendProvider->BorderForm()->Shown();
  PostThreadMessageA(GetCurrentThreadId(), WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(FormAnimationTest, BlendOnMovingWithABorderWindowHoldsItsPictureDuringTheMove) {
  manager->SetExtendedBorders(true);
  MakeForm();
  provider->Commands().SyncBorderWindow(true);
  Pump(20);
  TacBorderForm* border = provider->BorderForm();
  if (!border || !border->Handle()) GTEST_SKIP() << "no border window with this skin";
  TacBlendOnMoving* blend = manager->AnimEffects()->BlendOnMoving();
  blend->SetActive(true);
  blend->SetTime(12);
  g_blendProvider = provider;
  g_borderShownInLoop = false;
  SetTimer(nullptr, 0, 30, &LookAtBorderInMoveLoop);
  provider->Commands().StartBlendOnMoving();
  g_blendProvider = nullptr;
  EXPECT_TRUE(g_borderShownInLoop) << "the moving border window is not put back over the form meanwhile";
  ASSERT_EQ(provider->BorderForm(), border);
  EXPECT_FALSE(border->Shown()) << "after the move the border window follows the form again";
  EXPECT_FALSE(Internals(provider).StateFlags() & kBlendOnMoving);
  manager->SetExtendedBorders(false);
}

// The form freed from inside the system's move loop (a timer of the thread fires there).
TForm* g_formToFree = nullptr;
void CALLBACK FreeFormInMoveLoop(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  TForm* f = g_formToFree;
  g_formToFree = nullptr;
  Free(f);
  // The loop ends on Escape (a thread message reaches it as well).
  PostThreadMessageA(GetCurrentThreadId(), WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(FormAnimationTest, BlendOnMovingEndsQuietlyWhenTheFormIsFreedDuringTheMove) {
  MakeForm();
  TacBlendOnMoving* blend = manager->AnimEffects()->BlendOnMoving();
  blend->SetActive(true);
  blend->SetTime(12);
  g_formToFree = form;
  form = nullptr;  // freed by the timer
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, &FreeFormInMoveLoop);
  TsSkinProvider* p = provider;
  provider = nullptr;
  const std::shared_ptr<bool> alive = p->AliveFlag();
  const HWND wnd = g_formToFree->Handle();
  p->Commands().StartBlendOnMoving();  // returns after the move loop without touching the freed provider
  if (g_formToFree) {      // the loop ended before the timer: the path was not taken
    KillTimer(nullptr, timer);
    form = g_formToFree;
    g_formToFree = nullptr;
    FAIL() << "the move loop ended before the form was freed inside it";
  }
  EXPECT_FALSE(*alive) << "the provider went with its form inside the loop";
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_FALSE(AnimationInProgress);
}

// ---------------------------------------------------------------- the frames' window

// The window that shows a form's or a dialog's frames lies right above it (between it and
// a window above it), topmost over a topmost one.
TEST(PlaceLayeredOver, RightAboveTheWindowInItsBandAtTheGivenRectangle) {
  for (const bool topmost : {false, true}) {
    SCOPED_TRACE(topmost ? "topmost" : "normal");
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr, nullptr,
                                 nullptr);
    HWND wnd = CreateWindowExA(topmost ? WS_EX_TOPMOST : 0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150,
                               nullptr, nullptr, nullptr, nullptr);
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND layered = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                   nullptr);
    PlaceLayeredOver(layered, wnd, POINT{90, 80}, SIZE{220, 190}, TacLayeredPlace::OverWindow);
    EXPECT_EQ(GetWindow(wnd, GW_HWNDPREV), layered);
    const LONG_PTR ex = GetWindowLongPtrA(layered, GWL_EXSTYLE);
    EXPECT_EQ((ex & WS_EX_TOPMOST) != 0, topmost);
    EXPECT_EQ(ex & (WS_EX_LAYERED | WS_EX_NOACTIVATE), WS_EX_LAYERED | WS_EX_NOACTIVATE);
    RECT r{};
    GetWindowRect(layered, &r);
    EXPECT_TRUE(RectsEqual(r, RECT{90, 80, 310, 270})) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    DestroyWindow(layered);
    DestroyWindow(wnd);
    DestroyWindow(other);
  }
}

// ---------------------------------------------------------------- minimise

TEST(TaskbarTarget, EdgeAndPointOnItsInnerSide) {
  const struct {
    RECT T;
    int32_t Edge;
    RECT Target;  // for a picture centred at (300, 200)
  } cases[] = {
      {{0, 738, 1024, 768}, kTaskbarBottom, {300, 738, 300, 738}},
      {{-2, 738, 1024, 768}, kTaskbarBottom, {300, 738, 300, 738}},
      {{0, 0, 1024, 30}, kTaskbarTop, {300, 30, 300, 30}},
      {{0, 0, 60, 768}, kTaskbarLeft, {60, 200, 60, 200}},
      {{964, 0, 1024, 768}, kTaskbarRight, {964, 200, 964, 200}},
      {{964, 10, 1024, 768}, kTaskbarRight, {964, 200, 964, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.T.left * 10000 + c.T.top);
    EXPECT_EQ(TaskbarEdgeOf(c.T), c.Edge);
    const RECT r = TaskbarEdgeTarget(c.T, c.Edge, 300, 200);
    EXPECT_TRUE(EqualRect(&r, &c.Target)) << r.left << "," << r.top;
  }
}

TEST_F(FormAnimationTest, MinimiseMovesTowardsTheTargetAndRestoreComesBack) {
  MakeForm();
  manager->AnimEffects()->Minimizing()->SetTime(48);  // 4 steps, alpha step 255 / 3 = 85
  TacOwned<TacMinTimer> t(Create<TacMinTimer>(provider, true));
  ASSERT_EQ(t->StepCount, 4);
  EXPECT_DOUBLE_EQ(t->AlphaStep, 85.0);
  const RECT start = t->StartRect;
  t->ApplyTarget(RECT{600, 700, 640, 730});
  const double cx0 = (start.left + start.right) / 2.0, cy0 = (start.top + start.bottom) / 2.0;
  Internals(provider).StateFlags() |= kMinimizing;
  std::vector<RECT> path;
  for (int i = 0; i < 3; ++i) {
    t->TickHandler();
    path.push_back(t->CurrentRect());
  }
  // Each tick moves the centre a quarter of the way and shrinks towards the target's size.
  for (int i = 0; i < 3; ++i) {
    const RECT& r = path[static_cast<size_t>(i)];
    EXPECT_NEAR((r.left + r.right) / 2.0, cx0 + (620 - cx0) * (i + 1) / 4, 1.0);
    EXPECT_NEAR((r.top + r.bottom) / 2.0, cy0 + (715 - cy0) * (i + 1) / 4, 1.0);
    EXPECT_NEAR(r.right - r.left, (start.right - start.left) - ((start.right - start.left) - 40) * (i + 1) / 4.0, 1.0);
  }
  EXPECT_EQ(t->CurrentAlpha, 0);
  EXPECT_TRUE(t->Minimized);
  EXPECT_FALSE(Internals(provider).StateFlags() & kMinimizing);
  // Restore: the same path backwards, up to full alpha.
  Internals(provider).StateFlags() |= kRestoring;
  t->TickHandler();
  EXPECT_EQ(t->CurrentAlpha, 85);
  EXPECT_TRUE(RectsEqual(t->CurrentRect(), path[1]));
  t->TickHandler();
  t->TickHandler();
  EXPECT_EQ(t->CurrentAlpha, 255);
  EXPECT_FALSE(t->Minimized);
  EXPECT_FALSE(Internals(provider).StateFlags() & kRestoring);
  const RECT back = t->CurrentRect();
  EXPECT_TRUE(RectsEqual(back, start)) << back.left << "," << back.top << "," << back.right << "," << back.bottom;
  EXPECT_FALSE(Layered());
}

// A form that frees its provider (and with it the provider's minimise timer) when it is
// shown again.
class TProviderFreeingOnShowForm : public TForm {
 public:
  using TForm::TForm;
  TsSkinProvider* Provider = nullptr;
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_SHOWWINDOW && m.WParam && Provider) {
      TsSkinProvider* p = Provider;
      Provider = nullptr;
      Free(p);
    }
    TForm::WndProc(m);
  }
};

// The end of a restore shows the form; its handler may free the provider and the timer:
// neither is touched afterwards, and the window is left shown, opaque and without region.
TEST_F(FormAnimationTest, RestoreEndingInAFormThatFreesItsProviderTouchesNeither) {
  auto* f = Create<TProviderFreeingOnShowForm>(Application);
  form = f;
  form->SetBorderStyle(bsSizeable);
  form->SetBounds(100, 120, 320, 240);
  form->HandleNeeded();
  provider = Create<qv_test::Watched<TsSkinProvider>>(form);
  form->Show();
  Pump(50);
  manager->AnimEffects()->Minimizing()->SetTime(48);  // 4 steps
  qv_test::FreedMemoryWatch watch;
  TacMinTimer* t = Create<qv_test::Watched<TacMinTimer>>(provider, true);
  Internals(provider).AnimTimer() = t;
  Internals(provider).StateFlags() |= kMinimizing;
  for (int i = 0; i < 4 && !t->Minimized; ++i) t->TickHandler();
  ASSERT_TRUE(t->Minimized);
  ShowWindow(Wnd(), SW_HIDE);
  SetWindowAlpha(Wnd(), 0);
  f->Provider = provider;
  Internals(provider).StateFlags() |= kRestoring;
  for (int i = 0; i < 4 && f->Provider; ++i) t->TickHandler();
  ASSERT_EQ(f->Provider, nullptr) << "the restore's end showed the form";
  provider = nullptr;
  EXPECT_EQ(qv_test::FreedMemoryWatch::Touches(), 0);
  EXPECT_TRUE(IsWindowVisible(Wnd()));
  EXPECT_FALSE(Layered());
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(Wnd(), rgn), ERROR);
  DeleteObject(rgn);
}

TEST_F(FormAnimationTest, SecondMinimiseWhileOneRunsDoesNothing) {
  MakeForm();
  manager->AnimEffects()->Minimizing()->SetActive(true);
  StartMinimizeAnimation(provider);
  auto* t = dynamic_cast<TacMinTimer*>(Internals(provider).AnimTimer());
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(Internals(provider).StateFlags() & kMinimizing);
  EXPECT_TRUE(Internals(provider).AnimPending());
  t->SetEnabled(false);  // the ticks come from the test
  t->TickHandler();
  const uint8_t alpha = t->CurrentAlpha;
  const RECT r = t->CurrentRect();
  EXPECT_LT(alpha, 255);
  StartMinimizeAnimation(provider);
  EXPECT_EQ(Internals(provider).AnimTimer(), t);
  EXPECT_EQ(t->CurrentAlpha, alpha);
  EXPECT_TRUE(RectsEqual(t->CurrentRect(), r));
  EXPECT_FALSE(t->Enabled());
  // A restore reverses it; a second restore is refused.
  EXPECT_TRUE(StartRestoreAnimation(provider));
  EXPECT_TRUE(Internals(provider).StateFlags() & kRestoring);
  EXPECT_FALSE(Internals(provider).StateFlags() & kMinimizing);
  EXPECT_FALSE(StartRestoreAnimation(provider));
  t->SetEnabled(false);
}

// ---------------------------------------------------------------- caption-button fades

TEST_F(FormAnimationTest, CaptionButtonFadesInThenOutAndFreesItsWindow) {
  MakeForm();
  provider->Commands().StopButtonAnimations();
  TacCaptionButtonState& b = Internals(provider).ButtonClose();
  ASSERT_FALSE(b.Rect.Empty());
  RECT wr{};
  GetWindowRect(Wnd(), &wr);
  SetCursorPos(wr.left + (b.Rect.Left + b.Rect.Right) / 2, wr.top + (b.Rect.Top + b.Rect.Bottom) / 2);
  g_frames.clear();
  StartTitleButtonAnimation(b, 1, 10, provider, true);
  auto* a = dynamic_cast<TacSBAnimation*>(b.Animation.get());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->GlowForm, nullptr);
  const HWND glow = a->GlowForm->Handle();
  EXPECT_NE(glow, Wnd());
  EXPECT_TRUE(GetWindowLongPtrA(glow, GWL_EXSTYLE) & WS_EX_TRANSPARENT) << "clicks go through";
  for (int i = 0; i < 12; ++i) a->Tick(nullptr);
  EXPECT_EQ(AlphasOf(glow), (std::vector<int>{25, 50, 75, 100, 125, 150, 175, 200, 225, 255}));
  EXPECT_EQ(a->StepCount, -1);
  // Back to normal: down in steps to nothing, then the window goes.
  g_frames.clear();
  StartTitleButtonAnimation(b, 0, 10, provider, false);
  for (int i = 0; i < 12; ++i) a->Tick(nullptr);
  EXPECT_EQ(AlphasOf(glow), (std::vector<int>{250, 225, 200, 175, 150, 125, 100, 75, 50, 25}));
  EXPECT_EQ(a->State, -1);
  EXPECT_EQ(a->GlowForm, nullptr);
  EXPECT_FALSE(IsWindow(glow));
  EXPECT_FALSE(a->Enabled());
  provider->Commands().StopButtonAnimations();
  EXPECT_EQ(b.Animation, nullptr);
}

TEST_F(FormAnimationTest, WithGlowingAHotButtonChangesThroughItsFade) {
  manager->Effects()->SetAllowGlowing(true);
  MakeForm();
  ASSERT_TRUE(manager->Effects()->GetAllowGlowing());
  provider->Commands().StopButtonAnimations();
  Internals(provider).ButtonMax().State = 1;
  Internals(provider).RedrawCaptionButton(HTMAXBUTTON);
  auto* a = dynamic_cast<TacSBAnimation*>(Internals(provider).ButtonMax().Animation.get());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->State, 1);
  EXPECT_TRUE(a->Rising);
  EXPECT_EQ(AllAlphas(), (std::vector<int>{25}));
  // The fade goes on up to the full hot picture, then ends while the button stays hot.
  for (int i = 0; i < 12; ++i) a->Tick(nullptr);
  EXPECT_EQ(AllAlphas(), (std::vector<int>{25, 50, 75, 100, 125, 150, 175, 200, 225, 255}));
  EXPECT_EQ(a->StepCount, -1);
  EXPECT_EQ(a->State, 1);
  EXPECT_EQ(Internals(provider).ButtonMax().State, 1);
  provider->Commands().StopButtonAnimations();
}

// A hot maximise button's glow image cut from the skin's master bitmap: the fade's frame
// shows the glow's pixels (premultiplied for the layered window, holes clear), and an image
// of its own is copied as it is.
TEST(CaptionButtonGlowFrame, GlowFromTheMasterBitmapOrItsOwnPicture) {
  InitializeClassLibrary();
  InitSkinEngine();
  TsSkinManager* m = Create<TsSkinManager>(nullptr);
  m->Effects()->SetAllowGlowing(true);
  auto master = std::make_shared<TacSkinImage>();
  master->Width = 20;
  master->Height = 10;
  master->Pixels.assign(200, 0xFF102030u);
  // The glow lies at (8, 2), 6 x 5: opaque green, a half-covered white pixel and a hole.
  for (int y = 2; y < 7; ++y)
    for (int x = 8; x < 14; ++x) master->At(x, y) = 0xFF00C000u;
  master->At(9, 3) = 0x80FFFFFFu;
  master->At(8, 2) = 0x00FF00FFu;
  TsMaskData button;
  button.SectionName = "GLOBALINFO";
  button.PropertyName = "BICONMAX";
  button.R = {0, 0, 4, 4};
  button.ImageCount = 1;
  TsMaskData glow = button;
  glow.PropertyName = "BICONMAXGLOW0";
  glow.R = {8, 2, 14, 7};
  auto& t = m->Tables();
  t.MasterBitmap = master;
  t.SetTables(TsMaskArray{button, glow}, {}, {});
  t.SkinData.SkinReady = true;
  t.SkinData.MaxIconGlowMargin = 1;
  t.ComputeCachedIndexes();

  TacCaptionButtonState state;
  state.HitCode = HTMAXBUTTON;
  state.ImageIndex = 0;
  state.Rect = {0, 0, 4, 4};
  auto frameOf = [&] {
    TacSBAnimation* a = Create<TacSBAnimation>(nullptr);
    a->Owner.Manager = m;
    a->ButtonState = &state;
    a->State = 1;
    a->BuildFrame();
    std::vector<uint32_t> px;
    if (a->Frame && !a->Frame->Empty()) {
      const PixelView v = PixelViewOf(a->Frame.get());
      for (int y = 0; y < v.Height; ++y)
        for (int x = 0; x < v.Width; ++x) px.push_back(v.At(x, y));
      EXPECT_EQ(v.Width, 6);
    }
    Free(a);
    return px;
  };
  std::vector<uint32_t> f = frameOf();
  ASSERT_EQ(f.size(), 30u);
  EXPECT_EQ(f[5], 0xFF00C000u) << "the glow, not a blank frame";
  EXPECT_EQ(f[6 + 1], 0x80808080u) << "premultiplied once";
  EXPECT_EQ(f[0], 0u) << "a hole stays clear";
  // The same glow as a picture of its own (premultiplied when it was loaded): copied as it is.
  auto own = std::make_shared<TacSkinImage>();
  own->Width = 6;
  own->Height = 5;
  own->Pixels.assign(30, 0x80004000u);
  glow.Bmp = own;
  glow.R = {0, 0, 6, 5};
  t.SetTables(TsMaskArray{button, glow}, {}, {});
  t.ComputeCachedIndexes();
  f = frameOf();
  ASSERT_EQ(f.size(), 30u);
  EXPECT_EQ(f[12], 0x80004000u);
  Free(m);
}

// Gives the caption button a glow picture of one colour (its image's name + "GLOW0" in
// GLOBALINFO, W x H) and the skin a glow margin.
void AddGlowPicture(TsSkinManager* manager, const TacCaptionButtonState& b, int margin, int w, int h,
                    uint32_t colour) {
  auto& t = manager->Tables();
  TsMaskData glow;
  glow.Bmp = std::make_shared<TacSkinImage>(w, h, colour);
  glow.R = {0, 0, w, h};
  glow.ImageCount = 1;
  glow.SectionName = "GLOBALINFO";
  glow.PropertyName = t.Masks()[static_cast<size_t>(b.ImageIndex)].PropertyName + "GLOW0";
  TsMaskArray masks = t.Masks();
  masks.push_back(glow);
  t.SetTables(std::move(masks), t.Patterns(), t.Sections());
  t.SkinData.MaxIconGlowMargin = margin;
}

// A hot maximise button with glowing allowed: its fade window is the glow picture (the
// button image's name + "GLOW0" in GLOBALINFO), moved up and left by the skin's glow margin
// from the button's place on the screen, in the glow picture's size.
TEST_F(FormAnimationTest, AGlowingButtonsWindowIsTheGlowPictureAroundTheButton) {
  manager->Effects()->SetAllowGlowing(true);
  MakeForm();
  provider->Commands().StopButtonAnimations();
  TacCaptionButtonState& b = Internals(provider).ButtonMax();
  ASSERT_FALSE(b.Rect.Empty());
  auto& t = manager->Tables();
  ASSERT_TRUE(t.IsValidImgIndex(b.ImageIndex));
  constexpr int kMargin = 5, kGlowW = 44, kGlowH = 36;
  AddGlowPicture(manager, b, kMargin, kGlowW, kGlowH, 0xFF30A050u);
  b.State = 1;
  StartTitleButtonAnimation(b, 1, 10, provider, true);
  auto* a = dynamic_cast<TacSBAnimation*>(b.Animation.get());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->GlowForm, nullptr);
  RECT wr{}, r{}, g{};
  GetWindowRect(Wnd(), &wr);
  a->FrameRect(r);
  EXPECT_EQ(r.left, wr.left + b.Rect.Left - kMargin);
  EXPECT_EQ(r.top, wr.top + b.Rect.Top - kMargin);
  EXPECT_EQ(r.right - r.left, kGlowW);
  EXPECT_EQ(r.bottom - r.top, kGlowH);
  GetWindowRect(a->GlowForm->Handle(), &g);
  EXPECT_TRUE(EqualRect(&g, &r)) << g.left << "," << g.top << " " << g.right - g.left << "x" << g.bottom - g.top;
  ASSERT_NE(a->Frame, nullptr);
  EXPECT_EQ(PixelViewOf(a->Frame.get()).At(kGlowW / 2, kGlowH / 2), 0xFF30A050u) << "the glow picture";
  // Not hot: no glow, the button's own size and place.
  provider->Commands().StopButtonAnimations();
  b.State = 2;
  StartTitleButtonAnimation(b, 2, 1, provider, true);
  a = dynamic_cast<TacSBAnimation*>(b.Animation.get());
  ASSERT_NE(a, nullptr);
  a->FrameRect(r);
  EXPECT_EQ(r.left, wr.left + b.Rect.Left);
  EXPECT_EQ(r.right - r.left, b.Rect.Right - b.Rect.Left);
  provider->Commands().StopButtonAnimations();
  t.SkinData.MaxIconGlowMargin = 0;
}

// What the user sees of a finished hot fade: the glow picture on the screen around the
// button, at full strength.
TEST_F(FormAnimationTest, AFinishedGlowShowsTheGlowPictureOnTheScreen) {
  manager->Effects()->SetAllowGlowing(true);
  MakeForm();
  provider->Commands().StopButtonAnimations();
  TacCaptionButtonState& b = Internals(provider).ButtonMax();
  ASSERT_FALSE(b.Rect.Empty());
  auto& t = manager->Tables();
  ASSERT_TRUE(t.IsValidImgIndex(b.ImageIndex));
  constexpr int kMargin = 5, kGlowW = 44, kGlowH = 36;
  AddGlowPicture(manager, b, kMargin, kGlowW, kGlowH, 0xFF30A050u);
  RECT wr{};
  GetWindowRect(Wnd(), &wr);
  SetCursorPos(wr.left + (b.Rect.Left + b.Rect.Right) / 2, wr.top + (b.Rect.Top + b.Rect.Bottom) / 2);
  b.State = 1;
  StartTitleButtonAnimation(b, 1, 10, provider, true);
  auto* a = dynamic_cast<TacSBAnimation*>(b.Animation.get());
  ASSERT_NE(a, nullptr);
  for (int i = 0; i < 11 && a->StepCount != -1; ++i) a->Tick(nullptr);
  ASSERT_EQ(a->StepCount, -1);
  ASSERT_NE(a->GlowForm, nullptr);
  const HWND g = a->GlowForm->Handle();
  ASSERT_TRUE(IsWindowVisible(g));
  test_screen::PumpPaints();
  auto shot = test_screen::ScreenShot(g);
  ASSERT_EQ(shot->Width(), kGlowW);
  for (POINT p : {POINT{1, 1}, POINT{kGlowW / 2, kGlowH / 2}, POINT{kGlowW - 2, kGlowH - 2}})
    EXPECT_EQ(test_screen::ShotPixel(shot.get(), p.x, p.y), RGB(0x30, 0xA0, 0x50)) << p.x << "," << p.y;
  provider->Commands().StopButtonAnimations();
  t.SkinData.MaxIconGlowMargin = 0;
}

// The minimise button of a minimised form fades with the skin's "BICONNORM" image (it
// restores the form), not with its own.
TEST_F(FormAnimationTest, TheMinimiseButtonOfAMinimisedFormFadesWithTheRestoreImage) {
  MakeForm();
  provider->Commands().StopButtonAnimations();
  auto& t = manager->Tables();
  const int norm = t.GetOwnMaskIndex("GLOBALINFO", "BICONNORM");
  ASSERT_TRUE(t.IsValidImgIndex(norm));
  TacCaptionButtonState& b = Internals(provider).ButtonMin();
  ASSERT_NE(b.ImageIndex, norm);
  // Both images one solid colour per frame, told apart by the colour.
  auto paint = [&](int index, uint32_t colour) {
    t.EditMask(index, [&](TsMaskData& m) {
      const int w = m.R.Right - m.R.Left, h = m.R.Bottom - m.R.Top;
      m.Bmp = std::make_shared<TacSkinImage>(w, h, colour);
      m.R = {0, 0, w, h};
      m.MaskType = 0;
    });
  };
  paint(norm, 0xFF2040C0u);
  paint(b.ImageIndex, 0xFFC04020u);
  for (bool iconic : {false, true}) {
    SCOPED_TRACE(iconic ? "minimised" : "normal");
    if (iconic) {
      ShowWindow(Wnd(), SW_SHOWMINNOACTIVE);
      Pump(50);
      ASSERT_TRUE(IsIconic(Wnd()));
    }
    provider->Commands().StopButtonAnimations();
    StartTitleButtonAnimation(b, 2, 1, provider, true);
    auto* a = dynamic_cast<TacSBAnimation*>(b.Animation.get());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->Frame, nullptr);
    const PixelView v = PixelViewOf(a->Frame.get());
    ASSERT_GT(v.Width, 0);
    ASSERT_GT(v.Height, 0);
    EXPECT_EQ(v.At(v.Width / 2, v.Height / 2) & 0xFFFFFF, iconic ? 0x2040C0u : 0xC04020u);
  }
  provider->Commands().StopButtonAnimations();
  ShowWindow(Wnd(), SW_RESTORE);
  Pump(50);
}

TEST_F(FormAnimationTest, PressedCaptionButtonShowsAtFullAlphaAtOnce) {
  MakeForm();
  provider->Commands().StopButtonAnimations();
  g_frames.clear();
  StartTitleButtonAnimation(Internals(provider).ButtonMin(), 2, 1, provider, true);
  auto* a = dynamic_cast<TacSBAnimation*>(Internals(provider).ButtonMin().Animation.get());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(AllAlphas(), (std::vector<int>{255}));
  EXPECT_FALSE(a->Enabled()) << "one step: nothing left to time";
  provider->Commands().StopButtonAnimations();
}

}  // namespace
}  // namespace qv::skin
