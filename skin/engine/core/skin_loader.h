// Loading a skin text with its images into fresh tables, and the look-ups that painters
// ask of the loaded skin. No windows.h: images come through a decoder function that the
// GDI glue supplies (PNG, JPEG and BMP readers); file and container access is plain C++.
//
// A load never touches the tables in use: LoadSkinTables builds a new TacSkinTables and
// either returns it complete or raises, so the caller swaps only on success.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/packed_skin.h"
#include "core/skin_ini.h"
#include "core/skin_records.h"

namespace qv::skin {

// What a decoder returns: the picture in pixel order with straight alpha, and whether the
// file itself had 32 bits per pixel (a PNG with alpha, a 32-bit BMP). Pictures of other
// depths get alpha 255 on every pixel but pure $FF00FF ones (which become exact holes).
struct TacDecodedImage {
  TacSkinImagePtr Image;
  bool Has32Bits = false;
};
// Decodes one file; `name` is the file name as the skin text gives it (its extension says
// the format). Raises on unreadable data (the load then fails); a null Image counts as a
// missing picture.
using TacImageDecoder = std::function<TacDecodedImage(const std::string& name, std::span<const uint8_t> bytes)>;

// Where the files of a skin come from.
struct TacSkinFiles {
  const TacSkinConvertor* Packed = nullptr;  // packed or stored skin: its entries
  std::string SkinFolder;                    // the skin's folder, with its separator (becomes
                                             // TsSkinData.SkinFolder; CommonSections files)
  // Reads a whole file; nullopt when it does not exist. Default: std::ifstream.
  std::function<std::optional<std::vector<uint8_t>>(const std::string& path)> ReadFile;
};

struct TacSkinLoadOptions {
  TsSkinManager* Manager = nullptr;         // recorded in every image
  int HueOffset = 0;
  int Saturation = 0;
  std::vector<std::string> CommonSections;  // extra skin text, one line per entry
};

// Pictures larger than this many pixels are treated as missing (width x height in 64 bits).
inline constexpr int64_t kSkinImagePixelCap = int64_t(1) << 25;
// JPEG textures of this many pixels or more stay in the texture table.
inline constexpr int64_t kLargeTexturePixels = 900000;
inline constexpr const char* kSkinVersionWarning =
    "This version of the skin have not complete support by used skin engine release.\r\n"
    "Components must be updated up to latest version for using this skin.";

// The indexes that painters use most, looked up once after each load (-1 when absent).
struct TacCachedIndexes {
  int GlobalSection = -1;
  int BoxChecked = -1, BoxUnchecked = -1, BoxGrayed = -1;
  int RadioChecked = -1, RadioUnchecked = -1, RadioGrayed = -1;
  int SmallChecked = -1, SmallUnchecked = -1, SmallGrayed = -1;
  int ExBorder = -1;
  int ComboBtn = -1, ComboBtnBorder = -1, ComboBtnPattern = -1, ComboBtnHotPattern = -1, ComboGlyph = -1;
  struct Part { int Section = -1, Border = -1, Glyph = -1, Pattern = -1, HotPattern = -1; };
  Part TabTop, TabBottom, TabLeft, TabRight;
  Part ScrollBtnTop, ScrollBtnBottom, ScrollBtnLeft, ScrollBtnRight, ScrollSliderV, ScrollSliderH;
  Part ScrollBar1H, ScrollBar1V, ScrollBar2H, ScrollBar2V;
};

// A parsed image descriptor of the skin text (before its picture is read).
enum class TacDescriptorForm { External, Master, Frame, Texture, Hash, PlainFile };
struct TacImageDescriptor {
  TacDescriptorForm Form = TacDescriptorForm::Master;
  std::string File;          // External and PlainFile
  bool OwnWidths = false;    // External with its four widths given
  TsMaskData Mask;           // every field known from the text
};
// Parses one value; nullopt when it is no image descriptor (or an external image that
// names neither ".BMP" nor ".PNG"). Malformed numbers raise EacSkinConvertError.
std::optional<TacImageDescriptor> ParseImageDescriptor(std::string_view value);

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
  int GetTextureMaskIndex(int skinIndex, std::string_view sectionName, std::string_view propertyName) const;
  int GetTextureIndex(int skinIndex, std::string_view sectionName, std::string_view propertyName) const;
  bool IsValidSkinIndex(int index) const { return index >= 0 && index < static_cast<int>(sections_.size()); }
  bool IsValidImgIndex(int index) const { return index >= 0 && index < static_cast<int>(masks_.size()); }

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

  void ComputeCachedIndexes();
  void ApplyHueToSkin(int offset);
  void ApplySaturationToSkin(int amount);

 private:
  void BuildIndexes();
  template <typename Match>
  int InheritedLookup(int skinIndex, std::string_view sectionName, std::string_view propertyName,
                      Match match) const;

  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using NameMap = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;
  using OwnerMap = std::unordered_map<std::string, NameMap, NameHash, std::equal_to<>>;
  static int Find(const OwnerMap& map, std::string_view section, std::string_view property);

  NameMap sectionIndex_;     // exact name -> first section
  std::vector<int> parentIndex_;  // per section: its PARENTCLASS section, -1 none
  OwnerMap maskIndex_;       // section -> property -> first image
  OwnerMap patternIndex_;    // section -> property -> first texture
  TsMaskArray masks_;
  TsPatternArray patterns_;
  TsGeneralDataArray sections_;
};

// Reads a skin text and its images into fresh tables: images, textures, sections (with the
// global values), border indexes, hue and saturation, cached indexes; the CommonSections
// text adds to each step. Raises EacSkinError on malformed numbers and whatever the
// decoder raises; nothing is shared with earlier tables.
std::unique_ptr<TacSkinTables> LoadSkinTables(std::string_view text, const TacSkinFiles& files,
                                              const TacImageDecoder& decoder,
                                              const TacSkinLoadOptions& options = {});

// The CommonSections property keeps its lines with every blank removed, except empty
// lines and comments.
std::vector<std::string> NormalizeCommonSections(const std::vector<std::string>& lines);

// Margins and pictures of the extended-border shadow.
struct TacShadowInfo {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool UseBuiltIn = false;     // use "ACSHDA" / "ACSHDI"
  int ExBorderIndex = -1;      // else the frames of this image:
  TacRect InactiveFrame, ActiveFrame;  // relative to the image's R
};
TacShadowInfo ComputeShadowInfo(const TacSkinTables& tables, bool extendedBordersActive, bool compositionOn);


}  // namespace qv::skin