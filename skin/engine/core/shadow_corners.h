// The corners of a frame laid into its extended-border shadow: where the stretched shadow
// template has a hole, the frame's own corner pixels take its place, so that a frame with
// round corners is not cut by the template.
#pragma once
#include <cstdint>

#include "core/pixel_view.h"
#include "core/skin_records.h"

namespace qv::skin {

class TacSkinTables;

// Template: the shadow template already stretched over the whole frame cache; Frame: the
// frame's rectangle in it. The top corners come from Top's state frame (limited to
// TopLimit x TopLimit pixels when TopLimit > 0), the bottom ones from Bottom's; either may
// be nil. Only pixels of the template that are holes ($FF00FF in their colour) change.
void CopyFrameCornersIntoShadow(const PixelView& Template, const PixRect& Frame, const TacSkinTables& Tables,
                                const TsMaskData* Top, int32_t TopLimit, const TsMaskData* Bottom, int32_t State);

}  // namespace qv::skin
