/*
 * Calculates colours, rectangles and text offsets for callers that do the drawing; nothing here
 * draws or carries state from one call to the next. Gradients and blends work on the three colour
 * channels separately, red in the lowest byte. Placement functions return new rectangles, while
 * RotatedBounds replaces its argument. Plan3DText yields a list of relative moves that must be
 * carried out in order, and its blend indices are made for BlendColorStep with the plan's layer
 * count.
 */
#include "core/graph_math.h"
#include "rtl/integer_math.h"

#include <algorithm>
#include <cmath>

namespace qv::decor {

const std::vector<std::string>& DCRAlignmentNames() {
  // The order must follow TDCRAlignment, since names and enum values correspond by index.
  static const std::vector<std::string> n{"agTopLeft",    "agTopCenter", "agTopRight",     "agCenterLeft", "agCenter",
                                          "agCenterRight", "agBottomLeft", "agBottomCenter", "agBottomRight"};
  return n;
}

static int Channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

void BuildColorList(uint32_t c1, uint32_t c2, uint16_t count, bool clear, std::vector<uint32_t>* list) {
  if (!list || count == 0) return;
  if (clear) list->clear();
  const int n = count - 1;
  // Starting at 1 when appending keeps the colour shared by two segments from appearing twice. A
  // channel from 0 to 200 with count 3 gives 0, 100, 200 with clear and 100, 200 without.
  const int s = clear ? 0 : 1;
  if (n == 0) {
    // One colour: the start colour (a multiply-divide by 0 would give -1 per channel).
    if (clear) list->push_back(c1 & 0xFFFFFF);
    return;
  }
  for (int i = s; i <= n; ++i) {
    int ch[3];
    for (int k = 0; k < 3; ++k) {
      int a = Channel(c1, 8 * k), b = Channel(c2, 8 * k);
      ch[k] = a + MulDiv(i, b - a, n);
    }
    list->push_back(RGBValue(ch[0], ch[1], ch[2]));
  }
}

uint32_t BlendColorStep(uint32_t c1, uint32_t c2, int i, int n) {
  if (n == 0) return c1 & 0xFFFFFF;
  int ch[3];
  for (int k = 0; k < 3; ++k) {
    double a = Channel(c1, 8 * k), b = Channel(c2, 8 * k);
    // Truncates where BuildColorList uses MulDiv, so the two can differ by one: step 1 of 4 from 0
    // to 255 is 63.75 and gives 63.
    ch[k] = static_cast<int>(std::trunc(i * (b - a) / n + a));
  }
  return RGBValue(ch[0], ch[1], ch[2]);
}

TDCRRect PlaceRect(TDCRAlignment al, const TDCRRect& inner, const TDCRRect& bounds) {
  const int w = inner.Width(), h = inner.Height();
  // The enum runs row by row: agBottomCenter is 7, which gives column 1 and row 2.
  const int col = static_cast<int>(al) % 3, row = static_cast<int>(al) / 3;
  // An inner rectangle larger than the bounds gets a negative offset and sticks out: width 10
  // centred in width 4 starts 3 to the left.
  const int dx = col == 0 ? 0 : col == 1 ? (bounds.Width() - w) / 2 : bounds.Width() - w;
  const int dy = row == 0 ? 0 : row == 1 ? (bounds.Height() - h) / 2 : bounds.Height() - h;
  TDCRRect r;
  r.Left = bounds.Left + dx;
  r.Top = bounds.Top + dy;
  r.Right = r.Left + w;
  r.Bottom = r.Top + h;
  return r;
}

void RotatedBounds(TDCRRect& r, int angle) {
  if (angle == 0) return;
  const long double a = angle * 3.14159265358979323846L / 180.0L;
  // Halving drops an odd pixel, so a width of 5 turned by 360 degrees comes back as 4.
  const int hw = r.Width() / 2, hh = r.Height() / 2;
  const int cx = r.Left + hw, cy = r.Top + hh;
  const double s = static_cast<double>(std::sin(a)), c = static_cast<double>(std::cos(a));
  // A, B and P, Q are the rounded offsets of two corners from the centre; the opposite corners use
  // the same values with the sign changed. A 100 x 40 box at 90 degrees has x offsets of 20 and y
  // offsets of 50 either way, which gives 40 x 100.
  const int A = RoundHalfEven(hw * c - hh * s), B = RoundHalfEven(hw * c + hh * s);
  const int P = RoundHalfEven(hw * s - hh * c), Q = RoundHalfEven(hw * s + hh * c);
  const int xs[4] = {cx - A, cx - B, cx + B, cx + A};
  const int ys[4] = {cy + P, cy + Q, cy - Q, cy - P};
  TDCRRect out;
  out.Left = *std::min_element(xs, xs + 4);
  out.Right = *std::max_element(xs, xs + 4);
  out.Top = *std::min_element(ys, ys + 4);
  out.Bottom = *std::max_element(ys, ys + 4);
  // The original position is lost here, so a caller that needs it must keep it beforehand.
  r = TDCRRect{0, 0, out.Right - out.Left, out.Bottom - out.Top};
}

TDCRRect RectFitProportional(int iw, int ih, const TDCRRect& t) {
  if (iw <= 0 || ih <= 0) return TDCRRect{t.Left, t.Top, t.Left, t.Top};
  const long double sx = static_cast<long double>(t.Width()) / iw;
  const long double sy = static_cast<long double>(t.Height()) / ih;
  // The smaller scale lets both sides fit: 200 x 100 into 100 x 100 has scales 0.5 and 1 and
  // becomes 100 x 50.
  const long double scale = std::min(sx, sy);
  const int w = static_cast<int>(std::trunc(iw * scale)), h = static_cast<int>(std::trunc(ih * scale));
  return TDCRRect{t.Left, t.Top, t.Left + w, t.Top + h};
}

TDCRPlacement PlaceBitmap(uint32_t flags, const TDCRRect& rect, int w, int h) {
  TDCRPlacement p;
  if (w <= 0 || h <= 0) {
    // Nothing to place: an empty source would divide by zero when tiled or fitted.
    p.First = TDCRRect{rect.Left, rect.Top, rect.Left, rect.Top};
    p.Columns = p.Rows = 0;
    return p;
  }
  // The order of these tests is the precedence: centring wins over stretching, and stretching over
  // tiling. The fit flags count only when stretching.
  if (flags & dbfCenter) {
    int x = rect.Left + (rect.Width() - w) / 2, y = rect.Top + (rect.Height() - h) / 2;
    p.First = TDCRRect{x, y, x + w, y + h};
  } else if (flags & dbfStretch) {
    const uint32_t fit = flags & (dbfFitWidth | dbfFitHeight);
    if (fit == (dbfFitWidth | dbfFitHeight)) {
      p.First = RectFitProportional(w, h, rect);
    } else if (fit == dbfFitWidth) {
      int rw = rect.Width();
      // The height follows from the width alone and may pass rect.Bottom: a 100 x 40 source in a
      // width of 50 becomes 20 high.
      p.First = TDCRRect{rect.Left, rect.Top, rect.Right,
                         rect.Top + RoundHalfEven(static_cast<double>(rw) / w * h)};
    } else if (fit == dbfFitHeight) {
      int rh = rect.Height();
      p.First = TDCRRect{rect.Left, rect.Top, rect.Left + RoundHalfEven(static_cast<double>(rh) / h * w),
                         rect.Bottom};
    } else {
      p.First = rect;
    }
  } else if (flags & dbfTile) {
    p.First = TDCRRect{rect.Left, rect.Top, rect.Left + w, rect.Top + h};
    // The extra tile covers the remainder: width 100 with tiles of 30 needs 4. An exact multiple
    // also gets one, so the tiles can reach past rect.
    p.Columns = std::max(0, rect.Width()) / w + 1;
    p.Rows = std::max(0, rect.Height()) / h + 1;
  } else {
    p.First = TDCRRect{rect.Left, rect.Top, rect.Left + w, rect.Top + h};
  }
  return p;
}

int Depth3D(TDCRThreeDStyle style, int ld, int sd) {
  switch (style) {
    case tdSunken:
    case tdRaised:
      return ld;
    case tdSunkenShadow:
    case tdRaisedShadow:
    case tdPColorSunken:
    case tdPColorRaised:
      return ld + sd;
    case tdShadow:
    case tdOutline:
    case tdExtrude:
    case tdExtrudeEnh:
      return sd;
    case tdNone:
      break;
  }
  return 0;
}

int RotatedDepthCorrection(TDCRThreeDStyle style, int ld, int sd) {
  int q = 0;
  switch (style) {
    case tdSunken:
    case tdRaised:
      q = ld / 2 - 1;
      break;
    case tdSunkenShadow:
    case tdRaisedShadow:
    case tdPColorSunken:
    case tdPColorRaised:
      q = (ld + sd) / 2 - 1;
      break;
    case tdShadow:
    case tdExtrude:
    case tdExtrudeEnh:
      q = sd / 2 - 1;
      break;
    case tdNone:
    case tdOutline:
      q = 0;
      break;
  }
  // Small depths would go negative: a depth of 1 gives 1 / 2 - 1 = -1, which becomes 0.
  return q < 0 ? 0 : q;
}

TDCRTextPlan Plan3DText(TDCRThreeDStyle style, int ld, int sd, TDCRThreeDOrientation orientation) {
  using C = TDCRTextColor;
  TDCRTextPlan p;
  // Each move counts from where the previous step left the rectangle, so reordering or dropping a
  // step shifts all later ones.
  auto step = [&p](int dx, int dy, C c, int blend = 0) { p.Steps.push_back(TDCRTextStep{dx, dy, c, blend}); };
  const int both = ld + sd;
  switch (style) {
    case tdNone:
      step(0, 0, C::Face);
      break;
    case tdSunken:
      p.NarrowRight = ld;
      // The highlight is drawn first and the face moves back over it: with ld 2 they land at (2,
      // 2) and (0, 0).
      step(ld, ld, C::Light);
      step(-ld, -ld, C::Face);
      break;
    case tdRaised:
      p.NarrowRight = ld;
      step(0, 0, C::Light);
      step(ld, ld, C::Face);
      break;
    case tdSunkenShadow:
    case tdPColorSunken:
      p.NarrowRight = both;
      step(0, 0, C::Shadow);
      step(both, both, C::Light);
      step(-ld, -ld, C::Face);
      break;
    case tdRaisedShadow:
    case tdPColorRaised:
      p.NarrowRight = both;
      // With ld 1 and sd 2 the shadow lands at (3, 3), the light at (0, 0) and the face at (1, 1),
      // painted in that order.
      step(both, both, C::Shadow);
      step(-both, -both, C::Light);
      step(ld, ld, C::Face);
      break;
    case tdShadow:
      p.NarrowRight = sd;
      step(sd, sd, C::Shadow);
      step(-sd, -sd, C::Face);
      break;
    case tdOutline:
      p.Outline = true;
      step(sd / 2, sd / 2, C::Face);
      break;
    case tdExtrude:
    case tdExtrudeEnh: {
      int sx = 1, sy = 1;
      switch (orientation) {
        // An axis that steps backwards starts at sd + 1 and so ends at 1: with sd 3 the layers lie
        // at 4 - 1 = 3, then 2 and 1.
        case toBottomLeft: p.StartY = sd + 1; sx = 1; sy = -1; break;
        case toBottomRight: p.StartX = sd + 1; p.StartY = sd + 1; sx = -1; sy = -1; break;
        case toTopLeft: sx = 1; sy = 1; break;
        case toTopRight: p.StartX = sd + 1; sx = -1; sy = 1; break;
      }
      p.Layers = sd;
      // For tdExtrudeEnh the blend index falls from sd - 1 to 0, so with sd 3 it runs 2, 1, 0 and
      // the last layer has the pure shadow colour. An sd of 0 leaves only the face.
      for (int i = 1; i <= sd; ++i) {
        if (style == tdExtrude)
          step(sx, sy, C::Shadow);
        else
          step(sx, sy, C::Blend, sd - i);
      }
      // No move: the face covers the last layer, or stands at the start when there are none.
      step(0, 0, C::Face);
      break;
    }
  }
  return p;
}

}  // namespace qv::decor
