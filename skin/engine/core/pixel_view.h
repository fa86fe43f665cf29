// The skin engine's plain view of a 32-bit picture, shared by every pixel routine, the
// image decoders and the GDI glue; the owned picture is TacSkinImage (picture.h). No
// windows.h: this header builds in both configurations.
//
// Pixel conventions (the same everywhere in the engine):
//  - A row holds 4 bytes a pixel in the memory order blue, green, red, alpha. Read as one
//    little-endian 32-bit value a pixel is $AARRGGBB ("pixel order").
//  - A platform colour value (TColor) is $00BBGGRR, red in the low byte ("colour order").
//    ExchangeRedBlue converts between the two (bytes 0 and 2 swapped, 1 and 3 kept).
//  - $FF00FF marks a hole (transparent pixel); it reads the same in both orders. The
//    exact-hole test compares the whole pixel with $00FF00FF (alpha 0), the hole-colour
//    test only its low 24 bits.
//  - Alpha is straight (not premultiplied).
//  - A new picture starts white: $00FFFFFF (GDI fills a new DIB section with the white
//    brush and leaves the alpha byte 0).
//  - Rows are addressed through the first row and a signed row step in bytes, so a
//    bottom-up DIB (row 0 at the highest address) has a negative step.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qv::skin {

// Same layout as Win32 RECT: right and bottom exclusive unless a routine says otherwise.
struct PixRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  // Right - Left and Bottom - Top, limited to the 32-bit range (no overflow at the extremes).
  constexpr int32_t Width() const { return Span(Left, Right); }
  constexpr int32_t Height() const { return Span(Top, Bottom); }
  constexpr bool Empty() const { return Right <= Left || Bottom <= Top; }
  // The part of this rectangle inside Bounds (a picture's: PixelView::Bounds); Empty when
  // they do not meet.
  constexpr PixRect ClippedTo(const PixRect& Bounds) const {
    return {std::max(Left, Bounds.Left), std::max(Top, Bounds.Top), std::min(Right, Bounds.Right),
            std::min(Bottom, Bounds.Bottom)};
  }
  friend constexpr bool operator==(const PixRect&, const PixRect&) = default;

 private:
  static constexpr int32_t Span(int32_t a, int32_t b) {
    const int64_t d = int64_t(b) - a;
    return d > INT32_MAX ? INT32_MAX : d < INT32_MIN ? INT32_MIN : int32_t(d);
  }
};

// Same layout as Win32 POINT.
struct PixPoint {
  int32_t X = 0, Y = 0;
  friend constexpr bool operator==(const PixPoint&, const PixPoint&) = default;
};

inline constexpr uint32_t kHoleColor = 0x00FF00FF;   // $FF00FF, both byte orders
inline constexpr uint32_t kNewPixel = 0x00FFFFFF;    // white, alpha 0

// Exact-hole test: the whole pixel equals $00FF00FF.
constexpr bool IsExactHole(uint32_t p) { return p == kHoleColor; }
// Hole-colour test: the low 24 bits equal $FF00FF, alpha ignored.
constexpr bool IsHoleColor(uint32_t p) { return (p & 0x00FFFFFF) == kHoleColor; }

// Byte i of a pixel or colour value (0 the low byte, 3 the top byte).
constexpr uint32_t Ch(uint32_t v, int i) { return (v >> (8 * i)) & 0xFFu; }

// Colour order <-> pixel order: bytes 0 and 2 exchanged, bytes 1 and 3 kept.
constexpr uint32_t ExchangeRedBlue(uint32_t v) {
  return (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
}

// A non-owning view of a 32-bit picture. Copy it freely; it never frees memory.
struct PixelView {
  uint8_t* FirstRow = nullptr;  // address of row 0
  ptrdiff_t RowStep = 0;        // address of row 1 minus address of row 0 (may be negative)
  int32_t Width = 0;
  int32_t Height = 0;

  // True when there is at least one pixel and the rows are wide enough for Width pixels.
  bool Valid() const {
    if (!FirstRow || Width <= 0 || Height <= 0) return false;
    const ptrdiff_t step = RowStep < 0 ? -RowStep : RowStep;
    return Height == 1 || step >= static_cast<ptrdiff_t>(Width) * 4;
  }
  uint32_t* Row(int32_t y) const {
    return reinterpret_cast<uint32_t*>(FirstRow + static_cast<ptrdiff_t>(y) * RowStep);
  }
  bool Contains(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < Width && y < Height;
  }
  // Unchecked access in pixel order; keep 0 <= x < Width, 0 <= y < Height.
  uint32_t At(int32_t x, int32_t y) const {
    uint32_t v;
    std::memcpy(&v, FirstRow + static_cast<ptrdiff_t>(y) * RowStep + static_cast<ptrdiff_t>(x) * 4, 4);
    return v;
  }
  void Set(int32_t x, int32_t y, uint32_t v) const {
    std::memcpy(FirstRow + static_cast<ptrdiff_t>(y) * RowStep + static_cast<ptrdiff_t>(x) * 4, &v, 4);
  }
  PixRect Bounds() const { return {0, 0, Width, Height}; }
};

// True when two views start at the same pixels (one picture, or one drawn onto itself).
inline bool SameMemory(const PixelView& a, const PixelView& b) { return a.FirstRow && a.FirstRow == b.FirstRow; }

// The block that a copy from one picture into another touches: the destination's and the
// source's top-left and the common size. All of it lies inside both pictures.
struct PixBlock {
  int32_t dl, dt, sl, st, w, h;
};
// The block of two rectangles (exclusive) of the smaller size, moved right (down) by as much
// as the smaller left (top) lies below 0, limited to both pictures; `srcExtraRows` rows
// below every source row must exist too (a mask under its image). False, with B unspecified,
// when either picture is not valid or nothing is left.
inline bool ClipBlock(const PixRect& dr, const PixRect& sr, const PixelView& dst, const PixelView& src, PixBlock& b,
                      int64_t srcExtraRows = 0) {
  if (!dst.Valid() || !src.Valid() || srcExtraRows < 0) return false;
  int64_t w = std::min<int64_t>(int64_t(dr.Right) - dr.Left, int64_t(sr.Right) - sr.Left);
  int64_t h = std::min<int64_t>(int64_t(dr.Bottom) - dr.Top, int64_t(sr.Bottom) - sr.Top);
  int64_t dl = dr.Left, sl = sr.Left, dt = dr.Top, st = sr.Top;
  if (const int64_t m = std::min(dl, sl); m < 0) { dl -= m; sl -= m; w += m; }
  if (const int64_t m = std::min(dt, st); m < 0) { dt -= m; st -= m; h += m; }
  w = std::min({w, dst.Width - dl, src.Width - sl});
  h = std::min({h, dst.Height - dt, src.Height - srcExtraRows - st});
  if (w <= 0 || h <= 0) return false;
  b = {int32_t(dl), int32_t(dt), int32_t(sl), int32_t(st), int32_t(w), int32_t(h)};
  return true;
}

}  // namespace qv::skin