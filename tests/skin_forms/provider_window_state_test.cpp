// A skinned form's window commands and position changes around its animations and its
// border window, on real forms: maximising a form that the minimise animation took down,
// closing a minimised form with the hide effect on, the position changes the provider
// swallows and the border window's hole following a smaller size.
#include <gtest/gtest.h>

#include "classes/publish.h"
#include "forms/animations/anim_frames.h"
#include "forms/animations/form_animations.h"
#include "forms/animations/minimize_animation.h"
#include "gdi/layered/layered_windows.h"
#include "forms/border/border_form.h"
#include "forms/animations/minimize_animation_timer.h"
#include "forms/provider/effects/form_effect_calls.h"
#include "forms/provider/skin_provider.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/system/system_animation.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "support/message_pump.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"
#include "windows/base/adapter_base.h"
#include "windows/adoption/window_adapters.h"

namespace qv::skin {
namespace {

void Pump(DWORD Milliseconds = 0) { qv_test::PumpMessages(Milliseconds); }
void NoWait(uint32_t) {}

// The system's minimise/restore animation setting as the test keeps it.
bool g_animationOn = true;
bool FakeGetAnimation(bool& On) {
  On = g_animationOn;
  return true;
}
void FakeSetAnimation(bool On) { g_animationOn = On; }

int g_hides = 0;
void CountHide(TsSkinProvider*) { ++g_hides; }

// A form that notes what reaches its own handler past the provider.
class TWatchedForm : public TForm {
  QV_CLASS(TWatchedForm)
 public:
  using TForm::TForm;
  // The system animation's setting when SC_MAXIMIZE reached the form (-1: it did not).
  int MaximizedWithAnimation = -1;
  int PosChanging = 0;
  // The border window's region box when the position change reached the form.
  HWND Border = nullptr;
  RECT BorderBox{};
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_SYSCOMMAND && (m.WParam & 0xFFF0) == SC_MAXIMIZE) MaximizedWithAnimation = g_animationOn ? 1 : 0;
    if (m.Msg == WM_WINDOWPOSCHANGING) {
      ++PosChanging;
      if (Border) {
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        if (GetWindowRgn(Border, rgn) != ERROR) GetRgnBox(rgn, &BorderBox);
        DeleteObject(rgn);
      }
    }
    TForm::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TWatchedForm, TForm)

// A control far outside the form's client, so that a scrolling form shows its bars.
class TFarControl : public TCustomControl {
  QV_CLASS(TFarControl)
 public:
  using TCustomControl::TCustomControl;
};
QV_SIMPLE_CLASS(TFarControl, TCustomControl)

class ProviderWindowStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
    InitializeClassLibrary();
    InitSkinEngine();
    AnimClock().Wait = &NoWait;
    savedStore = WindowAnimationStore();
    g_animationOn = true;
    WindowAnimationStore() = TacWindowAnimationStore{&FakeGetAnimation, &FakeSetAnimation};
    savedCalls = FormEffectCalls();
    g_hides = 0;
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
    ASSERT_TRUE(LayeredWindowsAvailable());
  }
  void TearDown() override {
    if (form) Free(form);
    Free(manager);
    SkinnedForms().clear();
    FormEffectCalls() = savedCalls;
    WindowAnimationStore() = savedStore;
    ResetAnimClock();
    AnimationInProgress = false;
    Pump();
  }
  void MakeForm(bool Extended, bool Scrolling = false) {
    manager->SetExtendedBorders(Extended);
    form = Create<TWatchedForm>(Application);
    form->SetBorderStyle(bsSizeable);
    form->SetBounds(200, 180, 320, 220);
    if (Scrolling) {
      form->SetAutoScroll(true);
      auto* outside = Create<TFarControl>(form);
      outside->SetParent(form);
      outside->SetBounds(700, 600, 20, 20);
    }
    form->HandleNeeded();
    provider = Create<TsSkinProvider>(form);
    form->Show();
    Pump(30);
    if (Extended) provider->Commands().SyncBorderWindow(true);
    PaintFrame();
  }
  void PaintFrame() {
    Internals(provider).FrameDirty() = true;
    provider->SkinData()->BgDirty = true;
    RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(30);
  }
  HWND Wnd() const { return form->Handle(); }
  HWND Border() const { return provider->BorderForm() ? provider->BorderForm()->Handle() : nullptr; }
  TacMinTimer* Timer() const { return dynamic_cast<TacMinTimer*>(Internals(provider).AnimTimer()); }
  // The timer's ticks come from the test, up to the end of the run.
  void RunTimer() {
    TacMinTimer* t = Timer();
    ASSERT_NE(t, nullptr);
    t->SetEnabled(false);
    const bool minimizing = (Internals(provider).StateFlags() & kMinimizing) != 0;
    for (int i = 0; i < 40; ++i) {
      t->TickHandler();
      if (minimizing ? t->Minimized : !(Internals(provider).StateFlags() & kRestoring)) break;
    }
  }
  // Down through the minimise animation, as the application window's minimise takes it.
  void MinimizeAnimated() {
    StartMinimizeAnimation(provider);
    RunTimer();
    ASSERT_TRUE(Timer()->Minimized);
    ShowWindow(Wnd(), SW_SHOWMINNOACTIVE);
    Pump(20);
    ASSERT_TRUE(IsIconic(Wnd()));
  }

  TsSkinManager* manager = nullptr;
  TWatchedForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
  TacWindowAnimationStore savedStore;
  TacFormEffectCalls savedCalls;
};

// ---------------------------------------------------------------- maximise after the animated minimise

TEST_F(ProviderWindowStateTest, MaximisingAFormTheAnimationMinimisedPlaysTheRestoreAndComesBackMaximised) {
  manager->AnimEffects()->Minimizing()->SetActive(true);
  manager->AnimEffects()->Minimizing()->SetTime(48);  // four ticks a run
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "with border window" : "without border window");
    MakeForm(extended);
    ASSERT_EQ(Border() != nullptr, extended);
    MinimizeAnimated();
    const int normalHeight = provider->SkinData()->CacheBmp ? provider->SkinData()->CacheBmp->Height() : 0;

    SendMessageW(Wnd(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(form->MaximizedWithAnimation, 0) << "the system's animation was on while the form maximised";
    EXPECT_TRUE(g_animationOn) << "the setting is put back";
    EXPECT_TRUE(Internals(provider).StateFlags() & kRestoring) << "the restore animation plays";
    EXPECT_FALSE(Internals(provider).StateFlags() & kMinimizing);
    EXPECT_TRUE(Internals(provider).AnimPending());
    EXPECT_TRUE(IsZoomed(Wnd()));

    RunTimer();
    EXPECT_FALSE(Timer()->Minimized);
    EXPECT_FALSE(Internals(provider).StateFlags() & (kRestoring | kMinimizing));
    EXPECT_FALSE(Internals(provider).AnimPending());
    EXPECT_TRUE(IsZoomed(Wnd())) << "back maximised";
    EXPECT_TRUE(IsWindowVisible(Wnd()));
    EXPECT_FALSE(GetWindowLongW(Wnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
    // The frame was painted again at the maximised size, without any further paint asked.
    RECT r{};
    GetWindowRect(Wnd(), &r);
    ASSERT_TRUE(provider->SkinData()->CacheBmp);
    EXPECT_GT(r.bottom - r.top, normalHeight);
    EXPECT_GE(provider->SkinData()->CacheBmp->Height(), r.bottom - r.top);
    EXPECT_FALSE(provider->SkinData()->BgDirty);
    if (extended) {
      EXPECT_FALSE(provider->BorderForm()->Shown()) << "the border window follows the form again";
    }
    Free(form);
    form = nullptr;
    Pump(20);
  }
}

TEST_F(ProviderWindowStateTest, MaximiseOfAFormTheAnimationDidNotMinimiseIsAPlainOne) {
  manager->AnimEffects()->Minimizing()->SetActive(true);
  manager->AnimEffects()->Minimizing()->SetTime(48);
  MakeForm(false);
  // The timer stays with the provider after a whole minimise and restore: at rest, not down.
  MinimizeAnimated();
  ShowWindow(Wnd(), SW_RESTORE);
  ASSERT_TRUE(StartRestoreAnimation(provider));
  RunTimer();
  ASSERT_NE(Timer(), nullptr);
  ASSERT_FALSE(Timer()->Minimized);
  SendMessageW(Wnd(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_EQ(form->MaximizedWithAnimation, 1) << "the system animates its own maximise";
  EXPECT_FALSE(Internals(provider).StateFlags() & kRestoring);
  EXPECT_FALSE(Internals(provider).AnimPending());
  EXPECT_TRUE(IsZoomed(Wnd()));
}

// ---------------------------------------------------------------- hide effect and a minimised form

// A minimised form has no picture to fade out (its frame picture was emptied): it simply
// disappears and is not marked as hidden by the effect. (With a border window, the border
// window's own hide rule decides about the picture it holds.)
TEST_F(ProviderWindowStateTest, ClosingAMinimisedFormRunsNoHideEffect) {
  FormEffectCalls().HideForm = &CountHide;
  MakeForm(false);
  // Minimised first, then the hide effect is switched on.
  SendMessageW(Wnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump(30);
  ASSERT_TRUE(IsIconic(Wnd()));
  manager->AnimEffects()->FormHide()->SetActive(true);
  manager->AnimEffects()->FormHide()->SetTime(300);
  SendMessageW(Wnd(), WM_CLOSE, 0, 0);
  Pump(30);
  EXPECT_FALSE(IsWindowVisible(Wnd()));
  EXPECT_FALSE(Internals(provider).StateFlags() & kHiddenByEffect);
  EXPECT_EQ(Internals(provider).SnapshotForm(), nullptr);
  EXPECT_EQ(g_hides, 0);
}

// A minimise is no hide: with the hide effect on, the border window does not stay on the
// screen as the picture of the minimised form.
TEST_F(ProviderWindowStateTest, MinimisingWithTheHideEffectHoldsNoPicture) {
  FormEffectCalls().HideForm = &CountHide;
  manager->AnimEffects()->FormHide()->SetActive(true);
  manager->AnimEffects()->FormHide()->SetTime(300);
  MakeForm(true);
  ASSERT_NE(Border(), nullptr);
  EXPECT_FALSE(provider->BorderForm()->Shown()) << "held already when shown";
  EXPECT_FALSE(Internals(provider).StateFlags() & kHiddenByEffect) << "marked hidden already when shown";
  RECT before{};
  GetWindowRect(Border(), &before);
  SendMessageW(Wnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump(30);
  ASSERT_TRUE(IsIconic(Wnd()));
  EXPECT_FALSE(provider->BorderForm()->Shown()) << "held as the picture of the minimised form";
  EXPECT_FALSE(Internals(provider).StateFlags() & kHiddenByEffect);
  RECT now{};
  GetWindowRect(Border(), &now);
  EXPECT_FALSE(IsWindowVisible(Border()) && EqualRect(&now, &before)) << "the form's picture stays where it was";
  EXPECT_EQ(g_hides, 0);
  SendMessageW(Wnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump(30);
  EXPECT_FALSE(IsIconic(Wnd()));
  EXPECT_TRUE(IsWindowVisible(Border()));
}

// With the hide effect on, a form just shown is not "hidden by the effect": its border window
// follows it when it moves.
TEST_F(ProviderWindowStateTest, ShownWithTheHideEffectTheBorderWindowFollowsTheForm) {
  manager->AnimEffects()->FormHide()->SetActive(true);
  manager->AnimEffects()->FormHide()->SetTime(300);
  MakeForm(true);
  ASSERT_NE(Border(), nullptr);
  EXPECT_FALSE(Internals(provider).StateFlags() & kHiddenByEffect);
  RECT b0{};
  GetWindowRect(Border(), &b0);
  SetWindowPos(Wnd(), nullptr, 260, 230, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump(20);
  RECT b1{};
  GetWindowRect(Border(), &b1);
  EXPECT_EQ(b1.left - b0.left, 60) << "the border window stayed behind";
  EXPECT_EQ(b1.top - b0.top, 50);
}

TEST_F(ProviderWindowStateTest, FormWithoutAFramePictureClosesWithoutTheHideEffect) {
  FormEffectCalls().HideForm = &CountHide;
  manager->AnimEffects()->FormHide()->SetActive(true);
  manager->AnimEffects()->FormHide()->SetTime(300);
  MakeForm(false);
  provider->SkinData()->CacheBmp.reset();
  SendMessageW(Wnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(Wnd()));
  EXPECT_EQ(g_hides, 0) << "nothing to fade out";
  EXPECT_FALSE(Internals(provider).StateFlags() & kHiddenByEffect);
  EXPECT_EQ(Internals(provider).SnapshotForm(), nullptr);
  // With its picture the same close fades the form out.
  form->Show();
  Pump(30);
  PaintFrame();
  ASSERT_TRUE(provider->SkinData()->CacheBmp && !provider->SkinData()->CacheBmp->Empty());
  SendMessageW(Wnd(), WM_CLOSE, 0, 0);
  Pump(20);
  EXPECT_FALSE(IsWindowVisible(Wnd()));
  EXPECT_EQ(g_hides, 1);
}

// ---------------------------------------------------------------- position changes

TEST_F(ProviderWindowStateTest, PositionChangesAreSwallowedWhileARegionIsSetOrTheFormIsRead) {
  MakeForm(false);
  provider->SetScreenSnap(true);
  provider->SetSnapBuffer(10);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  enum Hold { kNone, kRegion, kProviderLoading, kFormLoading };
  const struct {
    Hold hold;
    bool swallowed;
  } rows[] = {{kNone, false}, {kRegion, true}, {kProviderLoading, true}, {kFormLoading, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "hold " << r.hold);
    SetWindowPos(Wnd(), nullptr, 200, 180, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    form->PosChanging = 0;
    if (r.hold == kRegion) Internals(provider).InRegionUpdate() = true;
    if (r.hold == kProviderLoading) provider->SetLoadingState(true);
    if (r.hold == kFormLoading) form->SetLoadingState(true);
    // Near the work area's left edge: snapped to it unless swallowed.
    SetWindowPos(Wnd(), nullptr, work.left + 4, work.top + 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Internals(provider).InRegionUpdate() = false;
    provider->SetLoadingState(false);
    form->SetLoadingState(false);
    RECT w{};
    GetWindowRect(Wnd(), &w);
    EXPECT_EQ(form->PosChanging > 0, !r.swallowed) << "the form's own handler heard it";
    EXPECT_EQ(w.left, r.swallowed ? work.left + 4 : work.left) << "snapped although swallowed, or not snapped";
  }
}

TEST_F(ProviderWindowStateTest, BorderWindowHoleFollowsASmallerSizeUnlessSkinnedScrollBarsShow) {
  InitWindowAdapters();  // the skinned scroll bars
  const RECT marker{0, 0, 5, 5};
  const struct {
    const char* name;
    bool scrolling;
    int cx, cy;
    UINT flags;
    bool follows;
  } rows[] = {
      {"smaller", false, 260, 160, SWP_NOACTIVATE, true},
      {"smaller with scroll bars", true, 260, 160, SWP_NOACTIVATE, false},
      {"smaller, activating", false, 260, 160, 0, false},
      {"larger", false, 420, 320, SWP_NOACTIVATE, false},
      {"smaller, not moved", false, 260, 160, SWP_NOACTIVATE | SWP_NOMOVE, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    MakeForm(true, r.scrolling);
    ASSERT_NE(Border(), nullptr);
    if (r.scrolling) {
      Internals(provider).CheckScrollAdapter();
      ASSERT_TRUE(Internals(provider).SkinnedScrollBarShown());
    }
    // Below the client's right edge: the border window's hole is too large for the new size.
    if (r.follows) {
      ASSERT_LT(r.cx, Internals(provider).LastClientRect().right);
    }
    form->Border = Border();
    SetWindowRgn(Border(), CreateRectRgn(marker.left, marker.top, marker.right, marker.bottom), FALSE);
    form->BorderBox = RECT{};
    SetWindowPos(Wnd(), nullptr, 210, 190, r.cx, r.cy, SWP_NOZORDER | r.flags);
    const bool regionSet = !EqualRect(&form->BorderBox, &marker);
    EXPECT_EQ(regionSet, r.follows);
    EXPECT_FALSE(Internals(provider).StateFlags() & kBorderFollowsSize);
    form->Border = nullptr;
    Free(form);
    form = nullptr;
    Pump(20);
  }
}

}  // namespace
}  // namespace qv::skin
