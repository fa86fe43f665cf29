// Minimise and restore through the application's hidden window when there is no skinned
// main form: no animation to play, but the application still goes down and comes back.
#include <gtest/gtest.h>

#include "forms/animations/form_animations.h"
#include "forms/animations/layered_windows.h"
#include "gdi/skin_engine_startup.h"
#include "gdi/skin_manager.h"
#include "gdi/skinned_forms.h"
#include "gui/forms.h"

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

}  // namespace
}  // namespace qv::skin
