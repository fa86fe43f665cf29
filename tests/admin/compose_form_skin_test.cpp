// The compose form's stored skin manager: read from the program's layout, it becomes the
// default manager and loads the stored packed skin (the project's skin, byte for byte).
#include <fstream>
#include <iterator>

#include "admin_fixture.h"
#include "gdi/skin_engine_startup.h"
#include "gdi/skin_manager.h"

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

}  // namespace
