// Minimise and restore through the application's hidden window when there is no main form.
#include <gtest/gtest.h>

#include "forms/animations/animation_hook_tables.h"
#include "forms/animations/form_animations.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "rtl/os_version.h"
#include "support/project_skin.h"

namespace qv::skin {
namespace {

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Without a main form there is no animation to play: the hook leaves the commands to the
// application window's own handling and only notes the minimise state.
TEST(AppMinimizeCommand, WithoutAMainFormTheCommandsGoOnToTheApplicationWindow) {
  InitializeClassLibrary();
  InitSkinEngine();
  InstallFormAnimationHooks();
  const auto savedVersion = OSVersionSource();
  OSVersionSource() = [] { return TOSVersion{kPlatformWin32NT, 5, 1}; };  // no composition
  auto* manager = qv_test::NewProjectSkinManager();
  manager->AnimEffects()->Minimizing()->SetActive(true);
  ASSERT_TRUE(manager->SkinReady());
  ASSERT_EQ(Application->MainForm(), nullptr);
  ASSERT_FALSE(IsDwmCompositionEnabled());
  const HWND app = Application->Handle();
  TMessage m{};
  m.Msg = WM_SYSCOMMAND;
  m.WParam = SC_MINIMIZE;
  EXPECT_FALSE(manager->AppWindowHook(m)) << "not handled here";
  EXPECT_EQ(manager->MinimizeState(), 2);
  EXPECT_FALSE(IsIconic(app)) << "the hook itself minimised nothing";
  m.WParam = SC_RESTORE;
  EXPECT_FALSE(manager->AppWindowHook(m));
  EXPECT_EQ(manager->MinimizeState(), 1);
  if (IsIconic(app)) ShowWindow(app, SW_RESTORE);
  Free(manager);
  OSVersionSource() = savedVersion;
  SkinnedForms().clear();
  FormAnimationHooks() = TacFormAnimationHooks{};
  Pump();
}

}  // namespace
}  // namespace qv::skin
