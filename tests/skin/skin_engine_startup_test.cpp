// Start-up and shut-down of the skin engine's process-wide parts.
#include <gtest/gtest.h>

#include "engine/gdi/alpha_message.h"
#include "engine/gdi/bitmap32_gdi.h"
#include "engine/gdi/png_graphic.h"
#include "engine/gdi/skin_engine_startup.h"

namespace qv::skin {
namespace {

TEST(SkinEngineStartup, InitRegistersAndBindsDoneUndoes) {
  InitSkinEngine();
  InitSkinEngine();  // a second start-up changes nothing
  EXPECT_EQ(SM_ALPHACMD, 0xA100u);
  EXPECT_NE(bound::GradientFill, nullptr);
  EXPECT_NE(TPicture::FactoryForExtension("PNG"), nullptr);
  std::unique_ptr<TGraphic> g(TPicture::FactoryForClass("TPNGGraphic")());
  EXPECT_NE(dynamic_cast<TPNGGraphic*>(g.get()), nullptr);
  DoneSkinEngine();
  EXPECT_EQ(bound::GradientFill, nullptr);
  EXPECT_EQ(TPicture::FactoryForExtension("png"), nullptr);
  InitSkinEngine();  // left started for whatever runs next in this program
}

}  // namespace
}  // namespace qv::skin