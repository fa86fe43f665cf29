// The window region after a skin change: systems before version 6 get the new skin's
// region at once, later ones at the next frame paint.
#include <gtest/gtest.h>

#include "forms/provider/skin_provider.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "rtl/os_version.h"
#include "support/project_skin.h"

namespace qv::skin {
namespace {

uint32_t g_major = 5;
TOSVersion FakeVersion() {
  TOSVersion v;
  v.Major = g_major;
  return v;
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

class SkinChangeRegionTest : public ::testing::TestWithParam<uint32_t> {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    savedVersion = OSVersionSource();
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  void TearDown() override {
    OSVersionSource() = savedVersion;
    if (form) Free(form);
    Free(manager);
    SkinnedForms().clear();
    Pump();
  }

  TOSVersion (*savedVersion)() = nullptr;
  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
};

// A hidden form gets no frame paint, so only the change itself can set the region.
TEST_P(SkinChangeRegionTest, RegionFollowsTheChangeAtOnceBeforeVersionSix) {
  form = Create<TForm>(Application);
  form->SetBorderStyle(bsSizeable);
  form->SetBounds(100, 120, 320, 240);
  form->HandleNeeded();
  auto* provider = Create<TsSkinProvider>(form);
  ASSERT_TRUE(provider->DrawsNonClient());
  const HWND wnd = form->Handle();
  ASSERT_FALSE(IsWindowVisible(wnd));
  SetWindowRgn(wnd, CreateRectRgn(0, 0, 7, 7), FALSE);  // the old skin's region
  g_major = GetParam();
  OSVersionSource() = &FakeVersion;
  provider->RedrawAfterSkinChange(true);
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetWindowRgn(wnd, r);
  RECT box{};
  GetRgnBox(r, &box);
  DeleteObject(r);
  RECT w{};
  GetWindowRect(wnd, &w);
  if (GetParam() < 6) {
    ASSERT_NE(kind, ERROR) << "a region is set";
    EXPECT_EQ(box.right - box.left, w.right - w.left);
    EXPECT_EQ(box.bottom - box.top, w.bottom - w.top);
  } else {
    EXPECT_EQ(box.right, 7) << "later systems take the region at the next frame paint";
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, SkinChangeRegionTest, ::testing::Values(5u, 6u));

}  // namespace
}  // namespace qv::skin
