// Separable resampling of 24- and 32-bit pictures with seven filters: every row to the new
// width into an intermediate picture, then every column to the new height.
#pragma once
#include <cstdint>
#include <vector>

#include "core/pixel_view.h"

namespace qv::skin {

// A picture of 3 or 4 bytes a pixel (blue, green, red[, alpha]) addressed by first row and
// signed row step.
struct ByteImageView {
  uint8_t* FirstRow = nullptr;
  ptrdiff_t RowStep = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t BytesPerPixel = 4;

  static ByteImageView Of(const PixelView& v) { return {v.FirstRow, v.RowStep, v.Width, v.Height, 4}; }
  bool Valid() const {
    if (!FirstRow || Width <= 0 || Height <= 0 || (BytesPerPixel != 3 && BytesPerPixel != 4)) return false;
    const ptrdiff_t step = RowStep < 0 ? -RowStep : RowStep;
    return Height == 1 || step >= static_cast<ptrdiff_t>(Width) * BytesPerPixel;
  }
  uint8_t* Row(int32_t y) const { return FirstRow + static_cast<ptrdiff_t>(y) * RowStep; }
};

enum ResampleFilter : int32_t {
  rfBox = 0, rfTriangle = 1, rfCubic = 2, rfBell = 3, rfBSpline = 4, rfSinc = 5, rfMitchell = 6,
};

// Support radius and kernel value of a filter at distance x >= 0 (0 beyond the radius).
float ResampleFilterRadius(int32_t filter);
float ResampleFilterWeight(int32_t filter, float x);

// One destination position: pairs of (source index, 16.16 weight).
struct ResampleContribution {
  std::vector<int32_t> Index;
  std::vector<int32_t> Weight;
};
// The contribution table of one pass from `srcSize` samples to `dstSize`. Mirrored indexes
// are limited to the source.
std::vector<ResampleContribution> ResampleContributions(int32_t dstSize, int32_t srcSize, int32_t filter);

// Resamples Src into Dst, which the caller has sized (Dst's width and height are the new
// size) with Src's bytes per pixel. Raises Exception("Source bitmap is too small") for a
// source under 2 x 2. A destination of Src's own size gets a copy. Filters outside 0..6 and
// invalid pictures do nothing.
void ResampleBitmap(const ByteImageView& src, const ByteImageView& dst, int32_t filter);

}  // namespace qv::skin