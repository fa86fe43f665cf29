// The skin's tables: set once a skin is loaded, with their name indexes, and the look-ups
// by section and property names, the border widths and the global colours.
#include "core/skin_tables.h"

#include <algorithm>
#include <iterator>

#include "core/bitmap32.h"
#include "core/pixel_math.h"
#include "core/skin_utils.h"
#include "core/skin_section_names.h"

namespace qv::skin {

void TacSkinTables::SetTables(TsMaskArray Masks, TsPatternArray Patterns, TsGeneralDataArray Sections) {
  masks_ = std::move(Masks);
  patterns_ = std::move(Patterns);
  sections_ = std::move(Sections);
  BuildIndexes();
}

namespace {

// The home slot of a section and property name (a section alone: an empty property).
uint32_t PairHash(std::string_view section, std::string_view property) {
  uint32_t h = HashName(property, 0xFF, HashName(section) ^ 0x9E3779B9u);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return h;
}

// Entry names as the look-ups see them: sections by their name alone.
std::string_view SectionOf(const TsGeneralData& s) { return s.SectionName; }
std::string_view PropertyOf(const TsGeneralData&) { return {}; }
template <class T>
std::string_view SectionOf(const T& t) { return t.SectionName; }
template <class T>
std::string_view PropertyOf(const T& t) { return t.PropertyName; }

// Slots for every entry's names, the first of equal names kept; kept(i, first) is told for
// every entry the first entry of its names, as the look-up finds it.
template <class Items, class Kept>
void BuildSlots(NameSlots& slots, const Items& items, Kept kept) {
  slots.Reset(items.size());
  for (uint32_t i = 0; i < items.size(); ++i) {
    const std::string_view section = SectionOf(items[i]), property = PropertyOf(items[i]);
    kept(i, slots.Add(PairHash(section, property), i, [&](uint32_t o) {
      return SectionOf(items[o]) == section && PropertyOf(items[o]) == property;
    }));
  }
}
template <class Items>
void BuildSlots(NameSlots& slots, const Items& items) {
  BuildSlots(slots, items, [](uint32_t, uint32_t) {});
}

}  // namespace

void TacSkinTables::BuildIndexes() {
  links_.assign(sections_.size(), {});
  BuildSlots(sectionSlots_, sections_, [&](uint32_t i, uint32_t first) { links_[i].First = static_cast<int>(first); });
  BuildSlots(maskSlots_, masks_);
  BuildSlots(patternSlots_, patterns_);
  for (size_t i = 0; i < sections_.size(); ++i) {
    const TsGeneralData& s = sections_[i];
    if (!s.ParentClass.empty() && s.ParentClass != s.SectionName) links_[i].Parent = GetSkinIndex(s.ParentClass);
  }
}

template <class Items>
int TacSkinTables::Find(const NameSlots& slots, const Items& items, std::string_view section,
                        std::string_view property) {
  return slots.Find(PairHash(section, property), [&](uint32_t o) {
    return SectionOf(items[o]) == section && PropertyOf(items[o]) == property;
  });
}

int TacSkinTables::GetSkinIndex(std::string_view name) const { return Find(sectionSlots_, sections_, name, {}); }

template <typename Match>
int TacSkinTables::InheritedLookup(int skinIndex, std::string_view sectionName, std::string_view propertyName,
                                   Match match) const {
  if (skinIndex < 0 || sectionName.empty()) return -1;
  int found = match(sectionName);
  if (found >= 0) return found;
  if (!IsValidSkinIndex(skinIndex) || links_.size() != sections_.size()) return -1;
  const TsGeneralData& s = sections_[skinIndex];
  const std::string& parent = s.ParentClass;
  if (parent.empty() || parent == sectionName) return -1;
  // A parent chain deeper than this is a cycle (A -> B -> A): stop instead of looping. The
  // section asked for under its own name starts from its parent found once (BuildIndexes).
  int idx = s.SectionName == sectionName ? links_[skinIndex].Parent : GetSkinIndex(parent);
  for (int depth = 0; idx >= 0 && depth < 100; ++depth, idx = links_[idx].Parent) {
    found = match(sections_[idx].SectionName);
    if (found >= 0) return found;
  }
  return -1;
}

int TacSkinTables::GetMaskIndex(int skinIndex, std::string_view sectionName, std::string_view propertyName) const {
  return InheritedLookup(skinIndex, sectionName, propertyName,
                         [&](std::string_view s) { return Find(maskSlots_, masks_, s, propertyName); });
}

std::vector<int> TacSkinTables::InheritedMaskIndexes(std::span<const std::string_view> properties) const {
  const size_t n = properties.size();
  std::vector<int> result(sections_.size() * n, -1);
  if (n == 0 || links_.size() != sections_.size()) return result;
  // Each section's own images of the properties (the first image of the exact names, as
  // the look-up finds it), kept at the first section of that name.
  std::vector<int> own(sections_.size() * n, -1);
  for (size_t m = 0; m < masks_.size(); ++m) {
    const TsMaskData& mask = masks_[m];
    for (size_t p = 0; p < n; ++p) {
      if (mask.PropertyName != properties[p]) continue;
      const int s = mask.SectionName.empty() ? -1 : GetSkinIndex(mask.SectionName);
      if (s >= 0 && own[static_cast<size_t>(s) * n + p] < 0) own[static_cast<size_t>(s) * n + p] = static_cast<int>(m);
    }
  }
  for (size_t i = 0; i < sections_.size(); ++i) {
    const TsGeneralData& sec = sections_[i];
    if (sec.SectionName.empty()) continue;
    int* row = &result[i * n];
    const int self = links_[i].First;  // the section the images are kept at
    size_t open = n;
    for (size_t p = 0; p < n; ++p)
      if ((row[p] = own[static_cast<size_t>(self) * n + p]) >= 0) --open;
    if (open == 0) continue;
    // As InheritedLookup: a chain deeper than 100 is a cycle.
    int idx = links_[i].Parent;
    for (int depth = 0; idx >= 0 && depth < 100 && open > 0; ++depth, idx = links_[idx].Parent)
      for (size_t p = 0; p < n; ++p)
        if (row[p] < 0 && (row[p] = own[static_cast<size_t>(idx) * n + p]) >= 0) --open;
  }
  return result;
}

int TacSkinTables::GetOwnMaskIndex(std::string_view sectionName, std::string_view propertyName) const {
  if (sectionName.empty()) return -1;
  return Find(maskSlots_, masks_, sectionName, propertyName);
}

int TacSkinTables::GetTextureMaskIndex(int skinIndex, std::string_view sectionName,
                                       std::string_view propertyName) const {
  return InheritedLookup(skinIndex, sectionName, propertyName, [&](std::string_view s) {
    int first = Find(maskSlots_, masks_, s, propertyName);
    if (first < 0) return -1;
    for (size_t i = static_cast<size_t>(first); i < masks_.size(); ++i)
      if (masks_[i].ImgType == 1 && masks_[i].SectionName == s && masks_[i].PropertyName == propertyName)
        return static_cast<int>(i);
    return -1;
  });
}

int TacSkinTables::GetTextureIndex(int skinIndex, std::string_view sectionName, std::string_view propertyName) const {
  if (patterns_.empty()) return -1;
  return InheritedLookup(skinIndex, sectionName, propertyName,
                         [&](std::string_view s) { return Find(patternSlots_, patterns_, s, propertyName); });
}

namespace {
// A border width of an image: its own width on that side, else its BorderWidth, else the
// size of one frame (`frame`).
int BorderWidthOr(int16_t own, const TsMaskData& m, int32_t frame) {
  if (own > 0) return own;
  if (m.BorderWidth > 0) return m.BorderWidth;
  return frame;
}
}  // namespace

int TacSkinTables::MaskWidthLeft(int index) {
  if (!IsValidImgIndex(index)) return 0;
  TsMaskData& m = masks_[index];
  // An image without a count becomes one of a single frame on the way (its record keeps it).
  if (m.WL <= 0 && m.BorderWidth <= 0 && m.ImageCount == 0) m.ImageCount = 1;
  return BorderWidthOr(m.WL, m, MaskFrameWidth(m));
}

int TacSkinTables::MaskWidthTop(int index) const {
  if (!IsValidImgIndex(index)) return 0;
  const TsMaskData& m = masks_[index];
  return BorderWidthOr(m.WT, m, MaskFrameHeight(m));
}

int TacSkinTables::MaskWidthRight(int index) const {
  if (!IsValidImgIndex(index)) return 0;
  const TsMaskData& m = masks_[index];
  return BorderWidthOr(m.WR, m, MaskFrameWidth(m));
}

int TacSkinTables::MaskWidthBottom(int index) const {
  if (!IsValidImgIndex(index)) return 0;
  const TsMaskData& m = masks_[index];
  return BorderWidthOr(m.WB, m, MaskFrameHeight(m));
}

namespace {
// System colour values of the platform (COLOR_* index with the top bit).
constexpr TColor kClBtnFace = static_cast<TColor>(0x8000000F);
constexpr TColor kClWindow = static_cast<TColor>(0x80000005);
constexpr TColor kClWindowText = static_cast<TColor>(0x80000008);
constexpr TColor kClHighlight = static_cast<TColor>(0x8000000D);
constexpr TColor kClHighlightText = static_cast<TColor>(0x8000000E);
}  // namespace

TColor TacSkinTables::GetGlobalColor() const {
  if (!IsValidSkinIndex(Cached.GlobalSection)) return SkinColorToRGB(kClBtnFace);
  return SkinColorToRGB(sections_[Cached.GlobalSection].Color);
}

TColor TacSkinTables::GetGlobalFontColor() const {
  if (!IsValidSkinIndex(Cached.GlobalSection)) return kHoleColor;
  return SkinColorToRGB(sections_[Cached.GlobalSection].FontColor);
}

TColor TacSkinTables::GetGlobalHotColor() const {
  if (!IsValidSkinIndex(Cached.GlobalSection)) return SkinColorToRGB(kClWindow);
  return SkinColorToRGB(sections_[Cached.GlobalSection].HotColor);
}

TColor TacSkinTables::GetEditFontColor() const {
  int i = GetSkinIndex(kEditSection);
  if (i < 0) return kClWindowText;
  return SkinColorToRGB(sections_[i].Props[0].FontColor);
}

TColor TacSkinTables::GetHighLightColor(bool focused) const {
  int sel = GetSkinIndex(kSelectionSection);
  if (sel >= 0) {
    const TsGeneralData& s = sections_[sel];
    TColor c = (focused && s.States > 1) ? s.Props[1].Color : s.Props[0].Color;
    if (c != -1 && c != kHoleColor) return SkinColorToRGB(c);
  }
  int mi = GetSkinIndex(kMenuItemSection);
  if (mi >= 0) {
    TColor c = sections_[mi].HotColor;
    if (c != kHoleColor && c != 0xFFFFFF && c != -1) return SkinColorToRGB(c);
  }
  return kClHighlight;
}

TColor TacSkinTables::GetHighLightFontColor(bool focused) const {
  int sel = GetSkinIndex(kSelectionSection);
  if (sel >= 0) {
    const TsGeneralData& s = sections_[sel];
    TColor c = (focused && s.States > 1) ? s.Props[1].FontColor : s.Props[0].FontColor;
    if (c != -1 && c != kHoleColor) return c;
  }
  int mi = GetSkinIndex(kMenuItemSection);
  if (mi >= 0) {
    TColor c = sections_[mi].HotFontColor;
    if (c != -1 && c != kHoleColor) return SkinColorToRGB(c);
  }
  return kClHighlightText;
}

}  // namespace qv::skin
