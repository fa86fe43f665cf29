// The time of one call of a piece of work under Wine, as the benchmarks take it: the median of
// 31 samples, GDI flushed inside each sample.
#pragma once
#include <windows.h>

#include <algorithm>
#include <vector>

#include "support/call_counter.h"

namespace qv_bench {

// Median over 31 samples of Calls calls of Body, in us per call (after Calls / 4 to warm up).
template <typename F>
double MicrosPerCall(F Body, int Calls = 200) {
  for (int i = 0; i < std::max(1, Calls / 4); ++i) Body();
  std::vector<double> runs;
  for (int r = 0; r < 31; ++r) {
    const double t0 = qv_test::MicrosNow();
    for (int i = 0; i < Calls; ++i) Body();
    GdiFlush();
    runs.push_back((qv_test::MicrosNow() - t0) / Calls);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

}  // namespace qv_bench
