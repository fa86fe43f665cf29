// A form with a default skin manager whose tables the test writes by hand, and a skinned
// panel that answers the command message through the shared handler (its section decides
// the font colour of the labels on it when the section gives its own font).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classes/publish.h"
#include "core/alpha_commands.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/common_data/common_data.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/forms.h"

namespace qv::skin::test_forms {

class TSkinnedPanelProbe : public TCustomControl, public IacSkinnedControl {
  QV_CLASS(TSkinnedPanelProbe)
 public:
  explicit TSkinnedPanelProbe(TComponent* AOwner)
      : TCustomControl(AOwner), Data(std::make_unique<TsCtrlSkinData>(this, true)) {}
  std::unique_ptr<TsCtrlSkinData> Data;
  TsCommonData* SkinData() override { return Data.get(); }
  void WndProc(TMessage& m) override {
    if (CommonWndProc(m, Data.get())) return;
    TCustomControl::WndProc(m);
  }
};

inline TsGeneralData Section(const std::string& name, TColor color, TColor fontColor, bool ownFont = false) {
  TsGeneralData s;
  s.SectionName = name;
  s.Color = color;
  s.Props[0].Color = color;
  s.FontColor = fontColor;
  s.Props[0].FontColor = fontColor;
  s.HotFontColor = fontColor;
  s.Props[1].Color = color;
  s.Props[1].FontColor = fontColor;
  s.GiveOwnFont = ownFont;
  s.States = 1;
  return s;
}

// Replaces the manager's skin with these sections and images, as a loaded skin.
inline void InstallSkin(TsSkinManager* m, std::vector<TsGeneralData> sections, TsMaskArray masks = {}) {
  auto& t = m->Tables();
  t.SetTables(std::move(masks), {}, std::move(sections));
  t.SkinData.SkinReady = true;
  t.ComputeCachedIndexes();
}

class SkinnedFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    ASSERT_EQ(DefaultManager, nullptr) << "an earlier test left a manager behind";
    manager = Create<TsSkinManager>(nullptr);
    ASSERT_EQ(DefaultManager, manager);
    form = Create<TForm>(Application);
    form->SetBounds(-3000, -3000, 320, 240);
    form->SetColor(clWhite);
    form->HandleNeeded();
  }
  void TearDown() override {
    Free(form);
    if (manager) Free(manager);
  }
  // Sends a skin command to a control as the manager's broadcast does.
  static void Command(TControl* c, uint16_t cmd, TsSkinManager* m) {
    c->Perform(SM_ALPHACMD, AlphaWParam(cmd), reinterpret_cast<LPARAM>(m));
  }

  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
};

// Pixel of a 32-bit bitmap at (x, y), alpha dropped, as a platform colour.
inline COLORREF PixelAt(TBitmap* b, int x, int y) {
  const uint32_t p = PixelViewOf(b).At(x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

}  // namespace qv::skin::test_forms
