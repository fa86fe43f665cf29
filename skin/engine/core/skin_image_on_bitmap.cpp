#include "core/skin_image_on_bitmap.h"

#include <algorithm>

#include "core/bitmap32.h"
#include "core/nine_part_layout.h"
#include "core/pixel_blits.h"
#include "core/pixel_math.h"
#include "core/skin_image_paint.h"
#include "core/skin_image_pieces.h"
#include "core/skin_loader.h"

namespace qv::skin {

using namespace nine_part;

namespace {

// One piece of PaintSkinImageOnBitmap (rectangles inclusive); hole runs of a cut piece are
// appended to cutOuts. A plain frame with an alpha channel (translucent: a PNG image, loaded
// premultiplied) lays its pixels over what lies below as PaintSkinImageRect does, and its
// clear corner pixels are cut out like holes. With `under` (what lies behind the picture),
// the cut pieces show it in their holes and lay their partly covered pixels over it.
void CopyImagePieceToBitmap(const PixelView& bmp, PixRect dIncl, PixRect sIncl, bool cutHoles, const TsMaskData& m,
                            const PixelView& src, TAOR* cutOuts, bool translucent, const TacBgSource* under) {
  const int32_t maskRows = m.MaskType == 1 ? RectHeight(m.R) / 2 : 0;
  PixBlock b;
  if (!ClipBlock({dIncl.Left, dIncl.Top, Clamp32(int64_t(dIncl.Right) + 1), Clamp32(int64_t(dIncl.Bottom) + 1)},
                 {sIncl.Left, sIncl.Top, Clamp32(int64_t(sIncl.Right) + 1), Clamp32(int64_t(sIncl.Bottom) + 1)}, bmp,
                 src, b, maskRows))
    return;
  translucent = translucent && m.MaskType == 0;
  // A side piece of a translucent frame that has no partly covered pixel is copied as it is.
  const bool over = translucent && (cutHoles || FrameTranslucent(src, b.sl, b.st, b.w, b.h));
  const bool fill = cutHoles && under;
  const bool readyUnder = fill && under->HasPixels();
  const bool fromBg = readyUnder && !SameMemory(bmp, under->Bmp);
  const uint32_t fillColour = fill ? ExchangeRedBlue(under->FillColor) : 0;
  for (int64_t row = 0; row < b.h; ++row) {
    uint32_t* d = bmp.Row(int32_t(b.dt + row)) + b.dl;
    const uint32_t* s = src.Row(int32_t(b.st + row)) + b.sl;
    const uint32_t* mk = src.Row(int32_t(b.st + row + maskRows)) + b.sl;
    const int32_t y = int32_t(b.dt + row);
    int64_t start = -1;
    for (int64_t c = 0; c <= b.w; ++c) {
      const bool hole = c < b.w && IsExactHole(s[c]);
      // A clear pixel of an alpha picture (premultiplied: nothing at all) counts as a hole.
      const bool clear = hole || (c < b.w && translucent && s[c] == 0);
      if (cutHoles && cutOuts) {
        if (clear && start < 0) start = c;
        if (!clear && start >= 0) {
          cutOuts->push_back({Clamp32(b.dl + start), y, Clamp32(b.dl + c), y + 1});
          start = -1;
        }
      }
      if (c == b.w) break;
      // The background pixel under this one, when the piece is laid over the background
      // (none where the background ends).
      uint32_t bgPixel = 0;
      const bool haveBg = fromBg && BgPixelAt(*under, b.dl + c, y, bgPixel);
      const uint32_t sp = s[c];
      if (m.MaskType == 1) {
        if (readyUnder) d[c] |= 0xFF000000u;
        if (!hole) d[c] = MaskBlend(d[c], sp, mk[c]);
        else if (haveBg) d[c] = bgPixel;
        else if (fill && !readyUnder) d[c] = fillColour;  // the colour's top byte as alpha
      } else if (over) {
        const uint32_t a = sp >> 24;
        // Opaque, or a colour with alpha 0 (a picture without alpha data): copied.
        if (a == 255 || (a == 0 && (sp & 0x00FFFFFFu) != 0)) {
          if (!hole || !cutHoles) d[c] = sp;
          else if (haveBg) d[c] = bgPixel;
          else if (fill && !readyUnder) d[c] = fillColour | 0xFF000000u;
          continue;
        }
        if (fromBg && !haveBg) continue;
        const uint32_t u = fromBg ? bgPixel : d[c];
        if (hole && cutHoles) {
          if (fromBg) d[c] = u;
          else if (fill && !readyUnder) d[c] = fillColour | 0xFF000000u;
          continue;
        }
        d[c] = a == 0 && (sp & 0x00FFFFFFu) == 0 ? u : OverPixel(sp, u);
      } else if (!hole || !cutHoles) {
        d[c] = readyUnder ? sp | 0xFF000000u : sp;
      } else if (haveBg) {
        d[c] = bgPixel;
      } else if (fill && !readyUnder) {
        d[c] = fillColour | 0xFF000000u;
      }
    }
  }
}

// The pieces of PaintSkinImageOnBitmap: the corners cut their holes out, the sides and the
// centre are stretched (plain frames) or tiled.
struct BitmapFramePainter {
  const PixelView& bmp;
  const PixelView& src;
  const TsMaskData& m;
  TAOR* cutOuts;
  const TacBgSource* under;
  bool translucent;
  bool stretch;

  void Piece(int64_t dx, int64_t dy, int64_t pw, int64_t ph, int64_t sx, int64_t sy, bool cut) const {
    if (pw <= 0 || ph <= 0) return;
    CopyImagePieceToBitmap(bmp, {Clamp32(dx), Clamp32(dy), Clamp32(dx + pw - 1), Clamp32(dy + ph - 1)},
                           {Clamp32(sx), Clamp32(sy), Clamp32(sx + pw - 1), Clamp32(sy + ph - 1)}, cut, m, src,
                           cutOuts, translucent, under);
  }
  void Corner(const FramePiece& p) const { Piece(p.x0, p.y0, p.pw, p.ph, p.sx, p.sy, true); }
  void Side(const FramePiece& p) const {
    if (stretch) {
      StretchFramePiece(bmp, src, p, translucent);
      return;
    }
    Tile(p.x0, p.y0, p.x1, p.y1, Clamp32(p.sx), Clamp32(p.sy), p.pw, p.ph,
         [this](int64_t dx, int64_t dy, int64_t tw, int64_t th, int32_t sx, int32_t sy) {
           Piece(dx, dy, tw, th, sx, sy, false);
         });
  }
};

}  // namespace

void PaintSkinImageOnBitmap(const PixelView& bmp, TAOR* cutOuts, bool drawCentre, const TacSkinTables& tables,
                            const TsMaskData& image, int32_t state, const TacBgSource* under) {
  if (!bmp.Valid() || bmp.Width < 2 || bmp.Height < 2) return;
  TsMaskData m = image;
  const PixelView src = SkinImagePixels(tables, m);
  if (!src.Valid()) return;
  if (m.ImageCount < 1) {
    m.ImageCount = 1;
    if (m.Bmp) m.R = {0, 0, src.Width, src.Height};
  }
  const int32_t rows = int32_t(m.MaskType) + 1;
  if (rows <= 0) return;
  const SkinBorderWidths w = BorderWidthsFor(m, bmp.Width, bmp.Height);
  const PixRect frame = StateFrameRect(m, state);
  const int32_t fw = frame.Width(), fh = frame.Height();
  if (fw <= 0 || fh <= 0) return;
  const FrameMap f = MapFrame(0, 0, bmp.Width, bmp.Height, w, frame.Left, frame.Top, fw, fh);
  const bool translucent = m.MaskType == 0 && FrameTranslucent(src, f.fx, f.fy, fw, fh);
  const bool stretch = (m.DrawMode & kDrawModeStretch) && m.MaskType != 1;
  PaintFramePieces(f, drawCentre && (m.DrawMode & kDrawModeCentre) && f.cw > 0 && f.ch > 0,
                   BitmapFramePainter{bmp, src, m, cutOuts, under, translucent, stretch});
}

}  // namespace qv::skin
