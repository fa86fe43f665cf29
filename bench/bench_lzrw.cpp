// The container streams' LZRW1/KH codec against zlib's deflate (levels 1 and 6) and inflate
// on the same data: text-like, picture-like and random bytes, 1 MB each, coded in the
// writer's blocks of 32781 bytes (zlib in one stream, its best case).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/block_stream.h"
#include "core/lzrw1kh.h"

namespace {

constexpr size_t kSize = 1 << 20;

// Builds kSize bytes of the chosen kind. The fixed seed gives the same bytes on each call, so the
// codecs are measured on identical input.
std::vector<uint8_t> Data(int kind) {
  std::vector<uint8_t> v(kSize);
  std::mt19937 rng(7);
  if (kind == 0) {  // text
    static const char* words[] = {"Nachricht ", "an ", "alle ", "Arbeitsplatz ", "QUORVEL ", "\r\n", "Senden ",
                                  "der ", "die ", "Einstellungen ", "Zeit ", "Absender "};
    size_t i = 0;
    while (i < kSize) {
      // The second condition cuts the last word short when the buffer is full.
      for (const char* w = words[rng() % 12]; *w && i < kSize; ++w) v[i++] = static_cast<uint8_t>(*w);
    }
  } else if (kind == 1) {  // a 24-bit picture: flat areas, gradients, a little noise
    for (size_t i = 0; i < kSize; ++i) {
      // Reads the bytes as rows of 512 three-byte pixels. Tiles of 64 by 64 are flat where their
      // column and row numbers add up to a multiple of 3; the rest are gradients. Byte 300 is
      // pixel 100 of row 0, in tile column 1, so it becomes 100 / 2 = 50, and the next two bytes
      // 90 and 130. Larger sums wrap at 256.
      const size_t px = i / 3, x = px % 512, y = px / 512;
      uint8_t b = (x / 64 + y / 64) % 3 == 0 ? 0xF0 : static_cast<uint8_t>(x / 2 + y / 4 + (i % 3) * 40);
      // Flips the lowest bit of about one byte in fifty, which breaks up long repeats.
      if (rng() % 50 == 0) b ^= 1;
      v[i] = b;
    }
  } else {
    for (auto& b : v) b = static_cast<uint8_t>(rng());
  }
  return v;
}

const char* kNames[] = {"text", "picture", "random"};

void BM_LZRWCompress(benchmark::State& st) {
  const auto in = Data(static_cast<int>(st.range(0)));
  // LZRWCompress is not told the room in its output, so the buffer must hold a full block plus the
  // slack. Each block overwrites the one before, as only the lengths are added up.
  std::vector<uint8_t> out(qv::decor::kLZRWWriterBlock + qv::decor::kLZRWCompressSlack);
  size_t coded = 0;
  for (auto _ : st) {
    // Starts again in each round, so the ratio describes a single pass over the data.
    coded = 0;
    for (size_t pos = 0; pos < in.size(); pos += qv::decor::kLZRWWriterBlock) {
      // The last block is shorter: 1,048,576 bytes make 31 blocks of 32,781 and one of 32,365.
      const size_t n = std::min(qv::decor::kLZRWWriterBlock, in.size() - pos);
      coded += qv::decor::LZRWCompress(in.data() + pos, out.data(), n);
    }
    benchmark::DoNotOptimize(out.data());
  }
  // Speed is counted in uncompressed bytes in all four benchmarks, so coding and decoding rates
  // share one scale.
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(in.size()));
  st.counters["ratio"] = double(coded) / double(in.size());
  st.SetLabel(kNames[st.range(0)]);
}

void BM_LZRWDecompress(benchmark::State& st) {
  const auto in = Data(static_cast<int>(st.range(0)));
  std::vector<std::vector<uint8_t>> blocks;
  for (size_t pos = 0; pos < in.size(); pos += qv::decor::kLZRWWriterBlock) {
    const size_t n = std::min(qv::decor::kLZRWWriterBlock, in.size() - pos);
    std::vector<uint8_t> b(n + qv::decor::kLZRWCompressSlack);
    // Cuts the block to its coded length, because b.size() is later passed to the decoder as the
    // input length.
    b.resize(qv::decor::LZRWCompress(in.data() + pos, b.data(), n));
    blocks.push_back(std::move(b));
  }
  std::vector<uint8_t> out(qv::decor::kMaxDecodedBlock);
  for (auto _ : st) {
    for (const auto& b : blocks) benchmark::DoNotOptimize(qv::decor::LZRWDecompress(b.data(), out.data(), b.size(), out.size()));
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(in.size()));
  st.SetLabel(kNames[st.range(0)]);
}

void BM_Deflate(benchmark::State& st) {
  const auto in = Data(static_cast<int>(st.range(0)));
  const int level = static_cast<int>(st.range(1));
  std::vector<uint8_t> out(compressBound(in.size()));
  uLongf coded = 0;
  for (auto _ : st) {
    // compress2 reads this as the room available and overwrites it with the coded length, so it is
    // set anew before each call.
    coded = out.size();
    compress2(out.data(), &coded, in.data(), in.size(), level);
    benchmark::DoNotOptimize(out.data());
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(in.size()));
  st.counters["ratio"] = double(coded) / double(in.size());
  st.SetLabel(kNames[st.range(0)]);
}

void BM_Inflate(benchmark::State& st) {
  const auto in = Data(static_cast<int>(st.range(0)));
  const int level = static_cast<int>(st.range(1));
  std::vector<uint8_t> z(compressBound(in.size()));
  uLongf zn = z.size();
  // Compressed once, outside the timed loop, so that only inflating is measured.
  compress2(z.data(), &zn, in.data(), in.size(), level);
  std::vector<uint8_t> out(in.size());
  for (auto _ : st) {
    uLongf n = out.size();
    uncompress(out.data(), &n, z.data(), zn);
    benchmark::DoNotOptimize(out.data());
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(in.size()));
  st.SetLabel(kNames[st.range(0)]);
}

}  // namespace

BENCHMARK(BM_LZRWCompress)->DenseRange(0, 2);
BENCHMARK(BM_LZRWDecompress)->DenseRange(0, 2);
// Runs each data kind at levels 1 and 6, six runs in all; the first argument is the kind, the
// second the level.
BENCHMARK(BM_Deflate)->ArgsProduct({{0, 1, 2}, {1, 6}});
BENCHMARK(BM_Inflate)->ArgsProduct({{0, 1, 2}, {1, 6}});
BENCHMARK_MAIN();
