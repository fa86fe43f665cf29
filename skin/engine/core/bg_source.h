// What lies behind a control, as the painters take it, and the record a control uses to
// ask its parent for it. No windows.h: the asking itself (the command message to the
// parent window and its fallbacks) belongs to the window glue, which fills a TacBgRequest,
// turns the answer into a TacBgSource with BgRequestToSource and hands that to the painters.
#pragma once
#include <cstdint>

#include "core/pixel_view.h"

namespace qv::skin {

// How a background request was answered (one byte).
enum TacBgKind : uint8_t {
  bgkNone = 0,    // not answered
  bgkColor = 1,   // Color is valid (with PaintToDC it was also filled into R of DC)
  bgkBitmap = 2,  // Bmp with OffsetX, OffsetY is valid (with PaintToDC the pixels were copied)
};

// The request record passed by address with the background query. Every field starts
// zero (value-initialise it: `TacBgRequest r{};`). Bmp and DC are the window glue's
// handles (the answerer's bitmap object and a device context), carried untouched here.
struct TacBgRequest {
  void* Bmp = nullptr;        // answer: the answerer's bitmap (not owned)
  uint32_t Color = 0;         // answer: background colour (platform colour, may be a system colour)
  int32_t OffsetX = 0;        // asking: the asker's position in the answerer's client area;
  int32_t OffsetY = 0;        // answer: the parent's client origin inside Bmp
  PixRect R{};                // the area of DC to paint when painting is asked
  TacBgKind Kind = bgkNone;   // set by the answerer
  bool PaintToDC = false;     // asks the answerer to paint into DC instead
  void* DC = nullptr;         // the target of painting
};

// The background behind a control: a picture with the position of the parent's client
// origin in it, or a plain colour. A background counts as ready only with pixels: every
// painter tests HasPixels(), so a "ready" source without a picture is used as a colour.
struct TacBgSource {
  PixelView Bmp;               // the picture behind the control (not owned)
  int32_t X = 0;               // the parent's client origin inside Bmp
  int32_t Y = 0;
  uint32_t FillColor = 0;      // colour order; $FF00FF when unknown
  bool Ready = false;          // Bmp is to be used

  bool HasPixels() const { return Ready && Bmp.Valid(); }
  // The same source with its origin moved by (dx, dy).
  TacBgSource Moved(int32_t dx, int32_t dy) const {
    TacBgSource s = *this;
    s.X = int32_t(int64_t(X) + dx);
    s.Y = int32_t(int64_t(Y) + dy);
    return s;
  }
};

// The pixel of the source's picture under the point (x, y), counted from the origin (X, Y),
// as the picture holds it; false (pixel untouched) where the point lies outside the picture.
// For a source with pixels (HasPixels): the painters test that once, before their loops.
inline bool BgStoredPixelAt(const TacBgSource& bg, int64_t x, int64_t y, uint32_t& pixel) {
  const int64_t bx = int64_t(bg.X) + x, by = int64_t(bg.Y) + y;
  if (bx < 0 || by < 0 || bx >= bg.Bmp.Width || by >= bg.Bmp.Height) return false;
  pixel = bg.Bmp.At(int32_t(bx), int32_t(by));
  return true;
}

// The same pixel made opaque: what a painter puts where an image lets the background
// through; false where the picture ends there.
inline bool BgPixelAt(const TacBgSource& bg, int64_t x, int64_t y, uint32_t& pixel) {
  if (!BgStoredPixelAt(bg, x, y, pixel)) return false;
  pixel |= 0xFF000000u;
  return true;
}

// A ready source on a picture (fill colour $FF00FF). Ready is set whatever the picture: an
// empty one has no pixels (HasPixels), and the painters then know nothing behind.
inline TacBgSource MakeBgSource(const PixelView& bmp, int32_t x, int32_t y) {
  TacBgSource s;
  s.Bmp = bmp;
  s.X = x;
  s.Y = y;
  s.FillColor = kHoleColor;
  s.Ready = true;
  return s;
}

// A source that only knows a colour (colour order, already resolved).
inline TacBgSource ColorBgSource(uint32_t color) {
  TacBgSource s;
  s.FillColor = color;
  return s;
}

// An answered request as a source. `pixels` is the view of the request's Bmp (the glue
// makes it). A bitmap answer gives MakeBgSource(pixels, OffsetX, OffsetY) (without usable
// pixels: ready, no pixels, colour unknown); any other answer gives the offsets and the
// request's Color (system colours resolved), not ready.
TacBgSource BgRequestToSource(const TacBgRequest& request, const PixelView& pixels);

}  // namespace qv::skin
