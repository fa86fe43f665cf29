// Painting skin sections into 32-bit pictures: the section background (colour, texture,
// gradient and the picture behind the element, mixed by the section's percentages) and the
// complete section item (background, corner images, border, hue and saturation). These are
// the portable cores of the painters that controls, forms and adapters call to fill their
// cache bitmaps; the window glue resolves the control's skin data and its parent's
// background and passes them here. No windows.h.
//
// Offset is the position of R's top-left corner in the coordinates of the background's
// parent: the background pixel for the picture's point (x, y) lies at
// (bg.X + Offset.X + x - R.Left, bg.Y + Offset.Y + y - R.Top) of bg.Bmp.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/bg_source.h"
#include "core/pixel_view.h"
#include "core/skin_records.h"

namespace qv::skin {

class TacSkinTables;

// A texture tiled by its DrawMode over R (see the table in section_paint.cpp). `image` is
// the picture and `texRect` the texture's rectangle in it; `whole` tiles the whole
// rectangle from R's top-left whatever the mode (textures with a picture of their own and
// texture-table entries). Returns the remainder that the texture left uncovered, or
// nullopt when nothing remains.
std::optional<PixRect> TileTextureImage(const PixelView& dst, PixRect r, const PixelView& image, PixRect texRect,
                                        int32_t drawMode, bool whole);
// A masked texture (image over alpha mask): DrawMode 0 tiles whole rows of its first frame
// (last column cut), DrawMode 10 whole rows and columns with the rest from the background.
// Any other mode draws nothing and returns R as remainder. `bg` is seen from Dst: its pixel
// for Dst's (x, y) is (bg.X + x, bg.Y + y).
std::optional<PixRect> TileMaskedImage(const PixelView& dst, PixRect r, const TacBgSource& bg,
                                       const TacSkinTables& tables, const TsMaskData& image, int32_t drawMode);
// A picture tiled whole over R from R's top-left (nothing for an empty picture).
void TileGraphic(const PixelView& dst, PixRect r, const PixelView& tile);

// The background of section `skinIndex` for `state` (0 normal, 1 and above hot) in R of
// Bmp. PatternIndex / HotPatternIndex are image indexes, -1 to look PATTERN / HOTPATTERN up
// by name. CustomColor (colour order) $FF00FF means none; another value paints that plain
// colour instead of the section. R outside the picture is cut to it.
void PaintSectionBackground(const TacSkinTables& tables, int32_t skinIndex, std::string_view sectionName,
                            const TacBgSource& bg, int32_t state, PixRect r, PixPoint offset, const PixelView& bmp,
                            int32_t patternIndex, int32_t hotPatternIndex, uint32_t customColor = kHoleColor);
// The variant with textures given only by index (scroll-bar parts).
void PaintSectionBackgroundByIndex(const TacSkinTables& tables, int32_t skinIndex, int32_t patternIndex,
                                   int32_t hotPatternIndex, std::string_view sectionName, const TacBgSource& bg,
                                   int32_t state, PixRect r, PixPoint offset, const PixelView& bmp);

// The border image (BORDERSMASK, the parent sections' when the section has none) of the
// section named `section`, or nullptr when the skin has no such section or image.
const TsMaskData* SectionBorderImage(const TacSkinTables& tables, std::string_view section);

// What the painters need of a control's skin data; the glue fills it from the control.
struct TacItemSkin {
  int32_t SkinIndex = -1;
  std::string_view SectionName;
  int32_t BorderIndex = -1;      // the section's BORDERSMASK image (the control's own index)
  int32_t TextureIndex = -1;     // PATTERN image, -1 to look up by name
  int32_t HotTextureIndex = -1;  // HOTPATTERN image
  uint32_t CustomColor = kHoleColor;  // the control's own colour (resolved) when it keeps it
  int32_t HueOffset = 0;
  int32_t Saturation = 0;
};

// The background of a control's section (state limited to the section's states).
void PaintSkinDataBackground(const TacSkinTables& tables, const TacItemSkin& skin, const TacBgSource& bg,
                             int32_t state, PixRect r, PixPoint offset, const PixelView& bmp);

// The complete picture of a section in one state: background, corner images, border.
// Nothing when R is empty or does not lie inside the picture, or the index is invalid.
void PaintSectionItem(const TacSkinTables& tables, int32_t skinIndex, std::string_view sectionName,
                      const TacBgSource& bg, int32_t state, PixRect r, PixPoint offset, const PixelView& bmp,
                      int32_t patternIndex = -1, int32_t hotPatternIndex = -1);
// The same for a control: its textures, its border image (corners filled from the
// background when fillCorners), then its hue offset and saturation over the whole picture.
void PaintSkinDataItem(const TacSkinTables& tables, const TacItemSkin& skin, const TacBgSource& bg, int32_t state,
                       PixRect r, PixPoint offset, const PixelView& bmp, bool fillCorners);
// A section with an explicit border image and textures and no corner images (scroll bars).
void PaintSectionItemBorder(const TacSkinTables& tables, int32_t skinIndex, int32_t borderIndex,
                            int32_t patternIndex, int32_t hotPatternIndex, std::string_view sectionName,
                            const TacBgSource& bg, int32_t state, PixRect r, PixPoint offset, const PixelView& bmp);

// Paints section `name` (or, when the skin lacks it, `fallbackName`) over the whole picture
// and returns the index used, or -1 without painting when neither exists. With
// bmpHoldsBackground the picture already holds what lies behind (the glue copied the device
// context's pixels into it) and serves as a ready background; otherwise the background is
// only the colour fillColor, passed on as it is.
int32_t PaintSectionByName(const TacSkinTables& tables, const PixelView& bmp, std::string_view name,
                           std::string_view fallbackName, int32_t state, uint32_t fillColor, bool bmpHoldsBackground);

}  // namespace qv::skin
