// The records of a loaded skin: images (TsMaskData), large textures (TsPatternData),
// sections (TsGeneralData with the two states of TsProps), the global values (TsSkinData),
// the gradient stops, the shared small types of the skin library, its captions and the 18
// class-name categories. No windows.h.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/gradient.h"
#include "core/picture.h"
#include "core/pixel_view.h"
#include "core/premultiply.h"
#include "core/skin_types.h"
#include "core/skin_utils.h"

namespace qv::skin {

using TColor = int32_t;  // $00BBGGRR; negative = system colour

// A system colour (negative value: $80000000 or the COLOR_* index) becomes its RGB value;
// other values are unchanged. The GDI glue installs the real GetSysColor look-up with
// SetSkinColorResolver; without one, the classic Windows palette is used.
using TacColorResolver = TColor (*)(int index);
void SetSkinColorResolver(TacColorResolver resolver);
TColor SkinColorToRGB(TColor c);

// Premultiplies every pixel but exact holes by its alpha (c * a / 255, rounded): the form
// the layered windows take (one pixel: PremultipliedPixel, premultiply.h).
void PremultiplyAlpha(TacSkinImage& img);

class TsSkinManager;  // the component that loads the skin (window glue)
using TacSkinImagePtr = std::shared_ptr<TacSkinImage>;

// One skin image.
struct TsMaskData {
  TacSkinImagePtr Bmp;        // nil: the image is the rectangle R of the master bitmap
  std::string SectionName;
  std::string PropertyName;
  TacRect R;
  int16_t ImageCount = 0;     // state frames side by side (0 = none)
  int16_t MaskType = 0;       // -1 no mask; 0 image only; 1 lower half is the mask; n > 1: n + 1 rows
  int16_t BorderWidth = 0;
  int16_t DrawMode = 0;       // a frame's kDrawMode... bits (a texture's tiling: section_paint.h)
  uint8_t ImgType = 0;        // 0 frame, 1 texture, 2 image of the master bitmap (3, 4 as 2)
  TsSkinManager* Manager = nullptr;  // the manager that loaded the image
  int16_t WL = 0, WT = 0, WR = 0, WB = 0;
};
using TsMaskArray = std::vector<TsMaskData>;

// The bits of a frame image's DrawMode.
inline constexpr int16_t kDrawModeStretch = 1;        // sides and centre stretched, not tiled
inline constexpr int16_t kDrawModeNoNormalFrame = 2;  // no frame in state 0
inline constexpr int16_t kDrawModeCentre = 4;         // the centre is painted
// Whether frame image M is painted in State: not in state 0 when it has no normal frame.
inline bool FramePaintedInState(const TsMaskData& M, int32_t State) {
  return !(State == 0 && (M.DrawMode & kDrawModeNoNormalFrame));
}

// Width of one state frame and height of one state image (Win32 rectangle arithmetic,
// negative sizes included; never divides by zero).
int32_t MaskFrameWidth(const TsMaskData& m);
int32_t MaskFrameHeight(const TsMaskData& m);
// The rectangle of state frame State in the image's picture: MaskFrameWidth x
// MaskFrameHeight, the frames side by side from R's top-left corner. State is first limited
// to the image's frames (0 when it has none); an image without frames gives an empty
// rectangle at R's top-left corner.
PixRect StateFrameRect(const TsMaskData& m, int32_t state);

// One large JPEG texture (900,000 pixels or more).
struct TsPatternData {
  TacSkinImagePtr Image;                              // the decoded picture
  std::shared_ptr<const std::vector<uint8_t>> Jpeg;   // the JPEG file's bytes
  std::string SectionName;
  std::string PropertyName;
};
using TsPatternArray = std::vector<TsPatternData>;

// Gradient stops (TsGradStop, TsGradArray) and their text parser come with the gradient
// painters.

struct TsGenState {
  TColor Color = 0;
  TColor FontColor = 0;
  TColor TCLeft = -1, TCTop = -1, TCRight = -1, TCBottom = -1;
  int32_t GradientPercent = 0;
  std::string GradientData;
  TsGradArray GradientArray;
  int32_t ImagePercent = 0;
  TColor GlowColor = 0;
  uint8_t GlowSize = 0;
  int32_t Transparency = 0;
};
using TsProps = std::array<TsGenState, 2>;  // 0 normal, 1 hot

struct TsGeneralData {
  std::string ParentClass;
  std::string SectionName;
  TsProps Props;
  TColor Color = 0, FontColor = 0, TCLeft = -1, TCTop = -1, TCRight = -1, TCBottom = -1;
  TColor HotFontColor = 0, HotTCLeft = -1, HotTCTop = -1, HotTCRight = -1, HotTCBottom = -1;
  bool GiveOwnFont = false;
  int32_t Glow = 0, GlowMargin = 0;
  bool ReservedBoolean = false;
  int32_t Transparency = 0, GradientPercent = 0;
  std::string GradientData;
  TsGradArray GradientArray;
  int32_t ImagePercent = 0;
  bool ShowFocus = false, FadingEnabled = false;
  int32_t FadingIterations = 0;
  int32_t HotColor = 0, HotTransparency = 0, HotGradientPercent = 0;
  std::string HotGradientData;
  TsGradArray HotGradientArray;
  int32_t HotImagePercent = 0;
  TColor HotGlowColor = 0, GlowColor = 0;
  uint8_t HotGlowSize = 0, GlowSize = 0;
  int32_t BorderMaskIndex = -1, ImgTL = -1, ImgTR = -1, ImgBL = -1, ImgBR = -1;
  int32_t States = 0;
};
using TsGeneralDataArray = std::vector<TsGeneralData>;

// The global values of the loaded skin.
struct TsSkinData {
  std::string SkinFolder;
  bool SkinReady = false;
  double Version = 0;
  std::string Author, Description;
  TColor Shadow1Color = 0;
  int16_t Shadow1Offset = 0, Shadow1Blur = -1, Shadow1Transparency = 0;
  int16_t FrameBorderWidth = 4, FrameTitleHeight = 30, FrameMaxTitleHeight = 0, FrameFormOffset = 8,
          FrameAlignOffset = 0, FrameCenterOffset = 0, FrameBorderMode = 0;
  TColor BorderColor = 0;
  int16_t TitleIconSpacing = 0, TitleIconVAlign = 0, TitleIconRightMargin = 0, TitleIconLeftMargin = 0,
          TitleIconTopMargin = 0;
  int16_t TitleIconKeepHue = 0;
  int16_t CloseIconGlow = 0, CloseIconGlowMargin = 0, MaxIconGlow = 0, MaxIconGlowMargin = 0,
          MinIconGlow = 0, MinIconGlowMargin = 0;
};

// Shared small types of the skin library (enumerations numbered from 0, sets one bit each).
enum TacAnimType { atFading, atAero };
enum TacBtnEvent { beMouseEnter, beMouseLeave, beMouseDown, beMouseUp };
enum TacAnimatEvent { aeMouseEnter, aeMouseLeave, aeMouseDown, aeMouseUp, aeGlobalDef };
enum TsDisabledGlyphKindItem { dgBlended, dgGrayed };
enum TsCaptionLayout { sclLeft, sclTopLeft, sclTopCenter, sclTopRight };
using TacBtnEvents = uint8_t;
using TacAnimatEvents = uint8_t;
using TsDisabledGlyphKind = uint8_t;
using TAOR = std::vector<TacRect>;

// The skin library's captions by resource id ("Root :" has id 0: fixed text).
struct TacCaption {
  int Id;
  const char* Text;
};
extern const std::array<TacCaption, 54> kSkinCaptions;
const char* SkinCaption(int id);  // nullptr when the id is unknown
// The ids of the system menu's captions: its standard commands, the skin list and the
// internal skins.
inline constexpr int kCapRestore = 58981, kCapMove = 58980, kCapSize = 58979, kCapMinimize = 58978,
                     kCapMaximize = 58977, kCapClose = 58976, kCapAvailableSkins = 58964, kCapInternal = 58963;

// The 18 class-name categories behind the manager's ThirdParty lists.
struct TacThirdPartyCategory {
  const char* Name;
  const char* Property;
  const char* Default;
};
extern const std::array<TacThirdPartyCategory, 18> kThirdPartyCategories;

}  // namespace qv::skin