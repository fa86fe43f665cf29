// A skin change seen on a shown form: with extended borders the fade starts from the form's
// picture under the old skin (kept before the new one was loaded), and no glow of the old
// skin stays on screen; a hovered check box shows one glow, never two.
#include <gtest/gtest.h>

#include <vector>

#include "core/alpha_commands.h"
#include "forms/animations/anim_frames.h"
#include "forms/animations/animation_hook_tables.h"
#include "forms/animations/form_animations.h"
#include "forms/animations/skin_change_animation.h"
#include "forms/border/border_form.h"
#include "forms/controls/skinned_check_box.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/layered/glow_window.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "gui/statics/panel.h"
#include "solid_skin.h"
#include "support/message_pump.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

constexpr uint32_t kOldFrame = 0x000080FF;  // orange ($00BBGGRR)
constexpr uint32_t kNewFrame = 0x00FF4000;  // blue

void Pump(DWORD Milliseconds = 0) { qv_test::PumpMessages(Milliseconds); }
void NoWait(uint32_t) {}

// The frames shown in layered windows, with one pixel of each (g_sample in the picture).
struct TShown {
  HWND Wnd;
  uint8_t Alpha;
  uint32_t Pixel;
  bool Visible;
  bool OverControl;  // in front of g_control among its siblings
};
std::vector<TShown> g_shown;
POINT g_sample{};
HWND g_control = nullptr;

bool InFrontOf(HWND Wnd, HWND Other) {
  for (HWND w = GetWindow(Wnd, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
    if (w == Other) return true;
  return false;
}

void Record(HWND Wnd, HDC Source, uint8_t Alpha) {
  TShown s{Wnd, Alpha, 0, IsWindowVisible(Wnd) != FALSE, g_control && InFrontOf(Wnd, g_control)};
  if (Source)
    if (auto* b = static_cast<HBITMAP>(GetCurrentObject(Source, OBJ_BITMAP))) {
      const PixelView px = PixelViewOf(b);
      if (px.Valid() && g_sample.x < px.Width && g_sample.y < px.Height) s.Pixel = px.At(g_sample.x, g_sample.y);
    }
  g_shown.push_back(s);
}

class SkinChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
    InitializeClassLibrary();
    InitSkinEngine();
    InstallFormAnimationHooks();
    qv_test::WriteSolidSkin(dir, "Old", kOldFrame);
    qv_test::WriteSolidSkin(dir, "New", kNewFrame);
    manager = Create<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(dir.Path());
    manager->SetSkinName("Old");
    ASSERT_TRUE(manager->SkinReady());
    g_shown.clear();
    AnimClock().Wait = &NoWait;
    AnimClock().FrameShown = &Record;
  }
  void TearDown() override {
    ResetAnimClock();
    if (form) Free(form);
    Free(manager);
    SkinnedForms().clear();
    HideEveryGlowWindow();
    FormAnimationHooks() = TacFormAnimationHooks{};
    Pump();
    AnimationInProgress = false;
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
    g_shown.clear();  // the frames of the show itself
  }
  TsCheckBox* MakeHoveredBox() {
    manager->Effects()->SetAllowGlowing(true);
    auto* box = Create<TsCheckBox>(form);
    box->SetAutoSize(false);
    box->SetBounds(20, 20, 100, 24);
    box->SetParent(form);
    box->HandleNeeded();
    box->Perform(SM_ALPHACMD, AlphaWParam(AC_NEWSKIN), reinterpret_cast<LPARAM>(manager));
    box->Perform(SM_ALPHACMD, AlphaWParam(AC_REFRESH), reinterpret_cast<LPARAM>(manager));
    box->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(box));
    return box;
  }

  qv_test::TempDir dir{"skinchange"};
  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
};

TEST_F(SkinChangeTest, FadeWithBorderWindowStartsFromTheOldSkinsBorder) {
  MakeForm(true);
  HWND oldBorder = provider->BorderForm() ? provider->BorderForm()->Handle() : nullptr;
  ASSERT_NE(oldBorder, nullptr);
  const TacRect s = manager->ShadowMargins();
  RECT br{};
  GetWindowRect(oldBorder, &br);
  g_sample = {s.Left + 3, (br.bottom - br.top) / 2};  // on the frame's left edge
  TacSkinChanging* change = manager->AnimEffects()->SkinChanging();
  change->SetActive(true);
  change->SetTime(36);
  manager->SetSkinName("New");
  ASSERT_EQ(manager->SkinName(), "New");
  std::vector<TShown> onOld;
  for (const TShown& f : g_shown)
    if (f.Wnd == oldBorder) onOld.push_back(f);
  ASSERT_FALSE(onOld.empty()) << "the old border window shows the old picture while the new one fades in";
  EXPECT_EQ(onOld.front().Pixel & 0xFFFFFF, qv_test::RgbOf(kOldFrame));
  EXPECT_GT(onOld.front().Alpha, onOld.back().Alpha) << "and fades out";
  EXPECT_FALSE(IsWindow(oldBorder));
  EXPECT_EQ(Internals(provider).SkinChangeBitmap(), nullptr) << "taken over and freed";
  EXPECT_FALSE(Internals(provider).StateFlags() & kSkinChanging);
  // The new border window shows the new skin's frame.
  ASSERT_NE(provider->BorderForm(), nullptr);
  TBitmap* cache = provider->SkinData()->CacheBmp.get();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(PixelViewOf(cache).At(g_sample.x, g_sample.y) & 0xFFFFFF, qv_test::RgbOf(kNewFrame));
  EXPECT_FALSE(AnimationInProgress);
}

// A change to a skin found nowhere takes the snapshots and then removes the skin instead of
// applying one: nothing may stay held back for the animation that never comes (the paint
// paths of the forms and controls skip painting while it is).
TEST_F(SkinChangeTest, ChangeToASkinFoundNowhereLetsTheFormsPaintAgain) {
  MakeForm(true);
  ASSERT_NE(provider->BorderForm(), nullptr);
  TacSkinChanging* change = manager->AnimEffects()->SkinChanging();
  change->SetActive(true);
  change->SetTime(36);
  manager->SetSkinName("Nowhere");
  ASSERT_FALSE(manager->Active()) << "no source: the skin is removed";
  EXPECT_FALSE(AnimationInProgress);
  EXPECT_FALSE(Internals(provider).AnimPending());
  EXPECT_FALSE(Internals(provider).StateFlags() & kSkinChanging);
  EXPECT_EQ(Internals(provider).SkinChangeBitmap(), nullptr);
  // Switched on again, the form takes the skin as usual.
  manager->SetSkinName("New");
  manager->SetActive(true);
  ASSERT_TRUE(manager->SkinReady());
  EXPECT_FALSE(AnimationInProgress);
  EXPECT_FALSE(Internals(provider).AnimPending());
}

// A control (or an embedded form) changes skin through a cross-fade in a window of its own,
// which must lie over the control and be shown while the frames run.
TEST_F(SkinChangeTest, CrossFadeOfAControlIsShownOverIt) {
  MakeForm(false);
  auto* panel = Create<TPanel>(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 120, 80);
  panel->HandleNeeded();
  auto* sibling = Create<TPanel>(form);  // a sibling in front of the panel
  sibling->SetParent(form);
  sibling->SetBounds(150, 10, 50, 50);
  sibling->HandleNeeded();
  g_control = panel->Handle();
  AnimSkinChange(panel, 36, 255, atFading);
  g_control = nullptr;
  ASSERT_EQ(g_shown.size(), 3u);
  // The old picture's weight starts full and steps down by 255 div 3.
  EXPECT_EQ(g_shown[0].Alpha, 255);
  EXPECT_EQ(g_shown[1].Alpha, 170);
  EXPECT_EQ(g_shown[2].Alpha, 85);
  HWND out = g_shown.front().Wnd;
  for (const TShown& f : g_shown) {
    EXPECT_EQ(f.Wnd, out);
    EXPECT_TRUE(f.Visible);
    EXPECT_TRUE(f.OverControl);
  }
  EXPECT_FALSE(IsWindow(out)) << "freed at the end";
  EXPECT_FALSE(AnimationInProgress);
}

// A skin change shorter than one 12 ms frame still passes through its layered picture: the
// new look is shown whole at MaxAlpha (with a border window the old one is then shown at
// alpha 0, its picture the old skin's) before the form takes over.
TEST_F(SkinChangeTest, UnderOneFrameTheNewPictureIsShownWhole) {
  for (const bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "border window" : "temporary window");
    MakeForm(extended);
    HWND oldBorder = extended && provider->BorderForm() ? provider->BorderForm()->Handle() : nullptr;
    if (extended) ASSERT_NE(oldBorder, nullptr);
    TacSkinChanging* change = manager->AnimEffects()->SkinChanging();
    change->SetActive(true);
    change->SetTime(11);
    manager->SetSkinName(manager->SkinName() == "Old" ? "New" : "Old");
    std::vector<int> onNew, onOld;
    for (const TShown& f : g_shown) (f.Wnd == oldBorder ? onOld : onNew).push_back(f.Alpha);
    if (extended) {
      EXPECT_EQ(onNew, (std::vector<int>{255})) << "one frame on the new border window";
      EXPECT_EQ(onOld, (std::vector<int>{0})) << "the old border window gone at once";
      EXPECT_FALSE(IsWindow(oldBorder));
      EXPECT_EQ(Internals(provider).SkinChangeBitmap(), nullptr) << "taken over and freed";
      ASSERT_NE(provider->BorderForm(), nullptr);
      EXPECT_TRUE(IsWindowVisible(provider->BorderForm()->Handle()));
    } else {
      EXPECT_EQ(onNew, (std::vector<int>{255, 255, 255})) << "first, the one stepped and the final frame";
      ASSERT_FALSE(g_shown.empty());
      EXPECT_NE(g_shown.front().Wnd, form->Handle());
      EXPECT_FALSE(IsWindow(g_shown.front().Wnd)) << "the temporary window is freed";
    }
    EXPECT_FALSE(Internals(provider).StateFlags() & kSkinChanging);
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    EXPECT_FALSE(AnimationInProgress);
    Free(form);
    form = nullptr;
    Pump();
  }
}

// A control's cross-fade under one frame has no weight step (255 div 0): the new picture is
// shown at once and the output window freed.
TEST_F(SkinChangeTest, CrossFadeUnderOneFrameEndsInTheNewLook) {
  MakeForm(false);
  auto* panel = Create<TPanel>(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 120, 80);
  panel->HandleNeeded();
  const int before = static_cast<int>(g_shown.size());
  AnimSkinChange(panel, 11, 255, atFading);
  EXPECT_EQ(static_cast<int>(g_shown.size()), before) << "no weighted frame";
  EXPECT_FALSE(AnimationInProgress);
  // The output window is gone: a second change makes a fresh one and fades again.
  AnimSkinChange(panel, 24, 255, atFading);
  ASSERT_EQ(g_shown.size(), 2u);
  EXPECT_FALSE(IsWindow(g_shown.front().Wnd));
}

TEST_F(SkinChangeTest, NoGlowOfTheOldSkinStays) {
  MakeForm(false);
  struct Case {
    const char* what;
    void (*change)(TsSkinManager*);
  } cases[] = {
      {"another skin", [](TsSkinManager* m) { m->SetSkinName(m->SkinName() == "Old" ? "New" : "Old"); }},
      {"new hue", [](TsSkinManager* m) { m->SetHueOffset(m->HueOffset() + 40); }},
      {"skin removed", [](TsSkinManager* m) { m->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager->SetActive(true);
    TsCheckBox* box = MakeHoveredBox();
    ASSERT_EQ(ShownGlowCount(), 1);
    HWND glow = GlowWindowHandle(box->SkinData()->GlowIndex);
    c.change(manager);
    Pump(20);
    EXPECT_FALSE(IsWindow(glow));
    Free(box);
    HideEveryGlowWindow();
  }
}

TEST_F(SkinChangeTest, HoveredCheckBoxHasOneGlow) {
  MakeForm(false);
  TsCheckBox* box = MakeHoveredBox();
  EXPECT_EQ(ShownGlowCount(), 1);
  // Asked again while the mouse stays: still one.
  box->SkinData()->UpdateGlow(false, nullptr);
  EXPECT_EQ(ShownGlowCount(), 1);
  box->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(box));
  EXPECT_EQ(ShownGlowCount(), 0);
}

}  // namespace
}  // namespace qv::skin
