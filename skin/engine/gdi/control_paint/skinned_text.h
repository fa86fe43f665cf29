// Captions in the colours of their skin section: the font colour of the state, one-pixel
// contour copies, a soft glow, the disabled blend and the hot "WEBBUTTON" underline; text on
// 32-bit bitmaps that keeps their alpha channel; ellipsis and extents.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "gui/graphics/graphics.h"

namespace qv::skin {

class TsCommonData;
class TsSkinManager;
struct TsGeneralData;
struct TsGenState;

// The text values (font colour, contours, glow) of a section's state. They come from the
// state records: a section of one state has its hot record filled from the normal one, where
// the flat hot fields stay empty.
const TsGenState& SectionTextState(const TsGeneralData& Section, bool Hot);

void WriteSkinDataText(TCanvas* Canvas, const char* Text, bool Enabled, RECT R, UINT Format, TsCommonData* SkinData,
                       bool Hot, int Unused = 0);
void DrawSkinDataText(TCanvas* Canvas, const char* Text, bool Enabled, RECT R, UINT Format, TsCommonData* SkinData,
                      bool Hot);
void WriteSectionText(TCanvas* Canvas, const char* Text, bool Enabled, RECT R, UINT Format, int SkinIndex, int Hot,
                      TsSkinManager* Manager);
void DrawSectionText(TCanvas* Canvas, const char* Text, bool Enabled, RECT R, UINT Format, int SkinIndex, int Hot,
                     TsSkinManager* Manager);
// Writes into a 32-bit bitmap without disturbing its alpha: pixels outside the glyphs keep
// all four bytes, glyph pixels get the colour and alpha 255.
void DrawSkinTextContour(TBitmap* Bmp, const char* Text, bool Contours, RECT R, UINT Format, int SkinIndex, bool Hot,
                         TsSkinManager* Manager, int Unused = 0);
// The soft glow behind a text (Sides: 1 left, 2 up, 4 right, 8 down copies). Mask is the
// blurred 8-bit mask; one of the right size passed in again is used as it is.
void DrawGlowingText(TBitmap* Bmp, const char* Text, RECT R, UINT Format, uint32_t Sides, int GlowSize,
                     TColor GlowColor, std::unique_ptr<TBitmap>& Mask);

// Text shortened with "..." to fit MaxWidth; empty when not even one character fits.
void FitTextEllipsis(TCanvas* Canvas, const std::string& Text, int MaxWidth, std::string& Result);
void DrawTextStr(HDC DC, const std::string& Text, RECT R, UINT Format);
int GetCanvasTextWidth(TCanvas* Canvas, const std::string& Text);
void GetCanvasTextExtent(TCanvas* Canvas, const std::string& Text, SIZE& Size);
void DrawCanvasTextRect(TCanvas* Canvas, const RECT& R, int X, int Y, const std::string& Text);
void GetDCTextExtent(HDC DC, const std::string& Text, SIZE& Size);

}  // namespace qv::skin
