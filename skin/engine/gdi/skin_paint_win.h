// The painters as controls and device contexts call them: a control's section item painted
// into its cache over what lies behind it, a section painted into a device context, and a
// border image with the transparent cut-outs of its corners.
#pragma once
#include <windows.h>

#include <string>

#include "core/bg_source.h"
#include "core/section_paint.h"
#include "core/skin_records.h"
#include "gui/graphics.h"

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

// Where the key passes the hole-colour test, DstRect of Dst takes Src's pixels from SrcRect's
// top-left on; the key is skin image MaskIndex's corner Corner (a hit-test code), or with
// MaskIndex -1 the destination itself. A nil Manager is the default one.
void CopyFromSourceWhereKey(TBitmap* Dst, TBitmap* Src, const RECT& DstRect, const RECT& SrcRect, int32_t MaskIndex,
                            TsSkinManager* Manager, int32_t Corner);

}  // namespace qv::skin
