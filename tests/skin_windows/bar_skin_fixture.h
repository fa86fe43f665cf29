// A hand-made skin for the tool bar and status bar adapter tests: plain colours for the
// bar, button, status bar and divider sections, a button border image with one frame
// colour per state, a divider image and a drop-down arrow glyph, so that every painted
// pixel tells which part of the skin it came from.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "core/pixel_view.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_manager.h"
#include "skin_core/paint_fixtures.h"
#include "skin_windows/adapter_fixture.h"

namespace qv::skin::test {

// Platform colours ($BBGGRR).
inline constexpr TColor kBarColor = 0xC8C800;     // TOOLBAR
inline constexpr TColor kButtonColor = 0x0000C8;  // TOOLBUTTON normal
inline constexpr TColor kButtonHot = 0x00C8C8;    // TOOLBUTTON hot and pressed
inline constexpr TColor kStatusColor = 0xC80000;  // STATUSBAR
inline constexpr TColor kDividerColor = 0xC800C8; // DIVIDER
inline constexpr TColor kFrame[3] = {0x404040, 0x008000, 0x000080};  // TOOLBUTTON border, per state
inline constexpr TColor kArrowColor = 0x00FFFF;  // the drop-down glyph
inline constexpr TColor kPanelColor = 0x008080;  // STATUSPANELMASK

inline uint32_t SkinPx(TColor c) { return ExchangeRedBlue(static_cast<uint32_t>(c)) & 0xFFFFFF; }
// An image pixel that covers what lies below.
inline uint32_t Opaque(TColor c) { return SkinPx(c) | 0xFF000000u; }

// A ring of Width pixels around holes, Frames frames of Size x Size side by side.
inline TsMaskData RingImage(const char* section, const char* property, std::vector<TColor> colors, int size,
                            int width) {
  const int frames = static_cast<int>(colors.size());
  std::vector<uint32_t> px(static_cast<size_t>(size * frames * size), H);
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (x < width || y < width || x >= size - width || y >= size - width)
          px[static_cast<size_t>(y * size * frames + f * size + x)] = Opaque(colors[static_cast<size_t>(f)]);
  TsMaskData m = OwnImage(Image(size * frames, size, px), static_cast<int16_t>(frames), 0, static_cast<int16_t>(width),
                          static_cast<int16_t>(width), static_cast<int16_t>(width), static_cast<int16_t>(width), 0);
  m.SectionName = section;
  m.PropertyName = property;
  return m;
}

inline TsMaskData ArrowImage() {
  std::vector<uint32_t> px(static_cast<size_t>(15 * 3), Opaque(kArrowColor));
  TsMaskData m = OwnImage(Image(15, 3, px), 3, 0, 0, 0, 0, 0, 0);
  m.SectionName = "SCROLLBTNBOTTOM";
  m.PropertyName = "GLYPHMASK";
  return m;
}

// Installs the hand-made skin into Manager (PanelMask: the status bar has its own panel
// image; Divider: the skin has a DIVIDER section with an image, whose transparency is
// DividerTransparency).
inline void InstallBarSkin(TsSkinManager* Manager, bool PanelMask, bool Divider = true, int DividerTransparency = 0) {
  // The painters find a section's border image through its BorderMaskIndex (images 0 and 2).
  TsGeneralData button = Section("TOOLBUTTON", kButtonColor, 0, 3);
  button.BorderMaskIndex = 0;
  button.Props[1].Color = kButtonHot;
  button.FontColor = 0x000000;
  button.HotFontColor = 0xFFFFFF;
  std::vector<TsGeneralData> sections{Section("TOOLBAR", kBarColor, 0), button, Section("STATUSBAR", kStatusColor, 0),
                                      Section("SCROLLBTNBOTTOM", 0x808080, 0)};
  if (Divider) {
    sections.push_back(Section("DIVIDER", kDividerColor, DividerTransparency));
    sections.back().BorderMaskIndex = 2;
  }
  TsMaskArray masks{RingImage("TOOLBUTTON", "BORDERSMASK", {kFrame[0], kFrame[1], kFrame[2]}, 6, 2), ArrowImage()};
  if (Divider) masks.push_back(RingImage("DIVIDER", "BORDERSMASK", {kDividerColor}, 4, 1));
  if (PanelMask) masks.push_back(RingImage("STATUSBAR", "STATUSPANELMASK", {kPanelColor}, 6, 2));
  auto& t = Manager->Tables();
  t.SetTables(std::move(masks), {}, std::move(sections));
  t.SkinData.SkinReady = true;
  t.ComputeCachedIndexes();
}

// The window as WM_PRINT paints it (the adapters answer it with their whole picture).
inline std::unique_ptr<TBitmap> PrintedWindow(HWND Wnd) {
  RECT wr{};
  GetWindowRect(Wnd, &wr);
  auto bmp = NewBitmap32(wr.right - wr.left, wr.bottom - wr.top);
  SendMessageA(Wnd, WM_PRINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()),
               PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
  GdiFlush();
  return bmp;
}

// A pixel of a 32-bit bitmap as a platform colour.
inline TColor PixelAt(TBitmap* Bmp, int X, int Y) {
  return static_cast<TColor>(ExchangeRedBlue(PixelViewOf(Bmp).At(X, Y)) & 0xFFFFFF);
}

}  // namespace qv::skin::test
