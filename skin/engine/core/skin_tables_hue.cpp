// The skin's colours turned by a hue offset and changed in saturation.
#include "core/skin_tables.h"

#include <algorithm>
#include <iterator>

#include "core/bitmap32.h"
#include "core/pixel_math.h"
#include "core/skin_utils.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

// Every colour of a section that the hue and saturation pass changes; -1 (not set) and
// system colours (negative) stay as they are.
template <typename F>
void ForSectionColors(TsGeneralData& s, F f) {
  auto c = [&](TColor& v) {
    if (v >= 0) v = f(v);
  };
  // Gradient stops hold no system colours (the parser makes negatives 0).
  auto g = [&](uint32_t& v) { v = static_cast<uint32_t>(f(static_cast<TColor>(v))); };
  c(s.Color);
  c(s.HotColor);
  c(s.GlowColor);
  c(s.HotGlowColor);
  for (TColor* v : {&s.FontColor, &s.TCLeft, &s.TCTop, &s.TCRight, &s.TCBottom, &s.HotFontColor, &s.HotTCLeft,
                    &s.HotTCTop, &s.HotTCRight, &s.HotTCBottom})
    c(*v);
  for (TsGradArray* arr : {&s.GradientArray, &s.HotGradientArray})
    for (TsGradStop& st : *arr) {
      g(st.Color1);
      g(st.Color2);
    }
  // Goes through each entry of Props, whatever the section's States count says.
  for (TsGenState& st : s.Props) {
    for (TColor* v : {&st.Color, &st.GlowColor, &st.FontColor, &st.TCLeft, &st.TCTop, &st.TCRight, &st.TCBottom})
      c(*v);
    for (TsGradStop& stop : st.GradientArray) {
      g(stop.Color1);
      g(stop.Color2);
    }
  }
}

}  // namespace

// Turns the pixels and colours in place, so a second call adds to the first. Images to be left
// alone are handled in two ways: one with its own bitmap is flagged in keep and skipped, while one
// drawn from the master bitmap has its pixels copied before the turn and put back after it.
void TacSkinTables::ApplyHueToSkin(int offset) {
  if (offset == 0) return;
  struct Piece {
    TacRect R;
    std::vector<uint32_t> Pixels;
  };
  std::vector<Piece> pieces;
  std::vector<bool> keep(masks_.size(), false);
  TacSkinImage* master = MasterBitmap.get();
  // Cuts a rectangle to the master's area: -3 to 20 on a master 16 wide becomes 0 to 16. One that
  // lies wholly outside ends empty or reversed, and the pixel loops then do nothing.
  auto clipToMaster = [&](TacRect r) {
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, master ? master->Width : 0);
    r.Bottom = std::min(r.Bottom, master ? master->Height : 0);
    return r;
  };
  // Must run before the master is turned, as it copies the pixels still unchanged. A name that the
  // global section does not hold itself is passed over, and a glow image is kept only if it has
  // its own bitmap.
  auto protect = [&](const char* name, bool withGlow) {
    int i = GetOwnMaskIndex(kGlobalInfoSection, name);
    if (i >= 0) {
      if (masks_[i].Bmp) {
        keep[i] = true;
      } else if (master) {
        Piece p;
        p.R = clipToMaster(masks_[i].R);
        for (int y = p.R.Top; y < p.R.Bottom; ++y)
          for (int x = p.R.Left; x < p.R.Right; ++x) p.Pixels.push_back(master->At(x, y));
        pieces.push_back(std::move(p));
      }
    }
    if (withGlow) {
      int gl = GetOwnMaskIndex(kGlobalInfoSection, std::string(name) + "GLOW0");
      if (gl >= 0 && masks_[gl].Bmp) keep[gl] = true;
    }
  };
  int keepHue = SkinData.TitleIconKeepHue;
  // Any value but 0 protects the two close icons; exactly 1 protects the other title icons too.
  if (keepHue != 0) {
    protect("BICONCLOSE", true);
    protect("SICONCLOSE", true);
    if (keepHue == 1)
      for (const char* n : {"BICONMAX", "BICONMIN", "BICONNORM", "BICONHELP", "SICONMAX", "SICONMIN", "SICONNORM"})
        protect(n, true);
  }
  if (master) ApplyHueOffset(master->View(), offset);
  // Pieces are recorded only when there is a master, so it needs no test here. The pixels go back
  // in the row order in which they were read.
  for (const Piece& p : pieces) {
    size_t k = 0;
    for (int y = p.R.Top; y < p.R.Bottom; ++y)
      for (int x = p.R.Left; x < p.R.Right; ++x) master->At(x, y) = p.Pixels[k++];
  }
  for (size_t i = 0; i < masks_.size(); ++i)
    if (masks_[i].Bmp && !keep[i]) ApplyHueOffset(masks_[i].Bmp->View(), offset);
  auto shift = [&](TColor c) { return static_cast<TColor>(ShiftHueColor(offset, static_cast<uint32_t>(c))); };
  for (TsGeneralData& s : sections_) ForSectionColors(s, shift);
  // Negative values are unset or system colours and stay as they are.
  if (SkinData.Shadow1Color >= 0) SkinData.Shadow1Color = shift(SkinData.Shadow1Color);
  if (SkinData.BorderColor >= 0) SkinData.BorderColor = shift(SkinData.BorderColor);
}

// Works in place like the hue pass, but exempts no image: the master, the separate bitmaps and the
// colours all change.
void TacSkinTables::ApplySaturationToSkin(int amount) {
  if (amount == 0) return;
  // Brings the amount into -100 to 100 with its sign kept: 150 becomes 49 and -150 becomes -49. A
  // multiple of 101 becomes 0 and changes nothing.
  amount %= 101;
  if (amount == 0) return;
  if (MasterBitmap) ApplySaturation(MasterBitmap->View(), amount);
  for (TsMaskData& m : masks_)
    if (m.Bmp) ApplySaturation(m.Bmp->View(), amount);
  auto satColor = [&](TColor c) { return static_cast<TColor>(ChangeSaturation(amount, static_cast<uint32_t>(c))); };
  for (TsGeneralData& s : sections_) ForSectionColors(s, satColor);
  if (SkinData.Shadow1Color >= 0) SkinData.Shadow1Color = satColor(SkinData.Shadow1Color);
  if (SkinData.BorderColor >= 0) SkinData.BorderColor = satColor(SkinData.BorderColor);
}

}  // namespace qv::skin
