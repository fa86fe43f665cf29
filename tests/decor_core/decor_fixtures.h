// Small helpers of the decorative set's portable tests: sample data and fuzz seeds.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace qv_test {

// Writes one seed file for a fuzz target into <binary dir>/fuzz-seeds/<target>/ (the fuzz
// script copies them into the target's corpus).
inline void WriteDecorSeed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path dir = std::filesystem::path(QUORVEL_BINARY_DIR) / "fuzz-seeds" / target;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

// Text-like data: words from a small vocabulary, so that matches of every length occur.
inline std::vector<uint8_t> TextBytes(size_t n, uint32_t seed) {
  static const char* words[] = {"Nachricht ", "an ", "alle ", "Arbeitsplatz ", "QUORVEL ", "\r\n", "Senden ", "der ", "die "};
  std::mt19937 rng(seed);
  std::vector<uint8_t> v;
  while (v.size() < n) {
    const char* w = words[rng() % 9];
    v.insert(v.end(), w, w + std::char_traits<char>::length(w));
  }
  v.resize(n);
  return v;
}

// A picture-like byte pattern: runs, gradients and repeats.
inline std::vector<uint8_t> PictureBytes(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = (i / 37) % 5 == 0 ? 0xFF : static_cast<uint8_t>((i % 64) * 3 + (i / 4096));
  return v;
}

}  // namespace qv_test

// Concatenation of byte vectors, for building damaged files from pieces.
inline std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
