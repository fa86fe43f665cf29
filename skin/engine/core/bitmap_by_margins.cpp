/*
 * Cuts source and destination into corners, sides and centre and hands each piece to one of two
 * local helpers. The corners go first, unscaled; the sides and the optional centre then fill the
 * spans between them, stretched or tiled. Outer margins place the cuts, inner margins give the
 * sides their thickness. Where an inner margin is smaller than the outer one, the band between
 * side and centre keeps the destination's pixels.
 */
#include "core/bitmap_by_margins.h"

#include <algorithm>

#include "core/pixel_blits.h"
#include "core/pixel_math.h"
#include "core/skin_image_pieces.h"

namespace qv::skin {

using namespace nine_part;

void DrawBitmapByMargins(const PixelView& dst, const PixelView& src, PixRect dr, PixRect sr, PixRect mg,
                         PixRect im, PixRect modes, int32_t centreMode, bool drawCentre) {
  if (!dst.Valid() || !src.Valid()) return;
  mg = {std::max(mg.Left, 0), std::max(mg.Top, 0), std::max(mg.Right, 0), std::max(mg.Bottom, 0)};
  // Capping the inner margins by the outer ones keeps a side from reaching into the centre.
  const int32_t dl = std::max(std::min(mg.Left, im.Left), 0), dt = std::max(std::min(mg.Top, im.Top), 0);
  const int32_t drr = std::max(std::min(mg.Right, im.Right), 0), db = std::max(std::min(mg.Bottom, im.Bottom), 0);
  // Edges are 64-bit so that sums with margins cannot overflow; Clamp32 narrows them just before
  // drawing.
  const int64_t DL = dr.Left, DT = dr.Top, DR = dr.Right, DB = dr.Bottom;
  const int64_t SL = sr.Left, ST = sr.Top, SR = sr.Right, SB = sr.Bottom;
  auto copy = [&](int64_t dx, int64_t dy, int64_t w, int64_t h, int64_t sx, int64_t sy) {
    if (w <= 0 || h <= 0) return;
    CopyPixels(dst, Clamp32(dx), Clamp32(dy), src, Clamp32(sx), Clamp32(sy), Clamp32(w), Clamp32(h));
  };
  // Corners, each an L shape.
  copy(DL, DT, mg.Left, dt, SL, ST);
  // With outer margins 10 and inner 4, the corner is 10 x 4 plus this leg, 4 wide and 6 high;
  // equal margins need no leg.
  if (dt != mg.Top) copy(DL, DT + dt, dl, mg.Top - dt, SL, ST + dt);
  copy(DL, DB - db, mg.Left, db, SL, SB - db);
  if (db != mg.Bottom) copy(DL, DB - mg.Bottom, dl, mg.Bottom - db, SL, SB - mg.Bottom);
  copy(DR - mg.Right, DT, mg.Right, dt, SR - mg.Right, ST);
  if (dt != mg.Top) copy(DR - drr, DT + dt, drr, mg.Top - dt, SR - drr, ST + dt);
  copy(DR - mg.Right, DB - db, mg.Right, db, SR - mg.Right, SB - db);
  if (db != mg.Bottom) copy(DR - drr, DB - mg.Bottom, drr, mg.Bottom - db, SR - drr, SB - mg.Bottom);
  // Margins that use up the source leave 0 here, and part() then skips the sides and centre
  // needing that span.
  const int64_t cw = std::max<int64_t>(0, (SR - SL) - mg.Left - mg.Right);
  const int64_t ch = std::max<int64_t>(0, (SB - ST) - mg.Top - mg.Bottom);
  auto part = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t sx, int64_t sy, int64_t pw, int64_t ph,
                  int32_t mode) {
    if (pw <= 0 || ph <= 0 || x1 <= x0 || y1 <= y0) return;
    if (mode == 1) {
      StretchPixels(dst, {Clamp32(x0), Clamp32(y0), Clamp32(x1), Clamp32(y1)}, src,
                    {Clamp32(sx), Clamp32(sy), Clamp32(sx + pw), Clamp32(sy + ph)});
    } else {
      Tile(x0, y0, x1, y1, Clamp32(sx), Clamp32(sy), Clamp32(pw), Clamp32(ph),
           [&](int64_t dx, int64_t dy, int64_t w, int64_t h, int32_t px, int32_t py) { copy(dx, dy, w, h, px, py); });
    }
  };
  part(DL, DT + mg.Top, DL + dl, DB - mg.Bottom, SL, ST + mg.Top, dl, ch, modes.Left);
  part(DL + mg.Left, DT, DR - mg.Right, DT + dt, SL + mg.Left, ST, cw, dt, modes.Top);
  part(DR - drr, DT + mg.Top, DR, DB - mg.Bottom, SR - drr, ST + mg.Top, drr, ch, modes.Right);
  part(DL + mg.Left, DB - db, DR - mg.Right, DB, SL + mg.Left, SB - db, cw, db, modes.Bottom);
  if (drawCentre)
    part(DL + mg.Left, DT + mg.Top, DR - mg.Right, DB - mg.Bottom, SL + mg.Left, ST + mg.Top, cw, ch, centreMode);
}

}  // namespace qv::skin
