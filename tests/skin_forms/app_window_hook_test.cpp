// The skin manager's hook of the application window, as far as it concerns the main form's
// effects: the hide animation when the application window goes while the application ends,
// and the restore of a main form that the hide effect took away.
#include <gtest/gtest.h>

#include <vector>

#include "forms/animations/form_animations.h"
#include "forms/border/border_form.h"
#include "forms/provider/skin_provider.h"
#include "gdi/engine_flags.h"
#include "gdi/skin_effects.h"
#include "gdi/skin_engine_startup.h"
#include "gdi/skin_manager.h"
#include "gdi/skinned_forms.h"
#include "gui/exception_handler.h"
#include "gui/forms.h"
#include "support/message_pump.h"

namespace qv::skin {
namespace {

struct THideCall {
  TsSkinProvider* Provider;
  bool InHideEffect;
};
std::vector<THideCall> g_hides;
void RecordHide(TsSkinProvider* P) { g_hides.push_back({P, P->InHideEffect}); }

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
    manager = Create<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(QUORVEL_SOURCE_DIR "/resources/skins");
    manager->SetSkinName("Snow Leopard");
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
    if (provider) provider->InHideEffect = false;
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

TEST_F(AppWindowHookTest, NoHideWithoutTheEffectOrForAHiddenForm) {
  Terminate();
  ASSERT_TRUE(g_hides.empty());
  manager->AnimEffects()->FormHide()->SetTime(0);
  AppWindowHidden();
  EXPECT_TRUE(g_hides.empty()) << "the effect has no time: no hide runs";
  manager->AnimEffects()->FormHide()->SetTime(48);
  form->Hide();
  g_hides.clear();  // the form's own hide
  AppWindowHidden();
  EXPECT_TRUE(g_hides.empty()) << "a hidden form";
}

// A main form taken away by the hide effect comes back without an animation: the picture
// the effect left is dropped and the command goes on to the application window.
TEST_F(AppWindowHookTest, RestoreOfAFormHiddenByTheEffect) {
  manager->SetExtendedBorders(true);
  qv_test::PumpMessages(20);
  provider->SyncBorderWindow(false);  // the hide took the border window away
  ASSERT_EQ(provider->BorderForm(), nullptr);
  provider->PaintAll();
  provider->SkinData()->BgDirty = false;
  ASSERT_NE(provider->SkinData()->CacheBmp, nullptr);
  provider->StateFlags |= kHiddenByEffect;
  TMessage m{WM_SYSCOMMAND, SC_RESTORE, 0, 0};
  EXPECT_FALSE(manager->AppWindowHook(m));
  EXPECT_FALSE(provider->StateFlags & kHiddenByEffect);
  EXPECT_TRUE(provider->SkinData()->CacheBmp == nullptr || provider->SkinData()->CacheBmp->Empty());
  EXPECT_TRUE(provider->SkinData()->BgDirty);
}

}  // namespace
}  // namespace qv::skin
