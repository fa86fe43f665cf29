// The per-frame blends (constant-alpha fade, cross-fade, per-pixel alpha drawing) against a
// memcpy of the same destination bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/bitmap32.h"

namespace {

// Pixels in one block without row padding, which is why View gives a row as w * 4 bytes. The view
// borrows px, so the Buf must outlive it.
struct Buf {
  std::vector<uint32_t> px;
  int w, h;
  Buf(int w_, int h_, uint32_t seed) : px(size_t(w_) * h_), w(w_), h(h_) {
    // The sequence wraps at 32 bits and depends on the seed alone: runs repeat exactly, and
    // different seeds give source and destination different pixels.
    uint32_t s = seed;
    for (auto& v : px) v = (s = s * 1664525u + 1013904223u);
  }
  qv::skin::PixelView View() { return {reinterpret_cast<uint8_t*>(px.data()), ptrdiff_t(w) * 4, w, h}; }
};

// Indexed by the benchmark's argument. One buffer takes 16 KiB, 480,000 bytes or 5 MiB.
const int kSizes[][2] = {{64, 64}, {400, 300}, {1280, 1024}};

// Counts destination bytes only, however many sources are read, so the rates compare directly with
// the memcpy. The product is formed in 64 bits: 1000 rounds at 1280 by 1024 make 5,242,880,000
// bytes, too many for 32.
void Bytes(benchmark::State& st, int w, int h) {
  st.SetBytesProcessed(int64_t(st.iterations()) * w * h * 4);
}

void BM_Memcpy(benchmark::State& st) {
  const int w = kSizes[st.range(0)][0], h = kSizes[st.range(0)][1];
  Buf a(w, h, 1), d(w, h, 2);
  for (auto _ : st) {
    std::memcpy(d.px.data(), a.px.data(), d.px.size() * 4);
    // Together with the clobber below, this makes the copied bytes count as used; otherwise the
    // compiler could drop the copy.
    benchmark::DoNotOptimize(d.px.data());
    benchmark::ClobberMemory();
  }
  Bytes(st, w, h);
}

void BM_FadeConstantAlpha(benchmark::State& st) {  // BlendBitmapsEqualSize (fade timers)
  const int w = kSizes[st.range(0)][0], h = kSizes[st.range(0)][1];
  Buf a(w, h, 1), d(w, h, 2);
  for (auto _ : st) {
    qv::skin::BlendBitmapsEqualSize(d.View(), a.View(), 100);
    benchmark::DoNotOptimize(d.px.data());
  }
  Bytes(st, w, h);
}

void BM_CrossFade(benchmark::State& st) {  // CrossFadeBitmaps (form animations)
  const int w = kSizes[st.range(0)][0], h = kSizes[st.range(0)][1];
  Buf a(w, h, 1), b(w, h, 3), d(w, h, 2);
  for (auto _ : st) {
    qv::skin::CrossFadeBitmaps(d.View(), a.View(), b.View(), nullptr, 100);
    benchmark::DoNotOptimize(d.px.data());
  }
  Bytes(st, w, h);
}

void BM_DrawAlphaBitmap(benchmark::State& st) {  // per-pixel alpha
  const int w = kSizes[st.range(0)][0], h = kSizes[st.range(0)][1];
  Buf a(w, h, 1), d(w, h, 2);
  // One rectangle covering the whole picture serves as both source and destination, so nothing is
  // clipped or shifted.
  const qv::skin::PixRect r{0, 0, w, h};
  for (auto _ : st) {
    qv::skin::DrawAlphaBitmap(r, r, d.View(), a.View(), qv::skin::TacBgSource{}, false);
    benchmark::DoNotOptimize(d.px.data());
  }
  Bytes(st, w, h);
}

void BM_DrawBitmap32(benchmark::State& st) {  // the general painter, plain case
  const int w = kSizes[st.range(0)][0], h = kSizes[st.range(0)][1];
  Buf a(w, h, 1), d(w, h, 2);
  const qv::skin::PixRect r{0, 0, w, h};
  for (auto _ : st) {
    qv::skin::DrawBitmap32(r, r, d.View(), a.View(), qv::skin::TacBgSource{}, false, qv::skin::kClNone, 0, false);
    benchmark::DoNotOptimize(d.px.data());
  }
  Bytes(st, w, h);
}

// DenseRange includes both ends, so 0 to 2 covers kSizes; another size needs a higher upper end in
// each line.
BENCHMARK(BM_Memcpy)->DenseRange(0, 2);
BENCHMARK(BM_FadeConstantAlpha)->DenseRange(0, 2);
BENCHMARK(BM_CrossFade)->DenseRange(0, 2);
BENCHMARK(BM_DrawAlphaBitmap)->DenseRange(0, 2);
BENCHMARK(BM_DrawBitmap32)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
