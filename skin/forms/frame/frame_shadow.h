// The shadow of an extended frame (drawn by the layered border window) with the frame's
// corners laid into it, the frame's transparency around and inside it, and the title's border image that gives the top corners and cuts the
// window region. Forms and dialogs paint and cut their frames through these routines.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/pixel_view.h"
#include "core/skin_records.h"

namespace qv::skin {

class TacSkinTables;
struct TacSkinImage;

// The border image (BORDERSMASK) of the title section TitleIndex, named TitleSection; -1 when
// the section is not valid or has none.
int32_t TitleBorderMask(const TacSkinTables& Tables, int32_t TitleIndex, std::string_view TitleSection);

// The extended frame's shadow and transparency in a frame cache: outside Frame the shadow
// template is laid (nine parts, outer margins Margins; transparent without template), inside
// Frame the skin's hole pixels become the template's and all other pixels opaque.
// AdjustTemplate, when given, sees the stretched template before it is laid.
void PaintExtendedShadow(const PixelView& Cache, const TacRect& Frame, const TacSkinImage* Template,
                         const TacRect& Margins, const std::function<void(const PixelView&)>& AdjustTemplate = {});

// Lays the shadow template Shadow (nil: transparent) around the frame in Cache, whose
// shadow margins are ShadowMargins; the skin's FrameFormOffset widens the template's outer
// margins. Where the template has holes, the frame's corners show: the top ones from the
// title's border image TitleBorder when the frame has a caption and the image is valid, else
// from the frame's own image OwnBorder (at most 8 x 8 pixels); the bottom ones from OwnBorder.
// State is the frame section's state.
void PaintFrameShadow(const PixelView& Cache, const TacRect& ShadowMargins, const TacSkinTables& Tables,
                      const TacSkinImage* Shadow, int32_t OwnBorder, int32_t TitleBorder, bool HasCaption,
                      int32_t State);

}  // namespace qv::skin
