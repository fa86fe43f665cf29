// Start-up and shut-down of the skin engine's process-wide parts.
#include <gtest/gtest.h>

#include "engine/gdi/messages/alpha_message.h"
#include "engine/gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/gradient_fill.h"
#include "gdi/paint/dc_fills.h"
#include "engine/gdi/pictures/png_graphic.h"
#include "engine/gdi/manager/skin_engine_startup.h"
#include "engine/gdi/system/window_theme.h"
#include "engine/core/skin_loader.h"

namespace qv::skin {
namespace {

TEST(SkinEngineStartup, InitRegistersAndBindsDoneUndoes) {
  InitSkinEngine();
  InitSkinEngine();  // a second start-up changes nothing
  EXPECT_EQ(SM_ALPHACMD, 0xA100u);
  EXPECT_NE(bound::GradientFill, nullptr);
  EXPECT_NE(SetWindowThemeProc(), nullptr) << "the theme library's function, bound at start-up";
  EXPECT_NE(TPicture::FactoryForExtension("PNG"), nullptr);
  std::unique_ptr<TGraphic> g(TPicture::FactoryForClass("TPNGGraphic")());
  EXPECT_NE(dynamic_cast<TPNGGraphic*>(g.get()), nullptr);
  DoneSkinEngine();
  EXPECT_EQ(bound::GradientFill, nullptr);
  EXPECT_EQ(SetWindowThemeProc(), nullptr) << "and let go at shut-down";
  EXPECT_EQ(TPicture::FactoryForExtension("png"), nullptr);
  InitSkinEngine();  // left started for whatever runs next in this program
}

// A skin colour "clBtnFace" is the system's colour once the engine runs, not a fixed table.
TEST(SkinEngineStartup, SystemColoursComeFromTheSystem) {
  const int element = COLOR_BTNFACE;
  const COLORREF saved = GetSysColor(element);
  const COLORREF probe = RGB(12, 34, 56);
  ASSERT_TRUE(SetSysColors(1, &element, &probe));
  InitSkinEngine();
  auto t = LoadSkinTables("[GLOBALINFO]\nCOLOR=-2147483633\n", {}, {});
  EXPECT_EQ(static_cast<COLORREF>(t->GetGlobalColor()), probe);
  EXPECT_EQ(static_cast<COLORREF>(SkinColorToRGB(static_cast<TColor>(0x80000000 | COLOR_BTNFACE))), probe);
  EXPECT_EQ(ResolveColor(0x80000000 | COLOR_BTNFACE), probe);
  SetSysColors(1, &element, &saved);
}

}  // namespace
}  // namespace qv::skin