#include "core/skin_image_paint.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/bitmap32.h"
#include "core/nine_part_layout.h"
#include "core/pixel_blits.h"
#include "core/pixel_math.h"
#include "core/skin_image_pieces.h"
#include "core/skin_loader.h"

namespace qv::skin {

using namespace nine_part;

namespace {

// Two opposite border widths that do not fit `size`: half the excess from each, the far one
// one more when the size is odd.
void ShrinkWidthPair(int32_t& nearW, int32_t& farW, int32_t size) {
  if (size >= nearW + farW) return;
  const int32_t e = (nearW + farW - size) / 2;
  nearW -= e;
  farW -= e;
  if (size % 2 != 0) farW -= 1;
  nearW = std::max(nearW, 0);
  farW = std::max(farW, 0);
}

}  // namespace

SkinBorderWidths BorderWidthsFor(const TsMaskData& m, int32_t w, int32_t h) {
  SkinBorderWidths v = OwnBorderWidths(m);
  ShrinkWidthPair(v.l, v.r, w);
  ShrinkWidthPair(v.t, v.b, h);
  return v;
}

PixelView SkinImagePixels(const TacSkinTables& tables, const TsMaskData& image) {
  if (image.Bmp) return image.Bmp->View();
  if (tables.MasterBitmap) return tables.MasterBitmap->View();
  return {};
}

void DrawMaskedFrame(PixRect dstRect, PixRect srcRect, const PixelView& dst, const PixelView& src, int32_t mode,
                     const TsMaskData& image) {
  if (!dst.Valid() || !src.Valid()) return;
  const int32_t rows = int32_t(image.MaskType) + 1;
  if (rows <= 0) return;
  const int32_t mh = RectHeight(image.R) / rows;
  if (image.MaskType == 0) {
    CopyImageKeyedOver(dst, src, dstRect.Left, dstRect.Top, srcRect, kHoleColor);
    return;
  }
  if (mh <= 0) return;
  PixRect d{dstRect.Left, dstRect.Top, Clamp32(int64_t(dstRect.Right) + 1), Clamp32(int64_t(dstRect.Bottom) + 1)};
  PixRect s{srcRect.Left, srcRect.Top, Clamp32(int64_t(srcRect.Right) + 1), Clamp32(int64_t(srcRect.Bottom) + 1)};
  if (image.ImageCount == 0) s.Bottom = std::min(s.Bottom, Clamp32(int64_t(image.R.Top) + mh));
  PixBlock b;
  if (!ClipBlock(d, s, dst, src, b, mh)) return;
  ForMaskedBlock(dst, src, b, mh, [mode](uint32_t& d, uint32_t sp, uint32_t m, int64_t, int64_t) {
    const uint32_t a = Ch(m, 2);
    if (IsExactHole(sp) || a == 255) return true;
    if (mode != 1) {
      uint32_t raised = 0;
      for (int i = 0; i < 3; ++i) raised |= std::min<uint32_t>(Ch(m, i) + 100, 255) << (8 * i);
      m = raised;
    }
    const uint32_t v = MaskBlend(d, sp, m);
    const uint32_t da = d >> 24;
    const uint32_t na = da + (255 - a) * (255 - da) / 255;
    d = (v & 0x00FFFFFFu) | (std::min<uint32_t>(na, 255) << 24);
    return true;
  });
}

void PaintMaskedFrame(PixRect dstRect, PixRect srcRect, const PixelView& dst, const PixelView& src,
                      const TacBgSource& bg, const TsMaskData& image) {
  if (!dst.Valid() || !src.Valid()) return;
  const int32_t maskRows = RectHeight(image.R) / 2;
  if (maskRows <= 0) return;
  PixBlock b;
  if (!ClipBlock(dstRect, srcRect, dst, src, b, maskRows)) return;
  const bool ready = bg.HasPixels();
  const bool fromBg = ready && bg.FillColor == kHoleColor;
  const bool fillColour = bg.FillColor != kHoleColor;
  const uint32_t fill = ExchangeRedBlue(bg.FillColor) | 0xFF000000u;
  ForMaskedBlock(dst, src, b, maskRows, [&](uint32_t& d, uint32_t sp, uint32_t m, int64_t c, int64_t y) {
    if (!IsExactHole(sp)) {
      d = MaskBlend(d, sp, m);
    } else if (fromBg) {
      if (!BgPixelAt(bg, b.dl + c, y, d)) return false;
    } else if (fillColour) {
      d = fill;
    }
    return true;
  });
}

namespace {

// Destination columns [start, start + length) that all show source column col.
struct ColumnRun {
  int32_t start, length, col;
};

// One piece of a translucent plain frame: SrcRect stretched (nearest) or copied over
// DstRect, every pixel laid over what lies below. Corners (keyed) treat exact holes as the
// keyed copy does and lay their pixels over the background when filling from it.
void OverPiece(const PixelView& dst, PixRect dr, const PixelView& src, PixRect sr, bool keyed,
               const TacBgSource& bg, bool fillHoles) {
  if (dr.Empty() || sr.Empty()) return;
  const int64_t dw = int64_t(dr.Right) - dr.Left, dh = int64_t(dr.Bottom) - dr.Top;
  const int64_t sw = int64_t(sr.Right) - sr.Left, sh = int64_t(sr.Bottom) - sr.Top;
  const bool ready = bg.HasPixels();
  const bool onBg = keyed && ready && fillHoles && !SameMemory(dst, bg.Bmp);
  const uint32_t fill = ExchangeRedBlue(bg.FillColor) | 0xFF000000u;
  const int64_t x0 = std::max<int64_t>(dr.Left, 0), x1 = std::min<int64_t>(dr.Right, dst.Width);
  if (x1 <= x0) return;
  // The source column of every destination column (-1 outside the source), once per piece.
  thread_local std::vector<int32_t> colsStore;
  colsStore.resize(size_t(x1 - x0));
  int32_t* const cols = colsStore.data();
  const bool small = (x1 - dr.Left) * dw < (int64_t(1) << 32) && sw < (int64_t(1) << 31);
  const uint64_t step = small ? ((uint64_t(sw) << 32) + uint64_t(dw) - 1) / uint64_t(dw) : 0;
  const int64_t srcW = src.Width;
  if (small) {
    const uint64_t first = uint64_t(x0 - dr.Left);
    for (int64_t i = 0; i < x1 - x0; ++i) {
      const int64_t sx = sr.Left + int64_t(((first + uint64_t(i)) * step) >> 32);
      cols[i] = sx < 0 || sx >= srcW ? -1 : int32_t(sx);
    }
  } else {
    for (int64_t x = x0; x < x1; ++x) {
      const int64_t sx = sr.Left + (x - dr.Left) * sw / dw;
      cols[x - x0] = sx < 0 || sx >= srcW ? -1 : int32_t(sx);
    }
  }
  const int64_t n = x1 - x0;
  if (cols[0] >= 0 && cols[n - 1] >= 0 && !SameMemory(dst, src) && !HasColourWithoutAlpha(src, sr)) {
    // Every column inside the source (they never decrease): whole rows through the row
    // kernel. The source row serves as it is when the piece is neither stretched across nor
    // keyed; otherwise its columns are gathered once per source row, exact holes of a keyed
    // piece as 0 (which leaves what lies below). Below lies the destination, the background
    // (up to its right edge) or, for holes without a background, the fill colour.
    const bool straight = sw == dw && cols[n - 1] - cols[0] == n - 1 && !keyed;
    thread_local std::vector<uint32_t> gathered;
    if (!straight) gathered.resize(size_t(n));
    uint32_t* const g = gathered.data();
    const int32_t* const cp = cols;
    // Enlarging across: the runs of columns that show one source column, found once.
    const bool enlarging = !straight && !keyed && sw < dw;
    thread_local std::vector<ColumnRun> runsStore;
    runsStore.clear();
    if (enlarging)
      for (int64_t i = 0; i < n;) {
        int64_t j = i + 1;
        while (j < n && cp[j] == cp[i]) ++j;
        runsStore.push_back({int32_t(i), int32_t(j - i), cp[i]});
        i = j;
      }
    const std::vector<ColumnRun>& runs = runsStore;
    int64_t lastSy = -1;
    for (int64_t y = std::max<int64_t>(dr.Top, 0); y < std::min<int64_t>(dr.Bottom, dst.Height); ++y) {
      const int64_t sy = sr.Top + (y - dr.Top) * sh / dh;
      if (sy < 0 || sy >= src.Height) continue;
      const uint32_t* s = src.Row(int32_t(sy));
      uint32_t* d = dst.Row(int32_t(y)) + x0;
      if (straight) {
        s += cols[0];
      } else {
        if (sy != lastSy) {
          if (keyed) {
            for (int64_t i = 0; i < n; ++i) {
              const uint32_t v = s[cp[i]];
              g[i] = IsExactHole(v) ? 0 : v;
            }
          } else if (enlarging) {
            for (const ColumnRun& run : runs) FillRun(g + run.start, run.length, s[run.col]);
          } else {
            for (int64_t i = 0; i < n; ++i) g[i] = s[cp[i]];
          }
        }
        if (keyed && !ready)
          for (int64_t i = 0; i < n; ++i)
            if (IsExactHole(s[cp[i]])) d[i] = fill;
        s = g;
      }
      lastSy = sy;
      const int64_t m = onBg ? PutBackgroundRow(d, n, bg, x0, y) : n;
      if (m > 0) OverPremultipliedRow(d, s, int32_t(m));
    }
    return;
  }
  for (int64_t y = std::max<int64_t>(dr.Top, 0); y < std::min<int64_t>(dr.Bottom, dst.Height); ++y) {
    const int64_t sy = sr.Top + (y - dr.Top) * sh / dh;
    if (sy < 0 || sy >= src.Height) continue;
    const uint32_t* s = src.Row(int32_t(sy));
    uint32_t* d = dst.Row(int32_t(y));
    for (int64_t x = x0; x < x1; ++x) {
      const int32_t sx = cols[size_t(x - x0)];
      if (sx < 0) continue;
      const uint32_t sp = s[sx];
      if ((sp >> 24) == 255 && !onBg) {  // opaque: a plain copy
        d[x] = sp;
        continue;
      }
      // A colour with alpha 0 (a picture without alpha data) is copied as it is, as the
      // keyed copy of such pictures does.
      if ((sp >> 24) == 0 && (sp & 0x00FFFFFFu) != 0 && !IsExactHole(sp)) {
        d[x] = sp;
        continue;
      }
      uint32_t under = d[x];
      if (onBg && !BgPixelAt(bg, x, y, under)) break;
      if (keyed && IsExactHole(sp)) {
        if (onBg) d[x] = under;
        else if (!ready) d[x] = fill;
        continue;
      }
      d[x] = (sp >> 24) == 255 ? sp : (sp >> 24) == 0 && (sp & 0x00FFFFFFu) == 0 ? under : OverPixel(sp, under);
    }
  }
}

}  // namespace

namespace {

// Whether a frame painted over R may come from a kept layout: a picture that holds the
// whole area and a frame that lies inside its source, pieces apart (small enough frames
// and areas only, since a layout keeps a copy of its frame and a row per frame row).
bool LayoutFits(const PixelView& bmp, PixRect r, const PixelView& src, const FrameMap& f) {
  const int32_t W = r.Width(), H = r.Height();
  const SkinBorderWidths& w = f.w;
  return r.Left >= 0 && r.Top >= 0 && r.Right <= bmp.Width && r.Bottom <= bmp.Height && f.fx >= 0 && f.fy >= 0 &&
         f.fx + f.fw <= src.Width && f.fy + f.fh <= src.Height && !SameMemory(bmp, src) && w.l + w.r <= W &&
         w.t + w.b <= H && int64_t(f.fh) * W <= (int64_t(1) << 18) && int64_t(f.fw) * f.fh <= (int64_t(1) << 16);
}

// The state frame of image M over R as its plan and its paint see it, in Src; false when
// nothing is painted (a frame that does not fit its borders among them).
bool MapRectFrame(const PixelView& bmp, PixRect r, const TacSkinTables& tables, const TsMaskData& m, int32_t state,
                  PixelView& src, FrameMap& f) {
  if (!bmp.Valid() || !FramePaintedInState(m, state) || r.Width() < 2 || r.Height() < 2) return false;
  src = SkinImagePixels(tables, m);
  if (!src.Valid() || m.ImageCount <= 0) return false;
  const SkinBorderWidths w = BorderWidthsFor(m, r.Width(), r.Height());
  const PixRect frame = StateFrameRect(m, state);
  const int32_t fw = frame.Width(), fh = frame.Height();
  if (fw <= 0 || fh <= 0 || fw - w.l - w.r < 0 || fh - w.t - w.b < 0) return false;
  f = MapFrame(r.Left, r.Top, r.Right, r.Bottom, w, frame.Left, frame.Top, fw, fh);
  return true;
}

// The destination block of a piece of the given size at (dx, dy).
PixRect BlockAt(int64_t dx, int64_t dy, int64_t pw, int64_t ph) {
  return {Clamp32(dx), Clamp32(dy), Clamp32(dx + pw), Clamp32(dy + ph)};
}

// A frame over a mask (the mask rows below the image): every piece blended with its mask,
// the corners filling their holes from the background.
struct MaskedFramePainter {
  const PixelView& bmp;
  const PixelView& src;
  int32_t maskRows;
  const TacBgSource& bg;
  bool fillCorners;

  void Piece(int64_t dx, int64_t dy, int64_t pw, int64_t ph, int32_t sx, int32_t sy, bool corner) const {
    const TacBgSource none;
    CopyImageOverMask(BlockAt(dx, dy, pw, ph), {sx, sy, Clamp32(int64_t(sx) + pw), Clamp32(int64_t(sy) + ph)}, bmp,
                      src, maskRows, corner ? bg : none, corner && fillCorners);
  }
  void Corner(const FramePiece& p) const {
    Piece(p.x0, p.y0, p.pw, p.ph, Clamp32(p.sx), Clamp32(p.sy), true);
  }
  void Side(const FramePiece& p) const {
    Tile(p.x0, p.y0, p.x1, p.y1, Clamp32(p.sx), Clamp32(p.sy), p.pw, p.ph,
         [this](int64_t dx, int64_t dy, int64_t tw, int64_t th, int32_t sx, int32_t sy) {
           Piece(dx, dy, tw, th, sx, sy, false);
         });
  }
};

}  // namespace

void nine_part::StretchFramePiece(const PixelView& bmp, const PixelView& src, const FramePiece& p, bool translucent) {
  if (p.pw <= 0 || p.ph <= 0) return;
  const int32_t sx = Clamp32(p.sx), sy = Clamp32(p.sy);
  const PixRect d{Clamp32(p.x0), Clamp32(p.y0), Clamp32(p.x1), Clamp32(p.y1)};
  const PixRect sr{sx, sy, Clamp32(int64_t(sx) + p.pw), Clamp32(int64_t(sy) + p.ph)};
  if (translucent && FrameTranslucent(src, sx, sy, p.pw, p.ph)) OverPiece(bmp, d, src, sr, false, TacBgSource{}, false);
  else StretchPixels(bmp, d, src, sr);
}

namespace {

// A plain frame (keyed on fuchsia, or laid over what lies below when it has an alpha
// channel): the corners fill their holes from the background, the sides and the centre
// are stretched or tiled.
struct PlainFramePainter {
  const PixelView& bmp;
  const PixelView& src;
  const TacBgSource& bg;
  bool fillCorners;
  bool translucent;
  bool stretch;

  void Corner(const FramePiece& p) const {
    if (p.pw <= 0 || p.ph <= 0) return;
    const int32_t sx = Clamp32(p.sx), sy = Clamp32(p.sy);
    if (translucent) {
      OverPiece(bmp, BlockAt(p.x0, p.y0, p.pw, p.ph), src, {sx, sy, sx + p.pw, sy + p.ph}, true, bg, fillCorners);
      return;
    }
    CopyImageKeyed(bmp, src, Clamp32(p.x0), Clamp32(p.y0), {sx, sy, sx + p.pw - 1, sy + p.ph - 1}, kHoleColor, bg,
                   fillCorners);
  }
  // One tile of a side or the centre.
  void TileCopy(int64_t dx, int64_t dy, int64_t tw, int64_t th, int32_t sx, int32_t sy, bool over) const {
    if (over) {
      OverPiece(bmp, BlockAt(dx, dy, tw, th), src, {sx, sy, Clamp32(int64_t(sx) + tw), Clamp32(int64_t(sy) + th)},
                false, TacBgSource{}, false);
      return;
    }
    CopyPixels(bmp, Clamp32(dx), Clamp32(dy), src, sx, sy, int32_t(tw), int32_t(th));
  }
  void Side(const FramePiece& p) const {
    if (stretch) {
      StretchFramePiece(bmp, src, p, translucent);
      return;
    }
    // A piece without an alpha channel of its own is copied even in a translucent frame.
    const bool over = translucent && FrameTranslucent(src, p.sx, p.sy, p.pw, p.ph);
    Tile(p.x0, p.y0, p.x1, p.y1, Clamp32(p.sx), Clamp32(p.sy), p.pw, p.ph,
         [this, over](int64_t dx, int64_t dy, int64_t tw, int64_t th, int32_t sx, int32_t sy) {
           TileCopy(dx, dy, tw, th, sx, sy, over);
         });
  }
};

// The corners of a kept layout one by one: those prepared with it from it, the others as
// the painter paints them.
void PaintLayoutCorners(const PieceLayout& e, const FrameMap& f, const PixelView& bmp, PixRect r,
                        const PlainFramePainter& painter) {
  for (int k = 0; k < 4; ++k)
    if (!PaintLayoutCorner(e.corners[k], bmp, r.Left, r.Top, painter.bg, painter.fillCorners))
      painter.Corner(f.Corner(k));
}

// The sides and the centre from a kept layout, the corners prepared with it where they are.
void PaintFromLayout(const PieceLayout& e, const FrameMap& f, const PixelView& bmp, PixRect r,
                     const PlainFramePainter& painter) {
  if (PaintLayout(e, bmp, r.Left, r.Top, painter.bg, painter.fillCorners)) return;
  PaintLayoutCorners(e, f, bmp, r, painter);
}

}  // namespace

SkinImageRectPlan PlanSkinImageRect(const PixelView& bmp, PixRect r, const TacSkinTables& tables,
                                    const TsMaskData& m, int32_t state) {
  SkinImageRectPlan plan;
  PixelView src;
  FrameMap f;
  if (m.MaskType != 0 || !MapRectFrame(bmp, r, tables, m, state, src, f) || !LayoutFits(bmp, r, src, f)) return plan;
  PieceLayout* e = KeptLayout(src, f, r.Width(), r.Height(), (m.DrawMode & kDrawModeStretch) != 0,
                              (m.DrawMode & kDrawModeCentre) != 0, nullptr);
  if (!e) return plan;
  MarkLayoutUsed(*e);
  plan.Layout = e;
  plan.Stamp = e->used;
  if (!e->cover.Empty())
    plan.Cover = {r.Left + e->cover.Left, r.Top + e->cover.Top, r.Left + e->cover.Right, r.Top + e->cover.Bottom};
  return plan;
}

void PaintSkinImageRect(const PixelView& bmp, PixRect r, const TacBgSource& bg, const TacSkinTables& tables,
                        const TsMaskData& m, int32_t state, bool fillCorners, const SkinImageRectPlan* plan) {
  PixelView src;
  FrameMap f;
  if (!MapRectFrame(bmp, r, tables, m, state, src, f)) return;
  const bool centre = (m.DrawMode & kDrawModeCentre) != 0;
  if (m.MaskType != 0) {
    if (m.MaskType < 0) return;
    PaintFramePieces(f, centre, MaskedFramePainter{bmp, src, RectHeight(m.R) / 2, bg, fillCorners});
    return;
  }
  // A frame with an alpha channel is laid over what lies below instead of copied (a kept
  // layout has looked at the same pixels).
  const bool stretch = m.DrawMode & kDrawModeStretch;
  if (LayoutFits(bmp, r, src, f))
    if (const PieceLayout* e = LayoutFor(src, f, r.Width(), r.Height(), stretch, centre, plan)) {
      PaintFromLayout(*e, f, bmp, r, PlainFramePainter{bmp, src, bg, fillCorners, e->translucent, stretch});
      return;
    }
  PaintFramePieces(f, centre,
                   PlainFramePainter{bmp, src, bg, fillCorners, FrameTranslucent(src, f.fx, f.fy, f.fw, f.fh), stretch});
}

bool PaintSkinImageRectOverColour(const PixelView& bmp, PixRect r, const TacBgSource& bg, const TacSkinTables& tables,
                                  const TsMaskData& m, int32_t state, bool fillCorners, uint32_t color) {
  PixelView src;
  FrameMap f;
  if (m.MaskType != 0 || !MapRectFrame(bmp, r, tables, m, state, src, f) || !LayoutFits(bmp, r, src, f)) return false;
  const bool stretch = m.DrawMode & kDrawModeStretch;
  PieceLayout* e =
      KeptLayout(src, f, r.Width(), r.Height(), stretch, (m.DrawMode & kDrawModeCentre) != 0, nullptr);
  if (!e) return false;
  MarkLayoutUsed(*e);
  if (!PaintLayoutOverColour(*e, bmp, r.Left, r.Top, bg, fillCorners, color))
    PaintLayoutCorners(*e, f, bmp, r, PlainFramePainter{bmp, src, bg, fillCorners, e->translucent, stretch});
  return true;
}

void PaintSkinImageAt(const PixelView& bmp, PixPoint p, int32_t state, int32_t mode, const TacSkinTables& tables,
                      const TsMaskData& m, const TacBgSource& bg) {
  if (!bmp.Valid()) return;
  bool own = m.Bmp != nullptr;
  PixelView src = SkinImagePixels(tables, m);
  if (own && (!src.Valid() || m.R.Left < 0 || m.R.Top < 0 || m.R.Right > src.Width || m.R.Bottom > src.Height)) {
    // The image's own picture does not hold its rectangle: the master bitmap is used.
    own = false;
    src = tables.MasterBitmap ? tables.MasterBitmap->View() : PixelView{};
  }
  if (!src.Valid()) return;
  // An own picture without frame count holds one frame.
  const int32_t count = m.ImageCount > 0 ? m.ImageCount : (own ? 1 : 0);
  if (count <= 0) return;
  const int32_t fw = m.ImageCount > 0 ? MaskFrameWidth(m) : RectWidth(m.R);
  const int32_t fh = MaskFrameHeight(m);
  if (fw <= 0 || fh <= 0) return;
  const int64_t skipX = p.X < 0 ? -int64_t(p.X) : 0, skipY = p.Y < 0 ? -int64_t(p.Y) : 0;
  if (skipX >= fw || skipY >= fh) return;
  const int64_t fx = StateFrameRect(m, state).Left;  // without frames: the one frame at R's left
  const PixRect srcIncl{Clamp32(fx + skipX), Clamp32(m.R.Top + skipY), Clamp32(fx + fw - 1),
                        Clamp32(int64_t(m.R.Top) + fh - 1)};
  const int32_t dx = Clamp32(p.X + skipX), dy = Clamp32(p.Y + skipY);
  const PixRect dstIncl{dx, dy, Clamp32(int64_t(dx) + fw - 1 - skipX), Clamp32(int64_t(dy) + fh - 1 - skipY)};
  if (own || m.MaskType > 0) {
    DrawMaskedFrame(dstIncl, srcIncl, bmp, src, mode, m);
  } else if (m.MaskType == 0 && mode == 1) {
    CopyImageKeyed(bmp, src, dx, dy, srcIncl, kHoleColor, bg, true);
  } else if (m.MaskType == 0) {
    BlendKeyedBitmap(bmp, dx, dy, src, srcIncl, 0.5, kHoleColor);
  }
}

void CopyParentIntoBorderCorners(const PixelView& cache, const TacSkinTables& tables, const TsMaskData& border,
                                 int32_t state, const TacBgSource& parent) {
  if (!cache.Valid()) return;
  TsMaskData m = border;
  const PixelView src = SkinImagePixels(tables, m);
  if (!src.Valid()) return;
  if (m.ImageCount == 0 && m.Bmp) {
    m.MaskType = 1;
    m.ImageCount = 3;
    m.R = {0, 0, src.Width, src.Height};
  }
  if (m.ImageCount <= 0 || m.MaskType < 0) return;
  const PixRect frame = StateFrameRect(m, state);
  const int32_t fw = frame.Width(), fh = frame.Height();
  if (fw <= 0 || fh <= 0) return;
  // The corners at the image's own widths, whatever the size of the cache.
  const FrameMap f = MapFrame(0, 0, cache.Width, cache.Height, OwnBorderWidths(m), frame.Left, frame.Top, fw, fh);
  const bool ready = parent.HasPixels();
  const bool masked = m.MaskType != 0;
  const uint32_t colour = ExchangeRedBlue(parent.FillColor) & 0x00FFFFFFu;
  const int64_t W = cache.Width, H = cache.Height;
  for (int k = 0; k < 4; ++k) {
    const FramePiece p = f.Corner(k);
    const int64_t cx = p.x0, cy = p.y0, w = p.pw, h = p.ph, sx = p.sx, sy = p.sy;
    for (int64_t row = 0; row < h; ++row) {
      const int64_t y = cy + row, iy = sy + row;
      if (y < 0 || y >= H || iy < 0 || iy >= src.Height) continue;
      uint32_t* d = cache.Row(int32_t(y));
      const uint32_t* s = src.Row(int32_t(iy));
      for (int64_t col = 0; col < w; ++col) {
        const int64_t x = cx + col, ix = sx + col;
        if (x < 0 || x >= W || ix < 0 || ix >= src.Width) continue;
        if (!IsExactHole(s[ix])) continue;
        uint32_t v;
        if (ready) {
          if (!BgStoredPixelAt(parent, x, y, v)) break;
          v &= 0x00FFFFFFu;
        } else {
          v = colour;
        }
        d[x] = masked ? (v | (d[x] & 0xFF000000u)) : v;
      }
    }
  }
}

bool PaintSkinBorderToCache(const PixelView& cache, PixRect r, int32_t extraWidth, const TacSkinTables& tables,
                            int32_t borderIndex, int32_t states, int32_t state, uint32_t color,
                            const TacBgSource& parent, PixRect& clientRect) {
  const TsMaskData* border = tables.MaskOrNull(borderIndex);
  if (!border) return false;
  const TsMaskData& m = *border;
  state = std::clamp<int32_t>(state, 0, std::max(states - 1, 0));
  const auto [wl, wt, wr, wb] = OwnBorderWidths(m);
  if (m.MaskType == 1) {
    if (parent.HasPixels())
      CopyPixels(cache, r.Left, r.Top, parent.Bmp, Clamp32(int64_t(parent.X) + r.Left),
                 Clamp32(int64_t(parent.Y) + r.Top), r.Width(), r.Height());
    else
      FillBitmapFrame32(cache, r, wl, wt, wr, wb, color);
  }
  PaintSkinImageRect(cache, r, parent, tables, m, state, true);
  clientRect = {Clamp32(int64_t(r.Left) + wl), Clamp32(int64_t(r.Top) + wt), Clamp32(int64_t(r.Right) - wr),
                Clamp32(int64_t(r.Bottom) - wb)};
  if (extraWidth != 0) {
    const int32_t w = r.Width(), h = r.Height();
    const int32_t fl = std::max(std::min(extraWidth, w - wr) - wl, 0);
    const int32_t ft = std::max(std::min(extraWidth, h - wb) - wt, 0);
    const int32_t fr = std::max(std::min(extraWidth, w - wl) - wr, 0);
    const int32_t fb = std::max(std::min(extraWidth, h - wt) - wb, 0);
    FillBitmapFrame32(cache, clientRect, fl, ft, fr, fb, color);
    PixRect c{Clamp32(int64_t(r.Left) + extraWidth), Clamp32(int64_t(r.Top) + extraWidth),
              Clamp32(int64_t(r.Right) - extraWidth), Clamp32(int64_t(r.Bottom) - extraWidth)};
    c.Right = std::max(c.Right, c.Left);
    c.Bottom = std::max(c.Bottom, c.Top);
    clientRect = c;
  }
  return true;
}

void CopyFromSourceWhereKey(const PixelView& dst, const PixelView& src, const PixRect& dstRect,
                            const PixRect& srcRect, const TacSkinTables& tables, int32_t maskIndex, int32_t corner) {
  if (maskIndex == -1) {
    CopyFromSourceWhereKey(dst, src, dstRect, srcRect, nullptr, PixPoint{});
    return;
  }
  const TsMaskData* mask = tables.MaskOrNull(maskIndex);
  if (!mask) return;
  const TsMaskData& m = *mask;
  const PixelView key = SkinImagePixels(tables, m);
  if (!key.Valid()) return;
  const PixPoint origin = MaskCornerOrigin({m.R.Left, m.R.Top, m.R.Right, m.R.Bottom}, MaskFrameWidth(m),
                                           MaskFrameHeight(m), m.WR, m.WB, corner);
  CopyFromSourceWhereKey(dst, src, dstRect, srcRect, &key, origin);
}

}  // namespace qv::skin
