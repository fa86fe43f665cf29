// The minimise animation of a form with extended borders: the border window belongs to the
// provider, which frees and remakes it as the skin and the options change; the timer shows
// its picture in whatever border window there is now and frees only what it made itself.
// Closing a minimised form, removing the skin while minimised, minimising twice and a run
// interrupted before the border window came are played on real windows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "forms/animations/anim_frames.h"
#include "forms/animations/form_animations.h"
#include "forms/animations/minimize_animation.h"
#include "forms/border/border_form.h"
#include "forms/animations/minimize_animation_timer.h"
#include "forms/provider/skin_provider.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "support/message_pump.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

void Pump(DWORD Milliseconds = 0) { qv_test::PumpMessages(Milliseconds); }
void NoWait(uint32_t) {}

BOOL CALLBACK ListWindow(HWND Wnd, LPARAM List) {
  reinterpret_cast<std::set<HWND>*>(List)->insert(Wnd);
  return TRUE;
}

std::set<HWND> ThreadWindowSet() {
  std::set<HWND> s;
  EnumThreadWindows(GetCurrentThreadId(), &ListWindow, reinterpret_cast<LPARAM>(&s));
  return s;
}

class MinimizeWithBorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
    InitializeClassLibrary();
    InitSkinEngine();
    AnimClock().Wait = &NoWait;
    baseline = ThreadWindowSet();
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
    ASSERT_TRUE(LayeredWindowsAvailable());
    manager->AnimEffects()->Minimizing()->SetActive(true);
    manager->AnimEffects()->Minimizing()->SetTime(48);  // four ticks a run
  }
  void TearDown() override {
    if (form) Free(form);
    Free(manager);
    SkinnedForms().clear();
    ResetAnimClock();
    Pump();
    AnimationInProgress = false;
    EXPECT_EQ(NewWindows(), 0) << "a window was left behind";
  }
  void MakeForm(bool Extended) {
    manager->SetExtendedBorders(Extended);
    form = Create<TForm>(Application);
    form->SetBorderStyle(bsSizeable);
    form->SetBounds(200, 180, 320, 220);
    form->HandleNeeded();
    provider = Create<TsSkinProvider>(form);
    form->Show();
    Pump(30);
    if (Extended) provider->Commands().SyncBorderWindow(true);
    Pump(30);
  }
  HWND Border() const { return provider->BorderForm() ? provider->BorderForm()->Handle() : nullptr; }
  TacMinTimer* Timer() const { return dynamic_cast<TacMinTimer*>(Internals(provider).AnimTimer()); }
  // The ticks come from the test: the run goes to its end (or at most Ticks ticks).
  void Run(int Ticks = 20) {
    TacMinTimer* t = Timer();
    ASSERT_NE(t, nullptr);
    t->SetEnabled(false);
    const bool minimizing = (Internals(provider).StateFlags() & kMinimizing) != 0;
    for (int i = 0; i < Ticks; ++i) {
      t->TickHandler();
      if (minimizing ? t->Minimized : !t->Minimized && !(Internals(provider).StateFlags() & kRestoring)) break;
    }
  }
  void Minimize() {
    StartMinimizeAnimation(provider);
    Run();
    ASSERT_TRUE(Timer()->Minimized);
  }
  void Restore() {
    ASSERT_TRUE(StartRestoreAnimation(provider));
    Run();
    ASSERT_FALSE(Timer()->Minimized);
  }

  // Windows of earlier tests may still go while this one runs: only windows made here count.
  int NewWindows() const {
    int n = 0;
    for (HWND w : ThreadWindowSet()) n += baseline.count(w) ? 0 : 1;
    return n;
  }
  std::set<HWND> baseline;
  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
};

TEST_F(MinimizeWithBorderTest, BorderWindowHoldsThePictureWhileARunGoes) {
  MakeForm(true);
  TacBorderForm* border = provider->BorderForm();
  ASSERT_NE(border, nullptr);
  EXPECT_FALSE(border->Shown());
  StartMinimizeAnimation(provider);
  EXPECT_TRUE(border->Shown()) << "the minimise shows the picture in the border window";
  Run();
  EXPECT_FALSE(border->Shown());
  ASSERT_TRUE(StartRestoreAnimation(provider));
  EXPECT_TRUE(border->Shown()) << "the restore shows the picture in the border window";
  Run();
  EXPECT_FALSE(border->Shown());
  EXPECT_TRUE(IsWindowVisible(border->Handle())) << "the border window follows the form again";
}

TEST_F(MinimizeWithBorderTest, ClosingAMinimisedFormFreesItsBorderWindowOnce) {
  MakeForm(true);
  HWND border = Border();
  ASSERT_NE(border, nullptr);
  Minimize();
  EXPECT_EQ(Timer()->AnimForm(), provider->BorderForm()->BorderWnd) << "the picture was shown in the border window";
  EXPECT_FALSE(IsWindowVisible(border));
  Free(form);  // the provider frees the border window, then the timer
  form = nullptr;
  Pump(20);
  EXPECT_FALSE(IsWindow(border));
}

TEST_F(MinimizeWithBorderTest, SkinRemovedWhileMinimisedThenRestored) {
  MakeForm(true);
  HWND border = Border();
  ASSERT_NE(border, nullptr);
  Minimize();
  manager->SetActive(false);  // the provider frees its border window
  Pump(20);
  ASSERT_EQ(provider->BorderForm(), nullptr);
  EXPECT_FALSE(IsWindow(border));
  EXPECT_EQ(Timer()->AnimForm(), nullptr) << "nothing to show in any more";
  Restore();
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  EXPECT_FALSE(GetWindowLongPtrA(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_FALSE(Internals(provider).StateFlags() & kRestoring);
}

TEST_F(MinimizeWithBorderTest, MinimisingTwiceAndAfterTheBorderWindowWasRemade) {
  MakeForm(true);
  HWND first = Border();
  ASSERT_NE(first, nullptr);
  Minimize();
  Restore();
  EXPECT_TRUE(IsWindowVisible(first)) << "the border window stays with the form";
  Minimize();
  Restore();
  EXPECT_EQ(Border(), first);
  EXPECT_TRUE(IsWindowVisible(first));
  // The border window is remade while the form rests: the next run uses the new one.
  manager->SetExtendedBorders(false);
  manager->SetExtendedBorders(true);
  provider->Commands().SyncBorderWindow(true);
  Pump(20);
  HWND second = Border();
  ASSERT_NE(second, nullptr);
  StartMinimizeAnimation(provider);
  ASSERT_NE(Timer()->AnimForm(), nullptr);
  EXPECT_EQ(Timer()->AnimForm()->Handle(), second);
  Run();
  Restore();
  EXPECT_TRUE(IsWindowVisible(second));
  EXPECT_EQ(NewWindows(), 2) << "the form and its one border window";
}

TEST_F(MinimizeWithBorderTest, RunInterruptedWithoutBorderWindowLeavesNoSnapshotBehind) {
  MakeForm(false);
  const int withForm = NewWindows();
  StartMinimizeAnimation(provider);
  TacMinTimer* t = Timer();
  ASSERT_NE(t, nullptr);
  t->SetEnabled(false);
  t->TickHandler();  // interrupted half-way: its snapshot form shows the picture
  ASSERT_NE(t->AnimForm(), nullptr);
  EXPECT_EQ(NewWindows(), withForm + 1);
  // The border window comes; the next run is prepared with it.
  manager->SetExtendedBorders(true);
  provider->Commands().SyncBorderWindow(true);
  Pump(20);
  ASSERT_NE(Border(), nullptr);
  t->Init();
  EXPECT_EQ(t->AnimForm(), provider->BorderForm()->BorderWnd);
  EXPECT_EQ(NewWindows(), withForm + 1) << "the border window only: the snapshot is gone";
  Internals(provider).StateFlags() &= ~kMinimizing;
}

// A work-area change while minimised aims the picture at the new target at once.
TEST_F(MinimizeWithBorderTest, WorkAreaChangePutsThePictureOnTheNewTarget) {
  MakeForm(true);
  Minimize();
  TacMinTimer* t = Timer();
  t->CurLeft = t->CurTop = t->CurRight = t->CurBottom = -500;  // anywhere but the target
  SendMessageA(form->Handle(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  const RECT r = t->CurrentRect();
  EXPECT_TRUE(EqualRect(&r, &t->TargetRect)) << r.left << "," << r.top;
  // Other settings leave the run alone.
  t->CurLeft = -500;
  SendMessageA(form->Handle(), WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, 0);
  EXPECT_EQ(t->CurLeft, -500);
  Restore();
}

// A run takes Time div the frame interval steps: the alpha falls by 255 / (steps - 1) a tick
// and the minimise ends at 0 after steps - 1 ticks; the restore climbs back in as many.
TEST_F(MinimizeWithBorderTest, ARunEndsAfterItsSteps) {
  struct Case {
    uint16_t Time;
    int32_t Steps;
    int Ticks;
  } cases[] = {{200, 16, 15}, {48, 4, 3}, {5, 1, 1}};
  MakeForm(true);
  for (const Case& c : cases) {
    SCOPED_TRACE("time " + std::to_string(c.Time));
    manager->AnimEffects()->Minimizing()->SetTime(c.Time);
    StartMinimizeAnimation(provider);
    TacMinTimer* t = Timer();
    ASSERT_NE(t, nullptr);
    t->SetEnabled(false);
    EXPECT_EQ(t->StepCount, c.Steps);
    int ticks = 0;
    while (!t->Minimized && ticks < 50) {
      const uint8_t before = t->CurrentAlpha;
      t->TickHandler();
      ++ticks;
      if (!t->Minimized) EXPECT_LT(t->CurrentAlpha, before) << "tick " << ticks;
    }
    EXPECT_EQ(ticks, c.Ticks) << "minimise";
    EXPECT_EQ(t->CurrentAlpha, 0);
    ASSERT_TRUE(StartRestoreAnimation(provider));
    t->SetEnabled(false);
    ticks = 0;
    while ((t->Minimized || (Internals(provider).StateFlags() & kRestoring)) && ticks < 50) {
      t->TickHandler();
      ++ticks;
    }
    EXPECT_EQ(ticks, c.Ticks) << "restore";
    EXPECT_EQ(t->CurrentAlpha, 255);
    Pump(20);
  }
}

}  // namespace
}  // namespace qv::skin
