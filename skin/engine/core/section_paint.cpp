/*
 * Paints the background, corner images and border of a skin section into a picture. SectionLayers
 * gathers the colour, texture and gradient of a state into LayerValues, CombineWithBackground
 * decides how they meet what lies behind, and PaintLayers draws them. The item painters then put
 * corner images and the border on top, so that order must hold. A background source travels with
 * each call and is moved so that it can be read in the coordinates of the picture being painted.
 */
#include "core/section_paint.h"

#include <algorithm>

#include "core/bitmap32.h"
#include "core/gradient.h"
#include "core/pixel_math.h"
#include "core/pixel_blits.h"
#include "core/skin_image_paint.h"
#include "core/skin_loader.h"

namespace qv::skin {

// The request's offset is kept in both branches, while its colour matters only when it is not a
// bitmap answer; a source built from a colour has no pixels, so the painters fill instead of
// copying.
TacBgSource BgRequestToSource(const TacBgRequest& request, const PixelView& pixels) {
  // A bitmap answer without pixels is ready but knows nothing: the painters see no pixels
  // and the fill colour $FF00FF.
  if (request.Kind == bgkBitmap) return MakeBgSource(pixels, request.OffsetX, request.OffsetY);
  TacBgSource s;
  s.X = request.OffsetX;
  s.Y = request.OffsetY;
  s.FillColor = uint32_t(SkinColorToRGB(TColor(request.Color)));
  return s;
}

namespace {

// Turns a percentage into a 0..255 weight, rounding down: 50 gives 12750 / 100 = 127, and 100
// gives 255. The 64-bit product and the clamp keep out-of-range percentages within a byte.
inline uint8_t Weight255(int32_t percent) {
  return uint8_t(std::clamp<int64_t>(int64_t(percent) * 255 / 100, 0, 255));
}
// Wraps the part of an area that a texture left uncovered; nullopt tells the caller that nothing
// remains to be filled.
std::optional<PixRect> NonEmpty(PixRect r) {
  if (r.Empty()) return std::nullopt;
  return r;
}

// Tiles texRect of image over [x0, x1) x [y0, y1) from (x0, y0), the last column and row cut;
// rows only while their top lies above yStop (no limit when yStop is nullopt).
// Stretches the texture over dr but writes only inside clip (both in dst's coordinates).
void StretchClipped(const PixelView& dst, PixRect clip, PixRect dr, const PixelView& image, PixRect tex) {
  const PixRect c = clip.ClippedTo(dst.Bounds());
  if (c.Empty()) return;
  // The view is narrowed to the clipped area, so the stretch cannot write outside it. The full
  // destination rectangle is shifted by the same corner and may start at negative coordinates,
  // which keeps the texture's scale as if nothing had been clipped.
  PixelView sub = dst;
  sub.FirstRow = reinterpret_cast<uint8_t*>(dst.Row(c.Top) + c.Left);
  sub.Width = c.Width();
  sub.Height = c.Height();
  StretchPixels(sub, {dr.Left - c.Left, dr.Top - c.Top, dr.Right - c.Left, dr.Bottom - c.Top}, image, tex);
}

// An area 100 wide with a texture 40 wide gets copies at 0, 40 and 80, the last cut to 20 columns.
// The positions are 64-bit so that stepping past an edge near the int32 limit does not overflow.
void TileRect(const PixelView& dst, int64_t x0, int64_t y0, int64_t x1, int64_t y1, const PixelView& image,
              PixRect tex, std::optional<int64_t> yStop = std::nullopt) {
  const int32_t tw = tex.Width(), th = tex.Height();
  // A zero step would keep the loops below from ever ending.
  if (tw <= 0 || th <= 0) return;
  for (int64_t y = y0; y < y1; y += th) {
    // Only the top of a row is tested: a row that begins above yStop is still drawn to its full
    // height, cut by y1 alone.
    if (yStop && y >= *yStop) break;
    const int64_t h = std::min<int64_t>(th, y1 - y);
    for (int64_t x = x0; x < x1; x += tw) {
      const int64_t w = std::min<int64_t>(tw, x1 - x);
      CopyPixels(dst, Clamp32(x), Clamp32(y), image, tex.Left, tex.Top, int32_t(w), int32_t(h));
    }
  }
}

// The background seen from a target picture, or its fill colour, put into R of the target.
void PutBackground(const PixelView& dst, PixRect r, const TacBgSource& seen) {
  // The pixel at (x, y) of the target is taken from (seen.X + x, seen.Y + y) of the background.
  // Where both share memory the picture already holds its background, and nothing is copied.
  if (r.Empty()) return;
  if (seen.HasPixels()) {
    if (SameMemory(dst, seen.Bmp)) return;
    CopyPixels(dst, r.Left, r.Top, seen.Bmp, Clamp32(int64_t(seen.X) + r.Left), Clamp32(int64_t(seen.Y) + r.Top),
               r.Width(), r.Height());
  } else {
    FillBitmapRect32(dst, r, seen.FillColor);
  }
}

// The texture of a layer: a skin image or an entry of the texture table.
struct Texture {
  // The kind decides which table the index belongs to: Image counts in Masks(), Table in
  // Patterns(). The index is read only after the kind has been tested.
  enum Kind { None, Image, Table } kind = None;
  int32_t index = -1;
};

struct LayerValues {
  uint32_t C = 0;
  int32_t T = 0, G = 0, I = 0;
  // Borrowed from the section's state in the skin tables, so it is good only while those tables
  // stay in place; null when there is no gradient.
  const TsGradArray* Stops = nullptr;
  Texture Tex;
  bool ByIndex = false;  // the scroll-bar variant: no single pass, its own colour step
  PixRect Covered{};     // painted over whole afterwards: a plain colour leaves it out
};

// Fills A but for the part of it that `covered` takes.
void FillAround(const PixelView& dst, PixRect a, PixRect covered, uint32_t color) {
  // Cuts the covered part to the area, then fills the four strips around it without overlap. For
  // an area of 100 x 50 with (10, 10, 90, 40) covered, these are a top and a bottom strip of 100 x
  // 10 and two side strips of 10 x 30.
  const PixRect c{std::max(a.Left, covered.Left), std::max(a.Top, covered.Top), std::min(a.Right, covered.Right),
                  std::min(a.Bottom, covered.Bottom)};
  if (c.Empty()) {
    FillBitmapRect32(dst, a, color);
    return;
  }
  FillBitmapRect32(dst, {a.Left, a.Top, a.Right, c.Top}, color);
  FillBitmapRect32(dst, {a.Left, c.Top, c.Left, c.Bottom}, color);
  FillBitmapRect32(dst, {c.Right, c.Top, a.Right, c.Bottom}, color);
  FillBitmapRect32(dst, {a.Left, c.Bottom, a.Right, a.Bottom}, color);
}

// The layers of a section background in area A of target. `seen` is the background seen
// from target (for masked textures and the colour step).
void PaintLayers(const PixelView& target, PixRect A, const LayerValues& v, const TacSkinTables& t,
                 const TacBgSource& seen) {
  // Stands in for a missing gradient, so that the steps below can test for emptiness alone and
  // need no null check.
  static const TsGradArray kNoStops;
  const TsGradArray& stops = v.Stops ? *v.Stops : kNoStops;
  // The sum decides how much colour goes over the result in step 4: at 0 the colour is all there
  // is, from 1 to 99 it is blended in, and from 100 on it is left out.
  const int32_t GI = v.G + v.I;
  // 1. Gradient and texture in one pass.
  if (!v.ByIndex && GI == 100 && v.G >= 1 && v.G <= 99 && v.Tex.kind == Texture::Image && !stops.empty() &&
      (stops[0].Mode == 0 || stops[0].Mode == 1)) {
    const TsMaskData& m = t.Masks()[size_t(v.Tex.index)];
    if (m.DrawMode == 0) {
      const PixelView img = SkinImagePixels(t, m);
      const PixRect texRect{m.R.Left, m.R.Top, m.R.Right, m.R.Bottom};
      if (img.Valid() && !texRect.Empty()) {
        // With shares adding up to exactly 100 no colour step would follow, so returning here
        // skips nothing.
        PaintGradientTexture(target, A, stops, img, texRect, Weight255(v.I));
        return;
      }
    }
  }
  // 2. Texture; whatever it leaves uncovered gets the colour.
  bool textured = false;
  if (v.I > 0) {
    // Starts as the whole area, so a texture that is missing or has no image leaves everything to
    // the fill with C below.
    std::optional<PixRect> rest = A;
    if (v.Tex.kind == Texture::Table) {
      const TsPatternData& p = t.Patterns()[size_t(v.Tex.index)];
      if (p.Image && p.Image->Width > 0 && p.Image->Height > 0) {
        rest = TileTextureImage(target, A, p.Image->View(), {0, 0, p.Image->Width, p.Image->Height}, 0, true);
        textured = true;
      }
    } else if (v.Tex.kind == Texture::Image) {
      const TsMaskData& m = t.Masks()[size_t(v.Tex.index)];
      if (m.MaskType != 0) {
        rest = TileMaskedImage(target, A, seen, t, m, m.DrawMode);
      } else {
        rest = TileTextureImage(target, A, SkinImagePixels(t, m), {m.R.Left, m.R.Top, m.R.Right, m.R.Bottom},
                                m.DrawMode, m.Bmp != nullptr);
      }
      textured = true;
    }
    if (rest) FillBitmapRect32(target, *rest, v.C);
  }
  // 3. Gradient, over the texture keeping I per cent of it.
  if (v.G > 0 && !stops.empty()) {
    if (textured) {
      // The gradient is built in a picture of its own, because drawing it straight into the target
      // would overwrite the texture it has to be blended with. If that picture or the gradient
      // fails, the texture stays as it is.
      TacSkinImage tmp(A.Width(), A.Height());
      const PixelView tv = tmp.View();
      if (tv.Valid() && PaintGradient(tv, tv.Bounds(), stops, 0))
        BlendBitmapPart(target, tv, Weight255(v.I), tv.Bounds(), {A.Left, A.Top});
    } else {
      PaintGradient(target, A, stops, 0);
    }
  }
  // 4. Colour.
  if (GI == 0) {
    uint32_t c = v.C;
    if (!seen.HasPixels()) {
      const bool known = (seen.FillColor & 0x00FFFFFFu) != kHoleColor;
      if (!v.ByIndex && v.T > 0 && v.T < 100 && known) c = MixColors(v.C, seen.FillColor, v.T / 100.0);
      // In this variant a colour-only background replaces the section's colour only at full
      // transparency; at 99 the section's own colour is still used unmixed.
      if (v.ByIndex && v.T == 100) c = seen.FillColor;
    }
    // Only this plain fill may leave out the covered part. Textures and gradients are painted over
    // the whole area.
    FillAround(target, A, v.Covered, c);
  } else if (GI >= 1 && GI <= 99) {
    // The exclusive right and bottom edges become the last column and row here, and GI is passed
    // as a percentage, not as a 0..255 weight.
    BlendRectToColor(target, {A.Left, A.Top, A.Right - 1, A.Bottom - 1}, uint8_t(GI), v.C);
  }
}

// R cut to the picture, Offset moved with R's top-left. False when nothing is left.
bool CutToPicture(const PixelView& bmp, PixRect& r, PixPoint& offset) {
  if (!bmp.Valid() || r.Empty()) return false;
  const PixRect c = r.ClippedTo(bmp.Bounds());
  if (c.Empty()) return false;
  // Keeps each remaining pixel over the same background pixel: a left edge of -5 cut to 0 moves an
  // offset of 10 to 15. It has to run before r is replaced, since it needs the old corner.
  offset.X = Clamp32(int64_t(offset.X) + (c.Left - r.Left));
  offset.Y = Clamp32(int64_t(offset.Y) + (c.Top - r.Top));
  r = c;
  return true;
}

// All states above 0 share the second set of values; 0 and below use the first.
const TsGenState& StateValues(const TsGeneralData& s, int32_t state) { return s.Props[state > 0 ? 1 : 0]; }

// Combines the layers with the background: painted directly, blended over a copy of the
// background, or replaced by it.
void CombineWithBackground(const PixelView& bmp, PixRect r, PixPoint offset, const TacBgSource& bg,
                           const LayerValues& v, const TacSkinTables& t) {
  // A background is in one of three conditions: its pixels are at hand, only its colour is known,
  // or the hole colour marks it as unknown.
  const bool ready = bg.HasPixels();
  const bool unknown = !ready && (bg.FillColor & 0x00FFFFFFu) == kHoleColor;
  // Offset belongs to r's top-left corner, while the painters read by picture coordinates, so the
  // corner is subtracted. With r.Left 20 and an offset of 5 the source moves by -15, and picture
  // column 20 reads column 5 from the source's own origin.
  const TacBgSource direct = bg.Moved(offset.X - r.Left, offset.Y - r.Top);
  // Paints the layers into a temporary picture, puts the background into the target and blends the
  // two so that T per cent of the background stays. If the temporary picture cannot be made, the
  // target is left untouched.
  auto blended = [&] {
    TacSkinImage tmp(r.Width(), r.Height());
    const PixelView tv = tmp.View();
    if (!tv.Valid()) return;
    LayerValues whole = v;
    // The covered part is given in the target's coordinates, which mean nothing in the temporary
    // picture, and the blend reads every pixel of it.
    whole.Covered = {};
    // The temporary picture starts at (0, 0), so here the background moves by the offset alone,
    // without r's corner.
    PaintLayers(tv, tv.Bounds(), whole, t, bg.Moved(offset.X, offset.Y));
    PutBackground(bmp, r, direct);
    BlendBitmapPart(bmp, tv, Weight255(v.T), tv.Bounds(), {r.Left, r.Top});
  };
  // The by-index variant needs real pixels for any transparency. Without them it paints its layers
  // at full strength, whatever T is.
  if (v.ByIndex) {
    if (v.T >= 100 && ready) PutBackground(bmp, r, direct);
    else if (v.T <= 0 || !ready) PaintLayers(bmp, r, v, t, direct);
    else blended();
    return;
  }
  if (unknown || v.T <= 0) {
    LayerValues plain = v;
    if (unknown) plain.T = 0;  // an unknown background is never mixed into the colour
    PaintLayers(bmp, r, plain, t, direct);
  } else if (v.T >= 100) {
    PutBackground(bmp, r, direct);
  } else if (ready || v.G + v.I > 0) {
    blended();
  } else {
    // With no pixels, texture or gradient the result is the same everywhere, so it is computed
    // once and no temporary picture is needed.
    FillBitmapRect32(bmp, r, MixColors(bg.FillColor, v.C, v.T / 100.0));
  }
}

// The colour that CombineWithBackground fills the whole area with when that is all it does
// (PaintLayers with neither texture nor gradient, or a background known only as a colour).
std::optional<uint32_t> CombinedFillColour(const LayerValues& v, const TacBgSource& bg) {
  // These tests follow the branches of CombineWithBackground and must change together with them;
  // otherwise a caller that asks for the colour would paint something other than the full path
  // does.
  if (v.ByIndex) return std::nullopt;
  const bool ready = bg.HasPixels();
  const bool unknown = !ready && (bg.FillColor & 0x00FFFFFFu) == kHoleColor;
  if (unknown || v.T <= 0) {
    if (v.G != 0 || v.I != 0) return std::nullopt;
    return v.C;  // with T 0 (or an unknown background) the colour is not mixed
  }
  if (v.T >= 100) {
    // Background pixels have to be copied, so no single colour can describe them.
    if (ready) return std::nullopt;
    return bg.FillColor;
  }
  if (ready || v.G + v.I > 0) return std::nullopt;
  return MixColors(bg.FillColor, v.C, v.T / 100.0);
}

}  // namespace

// Draws the texture by its mode and returns the part that the caller still has to fill. The whole
// of r comes back when nothing could be drawn, nullopt when nothing is to be filled. With `whole`
// set the mode is ignored and the texture is tiled over everything.
std::optional<PixRect> TileTextureImage(const PixelView& dst, PixRect r, const PixelView& image, PixRect tex,
                                        int32_t drawMode, bool whole) {
  if (r.Empty()) return std::nullopt;
  const int32_t W = tex.Width(), H = tex.Height();
  if (!dst.Valid() || !image.Valid() || W <= 0 || H <= 0) return r;
  const int64_t L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  if (whole) {
    TileRect(dst, L, T, R, B, image, tex);
    return std::nullopt;
  }
  // The band a texture takes along one edge, never larger than the area. A texture 40 rows high in
  // an area of 30 gives a band of 30 and leaves an empty rest.
  const int64_t bandH = std::min<int64_t>(H, B - T), bandW = std::min<int64_t>(W, R - L);
  switch (drawMode) {
    case 0:
      TileRect(dst, L, T, R, B, image, tex);
      return std::nullopt;
    case 1:
      StretchPixels(dst, r, image, tex);
      return std::nullopt;
    case 2:
      TileRect(dst, L, T, R, T + bandH, image, tex);
      return NonEmpty({r.Left, Clamp32(T + bandH), r.Right, r.Bottom});
    case 3:
      TileRect(dst, L, T, L + bandW, B, image, tex);
      return NonEmpty({Clamp32(L + bandW), r.Top, r.Right, r.Bottom});
    case 4:
      // Always H rows high, cut where the area ends.
      StretchClipped(dst, r, {r.Left, r.Top, r.Right, Clamp32(T + H)}, image, tex);
      return NonEmpty({r.Left, Clamp32(T + bandH), r.Right, r.Bottom});
    case 5:
      // The stretch is given the full texture width even where the area is narrower, so the
      // columns are cut off, not squeezed.
      StretchClipped(dst, r, {r.Left, r.Top, Clamp32(L + W), r.Bottom}, image, tex);
      return NonEmpty({Clamp32(L + bandW), r.Top, r.Right, r.Bottom});
    case 6:
      TileRect(dst, L, B - bandH, R, B, image, tex);
      return NonEmpty({r.Left, r.Top, r.Right, Clamp32(B - bandH)});
    case 7:
      // The tiles are laid from the left edge over the whole area, and the caller's fill then
      // covers all but the right band. With 100 columns and a texture 40 wide the band starts at
      // column 60, which is 20 columns into a tile.
      TileRect(dst, L, T, R, B, image, tex);
      return NonEmpty({r.Left, r.Top, Clamp32(R - bandW), r.Bottom});
    case 10:
      // A row is begun only while its top lies above B - H: for 100 rows and a texture 40 high,
      // rows start at 0 and 40 but not at 80.
      TileRect(dst, L, T, R, B, image, tex, B - H);
      return std::nullopt;
    case 8: case 9: case 11: case 12: case 13: case 14:
      TileRect(dst, L, T, R, B, image, tex);
      return NonEmpty({Clamp32(R - bandW), r.Top, r.Right, r.Bottom});
    default:
      return r;  // not a drawing mode: the texture is absent
  }
}

// Tiles the first frame of a masked image over r and shows the background through it. Returning r
// means that nothing was painted and the caller has to fill it; only modes 0 and 10 are drawn.
std::optional<PixRect> TileMaskedImage(const PixelView& dst, PixRect r, const TacBgSource& bg,
                                       const TacSkinTables& tables, const TsMaskData& m, int32_t drawMode) {
  if (r.Empty()) return std::nullopt;
  if (drawMode != 0 && drawMode != 10) return r;
  const PixelView src = SkinImagePixels(tables, m);
  if (!dst.Valid() || !src.Valid() || m.ImageCount <= 0) return r;
  // Frames lie side by side and take half the rectangle's height: a rectangle of 120 x 40 with 3
  // images has frames of 40 x 20. Integer division can give 0 for tiny rectangles, which would
  // stall the loops, hence the check that follows.
  const int32_t fw = RectWidth(m.R) / m.ImageCount, fh = RectHeight(m.R) / 2;
  if (fw <= 0 || fh <= 0) return r;
  const int64_t L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  const PixRect frame{m.R.Left, m.R.Top, Clamp32(int64_t(m.R.Left) + fw), Clamp32(int64_t(m.R.Top) + fh)};
  int64_t yEnd = T, xEnd = L;
  // A row that would end exactly at the bottom edge is not drawn: with 100 rows and frames 20
  // high, rows start at 0, 20, 40 and 60, and yEnd is 80.
  for (int64_t y = T; y < B - fh; y += fh) {
    xEnd = L;
    for (int64_t x = L; x < R; x += fw) {
      // Mode 10 paints whole frames only, while mode 0 cuts the last one at the right edge.
      if (drawMode == 10 && x + fw > R) break;
      PaintMaskedFrame({Clamp32(x), Clamp32(y), Clamp32(std::min<int64_t>(x + fw, R)), Clamp32(y + fh)}, frame, dst,
                       src, bg, m);
      xEnd = std::min<int64_t>(x + fw, R);
    }
    yEnd = y + fh;
  }
  if (drawMode == 10) {
    if (yEnd == T) xEnd = L;  // no row fits: the whole area comes from the background
    // The strip below the tiles spans the full width and the one beside them ends at yEnd, so the
    // two never overlap. With 90 columns and frames 40 wide, xEnd is 80 and the last 10 columns
    // come from the background.
    PutBackground(dst, {r.Left, Clamp32(yEnd), r.Right, r.Bottom}, bg);
    PutBackground(dst, {Clamp32(xEnd), r.Top, r.Right, Clamp32(yEnd)}, bg);
  }
  return std::nullopt;
}

void TileGraphic(const PixelView& dst, PixRect r, const PixelView& tile) {
  if (!tile.Valid() || r.Empty()) return;
  TileRect(dst, r.Left, r.Top, r.Right, r.Bottom, tile, tile.Bounds());
}

namespace {

// The layers of a section's background in a state.
LayerValues SectionLayers(const TacSkinTables& t, int32_t skinIndex, std::string_view sectionName, int32_t state,
                          int32_t patternIndex, int32_t hotPatternIndex, uint32_t customColor) {
  // The index is used unchecked, so callers have to test it with IsValidSkinIndex first.
  const TsGeneralData& s = t.Sections()[size_t(skinIndex)];
  const bool hot = state > 0;
  LayerValues v;
  // The hole colour means that no custom colour was given. Any other value replaces the section's
  // look altogether: an opaque fill without texture, gradient or transparency.
  if ((customColor & 0x00FFFFFFu) == kHoleColor) {
    const TsGenState& p = StateValues(s, state);
    v.C = uint32_t(SkinColorToRGB(p.Color));
    v.T = std::clamp<int32_t>(p.Transparency, 0, 100);
    // At full transparency none of the layers would show, so their shares stay 0 and no texture is
    // looked up.
    if (v.T != 100) {
      v.I = std::clamp<int32_t>(p.ImagePercent, 0, 100);
      v.G = std::clamp<int32_t>(p.GradientPercent, 0, 100);
      if (v.G != 0) v.Stops = &p.GradientArray;
      if (v.I > 0) {
        const int32_t given = hot ? hotPatternIndex : patternIndex;
        // A given index is final: if it is invalid or names a masked image, there is no texture
        // and no search by name. Only -1 leads to the search, first among the skin images and then
        // in the texture table.
        if (given != -1) {
          if (t.IsValidImgIndex(given) && t.Masks()[size_t(given)].MaskType == 0) v.Tex = {Texture::Image, given};
        } else {
          const char* name = hot ? "HOTPATTERN" : "PATTERN";
          const int32_t mi = t.GetMaskIndex(skinIndex, sectionName, name);
          if (t.IsValidImgIndex(mi)) {
            v.Tex = {Texture::Image, mi};
          } else {
            const int32_t ti = t.GetTextureIndex(skinIndex, sectionName, name);
            if (ti >= 0 && size_t(ti) < t.Patterns().size()) v.Tex = {Texture::Table, ti};
          }
        }
      }
    }
  } else {
    v.C = customColor;
  }
  return v;
}

// The masked texture of state 0 that fills its rest from the background and lies over the
// finished picture, else nullptr.
const TsMaskData* MaskedOverlay(const TacSkinTables& t, int32_t state, int32_t patternIndex, int32_t hotPatternIndex) {
  // Hot states have no overlay. In state 0 the hot index serves only when the normal one is -1; an
  // invalid normal index does not fall back to it.
  if (state != 0) return nullptr;
  const int32_t idx = patternIndex != -1 ? patternIndex : hotPatternIndex;
  if (!t.IsValidImgIndex(idx)) return nullptr;
  const TsMaskData& m = t.Masks()[size_t(idx)];
  return m.MaskType > 0 && m.DrawMode == 10 ? &m : nullptr;
}

// The section background; `covered` is painted over whole afterwards (see LayerValues).
void SectionBackground(const TacSkinTables& t, int32_t skinIndex, std::string_view sectionName,
                       const TacBgSource& bg, int32_t state, PixRect r, PixPoint offset, const PixelView& bmp,
                       int32_t patternIndex, int32_t hotPatternIndex, uint32_t customColor, PixRect covered) {
  // Cutting comes first, because everything below relies on r lying inside the picture and on
  // offset matching its top-left corner.
  if (!t.IsValidSkinIndex(skinIndex) || !CutToPicture(bmp, r, offset)) return;
  LayerValues v = SectionLayers(t, skinIndex, sectionName, state, patternIndex, hotPatternIndex, customColor);
  v.Covered = covered;
  CombineWithBackground(bmp, r, offset, bg, v, t);
  if (const TsMaskData* m = MaskedOverlay(t, state, patternIndex, hotPatternIndex))
    TileMaskedImage(bmp, r, bg.Moved(offset.X - r.Left, offset.Y - r.Top), t, *m, 10);
}

// The one colour (colour order) that a section background fills its whole area with, when
// that is all it paints: no texture, gradient or background pixels, nothing over it.
std::optional<uint32_t> SectionFillColour(const TacSkinTables& t, int32_t skinIndex, std::string_view sectionName,
                                          const TacBgSource& bg, int32_t state, int32_t patternIndex,
                                          int32_t hotPatternIndex, uint32_t customColor) {
  // Paints nothing. An overlay rules out a single colour even if the layers beneath it are plain.
  if (!t.IsValidSkinIndex(skinIndex) || MaskedOverlay(t, state, patternIndex, hotPatternIndex)) return std::nullopt;
  const LayerValues v = SectionLayers(t, skinIndex, sectionName, state, patternIndex, hotPatternIndex, customColor);
  return CombinedFillColour(v, bg);
}

}  // namespace

void PaintSectionBackground(const TacSkinTables& t, int32_t skinIndex, std::string_view sectionName,
                            const TacBgSource& bg, int32_t state, PixRect r, PixPoint offset, const PixelView& bmp,
                            int32_t patternIndex, int32_t hotPatternIndex, uint32_t customColor) {
  // An empty covered part: nothing is promised to be painted later, so the fill must reach every
  // pixel.
  SectionBackground(t, skinIndex, sectionName, bg, state, r, offset, bmp, patternIndex, hotPatternIndex, customColor,
                    {});
}

void PaintSectionBackgroundByIndex(const TacSkinTables& t, int32_t skinIndex, int32_t patternIndex,
                                   int32_t hotPatternIndex, std::string_view, const TacBgSource& bg, int32_t state,
                                   PixRect r, PixPoint offset, const PixelView& bmp) {
  // Unlike SectionLayers, this takes textures only by index, never by name, and accepts masked
  // images too; an invalid index simply means no texture.
  if (!t.IsValidSkinIndex(skinIndex) || !CutToPicture(bmp, r, offset)) return;
  const TsGenState& p = StateValues(t.Sections()[size_t(skinIndex)], state);
  LayerValues v;
  v.ByIndex = true;
  v.C = uint32_t(SkinColorToRGB(p.Color));
  v.T = std::clamp<int32_t>(p.Transparency, 0, 100);
  v.I = std::clamp<int32_t>(p.ImagePercent, 0, 100);
  v.G = std::clamp<int32_t>(p.GradientPercent, 0, 100);
  if (v.G != 0) v.Stops = &p.GradientArray;
  const int32_t idx = state > 0 ? hotPatternIndex : patternIndex;
  if (v.I > 0 && t.IsValidImgIndex(idx)) v.Tex = {Texture::Image, idx};
  CombineWithBackground(bmp, r, offset, bg, v, t);
}

void PaintSkinDataBackground(const TacSkinTables& t, const TacItemSkin& skin, const TacBgSource& bg, int32_t state,
                             PixRect r, PixPoint offset, const PixelView& bmp) {
  if (!t.IsValidSkinIndex(skin.SkinIndex)) return;
  const int32_t states = t.Sections()[size_t(skin.SkinIndex)].States;
  // Keeps the state within those the section has: with 3 states 5 becomes 2, and with none it
  // becomes 0.
  state = std::clamp<int32_t>(state, 0, std::max(states - 1, 0));
  PaintSectionBackground(t, skin.SkinIndex, skin.SectionName, bg, state, r, offset, bmp, skin.TextureIndex,
                         skin.HotTextureIndex, skin.CustomColor);
}

namespace {

// The item painters draw nothing unless the whole rectangle lies inside the picture, whereas the
// background painters cut theirs to fit.
bool InsidePicture(const PixelView& bmp, PixRect r) {
  return bmp.Valid() && !r.Empty() && r.Left >= 0 && r.Top >= 0 && r.Right <= bmp.Width && r.Bottom <= bmp.Height;
}

// The section's four corner images, each over what lies below it in the picture.
void PaintCornerImages(const TacSkinTables& t, const TsGeneralData& s, int32_t state, PixRect r,
                       const PixelView& bmp) {
  // The picture serves as its own background, so the corners show whatever has been painted by
  // then; they must come after the section background.
  const TacBgSource self = MakeBgSource(bmp, 0, 0);
  auto at = [&](int32_t index, bool right, bool bottom) {
    if (!t.IsValidImgIndex(index)) return;
    const TsMaskData& m = t.Masks()[size_t(index)];
    const int32_t x = right ? Clamp32(int64_t(r.Right) - MaskFrameWidth(m)) : r.Left;
    const int32_t y = bottom ? Clamp32(int64_t(r.Bottom) - MaskFrameHeight(m)) : r.Top;
    PaintSkinImageAt(bmp, {x, y}, state, 1, t, m, self);
  };
  // Where corners overlap in a small rectangle, the later ones lie on top.
  at(s.ImgTL, false, false);
  at(s.ImgTR, true, false);
  at(s.ImgBL, false, true);
  at(s.ImgBR, true, true);
}

}  // namespace

const TsMaskData* SectionBorderImage(const TacSkinTables& t, std::string_view section) {
  return t.MaskOrNull(t.GetMaskIndex(t.GetSkinIndex(section), section, "BORDERSMASK"));
}

void PaintSectionItem(const TacSkinTables& t, int32_t skinIndex, std::string_view sectionName, const TacBgSource& bg,
                      int32_t state, PixRect r, PixPoint offset, const PixelView& bmp, int32_t patternIndex,
                      int32_t hotPatternIndex) {
  if (!InsidePicture(bmp, r) || !t.IsValidSkinIndex(skinIndex)) return;
  const TsGeneralData& s = t.Sections()[size_t(skinIndex)];
  // The clamped state is used for the background, the corners and the border alike, so the three
  // always agree.
  state = std::clamp<int32_t>(state, 0, std::max(s.States - 1, 0));
  PaintSectionBackground(t, skinIndex, sectionName, bg, state, r, offset, bmp, patternIndex, hotPatternIndex,
                         kHoleColor);
  PaintCornerImages(t, s, state, r, bmp);
  if (const TsMaskData* border = t.MaskOrNull(s.BorderMaskIndex))
    PaintSkinImageRect(bmp, r, bg.Moved(offset.X - r.Left, offset.Y - r.Top), t, *border, state, true);
}

void PaintSkinDataItem(const TacSkinTables& t, const TacItemSkin& skin, const TacBgSource& bg, int32_t state,
                       PixRect r, PixPoint offset, const PixelView& bmp, bool fillCorners) {
  if (!InsidePicture(bmp, r) || !t.IsValidSkinIndex(skin.SkinIndex)) return;
  const TsGeneralData& s = t.Sections()[size_t(skin.SkinIndex)];
  state = std::clamp<int32_t>(state, 0, std::max(s.States - 1, 0));
  const TsMaskData* borderImage = t.MaskOrNull(skin.BorderIndex);
  // A border that paints nothing in this state counts as absent, which also decides below whether
  // hue and saturation are applied.
  const bool border = borderImage && FramePaintedInState(*borderImage, state);
  const TacBgSource borderBg = bg.Moved(offset.X - r.Left, offset.Y - r.Top);
  // A background of one colour with the border over it: each pixel written once from what
  // was prepared for the border at this size.
  const bool cornerImages = t.IsValidImgIndex(s.ImgTL) || t.IsValidImgIndex(s.ImgTR) ||
                            t.IsValidImgIndex(s.ImgBL) || t.IsValidImgIndex(s.ImgBR);
  // Corner images belong between background and border, and the single pass has no step for them,
  // so their presence forces the separate steps. A colour is set only when there is a border,
  // which makes the dereference below valid.
  const std::optional<uint32_t> colour =
      border && !cornerImages ? SectionFillColour(t, skin.SkinIndex, skin.SectionName, bg, state, skin.TextureIndex,
                                                  skin.HotTextureIndex, skin.CustomColor)
                              : std::nullopt;
  if (!colour || !PaintSkinImageRectOverColour(bmp, r, borderBg, t, *borderImage, state, fillCorners, *colour)) {
    // The background leaves out what the border copies over whole (its pixels are written
    // once); the corner images below do not read them.
    const SkinImageRectPlan plan =
        border ? PlanSkinImageRect(bmp, r, t, *borderImage, state) : SkinImageRectPlan{};
    // The plan's Cover may stay unpainted here, so the border has to be drawn afterwards from the
    // same plan, or those pixels would keep their old content.
    SectionBackground(t, skin.SkinIndex, skin.SectionName, bg, state, r, offset, bmp, skin.TextureIndex,
                      skin.HotTextureIndex, skin.CustomColor, plan.Cover);
    PaintCornerImages(t, s, state, r, bmp);
    if (border) {
      PaintSkinImageRect(bmp, r, borderBg, t, *borderImage, state, fillCorners, &plan);
    } else if (StateValues(s, state).Transparency != 0) {
      // Without a border, a section with any transparency ends here, and its hue and saturation
      // are not applied.
      return;
    }
  }
  // Both adjustments get the whole picture, not just r, and run last so that background, corners
  // and border are shifted together.
  if (skin.HueOffset != 0) ApplyHueOffset(bmp, skin.HueOffset);
  if (skin.Saturation != 0) ApplySaturation(bmp, skin.Saturation);
}

void PaintSectionItemBorder(const TacSkinTables& t, int32_t skinIndex, int32_t borderIndex, int32_t patternIndex,
                            int32_t hotPatternIndex, std::string_view sectionName, const TacBgSource& bg,
                            int32_t state, PixRect r, PixPoint offset, const PixelView& bmp) {
  if (!InsidePicture(bmp, r) || !t.IsValidSkinIndex(skinIndex)) return;
  const TsGeneralData& s = t.Sections()[size_t(skinIndex)];
  state = std::clamp<int32_t>(state, 0, std::max(s.States - 1, 0));
  // The background comes from the by-index variant, with its own transparency rules; no corner
  // images are painted here, and the border goes on last.
  PaintSectionBackgroundByIndex(t, skinIndex, patternIndex, hotPatternIndex, sectionName, bg, state, r, offset, bmp);
  if (const TsMaskData* border = t.MaskOrNull(borderIndex))
    PaintSkinImageRect(bmp, r, bg.Moved(offset.X - r.Left, offset.Y - r.Top), t, *border, state, true);
}

int32_t PaintSectionByName(const TacSkinTables& t, const PixelView& bmp, std::string_view name,
                           std::string_view fallbackName, int32_t state, uint32_t fillColor, bool bmpHoldsBackground) {
  int32_t index = t.GetSkinIndex(name);
  if (!t.IsValidSkinIndex(index)) {
    // The name is replaced along with the index, because the texture search by name needs the
    // section that was really found.
    name = fallbackName;
    index = t.GetSkinIndex(name);
  }
  if (!t.IsValidSkinIndex(index)) return -1;
  TacBgSource bg;
  bg.FillColor = fillColor;
  // The picture becomes its own background: full transparency leaves it as it is, and partial
  // transparency blends the layers over its present content. Otherwise only fillColor is known,
  // and the hole colour there means an unknown background.
  if (bmpHoldsBackground) {
    bg.Bmp = bmp;
    bg.Ready = bmp.Valid();
  }
  PaintSectionItem(t, index, name, bg, state, bmp.Bounds(), {}, bmp);
  return index;
}

}  // namespace qv::skin
