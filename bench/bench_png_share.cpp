// Where a PNG decode's time goes, without a profiler: zlib's inflate is wrapped by this
// program (the decoders reach it through the dynamic linker: libpng from its library, ours
// from the platform layer), so each decode's time inside inflate is read with the processor's
// time-stamp counter beside the decode's whole time. For each image class of bench_png:
// libpng's total and the inflate inside it, ours and the inflate inside ours, decoded in
// turn, the median of each over the rounds (the ratio and the shares as the medians of each
// round's, so that a busy machine's slow stretches fall on both sides of a pair). libpng's
// time over the inflate time is the best ratio a reader that spends the same inflate could
// reach; libpng's time over our inflate time, the best ours could.
//   build-bench/bench/bench_png_share [rounds] [class ...]
#include <dlfcn.h>
#include <x86intrin.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/png_reader.h"
#include "png_inputs.h"

namespace {

uint64_t g_inflateTicks = 0;  // time-stamp ticks spent inside inflate since the last reset

using InflateFn = int (*)(z_streamp, int);

InflateFn RealInflate() {
  static const InflateFn real = reinterpret_cast<InflateFn>(dlsym(RTLD_NEXT, "inflate"));
  return real;
}

struct Sample {
  uint64_t total = 0, inflate = 0;
};

template <class Decode>
Sample Time(Decode decode) {
  g_inflateTicks = 0;
  const uint64_t start = __rdtsc();
  decode();
  return {__rdtsc() - start, g_inflateTicks};
}

template <class T>
T Median(std::vector<T> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace

// The one inflate of the program: zlib's, timed.
extern "C" int inflate(z_streamp strm, int flush) {
  const InflateFn real = RealInflate();
  const uint64_t start = __rdtsc();
  const int rc = real(strm, flush);
  g_inflateTicks += __rdtsc() - start;
  return rc;
}

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 201;
  std::vector<std::string> wanted(argv + std::min(argc, 2), argv + argc);
  if (!RealInflate()) {
    std::fprintf(stderr, "zlib's inflate not found\n");
    return 1;
  }
  // Ticks to microseconds, from the whole run against the steady clock.
  const auto clockStart = std::chrono::steady_clock::now();
  const uint64_t tickStart = __rdtsc();
  struct Row {
    std::string name;
    uint64_t libpng, libpngInflate, ours, oursInflate;
    double libpngShare, oursShare, ratio, ceiling;  // medians of each round's
  };
  std::vector<Row> rows;
  for (const qv::bench::Input& in : qv::bench::Inputs()) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), in.name) == wanted.end()) continue;
    std::vector<uint64_t> lt, li, ot, oi;
    std::vector<double> ls, os, ratio, ceiling;
    std::vector<uint8_t> out;
    for (int r = -5; r < rounds; ++r) {  // five rounds to warm the caches first
      const Sample l = Time([&] {
        out.clear();
        out.shrink_to_fit();  // each decode allocates its output, as in bench_png
        qv::bench::DecodeLibpng(in.png, out);
      });
      const Sample o = Time([&] {
        qv::skin::TacSkinImage img = qv::skin::DecodePngToBgra32(in.png.data(), in.png.size());
        if (img.Pixels.empty()) std::abort();
      });
      if (r < 0) continue;
      lt.push_back(l.total);
      li.push_back(l.inflate);
      ot.push_back(o.total);
      oi.push_back(o.inflate);
      ls.push_back(double(l.inflate) / double(l.total));
      os.push_back(double(o.inflate) / double(o.total));
      ratio.push_back(double(l.total) / double(o.total));
      ceiling.push_back(double(l.total) / double(o.inflate));
    }
    rows.push_back({in.name, Median(lt), Median(li), Median(ot), Median(oi), Median(ls), Median(os), Median(ratio),
                    Median(ceiling)});
  }
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - clockStart).count() /
                    static_cast<double>(__rdtsc() - tickStart);
  // Times in microseconds; bound: 1 / libpng's share; ceiling: libpng's time over our inflate's.
  std::printf("%-18s %9s %9s %6s %6s %9s %9s %6s %7s %6s\n", "image", "libpng", "inflate", "share", "bound", "ours",
              "inflate", "share", "ceiling", "ratio");
  for (const Row& r : rows)
    std::printf("%-18s %9.1f %9.1f %5.0f%% %6.2f %9.1f %9.1f %5.0f%% %7.2f %6.2f\n", r.name.c_str(), r.libpng * us,
                r.libpngInflate * us, 100 * r.libpngShare, 1 / r.libpngShare, r.ours * us, r.oursInflate * us,
                100 * r.oursShare, r.ceiling, r.ratio);
  return 0;
}
