#include "core/shadow_corners.h"

#include <algorithm>

#include "core/bitmap32.h"
#include "core/pixel_math.h"
#include "core/skin_image_paint.h"

namespace qv::skin {

namespace {

// One border image's state frame: where it lies in its picture and its border widths.
struct CornerSource {
  PixelView Pixels;
  int64_t X = 0, Y = 0;  // the state frame's top-left in Pixels
  int32_t W = 0, H = 0;  // the frame's size
  int32_t WL = 0, WT = 0, WR = 0, WB = 0;
  bool Valid = false;
};

CornerSource SourceOf(const TacSkinTables& Tables, const TsMaskData* Image, int32_t State) {
  CornerSource c;
  if (!Image) return c;
  TsMaskData m = *Image;
  c.Pixels = SkinImagePixels(Tables, m);
  if (!c.Pixels.Valid()) return c;
  if (m.ImageCount == 0 && m.Bmp) {
    // A picture of its own without frame count: three states of the mask-over-image kind.
    m.MaskType = 1;
    m.ImageCount = 3;
    m.R = {0, 0, c.Pixels.Width, c.Pixels.Height};
  }
  if (m.ImageCount <= 0 || m.MaskType < 0) return c;
  const PixRect frame = StateFrameRect(m, State);
  c.W = frame.Width();
  c.H = frame.Height();
  if (c.W <= 0 || c.H <= 0) return c;
  c.X = frame.Left;
  c.Y = frame.Top;
  c.WL = std::clamp<int32_t>(m.WL, 0, c.W);
  c.WR = std::clamp<int32_t>(m.WR, 0, c.W);
  c.WT = std::clamp<int32_t>(m.WT, 0, c.H);
  c.WB = std::clamp<int32_t>(m.WB, 0, c.H);
  c.Valid = true;
  return c;
}

// A W x H block of the source at (SX, SY) into the template at (DX, DY), only over holes.
void CopyCorner(const PixelView& Template, const CornerSource& c, int64_t DX, int64_t DY, int64_t SX, int64_t SY,
                int32_t W, int32_t H) {
  if (W <= 0 || H <= 0) return;
  const PixRect dr{Clamp32(DX), Clamp32(DY), Clamp32(DX + W), Clamp32(DY + H)};
  const PixRect sr{Clamp32(SX), Clamp32(SY), Clamp32(SX + W), Clamp32(SY + H)};
  CopyFromSourceWhereKey(Template, c.Pixels, dr, sr, nullptr, PixPoint{0, 0});
}

}  // namespace

void CopyFrameCornersIntoShadow(const PixelView& Template, const PixRect& Frame, const TacSkinTables& Tables,
                                const TsMaskData* Top, int32_t TopLimit, const TsMaskData* Bottom, int32_t State) {
  if (!Template.Valid()) return;
  const CornerSource top = SourceOf(Tables, Top, State);
  if (top.Valid) {
    const int32_t limit = TopLimit > 0 ? TopLimit : INT32_MAX;
    const int32_t h = std::min(top.WT, limit);
    const int32_t wl = std::min(top.WL, limit), wr = std::min(top.WR, limit);
    CopyCorner(Template, top, Frame.Left, Frame.Top, top.X, top.Y, wl, h);
    CopyCorner(Template, top, int64_t(Frame.Right) - wr, Frame.Top, top.X + top.W - wr, top.Y, wr, h);
  }
  const CornerSource bottom = SourceOf(Tables, Bottom, State);
  if (bottom.Valid) {
    const int64_t dy = int64_t(Frame.Bottom) - bottom.WB, sy = bottom.Y + bottom.H - bottom.WB;
    CopyCorner(Template, bottom, Frame.Left, dy, bottom.X, sy, bottom.WL, bottom.WB);
    CopyCorner(Template, bottom, int64_t(Frame.Right) - bottom.WR, dy, bottom.X + bottom.W - bottom.WR, sy, bottom.WR,
               bottom.WB);
  }
}

}  // namespace qv::skin
