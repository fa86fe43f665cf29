// Tiny skin images and tables for the painter tests.
#pragma once
#include <memory>
#include <vector>

#include "core/skin_loader.h"
#include "pixel_fixture.h"

namespace qv::skin::test {

inline constexpr uint32_t H = kHoleColor;  // an exact hole

// A picture of its own, rows given top to bottom.
inline TacSkinImagePtr Image(int32_t w, int32_t h, std::vector<uint32_t> px) {
  auto img = std::make_shared<TacSkinImage>();
  img->Width = w;
  img->Height = h;
  img->Pixels = std::move(px);
  img->Pixels.resize(size_t(w) * h, 0);
  return img;
}

// A skin image over its own whole picture.
inline TsMaskData OwnImage(const TacSkinImagePtr& img, int16_t count, int16_t maskType, int16_t wl, int16_t wt,
                           int16_t wr, int16_t wb, int16_t drawMode) {
  TsMaskData m;
  m.Bmp = img;
  m.R = {0, 0, img->Width, img->Height};
  m.ImageCount = count;
  m.MaskType = maskType;
  m.WL = wl; m.WT = wt; m.WR = wr; m.WB = wb;
  m.DrawMode = drawMode;
  return m;
}

// A PNG border (premultiplied alpha, no fuchsia): 6 x 6 frames with 2-pixel borders; the
// outer corner pixel clear, the rest of the outer ring half covered, the inner ring opaque.
inline TacSkinImagePtr TranslucentFrames(int frames) {
  const int W = 6 * frames;
  std::vector<uint32_t> px(size_t(W) * 6, Px(255, 9, 9, 9));
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        uint32_t& p = px[size_t(y) * W + f * 6 + x];
        const bool outer = x == 0 || y == 0 || x == 5 || y == 5;
        const bool corner = (x == 0 || x == 5) && (y == 0 || y == 5);
        if (corner) p = 0;
        else if (outer) p = Px(128, uint8_t(40 + f), 0, 20);
        else if (x == 1 || y == 1 || x == 4 || y == 4) p = Px(255, 0, uint8_t(100 + f), 0);
      }
  return Image(W, 6, px);
}

// Tables with an empty master bitmap.
inline TacSkinTables EmptyTables() {
  TacSkinTables t;
  t.MasterBitmap = std::make_shared<TacSkinImage>();
  return t;
}

// Adds an image or a section to hand-made tables (the name indexes follow).
inline void AddMask(TacSkinTables& t, const TsMaskData& m) {
  TsMaskArray masks = t.Masks();
  masks.push_back(m);
  t.SetTables(std::move(masks), t.Patterns(), t.Sections());
}
inline void AddSection(TacSkinTables& t, const TsGeneralData& s) {
  TsGeneralDataArray sections = t.Sections();
  sections.push_back(s);
  t.SetTables(t.Masks(), t.Patterns(), std::move(sections));
}

// A section with the same values in both states.
inline TsGeneralData Section(const char* name, TColor color, int32_t transparency, int32_t states = 1) {
  TsGeneralData s;
  s.SectionName = name;
  s.Color = color;
  s.Transparency = transparency;
  s.States = states;
  for (auto& p : s.Props) {
    p.Color = color;
    p.Transparency = transparency;
  }
  return s;
}

}  // namespace qv::skin::test
