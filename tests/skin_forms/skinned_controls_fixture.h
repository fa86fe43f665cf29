// A hand-made skin whose frames are solid colours, one per state, so that the tests of the
// skinned edit and combo box can tell the states apart by a pixel; a form to hold them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/alpha_commands.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/forms.h"

namespace qv::skin::test_controls {

// Frame colours of the states 0, 1, 2 as a platform colour ($00BBGGRR).
inline constexpr COLORREF kEditFrame[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
inline constexpr COLORREF kButtonFrame[3] = {RGB(255, 255, 0), RGB(0, 255, 255), RGB(128, 0, 128)};
inline constexpr COLORREF kEditFill = RGB(255, 255, 255);
inline constexpr COLORREF kButtonFill = RGB(128, 128, 128);
inline constexpr COLORREF kSelectionFill = RGB(0, 128, 255);

inline uint32_t Argb(COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A border image of three 6 x 6 frames, each one solid colour, with 2-pixel borders.
inline TsMaskData FrameImage(const char* section, const COLORREF (&colors)[3]) {
  auto img = std::make_shared<TacSkinImage>(18, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 18; ++x) img->Pixels[size_t(y) * 18 + x] = Argb(colors[x / 6]);
  TsMaskData m;
  m.Bmp = img;
  m.SectionName = section;
  m.PropertyName = "BORDERSMASK";
  m.R = {0, 0, 18, 6};
  m.ImageCount = 3;
  m.MaskType = 0;
  m.WL = m.WT = m.WR = m.WB = 2;
  m.DrawMode = 1;
  return m;
}

inline TsGeneralData SolidSection(const char* name, COLORREF fill, int border, const char* parent = "") {
  TsGeneralData s;
  s.SectionName = name;
  s.ParentClass = parent;
  s.Color = static_cast<TColor>(fill);
  s.HotColor = static_cast<int32_t>(fill);
  s.FontColor = clBlack;
  s.HotFontColor = clBlack;
  for (auto& p : s.Props) p.Color = static_cast<TColor>(fill);
  s.States = 3;
  s.BorderMaskIndex = border;
  return s;
}

// Installs the test skin into Manager: EDIT, COMBOBOX (the same frame), COMBOBTN, SELECTION.
// With `shifted` the edit frame of state 0 is black instead of red (a second skin).
inline void InstallTestSkin(TsSkinManager* manager, bool shifted = false, bool withButton = true) {
  COLORREF edit[3] = {shifted ? RGB(0, 0, 0) : kEditFrame[0], kEditFrame[1], kEditFrame[2]};
  TsMaskArray masks{FrameImage("EDIT", edit), FrameImage("COMBOBOX", edit), FrameImage("COMBOBTN", kButtonFrame)};
  TsGeneralDataArray sections{SolidSection("GLOBALINFO", RGB(240, 240, 240), -1), SolidSection("EDIT", kEditFill, 0),
                              SolidSection("COMBOBOX", kEditFill, 1, "EDIT"), SolidSection("SELECTION", kSelectionFill, -1)};
  if (withButton) sections.push_back(SolidSection("COMBOBTN", kButtonFill, 2, "EDIT"));
  auto& t = manager->Tables();
  t.SetTables(std::move(masks), {}, std::move(sections));
  t.SkinData.SkinReady = true;
  t.ComputeCachedIndexes();
}

// Pixel of a 32-bit bitmap, alpha dropped, as a platform colour.
inline COLORREF CachePixel(TBitmap* b, int x, int y) {
  const uint32_t p = PixelViewOf(b).At(x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// What a control prints of itself (WM_PRINT into a white 32-bit bitmap of its size).
inline std::unique_ptr<TBitmap> Printed(TWinControl* c, LPARAM flags = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND) {
  std::unique_ptr<TBitmap> b = NewBitmap32(c->Width(), c->Height());
  SendMessageA(c->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(b->Canvas()->Handle()), flags);
  return b;
}

class SkinnedControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    manager = Create<TsSkinManager>(nullptr);
    InstallTestSkin(manager);
    form = Create<TForm>(Application);
    form->SetBounds(20, 20, 400, 200);
    form->SetColor(clBlack);
    form->HandleNeeded();
  }
  void TearDown() override {
    Free(form);
    Free(manager);
  }
  void Command(TControl* c, uint16_t cmd) {
    SendOwnMessage(static_cast<TWinControl*>(c)->Handle(), SM_ALPHACMD, AlphaWParam(cmd),
                 reinterpret_cast<LPARAM>(manager));
  }
  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
};

}  // namespace qv::skin::test_controls
