// The compose form's stored skin manager: read from the program's layout, it becomes the
// default manager and loads the stored packed skin (the project's skin, byte for byte).
#include <fstream>
#include <iterator>

#include "admin_fixture.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"

namespace {

using qv::skin::TsSkinManager;

TEST_F(AdminFormsTest, ComposeFormCarriesTheStoredSkin) {
  qv::skin::InitSkinEngine();
  CreateForms();
  auto* manager = admin::Form1->Find<TsSkinManager>("sSkinManager1");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(qv::skin::DefaultManager, manager);
  EXPECT_TRUE(manager->Active());
  EXPECT_EQ(manager->SkinName(), "Snow Leopard (internal)");
  EXPECT_EQ(manager->SkinDirectory(), "c:\\Skins");
  EXPECT_TRUE(manager->SkinReady());
  EXPECT_TRUE(manager->IsPacked());
  EXPECT_GE(manager->GetSkinIndex("BUTTON"), 0);
  EXPECT_EQ(manager->SkinInfo(), "7.05");  // the loaded skin's VERSION, not the stored text
  EXPECT_EQ(manager->MenuSupport()->IcoLineSkin(), "ICOLINE");
  EXPECT_TRUE(messages.empty());

  ASSERT_EQ(manager->InternalSkins()->Count(), 1);
  std::ifstream f(QUORVEL_SOURCE_DIR "/resources/skins/Snow Leopard.asz", std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(f)), {});
  EXPECT_EQ(manager->InternalSkins()->Items(0)->Data(), file);

  // The class-name lists: a blank line and "TMemo" are two entries; others keep defaults.
  const auto& lists = manager->ThirdPartyLists();
  auto entries = [&](int index) {
    std::vector<std::string> out;
    for (int i = 0; i < lists[static_cast<size_t>(index)]->Count(); ++i) out.push_back(lists[static_cast<size_t>(index)]->Get(i));
    return out;
  };
  EXPECT_EQ(entries(0), (std::vector<std::string>{" ", "TMemo"}));
  EXPECT_EQ(manager->ThirdParty()->GetByIndex(1), "TButton");
  EXPECT_EQ(entries(2), (std::vector<std::string>{" "}));
}

// Without an EXBORDER image the built-in shadow pictures from the program's resources
// serve, as 32-bit premultiplied pictures.
TEST_F(AdminFormsTest, BuiltInShadowsArePremultiplied) {
  qv::skin::InitSkinEngine();
  CreateForms();
  auto* manager = admin::Form1->Find<TsSkinManager>("sSkinManager1");
  ASSERT_NE(manager, nullptr);
  auto saved = qv::skin::LayeredWindowsSource();
  qv::skin::LayeredWindowsSource() = [] { return true; };
  manager->SetExtendedBorders(true);
  for (bool active : {true, false}) {
    qv::skin::TacSkinImagePtr shadow = active ? manager->ShadowActive() : manager->ShadowInactive();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow, qv::skin::BuiltInShadow(active));
    int translucent = 0;
    for (uint32_t p : shadow->Pixels) {
      const uint32_t a = p >> 24;
      if (a > 0 && a < 255) ++translucent;
      EXPECT_LE((p >> 16) & 0xFF, a);
      EXPECT_LE((p >> 8) & 0xFF, a);
      EXPECT_LE(p & 0xFF, a);
    }
    EXPECT_GT(translucent, 0);
  }
  EXPECT_EQ(manager->ShadowMargins(), (qv::skin::TacRect{11, 7, 11, 11}));
  qv::skin::LayeredWindowsSource() = saved;
}

}  // namespace
