// The nine-part geometry of a skin image's frame over an area, and the prepared layouts of
// plain frames that repeated paints of one size take instead of cutting the frame into
// pieces again. Used by the skin image painters only (skin_image_paint.cpp,
// skin_image_on_bitmap.cpp). No windows.h.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/bg_source.h"
#include "core/pixel_view.h"
#include "core/skin_image_paint.h"

namespace qv::skin::nine_part {

// One piece of a nine-part frame: the destination block [x0, x1) x [y0, y1) and the source
// piece of pw x ph at (sx, sy) that is stretched or tiled over it.
struct FramePiece {
  int64_t x0, y0, x1, y1;
  int64_t sx, sy;
  int32_t pw, ph;
};

// One axis of a frame laid over an area: the near border band, the middle and the far
// border band, each with where it lands ([d0, d1)) and where it comes from (n from s).
struct FrameBand {
  int64_t d0, d1, s;
  int32_t n;
};

// The column map (or the row map) of a frame `size` long at `from` with border widths
// nearW and farW over [lo, hi); a middle the borders leave no room for is 0 long.
inline void MapFrameAxis(int64_t lo, int64_t hi, int32_t nearW, int32_t farW, int64_t from, int32_t size, FrameBand (&b)[3]) {
  b[0] = {lo, lo + nearW, from, nearW};
  b[1] = {lo + nearW, hi - farW, from + nearW, std::max(size - nearW - farW, 0)};
  b[2] = {hi - farW, hi, from + size - farW, farW};
}

enum FrameCorner { kTopLeft, kBottomLeft, kBottomRight, kTopRight };
enum FrameSide { kLeftSide, kTopSide, kBottomSide, kRightSide };

// Where the nine pieces of a state frame (fw x fh at (fx, fy), border widths w) land over
// an area, worked out once for every painter of the frame: its column map and row map, a
// piece being where a column band crosses a row band. cw x ch is the frame's middle.
struct FrameMap {
  SkinBorderWidths w;
  int64_t fx, fy;
  int32_t fw, fh, cw, ch;
  FrameBand cols[3], rows[3];

  FramePiece At(int col, int row) const {
    return {cols[col].d0, rows[row].d0, cols[col].d1, rows[row].d1, cols[col].s, rows[row].s, cols[col].n,
            rows[row].n};
  }
  FramePiece Corner(int k) const {  // a FrameCorner
    static constexpr int kCol[4] = {0, 0, 2, 2}, kRow[4] = {0, 2, 2, 0};
    return At(kCol[k], kRow[k]);
  }
  FramePiece Side(int k) const {  // a FrameSide
    static constexpr int kCol[4] = {0, 1, 1, 2}, kRow[4] = {1, 0, 2, 1};
    return At(kCol[k], kRow[k]);
  }
  FramePiece Centre() const { return At(1, 1); }
};

inline FrameMap MapFrame(int64_t L, int64_t T, int64_t R, int64_t B, const SkinBorderWidths& w, int64_t fx, int64_t fy,
                  int32_t fw, int32_t fh) {
  FrameMap f{w, fx, fy, fw, fh, 0, 0, {}, {}};
  MapFrameAxis(L, R, w.l, w.r, fx, fw, f.cols);
  MapFrameAxis(T, B, w.t, w.b, fy, fh, f.rows);
  f.cw = f.cols[1].n;
  f.ch = f.rows[1].n;
  return f;
}

// The background's pixels, made opaque, into the n pixels at d whose first is seen from bg at
// (x, y): as many as the background holds from there on. Returns how many; 0 when the
// background has no such row or column.
int64_t PutBackgroundRow(uint32_t* d, int64_t n, const TacBgSource& bg, int64_t x, int64_t y);

// True when a frame of a plain image has pixels of partial or no cover other than exact
// holes: a PNG image with an alpha channel (premultiplied when loaded) instead of fuchsia.
bool FrameTranslucent(const PixelView& src, int64_t fx, int64_t fy, int64_t fw, int64_t fh);
// True when the source rectangle has a colour under alpha 0 (a picture without alpha data),
// which is copied as it is rather than laid over what lies below.
bool HasColourWithoutAlpha(const PixelView& src, PixRect sr);

// The nine-piece picture of a plain frame for one size, kept between paints. Every
// destination row shows one frame row across its whole width (the bands of the sides and
// the centre share their row mapping), so the sides and the centre are prepared once per
// frame row: their pixels put where they land, and the row's spans (copied, laid over,
// left alone). A paint then copies or blends spans; only the corners, which depend on the
// background, are painted every time. Entries are checked against the frame's pixels, so
// a changed or reallocated picture is never painted from a stale entry.
struct PieceLayout {
  enum Op : uint8_t { Skip, Copy, Over };
  struct Span {
    int32_t x, n;
    Op op;
  };
  // Key.
  const uint8_t* first = nullptr;
  ptrdiff_t step = 0;
  int32_t srcW = 0, srcH = 0, fx = 0, fy = 0, fw = 0, fh = 0, W = 0, H = 0;
  SkinBorderWidths w{};
  bool stretch = false, centre = false;
  // Contents.
  std::vector<uint32_t> frame;   // the frame's pixels when the layout was made
  std::vector<uint32_t> pixels;  // fh rows of W pixels
  std::vector<Span> spans;
  std::vector<int32_t> rowSpans;  // fh + 1 offsets into spans
  std::vector<int32_t> rowOf;     // the frame row of every destination row, -1 for none
  // The corners (top-left, bottom-left, bottom-right, top-right), when they are laid over
  // what lies below by rows: their place in the area, size, and pixels with exact holes as 0.
  struct Corner {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool ready = false;
    std::vector<uint32_t> pixels, holes;  // holes: 1 where the frame has an exact hole
  } corners[4];
  bool translucent = false;
  // The paint's steps in destination order: row y's spans, each copied from `pixels` (at
  // src) or laid over the picture in place. Short laid spans (a frame's alpha edges) and the
  // corners' rows are laid over together instead: `batch` holds their source pixels in the
  // order of `sidePlaces` (a pixel each), then of `cornerRows` (when all corners are
  // prepared), which a paint lays over the background's pixels.
  struct Step {
    int32_t x, n, src;
    bool over;
  };
  struct StepRow {
    int32_t y, end;  // the row's steps end at steps[end], its first follows the row before
  };
  struct Place {
    int32_t y, x;
  };
  struct CornerRow {
    int32_t y, x, n;
  };
  std::vector<Step> steps;
  std::vector<StepRow> stepRows;
  std::vector<Place> sidePlaces;     // where each of the batch's side pixels lands
  std::vector<CornerRow> cornerRows;
  std::vector<uint32_t> batch;
  bool cornersBatched = false;
  // The rectangle of the area (x0, y0, x1, y1) whose every pixel a Copy span writes: what
  // lies there before is never seen. Empty when there is none.
  PixRect cover{};
  // Over a background of one colour: every frame row's sides and centre laid over the
  // colour across the whole width (corners left in the colour), then a row of the colour
  // alone for the rows that show no frame row; made for `composedColor` when first asked.
  // A small area keeps its every row instead (H rows, `composedWhole`), which a picture
  // whose rows follow each other takes in one copy.
  // With all corners prepared, their opaque pixels lie in `composed` too; the rest of their
  // rows are runs that show the background as it is (clear pixels) or have their pixels
  // (`cornerOver`, in order) laid over it.
  std::vector<uint32_t> composed;  // fh + 1 rows of W pixels, or H rows
  uint32_t composedColor = 0, composedPixel = 0;  // the colour, and as a pixel
  bool composedWhole = false;
  struct CornerRun {
    int32_t y, x, n;
    bool over;
  };
  std::vector<CornerRun> cornerRuns;
  std::vector<uint32_t> cornerOver;
  uint64_t used = 0;

  bool Matches(const PixelView& src, const FrameMap& f, int32_t W_, int32_t H_, bool stretch_, bool centre_) const {
    return first == src.FirstRow && step == src.RowStep && srcW == src.Width && srcH == src.Height && fx == f.fx &&
           fy == f.fy && fw == f.fw && fh == f.fh && W == W_ && H == H_ && w.l == f.w.l && w.t == f.w.t &&
           w.r == f.w.r && w.b == f.w.b && stretch == stretch_ && centre == centre_;
  }
  void SetKey(const PixelView& src, const FrameMap& f, int32_t W_, int32_t H_, bool stretch_, bool centre_) {
    first = src.FirstRow;
    step = src.RowStep;
    srcW = src.Width;
    srcH = src.Height;
    fx = int32_t(f.fx);
    fy = int32_t(f.fy);
    fw = f.fw;
    fh = f.fh;
    W = W_;
    H = H_;
    w = f.w;
    stretch = stretch_;
    centre = centre_;
  }
  bool FrameUnchanged(const PixelView& src) const;
};

// The layout for a frame and size whose frame is unchanged, else nullptr; a layout that
// `plan` found (and checked) is taken without checking its frame again.
PieceLayout* KeptLayout(const PixelView& src, const FrameMap& f, int32_t W, int32_t H, bool stretch, bool centre,
                        const SkinImageRectPlan* plan);
// Marks a kept layout as used now; the mark is the plan's stamp.
uint64_t MarkLayoutUsed(PieceLayout& e);
// The layout for a frame and size, made when it is met again (nullptr the first time).
const PieceLayout* LayoutFor(const PixelView& src, const FrameMap& f, int32_t W, int32_t H, bool stretch, bool centre,
                             const SkinImageRectPlan* plan);
// Sides and centre of a layout into the picture with its top-left at (L, T), and the
// corners too where they are laid over the background's pixels in full (bg seen from the
// area, fillHoles): true when the corners are painted, else they are left to the caller.
bool PaintLayout(const PieceLayout& e, const PixelView& bmp, int32_t L, int32_t T, const TacBgSource& bg,
                 bool fillHoles);
// The whole area painted as a background of the plain colour `color` (colour order, as
// FillBitmapRect32 takes it) with the layout's sides and centre over it: every row written
// once from the layout's rows composed over the colour. The corners as PaintLayout paints
// them: true when they are painted, else they are left to the caller (over the colour).
bool PaintLayoutOverColour(PieceLayout& e, const PixelView& bmp, int32_t L, int32_t T, const TacBgSource& bg,
                           bool fillHoles, uint32_t color);
// A prepared corner into the picture with the area's top-left at (L, T); false when the
// corner is not prepared.
bool PaintLayoutCorner(const PieceLayout::Corner& c, const PixelView& bmp, int32_t L, int32_t T,
                       const TacBgSource& bg, bool fillHoles);

}  // namespace qv::skin::nine_part
