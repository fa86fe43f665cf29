// Portable geometry and colour arithmetic of the decorative components' graph routines:
// gradient colour lists, colour steps, rectangle placement and rotation, the offsets of the
// 3D text styles and the link-target rules. No windows.h; colours here are RGB values
// ($00BBGGRR) already resolved from system colours by the caller.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qv::decor {

// A rectangle laid out like the system's RECT (left, top, right, bottom).
struct TDCRRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  bool operator==(const TDCRRect& o) const {
    return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
  }
};

enum TDCRAlignment {
  agTopLeft, agTopCenter, agTopRight, agCenterLeft, agCenter, agCenterRight,
  agBottomLeft, agBottomCenter, agBottomRight
};
// The stored names, in order.
const std::vector<std::string>& DCRAlignmentNames();

enum TDCRThreeDStyle {
  tdNone, tdSunken, tdRaised, tdSunkenShadow, tdRaisedShadow, tdPColorSunken, tdPColorRaised,
  tdShadow, tdOutline, tdExtrude, tdExtrudeEnh
};
enum TDCRThreeDOrientation { toBottomLeft, toBottomRight, toTopLeft, toTopRight };
enum TDCRDisabledStyle { dsAuto, dsStandard, ds3d, dsNone };

// Rounding and the multiply-divide are the class library's (rtl/integer_math.h).

inline uint32_t RGBValue(int r, int g, int b) {
  return static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
         (static_cast<uint32_t>(b & 0xFF) << 16);
}

// Appends the colours from C1 to C2 in Count steps (see the gradient); with Clear the list
// is emptied first and the first colour is included, without it the segment's first colour
// (the previous segment's last) is left out. Count 0 or a null list does nothing; a single
// colour (Count 1 with Clear) is C1.
void BuildColorList(uint32_t RGB1, uint32_t RGB2, uint16_t Count, bool Clear, std::vector<uint32_t>* List);

// Channel-wise Trunc(I x (C2 - C1) / N + C1) in floating point; C1 when N is 0.
uint32_t BlendColorStep(uint32_t RGB1, uint32_t RGB2, int I, int N);

// Inner's size placed in Bounds by the alignment (halving truncates toward zero).
TDCRRect PlaceRect(TDCRAlignment Alignment, const TDCRRect& Inner, const TDCRRect& Bounds);

// The bounding box of Rect turned by Angle degrees about its centre, moved to (0, 0).
// Angle 0 leaves Rect as it is.
void RotatedBounds(TDCRRect& Rect, int Angle);

// The image's size scaled to fit Target with its proportions, at Target's top-left corner.
// An image without width or height gives an empty rectangle there.
TDCRRect RectFitProportional(int ImageWidth, int ImageHeight, const TDCRRect& Target);

// Where a bitmap of W x H goes in Rect under the draw flags (centred, stretched, fitted to
// width, height or both, tiled). For tiling the result is the first tile and Columns, Rows
// the number of tiles; otherwise both are 1. A source without width or height places
// nothing (Columns and Rows 0).
struct TDCRPlacement {
  TDCRRect First;
  int Columns = 1, Rows = 1;
};
constexpr uint32_t dbfClip = 0x0001, dbfCenter = 0x0008, dbfStretch = 0x0010, dbfTile = 0x0020,
                   dbfTransparentMask = 0x0040, dbfTransparent = 0x0080, dbfMasked = 0x0100,
                   dbfFitHeight = 0x0200, dbfFitWidth = 0x0400, dbfPalette = 0x1000;
TDCRPlacement PlaceBitmap(uint32_t Flags, const TDCRRect& Rect, int W, int H);

// How far the 3D styles reach beyond the plain text (right and bottom).
int Depth3D(TDCRThreeDStyle Style, int LightDepth, int ShadowDepth);
// The correction of the origin of rotated text for the depth of its style.
int RotatedDepthCorrection(TDCRThreeDStyle Style, int LightDepth, int ShadowDepth);

// The drawing plan of one 3D style: how much the working rectangle is narrowed on the right,
// where it starts, and the steps (each moves the working rectangle by (Dx, Dy) and draws
// the text there in the step's colour). Outline draws its only step as a path that is then
// stroked SD pixels wide.
enum class TDCRTextColor { Face, Light, Shadow, Blend };
struct TDCRTextStep {
  int Dx = 0, Dy = 0;
  TDCRTextColor Color = TDCRTextColor::Face;
  int BlendIndex = 0;  // for Blend: BlendColorStep(Shadow, Light, BlendIndex, Layers)
};
struct TDCRTextPlan {
  int NarrowRight = 0;
  int StartX = 0, StartY = 0;
  int Layers = 0;
  bool Outline = false;
  std::vector<TDCRTextStep> Steps;
};
TDCRTextPlan Plan3DText(TDCRThreeDStyle Style, int LightDepth, int ShadowDepth,
                        TDCRThreeDOrientation Orientation);

}  // namespace qv::decor
