/*
 * Scales a picture in two passes driven by precomputed tables. ResampleContributions lists, for
 * each destination position, the source indexes and 16.16 weights that make it up. HorizontalPass
 * applies the first table to every source row and fills an intermediate picture, and VerticalPass
 * applies the second table to the rows of that picture. Both passes sum in 32-bit integers and
 * turn the sums into bytes through Sample.
 */
#include "core/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "rtl/exceptions.h"
#include "rtl/integer_math.h"
#include "core/pixel_math.h"

namespace qv::skin {

float ResampleFilterRadius(int32_t filter) {
  switch (filter) {
    // Slightly over 0.5 because the radius tests are strict: a distance of exactly 0.5 must still
    // reach the box formula, which gives 0 between 0.5 and 0.51.
    case rfBox: return 0.51f;
    case rfTriangle: return 1.0f;
    case rfCubic: return 1.0f;
    case rfBell: return 1.5f;
    case rfBSpline: return 2.0f;
    case rfSinc: return 3.0f;
    case rfMitchell: return 2.0f;
    default: return 0.0f;
  }
}

float ResampleFilterWeight(int32_t filter, float x) {
  if (x < 0) x = -x;
  // Written as a negation so that NaN also ends here. An unknown filter has radius 0 and so weighs
  // 0 everywhere.
  if (!(x < ResampleFilterRadius(filter))) return 0.0f;
  switch (filter) {
    case rfBox: return x <= 0.5f ? 1.0f : 0.0f;
    case rfTriangle: return 1.0f - x;
    case rfCubic: return x * x * (2 * x - 3) + 1;
    case rfBell: return x < 0.5f ? 0.75f - x * x : 0.5f * (x - 1.5f) * (x - 1.5f);
    case rfBSpline:
      if (x < 1) return x * x * (x / 2 - 1) + 2.0f / 3.0f;
      return (2 - x) * (2 - x) * (2 - x) / 6;
    case rfSinc: {
      // The formula below would divide 0 by 0 here; 1 is its limit.
      if (x == 0) return 1.0f;
      const double pi = 3.14159265358979323846, xd = x;
      return float(std::sin(pi * xd) * std::sin(xd) / (pi * xd * xd));
    }
    case rfMitchell:
      if (x < 1) return x * x * (7.0f / 6.0f * x - 2) + 8.0f / 9.0f;
      return x * x * (-7.0f / 18.0f * x + 2) - 10.0f / 3.0f * x + 16.0f / 9.0f;
    default: return 0.0f;
  }
}

std::vector<ResampleContribution> ResampleContributions(int32_t n, int32_t m, int32_t filter) {
  std::vector<ResampleContribution> table;
  if (n <= 0 || m <= 0 || filter < rfBox || filter > rfMitchell) return table;
  table.resize(size_t(n));
  const float radius = ResampleFilterRadius(filter);
  // Shrinking stretches the kernel over more source samples and scales the weights down to match.
  // From 4 samples to 2 with the triangle, s is 0.5 and e is 2; position 1 has centre 2 and takes
  // samples 1, 2 and 3 with weights 16384, 32768 and 16384, together 65536.
  const float s = n < m ? float(n) / float(m) : 1.0f;
  const float e = radius / s;
  for (int32_t i = 0; i < n; ++i) {
    ResampleContribution& c = table[size_t(i)];
    const float centre = float(m) * float(i) / float(n);
    const int64_t j0 = int64_t(std::floor(centre - e)), j1 = int64_t(std::ceil(centre + e));
    for (int64_t j = j0; j <= j1; ++j) {
      const float signedDist = (centre - float(j)) * s;
      const float x = std::fabs(signedDist);
      if (!(x < radius)) continue;
      float w = ResampleFilterWeight(filter, x);
      // Keeps just one of two samples lying exactly on the box's edges. From 4 to 2, position 1
      // would otherwise take samples 1, 2 and 3 at half weight each, a sum of 1.5 instead of 1.
      if (filter == rfBox && signedDist == -0.5f) w = 0;
      if (w == 0) continue;
      // Mirrors positions outside the source: on the left the edge sample is not repeated (-1
      // gives 1), on the right it is (with m = 4, 4 gives 3). An index may thus occur twice in a
      // list; its weights simply add up.
      int64_t k = j < 0 ? -j : j >= m ? 2 * int64_t(m) - 1 - j : j;
      k = std::clamp<int64_t>(k, 0, m - 1);  // sources narrower than the support
      c.Index.push_back(int32_t(k));
      c.Weight.push_back(RoundHalfEven(double(w) * double(s) * 65536.0));
    }
  }
  return table;
}

namespace {

// Drops the fraction of a 16.16 sum and limits it to a byte. Sinc and Mitchell have negative
// weights, so sums can fall below 0 or pass 255; without the limits 0x1000000 would wrap to 0.
inline uint8_t Sample(int32_t sum) {
  if (sum < 0) return 0;
  if (sum < 0xFF0001) return uint8_t(sum >> 16);
  return 255;
}

template <int BPP>
void HorizontalPass(const ByteImageView& src, const ByteImageView& mid,
                    const std::vector<ResampleContribution>& table) {
  // Flatten the table: byte offsets and weights in one run per destination pixel.
  std::vector<int32_t> start(table.size() + 1), off, wt;
  for (size_t i = 0; i < table.size(); ++i) {
    start[i] = int32_t(off.size());
    for (size_t k = 0; k < table[i].Index.size(); ++k) {
      off.push_back(table[i].Index[k] * BPP);
      wt.push_back(table[i].Weight[k]);
    }
  }
  // Closes the last run, so that start[x + 1] exists for the last pixel too. Lists of 2 and 3
  // entries give 0, 2, 5.
  start[table.size()] = int32_t(off.size());
  const int32_t w = mid.Width;
  for (int32_t y = 0; y < src.Height; ++y) {
    const uint8_t* s = src.Row(y);
    uint8_t* d = mid.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      int32_t acc[BPP] = {};
      for (int32_t k = start[x]; k < start[x + 1]; ++k) {
        const uint8_t* p = s + off[k];
        const int32_t q = wt[k];
        for (int c = 0; c < BPP; ++c) acc[c] += q * p[c];
      }
      for (int c = 0; c < BPP; ++c) d[x * BPP + c] = Sample(acc[c]);
    }
  }
}

// acc[i] += q * src[i] over a row: the inner loop of the vertical pass. With AVX2 (chosen at
// run time) the compiler uses eight 32-bit lanes and a real 32-bit multiply.
void AccumulatePlain(int32_t* __restrict a, const uint8_t* __restrict s, size_t n, int32_t q) {
  for (size_t i = 0; i < n; ++i) a[i] += q * s[i];
}
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) void AccumulateAvx2(int32_t* __restrict a, const uint8_t* __restrict s, size_t n,
                                                    int32_t q) {
  for (size_t i = 0; i < n; ++i) a[i] += q * s[i];
}
void Accumulate(int32_t* a, const uint8_t* s, size_t n, int32_t q) {
  // The processor is asked on the first call only.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2)
    AccumulateAvx2(a, s, n, q);
  else
    AccumulatePlain(a, s, n, q);
}
#else
void Accumulate(int32_t* a, const uint8_t* s, size_t n, int32_t q) { AccumulatePlain(a, s, n, q); }
#endif

// The vertical pass walks destination rows and adds whole source rows, which gives the
// same sums as filtering column by column.
void VerticalPass(const ByteImageView& mid, const ByteImageView& dst,
                  const std::vector<ResampleContribution>& table) {
  const size_t bytes = size_t(dst.Width) * size_t(dst.BytesPerPixel);
  std::vector<int32_t> acc(bytes);
  for (int32_t y = 0; y < dst.Height; ++y) {
    const ResampleContribution& c = table[size_t(y)];
    // The sums are reused from row to row and must start at 0 for each.
    std::fill(acc.begin(), acc.end(), 0);
    for (size_t k = 0; k < c.Index.size(); ++k) Accumulate(acc.data(), mid.Row(c.Index[k]), bytes, c.Weight[k]);
    uint8_t* d = dst.Row(y);
    for (size_t i = 0; i < bytes; ++i) d[i] = Sample(acc[i]);
  }
}

}  // namespace

void ResampleBitmap(const ByteImageView& src, const ByteImageView& dst, int32_t filter) {
  // The order of these checks matters: a destination of height 0 returns quietly even for a source
  // that is too small, while one of width 0 still raises.
  if (dst.Height == 0) return;
  if (!src.Valid() || src.Width < 2 || src.Height < 2) throw Exception("Source bitmap is too small");
  if (dst.Width == 0) return;
  if (!dst.Valid() || dst.BytesPerPixel != src.BytesPerPixel || filter < rfBox || filter > rfMitchell)
    return;
  const size_t rowBytes = size_t(dst.Width) * size_t(dst.BytesPerPixel);
  if (dst.Width == src.Width && dst.Height == src.Height) {
    // With equal sizes the filter is not applied. An equal first row is taken to mean the picture
    // is already in place.
    if (dst.FirstRow != src.FirstRow)
      for (int32_t y = 0; y < src.Height; ++y) std::memmove(dst.Row(y), src.Row(y), rowBytes);
    return;
  }
  const int32_t bpp = src.BytesPerPixel;
  // New width, old height, rows without padding: 100 x 50 to 40 x 20 at 3 bytes a pixel needs 120
  // * 50 = 6000 bytes. The source is no longer read once the destination is being written.
  std::vector<uint8_t> midBytes(rowBytes * size_t(src.Height));
  const ByteImageView mid{midBytes.data(), ptrdiff_t(rowBytes), dst.Width, src.Height, bpp};
  const auto across = ResampleContributions(dst.Width, src.Width, filter);
  // Valid() admits only 3 and 4 bytes a pixel, so the other branch means 3.
  if (bpp == 4)
    HorizontalPass<4>(src, mid, across);
  else
    HorizontalPass<3>(src, mid, across);
  const auto down = ResampleContributions(dst.Height, src.Height, filter);
  VerticalPass(mid, dst, down);
}

}  // namespace qv::skin
