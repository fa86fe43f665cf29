// Resampling of 32-bit pictures with each of the seven filters, against stb_image_resize for
// the same sizes (its nearest filter where it has no equal one).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#include "core/resample.h"

namespace {

struct Size { int sw, sh, dw, dh; };
// In order: a reduction by 3.2, an enlargement by 4 and a reduction by 4 on each side.
const Size kSizes[] = {{1024, 768, 320, 240}, {128, 128, 512, 512}, {64, 64, 16, 16}};

std::vector<uint8_t> Picture(int w, int h) {
  std::vector<uint8_t> p(size_t(w) * h * 4);
  uint32_t s = 12345;
  // Keeps the top byte of each step, since the low bits of such a generator repeat after short
  // periods.
  for (auto& b : p) b = uint8_t((s = s * 1103515245u + 12345u) >> 24);
  return p;
}

// stb's closest filter to ours.
stbir_filter StbFilter(int f) {
  // Several of our filters share one of stb's: cubic and sinc both run Catmull-Rom, so their stb
  // times measure the same work.
  switch (f) {
    case qv::skin::rfBox: return STBIR_FILTER_BOX;
    case qv::skin::rfTriangle: return STBIR_FILTER_TRIANGLE;
    case qv::skin::rfCubic: return STBIR_FILTER_CATMULLROM;
    case qv::skin::rfBell: return STBIR_FILTER_CUBICBSPLINE;
    case qv::skin::rfBSpline: return STBIR_FILTER_CUBICBSPLINE;
    case qv::skin::rfSinc: return STBIR_FILTER_CATMULLROM;
    default: return STBIR_FILTER_MITCHELL;
  }
}

void BM_Quorvel(benchmark::State& st) {
  const int f = int(st.range(0));
  const Size z = kSizes[st.range(1)];
  auto src = Picture(z.sw, z.sh);
  std::vector<uint8_t> dst(size_t(z.dw) * z.dh * 4);
  // The views borrow the two vectors; rows are packed, four bytes to a pixel.
  const qv::skin::ByteImageView s{src.data(), z.sw * 4, z.sw, z.sh, 4}, d{dst.data(), z.dw * 4, z.dw, z.dh, 4};
  for (auto _ : st) {
    qv::skin::ResampleBitmap(s, d, f);
    benchmark::DoNotOptimize(dst.data());
  }
  // Items are destination pixels, 76,800 a round for 320 by 240, so rates are best compared within
  // one size.
  st.SetItemsProcessed(int64_t(st.iterations()) * z.dw * z.dh);
}

void BM_Stb(benchmark::State& st) {
  const int f = int(st.range(0));
  const Size z = kSizes[st.range(1)];
  auto src = Picture(z.sw, z.sh);
  std::vector<uint8_t> dst(size_t(z.dw) * z.dh * 4);
  for (auto _ : st) {
    // Without an alpha channel and in linear colour space, stb filters the four channels alike,
    // with no alpha weighting or gamma conversion.
    stbir_resize_uint8_generic(src.data(), z.sw, z.sh, z.sw * 4, dst.data(), z.dw, z.dh, z.dw * 4, 4,
                               STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_REFLECT, StbFilter(f),
                               STBIR_COLORSPACE_LINEAR, nullptr);
    benchmark::DoNotOptimize(dst.data());
  }
  st.SetItemsProcessed(int64_t(st.iterations()) * z.dw * z.dh);
}

// Arguments: filter 0..6, size index 0..2.
void Args(benchmark::internal::Benchmark* b) {
  // Gives 21 pairs, the filter changing fastest, so that the filters for one size stand together.
  // The bound 3 must match the length of kSizes.
  for (int s = 0; s < 3; ++s)
    for (int f = 0; f <= 6; ++f) b->Args({f, s});
}
BENCHMARK(BM_Quorvel)->Apply(Args);
BENCHMARK(BM_Stb)->Apply(Args);

}  // namespace

BENCHMARK_MAIN();
