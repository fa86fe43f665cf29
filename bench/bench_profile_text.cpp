// The profile-text look-up the client runs on each poll, over a header of a MiB (as much as
// a client reads): an ordinary one (many sections and keys), and the two hostile kinds
// (lines that start with "[", lines without "=" inside the section) with the keys at the end.
#include <benchmark/benchmark.h>

#include <string>

#include "client/header_samples.h"
#include "rtl/profile_text.h"

namespace {

constexpr size_t kSize = 1 << 20;
const std::string kKeys = "TIME=7\r\nSENDER=chef\r\nDATETIME=d9\r\nRECEIVE_ALL=1\r\n";

std::string Header(int kind) {
  if (kind == 0) {
    std::string h;
    for (int i = 0; h.size() < kSize - 200; ++i)
      h += "[S" + std::to_string(i) + "]\r\nNAME=value\r\nX=" + std::to_string(i) + "\r\n";
    return h + "[SET]\r\n" + kKeys;
  }
  return qv_test::HostileHeader(kind == 1 ? qv_test::HostileLines::Brackets : qv_test::HostileLines::NoEquals, kSize,
                                kKeys);
}

void BM_ProfileTextValue(benchmark::State& state, int kind) {
  const std::string text = Header(kind);
  for (auto _ : state) benchmark::DoNotOptimize(qv::ProfileTextValue(text, "SET", "DATETIME", ""));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_ProfileTextValue, ordinary, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProfileTextValue, brackets, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProfileTextValue, no_equals, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
