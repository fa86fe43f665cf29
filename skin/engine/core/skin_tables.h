// The tables of a loaded skin (images, textures, sections) with their name indexes, and
// the look-ups that painters ask of them: inherited image and texture indexes, border
// widths, global and highlight colours, the cached indexes, the hue and saturation passes
// and the extended-border shadow. No windows.h.
#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "core/name_slots.h"
#include "core/skin_records.h"

namespace qv::skin {

// The indexes that painters use most, looked up once after each load (-1 when absent).
struct TacCachedIndexes {
  int GlobalSection = -1;
  int BoxChecked = -1, BoxUnchecked = -1, BoxGrayed = -1;
  int RadioChecked = -1, RadioUnchecked = -1, RadioGrayed = -1;
  int SmallChecked = -1, SmallUnchecked = -1, SmallGrayed = -1;
  int ExBorder = -1;
  int Grip = -1;  // the size grip ("GRIPIMAGE" of the global section's own)
  int ComboBtn = -1, ComboBtnBorder = -1, ComboBtnPattern = -1, ComboBtnHotPattern = -1, ComboGlyph = -1;
  struct Part { int Section = -1, Border = -1, Glyph = -1, Pattern = -1, HotPattern = -1; };
  Part TabTop, TabBottom, TabLeft, TabRight;
  Part ScrollBtnTop, ScrollBtnBottom, ScrollBtnLeft, ScrollBtnRight, ScrollSliderV, ScrollSliderH;
  Part ScrollBar1H, ScrollBar1V, ScrollBar2H, ScrollBar2V;

  // The check glyph of a box or radio button in a check state (0 unchecked, 1 checked,
  // 2 indeterminate: a radio button shows the box's indeterminate glyph).
  int CheckGlyph(bool radio, int state) const {
    switch (state) {
      case 1: return radio ? RadioChecked : BoxChecked;
      case 2: return BoxGrayed;
      default: return radio ? RadioUnchecked : BoxUnchecked;
    }
  }
};

// The three tables are read through methods and changed only through SetTables and the
// Edit methods, which keep the name indexes in step: an index can never point at an entry
// that a change moved or renamed.
class TacSkinTables {
 public:
  TsSkinData SkinData;
  TacSkinImagePtr MasterBitmap;  // always set after a load (0 x 0 without "MASTERBITMAP")
  TacCachedIndexes Cached;
  bool VersionWarning = false;  // "VERSION" above 7.99: show kSkinVersionWarning

  const TsMaskArray& Masks() const { return masks_; }
  const TsPatternArray& Patterns() const { return patterns_; }
  const TsGeneralDataArray& Sections() const { return sections_; }
  // Replaces the tables and rebuilds the name indexes.
  void SetTables(TsMaskArray Masks, TsPatternArray Patterns, TsGeneralDataArray Sections);
  // Changes one entry in place (nothing for an invalid index); when the change touched a
  // name the look-ups use, the indexes are rebuilt.
  template <class F>
  void EditMask(int index, F f) {
    if (!IsValidImgIndex(index)) return;
    TsMaskData& m = masks_[static_cast<size_t>(index)];
    const std::string section = m.SectionName, property = m.PropertyName;
    f(m);
    if (m.SectionName != section || m.PropertyName != property) BuildIndexes();
  }
  template <class F>
  void EditSection(int index, F f) {
    if (!IsValidSkinIndex(index)) return;
    TsGeneralData& s = sections_[static_cast<size_t>(index)];
    const std::string name = s.SectionName, parent = s.ParentClass;
    f(s);
    if (s.SectionName != name || s.ParentClass != parent) BuildIndexes();
  }

  int GetSkinIndex(std::string_view sectionName) const;
  int GetMaskIndex(int skinIndex, std::string_view sectionName, std::string_view propertyName) const;
  int GetOwnMaskIndex(std::string_view sectionName, std::string_view propertyName) const;
  // For every section at once, what GetMaskIndex(section, its name, property) finds for
  // each of `properties`: row-major (section, then property), -1 for none. One pass over the
  // images and one walk of each section's parents instead of a look-up by names for each.
  std::vector<int> InheritedMaskIndexes(std::span<const std::string_view> properties) const;
  int GetTextureMaskIndex(int skinIndex, std::string_view sectionName, std::string_view propertyName) const;
  int GetTextureIndex(int skinIndex, std::string_view sectionName, std::string_view propertyName) const;
  bool IsValidSkinIndex(int index) const { return index >= 0 && index < static_cast<int>(sections_.size()); }
  bool IsValidImgIndex(int index) const { return index >= 0 && index < static_cast<int>(masks_.size()); }
  // Image `index`, or nullptr when the index names none.
  const TsMaskData* MaskOrNull(int index) const {
    return IsValidImgIndex(index) ? &masks_[static_cast<size_t>(index)] : nullptr;
  }

  // Border widths of image `index` for the nine-part painters (0 for an invalid index).
  int MaskWidthLeft(int index);
  int MaskWidthTop(int index) const;
  int MaskWidthRight(int index) const;
  int MaskWidthBottom(int index) const;

  TColor GetGlobalColor() const;
  TColor GetGlobalFontColor() const;
  TColor GetGlobalHotColor() const;
  TColor GetEditFontColor() const;
  TColor GetHighLightColor(bool focused) const;
  TColor GetHighLightFontColor(bool focused) const;

  // Every section's frame images but the global section's (BorderMaskIndex, ImgTL, ImgTR,
  // ImgBL, ImgBR: "BORDERSMASK" and the four corner images) as the inherited look-up finds
  // them. Names are not touched, so the indexes stay as they are.
  void ResolveFrameImages();
  void ComputeCachedIndexes();
  void ApplyHueToSkin(int offset);
  void ApplySaturationToSkin(int amount);

 private:
  void BuildIndexes();
  template <typename Match>
  int InheritedLookup(int skinIndex, std::string_view sectionName, std::string_view propertyName,
                      Match match) const;

  // The first entry of an exact section and property name in `items`, -1 when none.
  template <class Items>
  static int Find(const NameSlots& slots, const Items& items, std::string_view section, std::string_view property);

  // Over exact names.
  NameSlots sectionSlots_;        // name -> first section
  struct SectionLinks {
    int First = 0;    // the first section of its name (where its images are found)
    int Parent = -1;  // its PARENTCLASS section, -1 none
  };
  std::vector<SectionLinks> links_;  // per section
  NameSlots maskSlots_;           // section and property -> first image
  NameSlots patternSlots_;        // section and property -> first texture
  TsMaskArray masks_;
  TsPatternArray patterns_;
  TsGeneralDataArray sections_;
};

// Margins and pictures of the extended-border shadow.
struct TacShadowInfo {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool UseBuiltIn = false;     // use "ACSHDA" / "ACSHDI"
  int ExBorderIndex = -1;      // else the frames of this image:
  TacRect InactiveFrame, ActiveFrame;  // relative to the image's R
};
TacShadowInfo ComputeShadowInfo(const TacSkinTables& tables, bool extendedBordersActive, bool compositionOn);

}  // namespace qv::skin
