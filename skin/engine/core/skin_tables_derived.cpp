// What the loader derives from the tables once a skin is loaded: the frame images of every
// section, the indexes kept for the painters, and the shadow the frame casts.
#include "core/skin_tables.h"

#include <algorithm>
#include <iterator>

#include "core/bitmap32.h"
#include "core/pixel_math.h"
#include "core/skin_utils.h"
#include "core/skin_section_names.h"

namespace qv::skin {

// One call to InheritedMaskIndexes answers for all sections, and each section then takes its own
// row of five. The order of these names must match the order in which the row is read below, or
// borders and corners change places.
void TacSkinTables::ResolveFrameImages() {
  static constexpr std::string_view kFrameImages[] = {"BORDERSMASK", "IMGTOPLEFT", "IMGTOPRIGHT", "IMGBTMLEFT",
                                                      "IMGBTMRIGHT"};
  const std::vector<int> images = InheritedMaskIndexes(kFrameImages);
  for (size_t i = 0; i < sections_.size(); ++i) {
    TsGeneralData& s = sections_[i];
    // The global section keeps the values it already has.
    if (SameText(s.SectionName, kGlobalInfoSection)) continue;
    // Rows lie one after another, so section 3 starts at 3 * 5 = 15.
    const int* row = &images[i * std::size(kFrameImages)];
    s.BorderMaskIndex = row[0];
    s.ImgTL = row[1];
    s.ImgTR = row[2];
    s.ImgBL = row[3];
    s.ImgBR = row[4];
  }
}

// Collects the indexes in a local value and stores it in one step, so an index absent from this
// skin ends as -1 and not as an earlier number. They are positions in the tables, and SetTables
// leaves Cached alone, so this must run again after the tables are replaced.
void TacSkinTables::ComputeCachedIndexes() {
  TacCachedIndexes c;
  c.GlobalSection = GetSkinIndex(kGlobalInfoSection);
  if (c.GlobalSection >= 0) {
    auto g = [&](const char* name) { return GetMaskIndex(c.GlobalSection, kGlobalInfoSection, name); };
    c.BoxChecked = g("BOXCHECKED");
    c.BoxUnchecked = g("BOXUNCHECKED");
    c.BoxGrayed = g("BOXGRAYED");
    c.RadioChecked = g("RADIOCHECKED");
    c.RadioUnchecked = g("RADIOUNCHECKED");
    c.RadioGrayed = g("RADIOGRAYED");
    c.SmallChecked = g("SMALLCHECKED");
    c.SmallUnchecked = g("SMALLUNCHECKED");
    c.SmallGrayed = g("SMALLGRAYED");
    c.ExBorder = g("EXBORDER");
  }
  // Looked up without parents, unlike the glyphs above, which may come from a PARENTCLASS section.
  c.Grip = GetOwnMaskIndex(kGlobalInfoSection, "GRIPIMAGE");
  c.ComboBtn = GetSkinIndex(kComboBtnSection);
  c.ComboBtnBorder = GetOwnMaskIndex(kComboBtnSection, "BORDERSMASK");
  // Accepts only images with ImgType 1, and gives -1 when the section does not exist.
  c.ComboBtnPattern = GetTextureMaskIndex(c.ComboBtn, kComboBtnSection, "PATTERN");
  c.ComboBtnHotPattern = GetTextureMaskIndex(c.ComboBtn, kComboBtnSection, "HOTPATTERN");
  c.ComboGlyph = GetMaskIndex(GetSkinIndex(kComboBoxSection), kComboBoxSection, "GLYPHMASK");
  // Indexes that are not asked for stay -1, and so do all of them when the section is missing.
  auto part = [&](const char* name, bool glyph, bool patterns) {
    TacCachedIndexes::Part p;
    p.Section = GetSkinIndex(name);
    p.Border = GetMaskIndex(p.Section, name, "BORDERSMASK");
    if (glyph) p.Glyph = GetMaskIndex(p.Section, name, "GLYPHMASK");
    if (patterns) {
      p.Pattern = GetTextureMaskIndex(p.Section, name, "PATTERN");
      p.HotPattern = GetTextureMaskIndex(p.Section, name, "HOTPATTERN");
    }
    return p;
  };
  c.TabTop = part(kTabTopSection, false, false);
  c.TabBottom = part(kTabBottomSection, false, false);
  c.TabLeft = part(kTabLeftSection, false, false);
  c.TabRight = part(kTabRightSection, false, false);
  c.ScrollBtnTop = part(kScrollBtnTopSection, true, true);
  c.ScrollBtnBottom = part(kScrollBtnBottomSection, true, true);
  c.ScrollBtnLeft = part(kScrollBtnLeftSection, true, true);
  c.ScrollBtnRight = part(kScrollBtnRightSection, true, true);
  c.ScrollSliderV = part(kScrollSliderVSection, true, true);
  c.ScrollSliderH = part(kScrollSliderHSection, true, true);
  c.ScrollBar1H = part(kScrollBar1HSection, false, true);
  c.ScrollBar1V = part(kScrollBar1VSection, false, true);
  c.ScrollBar2H = part(kScrollBar2HSection, false, true);
  c.ScrollBar2V = part(kScrollBar2VSection, false, true);
  Cached = c;
}

TacShadowInfo ComputeShadowInfo(const TacSkinTables& t, bool extendedBordersActive, bool compositionOn) {
  TacShadowInfo s;
  // The margins stay 0 and no picture is chosen.
  if (!extendedBordersActive) return s;
  int ex = t.Cached.ExBorder;
  if (t.IsValidImgIndex(ex)) {
    const TsMaskData& m = t.Masks()[static_cast<size_t>(ex)];
    int off = t.SkinData.FrameFormOffset;
    if (t.SkinData.FrameBorderMode != 0) {
      s.Left = s.Top = s.Right = s.Bottom = off;
    } else {
      // The image's own side width less the form offset: a WL of 20 with an offset of 8 leaves 12.
      s.Left = m.WL - off;
      s.Top = m.WT - off;
      s.Right = m.WR - off;
      s.Bottom = m.WB - off;
    }
    int fw = MaskFrameWidth(m), fh = MaskFrameHeight(m);
    s.ExBorderIndex = ex;
    s.InactiveFrame = {0, 0, fw, fh};
    // An image with one frame shows it in both states. Otherwise the active frame is the second,
    // so with frames 40 wide it spans 40 to 80.
    s.ActiveFrame = m.ImageCount == 1 ? s.InactiveFrame : TacRect{fw, 0, 2 * fw, fh};
  } else {
    // Composition widens each margin by one, to 12, 8, 12 and 12.
    int extra = compositionOn ? 1 : 0;
    s.UseBuiltIn = true;
    s.Left = 11 + extra;
    s.Top = 7 + extra;
    s.Right = 11 + extra;
    s.Bottom = 11 + extra;
  }
  return s;
}

}  // namespace qv::skin
