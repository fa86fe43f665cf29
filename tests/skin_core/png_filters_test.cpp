// The row filters undone: the vector paths against the byte rule, and both against the test
// encoder's filters.
#include <gtest/gtest.h>

#include <random>

#include "core/png_filters.h"
#include "skin_core/png_test_encoder.h"

using namespace qv::skin;
using pngtest::Bytes;

namespace {

// Bytes where the filters' sums and differences meet their edges (0, 1, 127, 128, 254, 255),
// mixed with any others.
Bytes EdgyBytes(size_t n, std::mt19937& rng) {
  static const uint8_t kEdges[] = {0, 1, 127, 128, 254, 255};
  Bytes out(n);
  for (uint8_t& b : out) {
    const uint32_t r = rng();
    b = r % 3 == 0 ? kEdges[(r >> 8) % 6] : uint8_t(r >> 16);
  }
  return out;
}

// The row `raw` under `above` filtered by the test encoder, then undone by the reader.
Bytes RoundTrip(int type, const Bytes& raw, const Bytes& above, size_t bpp) {
  Bytes filtered;
  pngtest::FilterRow(type, raw, above, bpp, filtered);
  Bytes row(filtered.begin() + 1, filtered.end());
  UndoPngFilter(uint8_t(type), row.data(), row.size(), bpp, above.data());
  return row;
}

} // namespace

TEST(PngPaeth, TiesPreferLeftThenAbove) {
  struct Case { uint8_t a, b, c, want; };
  const Case cases[] = {{10, 10, 10, 10}, {10, 20, 10, 20}, {20, 10, 10, 20}, {5, 9, 7, 7},
                        {0, 0, 0, 0}, {255, 0, 128, 0}, {100, 100, 50, 100}, {30, 40, 35, 35}};
  for (const Case& c : cases) EXPECT_EQ(PaethPredict(c.a, c.b, c.c), pngtest::PaethRef(c.a, c.b, c.c));
  EXPECT_EQ(PaethPredict(3, 3, 0), 3);  // p = 6: left and above tie, left wins
  EXPECT_EQ(PaethPredict(8, 14, 10), 14); // p = 12: above and upper-left tie, above wins
}

TEST(PngFilters, VectorRowsEqualTheByteRule) {
  // Every type (5 is unknown: the row stays) at each pixel size of the formats, rows from one
  // pixel to past two vectors, and counts that are not whole pixels (the byte rule's alone).
  std::mt19937 rng(7);
  for (size_t bpp : {1, 2, 3, 4, 6, 8})
    for (int type = 0; type <= 5; ++type)
      for (size_t pixels : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 15, 16, 17, 31, 32, 33, 64})
        for (size_t spare : {0, 1}) {
          if (spare && bpp == 1) continue;
          SCOPED_TRACE(testing::Message() << "bpp " << bpp << " type " << type << " pixels " << pixels << " spare "
                                          << spare);
          const size_t count = pixels * bpp + spare;
          const Bytes above = EdgyBytes(count, rng), filtered = EdgyBytes(count, rng);
          Bytes byByte = filtered, byVector = filtered;
          UndoPngFilterBytes(uint8_t(type), byByte.data(), count, bpp, above.data());
          UndoPngFilter(uint8_t(type), byVector.data(), count, bpp, above.data());
          EXPECT_EQ(byVector, byByte);
          if (type == 5) {
            EXPECT_EQ(byVector, filtered);
          }
          if (type <= 4 && !spare) {
            EXPECT_EQ(RoundTrip(type, byByte, above, bpp), byByte);
          }
        }
}

TEST(PngFilters, PaethForEveryNeighbourTriple) {
  // Every (left, above, upper-left) of bytes: in each pair of pixels the first sets the
  // second's left neighbour, the row above holds the upper-left over the first and the above
  // over the second; each of the four channels takes one triple, 8192 pixels a row.
  constexpr size_t kBpp = 4, kPairs = 4096, kBytes = 2 * kPairs * kBpp;
  Bytes raw(kBytes), above(kBytes), row(kBytes);
  uint32_t triple = 0;
  for (uint32_t rowIndex = 0; rowIndex < (1u << 24) / (kPairs * kBpp); ++rowIndex) {
    for (size_t pair = 0; pair < kPairs; ++pair)
      for (size_t channel = 0; channel < kBpp; ++channel, ++triple) {
        const size_t first = 2 * pair * kBpp + channel, second = first + kBpp;
        raw[first] = uint8_t(triple >> 16);      // left of the second
        above[second] = uint8_t(triple >> 8);    // above
        above[first] = uint8_t(triple);          // upper-left
        raw[second] = uint8_t(triple * 37 + 11); // the pixel itself: any
      }
    // Filtered as the encoder does, by its own predictor.
    for (size_t i = 0; i < kBytes; ++i)
      row[i] = uint8_t(raw[i] - (i < kBpp ? above[i] : pngtest::PaethRef(raw[i - kBpp], above[i], above[i - kBpp])));
    UndoPngFilter(4, row.data(), kBytes, kBpp, above.data());
    if (row != raw) {
      size_t i = 0;
      while (row[i] == raw[i]) ++i;
      FAIL() << "byte " << i << ": left " << int(raw[i - kBpp]) << " above " << int(above[i]) << " upper-left "
             << int(above[i - kBpp]) << " gives " << int(row[i]) << " not " << int(raw[i]);
    }
  }
}

TEST(PngFilters, AverageForEveryNeighbourPair) {
  // Every (left, above) of bytes: the row runs through the byte values, so byte 4 + j has
  // left j mod 256 and, above it, j div 256.
  constexpr size_t kBpp = 4, kBytes = 65536 + kBpp;
  Bytes raw(kBytes), above(kBytes), row(kBytes);
  for (size_t i = 0; i < kBytes; ++i) {
    raw[i] = uint8_t(i);
    above[i] = uint8_t(i < kBpp ? 200 : (i - kBpp) >> 8);
  }
  for (size_t i = 0; i < kBytes; ++i) row[i] = uint8_t(raw[i] - ((i < kBpp ? 0 : raw[i - kBpp]) + above[i]) / 2);
  UndoPngFilter(3, row.data(), kBytes, kBpp, above.data());
  EXPECT_EQ(row, raw);
}
