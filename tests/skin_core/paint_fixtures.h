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
