// A control's border from the skin as controls and windows use it: the border image painted
// into the control's cache (the strips copied to a device context), and a border image over a
// whole bitmap with the transparent cut-outs of its corners (gdi/layered/window_region_win.h makes
// them a window region).
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/bg_source.h"
#include "core/skin_records.h"
#include "gui/graphics/graphics.h"

namespace qv::skin {

class TsCommonData;

// The border image of a control's skin data (its section's BORDERSMASK, BorderMaskIndex) in
// the tables of the data's manager; nil without skin data, a manager or an image.
const TsMaskData* ControlBorderImage(const TsCommonData* SkinData);

// A control's border: its border image painted into its cache over R (the parent's picture
// under a masked border, or the control's colour in the border strips), an extra frame of
// the control's colour ExtraWidth wide, the border strips copied to DC when DC is not the
// cache's own; ClientRect becomes the area inside. Without a border image only the strips
// of ExtraWidth are filled with the colour straight into DC (ClientRect kept).
void PaintSkinBorder(HDC DC, const RECT& R, int32_t ExtraWidth, TsCommonData* SkinData, int32_t State,
                     RECT& ClientRect);

// A border image over the whole of Bmp in nine parts (frame State; the centre only with
// DrawCentre); the transparent pixels of its corners are appended to CutOuts (when given) as
// rectangles to cut out of the window's region (window_region_win.h). With Under (what lies
// behind Bmp, seen from it) the corners show it in their holes. Nothing for a bitmap under
// 2 x 2 or an image without manager.
void PaintSkinImageOnBitmap(TBitmap* Bmp, TAOR* CutOuts, bool DrawCentre, const TsMaskData& MaskData, int32_t State,
                            const TacBgSource* Under = nullptr);

}  // namespace qv::skin
