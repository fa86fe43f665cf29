/*
 * Blurs 8-bit masks and blends glow or text colour into 32-bit pixels. BlurPlane builds one kernel
 * and runs it in place over the rows, then over the columns of that result, through a shared line
 * buffer. The two Lay functions read a finished mask or text picture and write clipped pixels
 * straight into the target.
 */
#include "core/text_glow.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv::skin {

GaussianKernel MakeGaussianKernel(int32_t size) {
  const double s = size < 1 ? 1.0 : double(size);
  GaussianKernel k;
  double sum = 0;
  std::array<double, 201> w{};
  for (int i = -100; i <= 100; ++i) {
    w[size_t(i + 100)] = std::exp(-((i / s) * (i / s)) / 2);
    sum += w[size_t(i + 100)];
  }
  for (double& v : w) v /= sum;
  int r = 100;
  double tail = 0;
  // Both weights at distance r are added before r drops, so the last pair added lies outside the
  // radius. For size 1 the pair at 4 adds about 0.0003 and the pair at 3 about 0.009, which passes
  // 1/510 and leaves a radius of 2.
  while (tail < 1.0 / 510 && r > 1) {
    tail += 2 * w[size_t(r + 100)];
    --r;
  }
  // The weights that are kept are scaled to sum to 1 again; without this the cut tail would darken
  // flat areas.
  double inner = 0;
  for (int i = -r; i <= r; ++i) inner += w[size_t(i + 100)];
  k.Radius = r;
  for (int i = -r; i <= r; ++i) k.W[size_t(i + 100)] = float(w[size_t(i + 100)] / inner);
  return k;
}

namespace {

// Results go to buf first, because later positions still read the unblurred neighbours. count must
// be at least 1, which BlurPlane's Valid test ensures.
void BlurLine(uint8_t* first, ptrdiff_t step, int32_t count, const GaussianKernel& k, std::vector<uint8_t>& buf) {
  buf.resize(size_t(count));
  const int32_t last = count - 1;
  for (int32_t j = 0; j < count; ++j) {
    double acc = 0;
    for (int32_t i = -k.Radius; i <= k.Radius; ++i) {
      const int32_t src = std::clamp(j - i, 0, last);
      acc += double(k.W[size_t(i + 100)]) * first[src * step];
    }
    // The single-precision weights may sum a hair below 1: a flat 255 must stay 255.
    buf[size_t(j)] = uint8_t(std::clamp(int32_t(acc + 1e-3), 0, 255));
  }
  for (int32_t j = 0; j < count; ++j) first[j * step] = buf[size_t(j)];
}

}  // namespace

void BlurPlane(const BytePlane& plane, int32_t size) {
  if (!plane.Valid()) return;
  const GaussianKernel k = MakeGaussianKernel(size);
  std::vector<uint8_t> buf;
  for (int32_t y = 0; y < plane.Height; ++y) BlurLine(plane.Row(y), 1, plane.Width, k, buf);
  for (int32_t x = 0; x < plane.Width; ++x) BlurLine(plane.FirstRow + x, plane.RowStep, plane.Height, k, buf);
}

void LayGlowThroughMask(const PixelView& dst, int32_t x, int32_t y, const BytePlane& mask, uint32_t glowColor) {
  if (!dst.Valid() || !mask.Valid()) return;
  // The colour has red lowest, the pixel blue lowest; unpacking in reverse lets index c mean the
  // same channel in both.
  const int32_t g[3] = {int32_t((glowColor >> 16) & 0xFF), int32_t((glowColor >> 8) & 0xFF), int32_t(glowColor & 0xFF)};
  for (int32_t my = 0; my < mask.Height; ++my) {
    // The sum is taken in 64 bits so that a far-off position cannot overflow before the clip test.
    const int64_t dy = int64_t(y) + my;
    if (dy < 0 || dy >= dst.Height) continue;
    const uint8_t* row = mask.Row(my);
    for (int32_t mx = 0; mx < mask.Width; ++mx) {
      const int32_t m = row[mx];
      const int64_t dx = int64_t(x) + mx;
      if (m == 255 || dx < 0 || dx >= dst.Width) continue;
      const uint32_t p = dst.At(int32_t(dx), int32_t(dy));
      // Pixel order: blue byte 0, green 1, red 2, alpha 3.
      const int32_t d[3] = {int32_t(p & 0xFF), int32_t((p >> 8) & 0xFF), int32_t((p >> 16) & 0xFF)};
      uint32_t out = 0;
      // With glow 200, pixel 100 and m 51 this gives 200 - 100 * 51 / 255 = 180.
      for (int c = 0; c < 3; ++c) out |= uint32_t(g[c] + (d[c] - g[c]) * m / 255) << (8 * c);
      const int32_t a = int32_t(p >> 24);
      out |= uint32_t(a + (255 - m) * (255 - a) / 255) << 24;
      dst.Set(int32_t(dx), int32_t(dy), out);
    }
  }
}

void LayTextColor(const PixelView& dst, int32_t x, int32_t y, const PixelView& text, uint32_t color, bool strong) {
  if (!dst.Valid() || !text.Valid()) return;
  const int32_t k[3] = {int32_t((color >> 16) & 0xFF), int32_t((color >> 8) & 0xFF), int32_t(color & 0xFF)};
  for (int32_t ty = 0; ty < text.Height; ++ty) {
    const int64_t dy = int64_t(y) + ty;
    if (dy < 0 || dy >= dst.Height) continue;
    for (int32_t tx = 0; tx < text.Width; ++tx) {
      const int64_t dx = int64_t(x) + tx;
      if (dx < 0 || dx >= dst.Width) continue;
      const uint32_t t = text.At(tx, ty);
      if ((t & 0xFFFFFF) == 0xFFFFFF) continue;
      const uint32_t p = dst.At(int32_t(dx), int32_t(dy));
      uint32_t out = 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        const int32_t d = int32_t((p >> (8 * c)) & 0xFF);
        const int32_t tc = int32_t((t >> (8 * c)) & 0xFF);
        // The product may be negative, but t is at most 255, so adding k * 256 keeps the sum at 0
        // or above. Black text (t = 0) gives exactly k.
        const int32_t prod = strong ? (d - k[c]) * tc : (d - k[c]) * tc / 2;
        out |= uint32_t(((prod + k[c] * 256) >> 8) & 0xFF) << (8 * c);
      }
      dst.Set(int32_t(dx), int32_t(dy), out);
    }
  }
}

}  // namespace qv::skin
