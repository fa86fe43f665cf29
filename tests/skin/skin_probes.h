// Probe controls for the skin data tests: a windowed control and a windowless one that own a
// skin data object and answer the command message through the shared handler, a plain
// parent that knows nothing of skins, and a manager whose tables the test writes by hand.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "classes/publish.h"
#include "core/bg_source.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/common_data/common_data.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/forms.h"

namespace qv::skin::probes {

// A skinned windowed control. WM_PRINT and WM_PAINT with a DC fill the client area with
// Fill (or copy the cache when it has pixels).
class TSkinProbe : public TCustomControl, public IacSkinnedControl {
  QV_CLASS(TSkinProbe)
 public:
  explicit TSkinProbe(TComponent* AOwner) : TCustomControl(AOwner), Data(std::make_unique<TsCtrlSkinData>(this, true)) {}
  std::unique_ptr<TsCtrlSkinData> Data;
  TsCommonData* SkinData() override { return Data.get(); }
  std::vector<uint16_t> Commands;
  std::vector<bool> PaintToDCSeen;  // PaintToDC of each background request it got
  std::vector<HDC> PrintDCs;        // AC_PRINTDC arguments
  COLORREF Fill = RGB(0, 0, 255);

  void WndProc(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD) {
      const uint16_t cmd = AlphaSubCommand(m);
      Commands.push_back(cmd);
      if (cmd == AC_GETBGINFO && m.LParam) PaintToDCSeen.push_back(reinterpret_cast<TacBgRequest*>(m.LParam)->PaintToDC);
      if (cmd == AC_PRINTDC) PrintDCs.push_back(reinterpret_cast<HDC>(m.LParam));
    }
    if (m.Msg == WM_PRINT || (m.Msg == WM_PAINT && m.WParam)) {
      RECT r{0, 0, Width(), Height()};
      PaintSolidRect(reinterpret_cast<HDC>(m.WParam), r, Fill);
      return;
    }
    if (CommonWndProc(m, Data.get())) return;
    TCustomControl::WndProc(m);
  }
};

// A skinned windowless control; paints Fill.
class TSkinGraphicProbe : public TGraphicControl, public IacSkinnedControl {
  QV_CLASS(TSkinGraphicProbe)
 public:
  explicit TSkinGraphicProbe(TComponent* AOwner)
      : TGraphicControl(AOwner), Data(std::make_unique<TsCtrlSkinData>(this, true)) {}
  std::unique_ptr<TsCtrlSkinData> Data;
  TsCommonData* SkinData() override { return Data.get(); }
  COLORREF Fill = RGB(0, 255, 0);
  std::vector<HDC> PrintDCs;
  void WndProc(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_PRINTDC) PrintDCs.push_back(reinterpret_cast<HDC>(m.LParam));
    if (m.Msg == WM_PRINT || (m.Msg == WM_PAINT && m.WParam)) {
      RECT r{0, 0, Width(), Height()};
      PaintSolidRect(reinterpret_cast<HDC>(m.WParam), r, Fill);
      return;
    }
    if (CommonWndProc(m, Data.get())) return;
    TGraphicControl::WndProc(m);
  }
};

// A parent that knows nothing of the command message; paints Fill when asked to.
class TPlainProbe : public TCustomControl {
  QV_CLASS(TPlainProbe)
 public:
  using TCustomControl::TCustomControl;
  COLORREF Fill = RGB(200, 100, 50);
  int Paints = 0;
  int Erases = 0;
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_ERASEBKGND && m.WParam) {
      ++Erases;
      m.Result = 1;
      return;
    }
    if (m.Msg == WM_PRINT || (m.Msg == WM_PAINT && m.WParam)) {
      ++Paints;
      RECT r{0, 0, Width(), Height()};
      PaintSolidRect(reinterpret_cast<HDC>(m.WParam), r, Fill);
      return;
    }
    TCustomControl::WndProc(m);
  }
};

// A section with the values the background answers read.
inline TsGeneralData MakeSection(const std::string& name, TColor color, int32_t transparency = 0,
                                 int32_t imagePercent = 0) {
  TsGeneralData s;
  s.SectionName = name;
  s.Color = color;
  s.Props[0].Color = color;
  s.Transparency = transparency;
  s.Props[0].Transparency = transparency;
  s.ImagePercent = imagePercent;
  s.Props[0].ImagePercent = imagePercent;
  s.States = 1;
  return s;
}

// Replaces the manager's skin with the given sections and images, as a loaded skin.
inline void InstallSkin(TsSkinManager* m, std::vector<TsGeneralData> sections, TsMaskArray masks = {}) {
  auto& t = m->Tables();
  t.SetTables(std::move(masks), {}, std::move(sections));
  t.SkinData.SkinReady = true;
  t.ComputeCachedIndexes();
}

class SkinDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    manager = Create<TsSkinManager>(nullptr);
    form = Create<TForm>(Application);
    form->SetBounds(-3000, -3000, 300, 200);
    form->SetColor(clWhite);
  }
  void TearDown() override {
    Free(form);
    Free(manager);
  }
  template <class T>
  T* Add(TWinControl* parent, int l, int t, int w, int h) {
    auto* c = Create<T>(form);
    c->SetBounds(l, t, w, h);
    c->SetParent(parent);
    if constexpr (std::is_base_of_v<TWinControl, T>) c->HandleNeeded();
    return c;
  }
  // Sends the new-skin command as the manager's broadcast does.
  static void NewSkin(TControl* c, TsSkinManager* m) {
    c->Perform(SM_ALPHACMD, AlphaWParam(AC_NEWSKIN), reinterpret_cast<LPARAM>(m));
  }

  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
};

// Pixel of a 32-bit bitmap at (x, y), alpha dropped, as a platform colour.
inline COLORREF PixelAt(TBitmap* b, int x, int y) {
  const uint32_t p = PixelViewOf(b).At(x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

}  // namespace qv::skin::probes
