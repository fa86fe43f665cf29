// A hand-made skin for the container adapters: every section a solid fill of its own and
// the tab and page frames in one solid colour per state, so that a pixel tells which
// section and which state painted it. The adapter fixture's windows, shown.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include "skin_forms/skinned_controls_fixture.h"
#include "skin_windows/adapter_fixture.h"

namespace qv::skin::test {

using test_controls::FrameImage;
using test_controls::SolidSection;

inline constexpr COLORREF kGlobalFill = RGB(240, 240, 240);
inline constexpr COLORREF kCheckBoxFill = RGB(10, 20, 30);
inline constexpr COLORREF kPanelFill = RGB(40, 50, 60);
inline constexpr COLORREF kPanelLowFill = RGB(70, 80, 90);
inline constexpr COLORREF kGroupBoxFill = RGB(100, 110, 120);
inline constexpr COLORREF kPageFill = RGB(130, 140, 150);
inline constexpr COLORREF kTabFill = RGB(160, 170, 180);
inline constexpr COLORREF kPageFrame[3] = {RGB(0, 0, 200), RGB(0, 0, 201), RGB(0, 0, 202)};
inline constexpr COLORREF kTabFrame[3] = {RGB(200, 0, 0), RGB(201, 0, 0), RGB(0, 200, 0)};

inline void InstallContainerSkin(TsSkinManager* manager) {
  TsMaskArray masks{FrameImage("TABTOP", kTabFrame),          FrameImage("TABBOTTOM", kTabFrame),
                    FrameImage("TABLEFT", kTabFrame),         FrameImage("TABRIGHT", kTabFrame),
                    FrameImage("PAGECONTROL", kPageFrame),    FrameImage("PAGECONTROLBOTTOM", kPageFrame),
                    FrameImage("PAGECONTROLLEFT", kPageFrame), FrameImage("PAGECONTROLRIGHT", kPageFrame)};
  TsGeneralDataArray sections{SolidSection("GLOBALINFO", kGlobalFill, -1),
                              SolidSection("CHECKBOX", kCheckBoxFill, -1),
                              SolidSection("PANEL", kPanelFill, -1),
                              SolidSection("PANEL_LOW", kPanelLowFill, -1),
                              SolidSection("GROUPBOX", kGroupBoxFill, -1),
                              SolidSection("EDIT", RGB(255, 255, 255), -1),
                              SolidSection("TABTOP", kTabFill, 0),
                              SolidSection("TABBOTTOM", kTabFill, 1),
                              SolidSection("TABLEFT", kTabFill, 2),
                              SolidSection("TABRIGHT", kTabFill, 3),
                              SolidSection("PAGECONTROL", kPageFill, 4),
                              SolidSection("PAGECONTROLBOTTOM", kPageFill, 5),
                              SolidSection("PAGECONTROLLEFT", kPageFill, 6),
                              SolidSection("PAGECONTROLRIGHT", kPageFill, 7)};
  auto& t = manager->Tables();
  t.SetTables(std::move(masks), {}, std::move(sections));
  t.SkinData.SkinReady = true;
  t.ComputeCachedIndexes();
}

// A pixel of a device context's bitmap, as a platform colour.
inline COLORREF PixelAt(TBitmap* b, int x, int y) { return test_controls::CachePixel(b, x, y); }

class ContainerTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    manager = Create<TsSkinManager>(nullptr);
    InstallContainerSkin(manager);
    ShowWindow(top, SW_SHOWNOACTIVATE);
  }
  // Sends an erase with a DC of a fresh white bitmap of the window's size; LParam 1 asks
  // the adapters that paint on their own DC to use this one.
  std::unique_ptr<TBitmap> Erased(HWND w, LPARAM lp = 0) {
    RECT r{};
    GetWindowRect(w, &r);
    auto b = NewBitmap32(r.right - r.left, r.bottom - r.top);
    SendMessageA(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(b->Canvas()->Handle()), lp);
    return b;
  }
};

}  // namespace qv::skin::test
