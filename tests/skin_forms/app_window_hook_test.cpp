// The skin manager's hook of the application window, as far as it concerns the main form's
// effects: the hide animation when the application window goes while the application ends,
// and the restore of a main form that the hide effect took away.
#include <gtest/gtest.h>

#include <vector>

#include "forms/animations/animation_hook_tables.h"
#include "forms/animations/form_animations.h"
#include "gdi/layered/layered_windows.h"
#include "forms/border/border_form.h"
#include "forms/provider/effects/form_effect_calls.h"
#include "forms/provider/skin_provider.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/system/system_animation.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/app/exception_handler.h"
#include "gui/forms/forms.h"
#include "rtl/os_version.h"
#include "support/message_pump.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

struct THideCall {
  TsSkinProvider* Provider;
  bool InHideEffect;
};
std::vector<THideCall> g_hides;
void RecordHide(TsSkinProvider* P) { g_hides.push_back({P, Internals(P).InHideEffect()}); }

// The system's animation setting as the test keeps it (Wine does not keep it).
bool g_animationOn = true;
bool FakeGetAnimation(bool& On) {
  On = g_animationOn;
  return true;
}
void FakeSetAnimation(bool On) { g_animationOn = On; }

// Notes whether the system's minimise animation was on when the application window went down.
struct MinimiseWatch : TObject {
  int MinimisedWithAnimation = -1;  // -1: not minimised while watched
  bool Hook(TMessage& Message) {
    if (Message.Msg == WM_SIZE && Message.WParam == SIZE_MINIMIZED) MinimisedWithAnimation = g_animationOn ? 1 : 0;
    return false;
  }
};

// An application object of its own, whose main form carries a provider; it can be made to
// terminate.
class AppWindowHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    InstallFormAnimationHooks();
    saved_ = Application;
    app_ = new TApplication(nullptr);
    Application = app_;
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
    manager->AnimEffects()->FormHide()->SetActive(true);
    manager->AnimEffects()->FormHide()->SetTime(48);
    Application->CreateForm(form);
    form->SetBorderStyle(bsSizeable);
    form->SetBounds(200, 150, 300, 200);
    provider = Create<TsSkinProvider>(form);
    form->Show();
    qv_test::PumpMessages(30);
    savedCalls_ = FormEffectCalls();
    FormEffectCalls().HideForm = &RecordHide;
    g_hides.clear();
  }
  void TearDown() override {
    FormEffectCalls() = savedCalls_;
    if (provider) Internals(provider).InHideEffect() = false;
    Free(manager);
    Application = saved_;
    Free(app_);  // and its form
    SetControlExceptionHandler([](TObject* Sender, const std::exception& E) {
      if (Application) Application->HandleException(Sender, E);
    });
    SkinnedForms().clear();
    FormAnimationHooks() = TacFormAnimationHooks{};
    qv_test::PumpMessages();
    AnimationInProgress = false;
  }
  void Terminate() {
    Application->Terminate();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  bool AppWindowHidden() {
    WINDOWPOS pos{};
    pos.flags = SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE;
    TMessage m{WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos), 0};
    return manager->AppWindowHook(m);
  }

  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;

 private:
  TApplication* saved_ = nullptr;
  TApplication* app_ = nullptr;
  TacFormEffectCalls savedCalls_;
};

TEST_F(AppWindowHookTest, ApplicationWindowHiddenWhileEndingRunsTheMainFormsHide) {
  ASSERT_EQ(Application->MainForm(), form);
  // Not while the application goes on running.
  EXPECT_FALSE(AppWindowHidden());
  EXPECT_TRUE(g_hides.empty());
  Terminate();
  EXPECT_FALSE(AppWindowHidden()) << "the message goes on to the window";
  ASSERT_EQ(g_hides.size(), 1u);
  EXPECT_EQ(g_hides[0].Provider, provider);
  EXPECT_TRUE(g_hides[0].InHideEffect) << "the form's own hide does not run it again";
  // Once running, a second notice starts nothing.
  EXPECT_FALSE(AppWindowHidden());
  EXPECT_EQ(g_hides.size(), 1u);
}

// Each condition of the hide on its own; the case with all of them met shows that the
// others are held back by their condition alone.
TEST_F(AppWindowHookTest, NoHideWithoutTheEffectOrForAHiddenForm) {
  Terminate();
  struct TCase {
    const char* Name;
    bool Active;
    uint16_t Time;
    bool HideForm;
    size_t Hides;
  };
  const TCase cases[] = {
      {"the effect is off", false, 48, false, 0},
      {"the effect has no time", true, 0, false, 0},
      {"all conditions met", true, 48, false, 1},
      {"the main form is hidden", true, 48, true, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    manager->AnimEffects()->FormHide()->SetActive(c.Active);
    manager->AnimEffects()->FormHide()->SetTime(c.Time);
    ASSERT_EQ(manager->AnimEffects()->FormHide()->Time(), c.Time);
    if (c.HideForm) {
      manager->AnimEffects()->FormHide()->SetActive(false);  // the form's own hide plays nothing
      form->Hide();
      manager->AnimEffects()->FormHide()->SetActive(c.Active);
      ASSERT_FALSE(IsWindowVisible(form->Handle()));
    }
    Internals(provider).InHideEffect() = false;
    g_hides.clear();
    EXPECT_FALSE(AppWindowHidden());
    EXPECT_EQ(g_hides.size(), c.Hides);
  }
}

// The minimise command with a main form: only a provider that draws the frame has the
// animation to play; the application then goes down here with the system's own minimise
// animation switched off for the call. Otherwise the command goes on to the window.
TEST_F(AppWindowHookTest, MinimiseOfTheMainFormByItsProvider) {
  const auto savedVersion = OSVersionSource();
  OSVersionSource() = [] { return TOSVersion{kPlatformWin32NT, 5, 1}; };  // no composition
  WindowAnimationStore() = TacWindowAnimationStore{&FakeGetAnimation, &FakeSetAnimation};
  manager->AnimEffects()->Minimizing()->SetActive(true);
  const HWND app = Application->Handle();
  MinimiseWatch watch;
  Application->HookMainWindow(TMessageHook(&watch, &MinimiseWatch::Hook));
  struct TCase {
    const char* Name;
    bool Provider;
    bool DrawsFrame;
    bool Handled;
  };
  const TCase cases[] = {
      {"a provider that draws the frame", true, true, true},
      {"a provider that leaves the frame to the system", true, false, false},
      {"no provider", false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!c.Provider && provider) {
      Free(provider);
      provider = nullptr;
    }
    if (provider) provider->SetDrawNonClientArea(c.DrawsFrame);
    qv_test::PumpMessages(5);
    g_animationOn = true;
    watch.MinimisedWithAnimation = -1;
    TMessage m{WM_SYSCOMMAND, SC_MINIMIZE, 0, 0};
    EXPECT_EQ(manager->AppWindowHook(m), c.Handled);
    EXPECT_EQ(manager->MinimizeState(), 2);
    EXPECT_EQ(IsIconic(app) != 0, c.Handled);
    if (c.Handled) {
      EXPECT_EQ(watch.MinimisedWithAnimation, 0) << "the system animation is off while the application goes down";
      EXPECT_TRUE(g_animationOn) << "and back on after the call";
      m.WParam = SC_RESTORE;
      EXPECT_TRUE(manager->AppWindowHook(m));
      EXPECT_EQ(manager->MinimizeState(), 1);
      EXPECT_FALSE(IsIconic(app));
      EXPECT_TRUE(g_animationOn);
    }
    if (IsIconic(app)) ShowWindow(app, SW_RESTORE);
    qv_test::PumpMessages(5);
  }
  Application->UnhookMainWindow(TMessageHook(&watch, &MinimiseWatch::Hook));
  ResetWindowAnimationStore();
  OSVersionSource() = savedVersion;
}

// A main form taken away by the hide effect comes back without an animation: the picture
// the effect left is dropped and the command goes on to the application window.
TEST_F(AppWindowHookTest, RestoreOfAFormHiddenByTheEffect) {
  manager->SetExtendedBorders(true);
  qv_test::PumpMessages(20);
  provider->Commands().SyncBorderWindow(false);  // the hide took the border window away
  ASSERT_EQ(provider->BorderForm(), nullptr);
  provider->Painting().PaintAll();
  provider->SkinData()->BgDirty = false;
  ASSERT_NE(provider->SkinData()->CacheBmp, nullptr);
  Internals(provider).StateFlags() |= kHiddenByEffect;
  TMessage m{WM_SYSCOMMAND, SC_RESTORE, 0, 0};
  EXPECT_FALSE(manager->AppWindowHook(m));
  EXPECT_FALSE(Internals(provider).StateFlags() & kHiddenByEffect);
  EXPECT_TRUE(provider->SkinData()->CacheBmp == nullptr || provider->SkinData()->CacheBmp->Empty());
  EXPECT_TRUE(provider->SkinData()->BgDirty);
}

}  // namespace
}  // namespace qv::skin
