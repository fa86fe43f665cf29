// Small helpers of the decorative set's portable tests: sample data, shared with the writer
// of the fuzz targets' seeds.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/list_format.h"

namespace qv_test {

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

inline qv::decor::TDCRItemRecord ListItem(uint8_t flags, std::string desc, uint32_t ident, std::vector<uint8_t> payload) {
  qv::decor::TDCRItemRecord r;
  r.Flags = flags;
  r.Description = std::move(desc);
  r.Ident = ident;
  r.Payload = std::move(payload);
  return r;
}

// The items of a sample list of Kind: images with and without pictures, or data items with
// long, empty and plain payloads and an over-long description.
inline std::vector<qv::decor::TDCRItemRecord> SampleListItems(int kind) {
  using namespace qv::decor;
  std::vector<TDCRItemRecord> items;
  if (ItemKindOfList(kind) == ikImage) {
    TDCRItemRecord a = ListItem(ifCompressed | if8bit, "icons", 3, PictureBytes(3000));
    a.Width = 16;
    a.Height = 16;
    a.ImageCount = 3;
    a.Masked = 1;
    a.Mask = PictureBytes(200);
    TDCRItemRecord b = ListItem(0, "", 0, {});
    b.Width = 32;
    b.Height = 8;
    items = {a, b};
  } else {
    items = {ListItem(ifHasData | ifCompressed, "first", 7, TextBytes(40000, 1)),
             ListItem(0, "", 0, {}),  // no data: only the header is written
             ListItem(ifHasData, std::string(300, 'd'), 0, RandomBytes(50, 2))};
    if (kind == lkBitmapList) items[2].Flags |= ifMono;
  }
  return items;
}

}  // namespace qv_test

// Concatenation of byte vectors, for building damaged files from pieces.
inline std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
