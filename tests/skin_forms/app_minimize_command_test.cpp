// Minimise and restore through the application's hidden window when there is no skinned
// main form: no animation to play, but the application still goes down and comes back.
#include <gtest/gtest.h>

#include "forms/animations/form_animations.h"
#include "forms/animations/layered_windows.h"
#include "gdi/skin_engine_startup.h"
#include "gdi/skin_manager.h"
#include "gdi/skinned_forms.h"
#include "gdi/skin_utils_win.h"
#include "gui/forms.h"
#include "rtl/os_version.h"

namespace qv::skin {
namespace {

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

TEST(AppMinimizeCommand, WithoutAMainFormTheApplicationIsMinimisedAndRestored) {
  InitializeClassLibrary();
  InitSkinEngine();
  InstallFormAnimationHooks();
  auto* manager = Create<TsSkinManager>(nullptr);
  manager->SetSkinDirectory(QUORVEL_SOURCE_DIR "/resources/skins");
  manager->SetSkinName("Snow Leopard");
  manager->AnimEffects()->Minimizing()->SetActive(true);
  ASSERT_TRUE(manager->SkinReady());
  ASSERT_EQ(Application->MainForm(), nullptr);
  if (IsDwmCompositionEnabled()) GTEST_SKIP() << "with composition the system animates";
  const HWND app = Application->Handle();
  const bool wasVisible = IsWindowVisible(app) != 0;
  TMessage m{};
  m.Msg = WM_SYSCOMMAND;
  m.WParam = SC_MINIMIZE;
  EXPECT_TRUE(manager->AppWindowHook(m)) << "handled here, not by the default handling";
  EXPECT_TRUE(IsIconic(app));
  m.WParam = SC_RESTORE;
  EXPECT_TRUE(manager->AppWindowHook(m));
  EXPECT_FALSE(IsIconic(app));
  if (IsIconic(app)) ShowWindow(app, SW_RESTORE);
  if (!wasVisible) ShowWindow(app, SW_HIDE);
  Free(manager);
  SkinnedForms().clear();
  FormAnimationHooks() = TacFormAnimationHooks{};
  Pump();
}

// The system's animation setting as the test keeps it (Wine does not keep it).
bool g_animationOn = true;
bool FakeGetAnimation(bool& On) {
  On = g_animationOn;
  return true;
}
void FakeSetAnimation(bool On) { g_animationOn = On; }

// Watches the application window and notes whether the system's minimise animation was on
// when the window went down.
struct MinimiseWatch : TObject {
  int MinimisedWithAnimation = -1;  // -1: not minimised while watched
  bool Hook(TMessage& Message) {
    if (Message.Msg == WM_SIZE && Message.WParam == SIZE_MINIMIZED) MinimisedWithAnimation = g_animationOn ? 1 : 0;
    return false;
  }
};

// Below version 6 there is no desktop composition, whatever the composition library would
// say: the minimise is done here, with the system's animation off for the call only.
TEST(AppMinimizeCommand, BelowVersionSixTheMinimiseRunsWithTheSystemAnimationOff) {
  InitializeClassLibrary();
  InitSkinEngine();
  InstallFormAnimationHooks();
  const auto savedVersion = OSVersionSource();
  OSVersionSource() = [] { return TOSVersion{kPlatformWin32NT, 5, 1}; };
  WindowAnimationStore() = TacWindowAnimationStore{&FakeGetAnimation, &FakeSetAnimation};
  g_animationOn = true;
  auto* manager = Create<TsSkinManager>(nullptr);
  manager->SetSkinDirectory(QUORVEL_SOURCE_DIR "/resources/skins");
  manager->SetSkinName("Snow Leopard");
  manager->AnimEffects()->Minimizing()->SetActive(true);
  ASSERT_TRUE(manager->SkinReady());
  ASSERT_EQ(Application->MainForm(), nullptr);
  EXPECT_FALSE(IsDwmCompositionEnabled());
  const HWND app = Application->Handle();
  const bool wasVisible = IsWindowVisible(app) != 0;
  MinimiseWatch watch;
  Application->HookMainWindow(TMessageHook(&watch, &MinimiseWatch::Hook));

  TMessage m{};
  m.Msg = WM_SYSCOMMAND;
  m.WParam = SC_MINIMIZE;
  EXPECT_TRUE(manager->AppWindowHook(m)) << "handled here, not by the default handling";
  EXPECT_TRUE(IsIconic(app));
  EXPECT_EQ(manager->MinimizeState(), 2);
  EXPECT_EQ(watch.MinimisedWithAnimation, 0) << "the system animation is off while the application goes down";
  EXPECT_TRUE(g_animationOn) << "and back on after the call";
  m.WParam = SC_RESTORE;
  EXPECT_TRUE(manager->AppWindowHook(m));
  EXPECT_FALSE(IsIconic(app));
  EXPECT_TRUE(g_animationOn);

  Application->UnhookMainWindow(TMessageHook(&watch, &MinimiseWatch::Hook));
  if (IsIconic(app)) ShowWindow(app, SW_RESTORE);
  if (!wasVisible) ShowWindow(app, SW_HIDE);
  Free(manager);
  ResetWindowAnimationStore();
  OSVersionSource() = savedVersion;
  SkinnedForms().clear();
  FormAnimationHooks() = TacFormAnimationHooks{};
  Pump();
}

}  // namespace
}  // namespace qv::skin
