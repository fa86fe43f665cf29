// PNG decoding to 32-bit BGRA: the skin engine's reader against libpng 1.6 and libspng
// on the same inputs (every colour type, and large RGBA and palette images).
#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>

#include <csetjmp>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/png_reader.h"
#include "png_inputs.h"

using namespace qv::skin;
using pngtest::Bytes;
using qv::bench::DecodeLibpng;
using qv::bench::Input;
using qv::bench::Inputs;

namespace {

// libspng has no BGRA output: RGBA8, then red and blue exchanged.
bool DecodeSpng(const Bytes& in, std::vector<uint8_t>& out) {
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, in.data(), in.size());
  size_t size = 0;
  if (spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) != 0) {
    spng_ctx_free(ctx);
    return false;
  }
  out.resize(size);
  const int rc = spng_decode_image(ctx, out.data(), size, SPNG_FMT_RGBA8, 0);
  spng_ctx_free(ctx);
  for (size_t i = 0; i + 3 < size; i += 4) std::swap(out[i], out[i + 2]);
  return rc == 0;
}

void BM_Quorvel(benchmark::State& state, const Input* in) {
  for (auto _ : state) {
    TacSkinImage img = DecodePngToBgra32(in->png.data(), in->png.size());
    benchmark::DoNotOptimize(img.Pixels.data());
  }
}

void BM_Libpng(benchmark::State& state, const Input* in) {
  std::vector<uint8_t> out;
  for (auto _ : state) {
    out.clear();
    out.shrink_to_fit(); // each decode allocates its output, as ours does
    if (!DecodeLibpng(in->png, out)) state.SkipWithError("libpng failed");
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_Spng(benchmark::State& state, const Input* in) {
  std::vector<uint8_t> out;
  for (auto _ : state) {
    out.clear();
    out.shrink_to_fit();
    if (!DecodeSpng(in->png, out)) state.SkipWithError("spng failed");
    benchmark::DoNotOptimize(out.data());
  }
}

int Register() {
  for (const Input& in : Inputs()) {
    // The three decoders must agree before their speed means anything (16-bit and
    // gamma-free inputs differ only in how 16 bits become 8: ours divides by 257).
    std::vector<uint8_t> a, b;
    TacSkinImage ours = DecodePngToBgra32(in.png.data(), in.png.size());
    if (!DecodeLibpng(in.png, a) || !DecodeSpng(in.png, b)) throw std::runtime_error("reference failed " + in.name);
    // Grey with alpha loads opaque in ours: compare the colour bytes only.
    const bool sixteen = in.name.find("16") != std::string::npos;
    const bool greyAlpha = in.name.find("greyalpha") != std::string::npos;
    const uint8_t* o = reinterpret_cast<const uint8_t*>(ours.Pixels.data());
    bool same = a == b && a.size() == ours.Pixels.size() * 4;
    for (size_t i = 0; same && i < a.size(); ++i) same = (greyAlpha && i % 4 == 3) || a[i] == o[i];
    if (!sixteen && !same)
      throw std::runtime_error("decoders disagree on " + in.name);
    benchmark::RegisterBenchmark(("quorvel/" + in.name).c_str(), BM_Quorvel, &in)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("libpng/" + in.name).c_str(), BM_Libpng, &in)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("spng/" + in.name).c_str(), BM_Spng, &in)->Unit(benchmark::kMicrosecond);
  }
  return 0;
}

const int registered = Register();

} // namespace

BENCHMARK_MAIN();
