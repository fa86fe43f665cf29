// The size fields of a BMP file's headers as both BMP readers take them: the core header's
// unsigned 16-bit sizes, the info header's signed 32-bit ones with the sign of rows stored
// from the top, and too short a file.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "gui/graphics/bmp_layout.h"
#include "rtl/byte_io.h"

namespace qv {
namespace {

// A file of Size bytes with the info header's size at 14 and the width and height after it,
// 16 bits each for the core header (size 12), 32 bits each otherwise.
std::vector<uint8_t> Headers(uint32_t InfoSize, uint32_t Width, uint32_t Height, size_t Size = 54) {
  std::vector<uint8_t> f(54, 0xEE);
  f[0] = 'B';
  f[1] = 'M';
  StoreLE32(&f[14], InfoSize);
  if (InfoSize == 12) {
    StoreLE16(&f[18], static_cast<uint16_t>(Width));
    StoreLE16(&f[20], static_cast<uint16_t>(Height));
  } else {
    StoreLE32(&f[18], Width);
    StoreLE32(&f[22], Height);
  }
  f.resize(Size);
  return f;
}

TEST(BmpSizeFields, ReadFromBothHeaderKinds) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    uint32_t infoSize;
    int64_t width, height;
    bool topDown;
  } cases[] = {
      {"info header", Headers(40, 100, 50), 40, 100, 50, false},
      {"top-down", Headers(40, 100, uint32_t(-50)), 40, 100, 50, true},
      {"later info header", Headers(124, 7, uint32_t(-3)), 124, 7, 3, true},
      {"core header, unsigned sizes", Headers(12, 0xFFFF, 0x8000), 12, 0xFFFF, 0x8000, false},
      {"core header, 16 bits only", Headers(12, 0x12345, 2), 12, 0x2345, 2, false},
      {"largest width", Headers(40, 0x7FFFFFFF, 1), 40, 0x7FFFFFFF, 1, false},
      {"negative width kept for the reader to refuse", Headers(40, uint32_t(-5), 1), 40, -5, 1, false},
      {"most negative height", Headers(40, 1, 0x80000000u), 40, 1, int64_t(1) << 31, true},
      {"short odd header read as an info header", Headers(16, 9, 8), 16, 9, 8, false},
      {"just long enough", Headers(40, 2, uint32_t(-2), kBmpSizeFieldsEnd), 40, 2, 2, true},
      {"core header, just long enough", Headers(12, 2, 3, kBmpSizeFieldsEnd), 12, 2, 3, false},
  };
  for (const Case& c : cases) {
    const std::optional<TBmpSizeFields> f = ReadBmpSizeFields(c.file.data(), c.file.size());
    ASSERT_TRUE(f) << c.name;
    EXPECT_EQ(f->InfoSize, c.infoSize) << c.name;
    EXPECT_EQ(f->Width, c.width) << c.name;
    EXPECT_EQ(f->Height, c.height) << c.name;
    EXPECT_EQ(f->TopDown, c.topDown) << c.name;
  }
}

TEST(BmpSizeFields, TooShortAFileHasNone) {
  for (size_t size : {size_t(0), size_t(14), size_t(18), kBmpSizeFieldsEnd - 1}) {
    const std::vector<uint8_t> f = Headers(12, 2, 2, size);
    EXPECT_FALSE(ReadBmpSizeFields(f.data(), f.size())) << size;
  }
  EXPECT_FALSE(ReadBmpSizeFields(nullptr, 54));
}

TEST(BmpSizeFields, WrittenHeadersReadBack) {
  const auto l = BmpLayout(640, 480, 24);
  ASSERT_TRUE(l);
  uint8_t h[kBmpHeadersSize];
  WriteBmpHeaders(*l, h);
  const auto f = ReadBmpSizeFields(h, sizeof h);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->InfoSize, 40u);
  EXPECT_EQ(f->Width, 640);
  EXPECT_EQ(f->Height, 480);
  EXPECT_FALSE(f->TopDown);
}

}  // namespace
}  // namespace qv
