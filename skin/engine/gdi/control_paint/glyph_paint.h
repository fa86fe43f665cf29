// The glyph of the skinned buttons (a bitmap strip or an image of an image list) painted
// beside the caption in every state, a tool button's image placed as the system tool bar
// places it, the placement of glyph and caption inside a button, and three small drawing
// routines (bevel frame, dotted focus frame, text extent of a font).
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/skin_records.h"
#include "gui/controls/controls.h"
#include "gui/graphics/graphics.h"
#include "gui/graphics/image_list.h"
#include "gui/bars/tool_bar.h"

namespace qv::skin {

class TsCommonData;

// What the glyph painter reads of a button. The push button, the bitmap button and the
// speed button implement it; other controls are not painted.
class IacGlyphSource {
 public:
  virtual ~IacGlyphSource() = default;
  virtual TBitmap* GlyphBitmap() = 0;           // nil or empty: none (the push button)
  virtual int32_t GlyphCount() = 0;             // frames of the glyph bitmap (NumGlyphs)
  virtual TCustomImageList* GlyphImages() = 0;  // nil: none
  virtual int32_t GlyphImageIndex() = 0;
  virtual TsCommonData* GlyphSkinData() = 0;
  virtual RECT GlyphRect() = 0;                 // from the control's layout, client coordinates
  virtual int32_t GlyphState() = 0;             // 0 normal, 1 hot, 2 pressed
  virtual int32_t GlyphBlend() = 0;             // per cent of transparency
  virtual bool GlyphDown() = 0;
  virtual bool GlyphGrayed() = 0;               // grey while not hot
  virtual TsDisabledGlyphKind GlyphDisabledKind() = 0;
  virtual bool GlyphReflected() = 0;
};

// Paints the glyph of Control (an IacGlyphSource; nothing for other controls). A nil
// Canvas means the control's cache bitmap.
void PaintButtonGlyph(TControl* Control, TCanvas* Canvas);

// Copy becomes a 32-bit copy of the glyph strip Glyph with alpha 0 in every pixel, as the
// strip painter (DrawGlyphStrip) takes it: it keys the bottom-left colour on all 32 bits.
void CopyGlyphForKeying(TBitmap* Glyph, TBitmap& Copy);

// A tool button's image put into Bmp (the button's picture, with the tool bar's font) for
// DrawState, the custom-draw item state bits: the hot list for hot and pressed states when
// it holds the image, placed as the system tool bar places it (list style at x 5; otherwise
// centred, drop-down buttons 8 pixels further left, above the caption when captions show),
// pressed one pixel right and down.
void CopyToolButtonImage(TToolBar* ToolBar, TToolButton* Button, TCustomDrawState DrawState, TBitmap* Bmp);

// Number of images of a list; 0 for nil.
int GetImageListCount(TCustomImageList* List);

// Places glyph and caption inside Client. Layout: 0 glyph left, 1 right, 2 top, 3 bottom;
// Alignment: 0 left, 1 right, 2 centre; Margin and Spacing -1 are automatic. With DT_RIGHT
// (bit value 2) in BiDiFlags left and right are exchanged.
void CalcGlyphCaptionLayout(const RECT& Client, POINT GlyphSize, POINT TextSize, int32_t Layout,
                            int32_t Alignment, int32_t Margin, int32_t Spacing, POINT& GlyphPos,
                            RECT& TextBounds, uint32_t BiDiFlags);

// Width frames of a raised or sunken bevel inside R (right and bottom exclusive): top and
// left lines in TopLeftColor, right and bottom in BottomRightColor (an RGB value). R ends
// shrunk by the frames drawn, Width at 0.
void DrawBevelFrame(HDC DC, RECT& R, TColor TopLeftColor, COLORREF BottomRightColor, int32_t& Width);
// A dotted frame along R's edges: every third pixel Color1 with Color2 just before it.
// Nothing is drawn outside R.
void DrawDottedFrame(TCanvas* Canvas, const RECT& R, TColor Color2, TColor Color1);
// Extent of Text in Font on the screen; 0 x 0 when it cannot be measured.
void GetFontTextExtent(HFONT Font, const std::string& Text, SIZE& Size);

}  // namespace qv::skin
