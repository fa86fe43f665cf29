// The section painters as controls and device contexts call them: a control's section item
// painted into its cache over what lies behind it, and a section painted into a device
// context or over a whole bitmap. A control's border image is painted by
// gdi/paint/border_paint_win.h.
#pragma once
#include <windows.h>

#include <string>

#include "core/bg_source.h"
#include "core/section_paint.h"
#include "core/skin_records.h"
#include "gui/graphics/graphics.h"

namespace qv::skin {

class TsCommonData;
class TsSkinManager;

// What the painters need of a control's skin data. The section name points into SkinData,
// which must outlive the result.
TacItemSkin ItemSkinOf(const TsCommonData& SkinData);

// The control's cache (made and sized to the owner when needed) painted with its section in
// State over its parent's background, corners filled from the parent when FillCorners; the
// cache is then up to date (BgDirty cleared). False when the control is not skinned.
bool PaintSkinDataItem(TsCommonData* SkinData, int32_t State, bool FillCorners = true);
// The same into R of a 32-bit bitmap, with an explicit background seen from the bitmap's
// parent and R's top-left at Offset in the parent's coordinates.
bool PaintSkinDataItem(TBitmap* Bmp, TsCommonData* SkinData, const TacBgSource& Bg, int32_t State, const RECT& R,
                       POINT Offset, bool FillCorners);
// Section SkinIndex painted into R of DC over Bg (through a 32-bit picture of R's size,
// textures looked up by name; the DC's state is kept). Nothing, and false, for an invalid
// index, an empty R or one whose left or top is negative. A nil Manager is the default one.
bool PaintSectionToDC(int32_t SkinIndex, const std::string& SectionName, const TacBgSource& Bg, int32_t State,
                      const RECT& R, POINT Offset, HDC DC, TsSkinManager* Manager);
// Section SectionName (or FallbackName when the skin lacks it) over the whole of Bmp; with a
// DC, the DC's pixels from SrcPos are first copied over Bmp and serve as the background,
// otherwise the background is only FillColor, passed on as it is. Returns the index used,
// or -1 without painting when neither section exists.
int32_t PaintSectionByName(TBitmap* Bmp, const std::string& SectionName, const std::string& FallbackName,
                           int32_t State, TsSkinManager* Manager, POINT SrcPos, uint32_t FillColor, HDC DC);

}  // namespace qv::skin
