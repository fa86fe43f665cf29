// The pixel routines that every painter of the skin engine shares: fills, tints, keyed and
// alpha-weighted copies, fades, the general 32-bit picture painter, grey, hue and
// saturation. They work on PixelView (pixel_view.h) and keep no state between calls.
//
// Rectangles are right- and bottom-exclusive unless a routine says otherwise. Every routine
// writes only inside the picture it writes and reads only inside the pictures it reads:
// parts of a rectangle outside a picture are left out; empty pictures, empty or inverted
// rectangles do nothing. Colours are platform colour values ($00BBGGRR, system colours
// already resolved by the caller), pixels are $AARRGGBB.
#pragma once
#include <cstdint>

#include "core/bg_source.h"
#include "core/pixel_view.h"
#include "core/skin_types.h"

namespace qv::skin {

// Direct access to one 32-bit picture.
struct TacFast32 {
  PixelView View;
  int32_t Width = 0, Height = 0;
  ptrdiff_t RowStep = 0;
  uint8_t* FirstRow = nullptr;

  // False, with Width 0, for a picture under 2 pixels high or wide.
  bool BindBitmap(const PixelView& bmp);
  // Pixel as colour-order value, alpha in the top byte. Unchecked.
  uint32_t GetPixel(int32_t x, int32_t y) const;
  // Writes a colour-order value (bytes 0 and 2 exchanged); top byte becomes alpha. Unchecked.
  void SetPixel(int32_t x, int32_t y, uint32_t value) const;
  // Sets the top byte of `color` to 255 and writes it unconverted to the pixels of R that
  // lie inside the picture.
  void FillRect(const PixRect& r, uint32_t& color) const;
};

// Blends one picture into another with one weight of the destination.
struct TacFastSum32 {
  PixelView Src, Dst;
  int32_t CommonWidth = 0, CommonHeight = 0;
  uint8_t DstWeight = 0;
  int32_t DstLeft = 0, DstTop = 0, DstRight = 0, DstBottom = 0;
  int32_t SrcLeft = 0, SrcTop = 0, SrcRight = 0, SrcBottom = 0;

  // False when either picture is under 2 pixels high or wide.
  bool BindBitmaps(const PixelView& src, const PixelView& dst);
  // Every byte (blue, green, red, alpha) of the destination rectangle:
  // d := (d * W + s * (255 - W) + 127) shr 8, the source pixel at the same offset from
  // (SrcLeft, SrcBottom - height). Rows of either rectangle outside its picture are skipped.
  void BlendRect() const;
};

// Colour (RGB) filled into R with alpha 255; nothing for a picture under 2 x 2.
void FillBitmapRect32(const PixelView& bmp, const PixRect& r, uint32_t color);
// Every pixel of the picture black and fully transparent (0), whatever its size.
void ClearPixels(const PixelView& bmp);
// True when some pixel's alpha is AtLeast (1 to 255) or more: 1 asks whether the picture has
// any alpha at all, 255 whether any pixel is fully opaque. False for an empty picture.
bool AnyPixelAlpha(const PixelView& bmp, uint8_t atLeast = 1);
// A picture without alpha of its own made as the skin uses it: every pixel opaque but the
// hole colour, which becomes the exact hole (OpaquePixel, premultiply.h).
void MakeOpaqueButHoles(const PixelView& bmp);
// Top, left, bottom and right strips of the given widths inside R.
void FillBitmapFrame32(const PixelView& bmp, const PixRect& r, int32_t wl, int32_t wt, int32_t wr,
                       int32_t wb, uint32_t color);
// Alpha byte of every pixel of R; with spareHoles exact holes keep theirs.
void SetRectAlpha(const PixelView& bmp, const PixRect& r, uint8_t alpha, bool spareHoles);
// R with inclusive right and bottom (limited to the last column and row):
// c := Round(p * c + (1 - p) * k), p = Percent / 100.
void BlendRectToColor(const PixelView& bmp, PixRect r, uint8_t percent, uint32_t color);
// Every pixel but exact holes: c := Round(X * (c - k) + k).
void BlendBitmapToColor(const PixelView& bmp, uint32_t color, double x);
// Same-size mask: c := ((c - k) * m + k * 256) shr 8, m the mask's same channel.
void TintByMask(const PixelView& bmp, const PixelView& mask, uint32_t color);
// Red, green and blue become (r + g + b) div 3; the keyed variant spares pixels equal to Key.
void GrayBitmap(const PixelView& bmp);
void GrayBitmapKeyed(const PixelView& bmp, uint32_t key);
// ShiftHue / ChangeSaturation on every pixel that is neither an exact hole nor grey.
void ApplyHueOffset(const PixelView& bmp, int32_t offset);
void ApplySaturation(const PixelView& bmp, int32_t amount);

// Where the blended disabled look goes when no pixels lie behind the picture: toward the
// background's fill colour, or Color when that is $FF00FF (no blend when both are), keeping
// KeepPercent of the picture's own colour; with SpareHoles exact holes stay holes.
struct TacBlendFallback {
  uint32_t Color = kHoleColor;
  uint8_t KeepPercent = 50;
  bool SpareHoles = false;
};
// Grey (dkGrayed) and/or blend (dkBlended): the picture keeps 40 per cent of itself over the
// background's pixels (Bg at Offset), or, without pixels, goes toward a colour as Fallback says.
void PaintDisabledLook(const PixelView& bmp, uint8_t kind, const TacBgSource& bg, PixPoint offset,
                       const TacBlendFallback& fallback);
// The controls' look: without pixels half toward the fill colour, or controlColor when that
// is $FF00FF.
inline void PaintDisabledLook(const PixelView& bmp, uint8_t kind, const TacBgSource& bg, PixPoint offset,
                              uint32_t controlColor) {
  PaintDisabledLook(bmp, kind, bg, offset, TacBlendFallback{controlColor, 50, false});
}

// Same-size pictures only: TacFastSum32 over the whole pictures.
void BlendBitmapsEqualSize(const PixelView& dst, const PixelView& src, uint8_t dstWeight);
// The part SrcRect of Src blended into Dst at DstPos, clipped on both sides.
void BlendBitmapPart(const PixelView& dst, const PixelView& src, uint8_t dstWeight, PixRect srcRect,
                     PixPoint dstPos);
// SrcRect with inclusive right and bottom, drawn at (X, Y); source pixels equal to Key are
// skipped; others give d := Round(s - (s - d) * Blend). A negative destination column ends
// a row.
void BlendKeyedBitmap(const PixelView& dst, int32_t x, int32_t y, const PixelView& src,
                      PixRect srcRect, double blend, uint32_t key);
// d := (w * (a - b) + b * 256) shr 8 per colour channel (limited to 0..255), w = Weight or the
// mask's same channel. Nothing unless A, B, Dst (and Mask when given) share one size.
void CrossFadeBitmaps(const PixelView& dst, const PixelView& a, const PixelView& b,
                      const PixelView* mask, uint16_t weight);
// Src at (X, Y), clipped; pixels differing from Key (colour order, converted) are written
// with alpha 255. compare24: compare only the low 24 bits (a source that is not 32-bit).
void CopyBitmapKeyed(const PixelView& dst, const PixelView& src, int32_t x, int32_t y, uint32_t key,
                     bool compare24 = false);
// A block of DstRect's size: where the key pixel passes the hole-colour test the destination
// takes the source pixel at the same offset from SrcRect's top-left. Without key picture the
// destination pixel itself is the key; otherwise the key pixel lies at keyOrigin + offset.
void CopyFromSourceWhereKey(const PixelView& dst, const PixelView& src, const PixRect& dstRect,
                            const PixRect& srcRect, const PixelView* key, PixPoint keyOrigin);
// Where the key block of a skin image lies for a hit-test corner code (13 top-left,
// 14 top-right, 16 bottom-left, 17 bottom-right, other codes top-left).
PixPoint MaskCornerOrigin(const PixRect& imageRect, int32_t frameWidth, int32_t frameHeight,
                          int32_t wr, int32_t wb, int32_t corner);

// n premultiplied pixels laid over n others, every byte (alpha included):
// d := min(s + (d * (255 - sA) + 127) div 255, 255). An opaque source pixel is copied, a zero
// one leaves d. The runs may overlap only when they are the same pixels.
void OverPremultipliedRow(uint32_t* d, const uint32_t* s, int32_t n);

// Per-pixel alpha copy: d := ((s - d) * a + d * 256) shr 8, dA := dA + a * (255 - dA) div 255.
void DrawAlphaBitmap(PixRect dstRect, PixRect srcRect, const PixelView& dst, const PixelView& src,
                     const TacBgSource& bg, bool fillHoles);
// The general painter of 32-bit pictures (transparency 0..100, blend colour or kClNone,
// optional fading reflection below).
void DrawBitmap32(PixRect dstRect, PixRect srcRect, const PixelView& dst, const PixelView& src,
                  const TacBgSource& bg, bool fillHoles, uint32_t blendColor, int32_t transparency,
                  bool reflected);

}  // namespace qv::skin