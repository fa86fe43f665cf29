// BMP files: the layout with its checked sizes, the headers written from it, TBitmap writing
// its pictures with them, and TBitmap reading both header kinds in both row orders and the
// colour masks of 16- and 32-bit pictures where the header puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "classes/streams.h"
#include "gui/graphics/bmp_layout.h"
#include "gui/graphics/dib_header.h"
#include "gui/graphics/graphics.h"
#include "rtl/consts.h"
#include "rtl/exceptions.h"

namespace qv {
namespace {

uint32_t Get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// A BMP file of Width x |Height| pixels of 24 or 32 bits with a core header (InfoSize 12) or
// an info header of InfoSize bytes; Top holds the rows from the top, each pixel 0x00RRGGBB.
std::vector<uint8_t> HandMadeBmp(uint32_t InfoSize, int32_t Width, int32_t Height, int Bits,
                                 const std::vector<std::vector<uint32_t>>& Top) {
  const size_t row = ((size_t(Width) * Bits + 31) / 32) * 4;
  const size_t rows = Top.size();
  std::vector<uint8_t> f(14 + std::max<uint32_t>(InfoSize, 16), 0);  // room for the fields
  auto put16 = [&](size_t at, uint32_t v) { f[at] = uint8_t(v), f[at + 1] = uint8_t(v >> 8); };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v), put16(at + 2, v >> 16); };
  f[0] = 'B';
  f[1] = 'M';
  put32(10, uint32_t(14 + InfoSize));
  put32(14, InfoSize);
  if (InfoSize == 12) {
    put16(18, uint32_t(Width));
    put16(20, uint32_t(Height));
    put16(22, 1);
    put16(24, uint32_t(Bits));
  } else {
    put32(18, uint32_t(Width));
    put32(22, uint32_t(Height));
    put16(26, 1);
    put16(28, uint32_t(Bits));
  }
  f.resize(std::max<size_t>(14 + InfoSize, 26));  // the rows follow the header
  for (size_t i = 0; i < rows; ++i) {
    const auto& line = Top[Height < 0 ? i : rows - 1 - i];
    std::vector<uint8_t> r(row, 0);
    for (size_t x = 0; x < line.size(); ++x)
      for (int c = 0; c < Bits / 8; ++c) r[x * (Bits / 8) + c] = uint8_t(line[x] >> (8 * c));
    f.insert(f.end(), r.begin(), r.end());
  }
  put32(2, uint32_t(f.size()));
  return f;
}

TEST(BitmapFile, ReadsBothHeaderKindsInBothRowOrders) {
  const std::vector<std::vector<uint32_t>> top = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x808080}};
  struct Case {
    const char* name;
    uint32_t infoSize;
    int32_t height;
    int bits;
  } cases[] = {
      {"core header", 12, 2, 24},       {"info header, from the bottom", 40, 2, 24},
      {"info header, from the top", 40, -2, 24}, {"32 bits from the bottom", 40, 2, 32},
      {"32 bits from the top", 40, -2, 32},      {"later info header from the top", 108, -2, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> file = HandMadeBmp(c.infoSize, 3, c.height, c.bits, top);
    TMemoryStream ms;
    ms.WriteBuffer(file.data(), int64_t(file.size()));
    ms.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(ms);
    ASSERT_EQ(b.Width(), 3);
    ASSERT_EQ(b.Height(), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        const uint32_t v = top[size_t(y)][size_t(x)];
        EXPECT_EQ(b.Canvas()->Pixel(x, y), RGB(v >> 16, (v >> 8) & 0xFF, v & 0xFF)) << x << "," << y;
      }
  }
}

TEST(BitmapFile, RefusesSizesAndHeadersItCannotRead) {
  struct Case {
    const char* name;
    uint32_t infoSize;
    int32_t width, height;
  } cases[] = {
      {"too wide", 40, 32769, 1},           {"too high from the top", 40, 1, -32769},
      {"no width", 40, 0, 1},               {"negative width", 40, -1, 1},
      {"most negative height", 40, 1, INT32_MIN}, {"core header too wide", 12, 40000, 1},
      {"header too short", 11, 1, 1},      {"header too long", 1025, 1, 1},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = HandMadeBmp(c.infoSize, c.width, c.height, 24, {});
    file.resize(file.size() + 64, 0);
    TMemoryStream ms;
    ms.WriteBuffer(file.data(), int64_t(file.size()));
    ms.SetPosition(0);
    TBitmap b;
    EXPECT_THROW(b.LoadFromStream(ms), EInvalidGraphic) << c.name;
  }
}

// A 3 x 1 picture of 16 bits a pixel with BI_BITFIELDS masks for 5-6-5 (red, green, blue
// from the left) and an info header of InfoSize bytes: the masks within the header from its
// byte 40 when it holds them, else right after it.
std::vector<uint8_t> BitfieldsBmp(uint32_t InfoSize) {
  const bool inHeader = InfoSize >= 52;
  const uint32_t bitsAt = 14 + InfoSize + (inHeader ? 0 : 12);
  std::vector<uint8_t> f(bitsAt + 8, 0);  // one row: three pixels and the padding
  auto put16 = [&](size_t at, uint32_t v) { f[at] = uint8_t(v), f[at + 1] = uint8_t(v >> 8); };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v), put16(at + 2, v >> 16); };
  f[0] = 'B';
  f[1] = 'M';
  put32(10, bitsAt);
  put32(14, InfoSize);
  put32(18, 3);
  put32(22, 1);
  put16(26, 1);
  put16(28, 16);
  put32(30, 3);  // BI_BITFIELDS
  const size_t masksAt = inHeader ? 14 + 40 : 14 + InfoSize;
  put32(masksAt, 0xF800);
  put32(masksAt + 4, 0x07E0);
  put32(masksAt + 8, 0x001F);
  put16(bitsAt, 0xF800);
  put16(bitsAt + 2, 0x07E0);
  put16(bitsAt + 4, 0x001F);
  put32(2, uint32_t(f.size()));
  return f;
}

// The colour masks are read where the header's size puts them; a header that reaches into
// the masks without holding all three is refused instead of read past its end.
TEST(BitmapFile, ReadsBitfieldMasksWhereTheHeaderPutsThem) {
  struct Case {
    uint32_t infoSize;
    bool read;
  } const cases[] = {
      {20, true},  {24, true},  {40, true},   {52, true},   {56, true},  {108, true},
      {124, true}, {41, false}, {44, false},  {51, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.infoSize);
    const std::vector<uint8_t> file = BitfieldsBmp(c.infoSize);
    TMemoryStream ms;
    ms.WriteBuffer(file.data(), int64_t(file.size()));
    ms.SetPosition(0);
    TBitmap b;
    if (!c.read) {
      try {
        b.LoadFromStream(ms);
        ADD_FAILURE() << "read";
      } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), SInvalidBitmap);
      }
      continue;
    }
    b.LoadFromStream(ms);
    ASSERT_EQ(b.Width(), 3);
    ASSERT_EQ(b.Height(), 1);
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(b.Canvas()->Pixel(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(b.Canvas()->Pixel(2, 0), RGB(0, 0, 255));
  }
}

TEST(BmpLayout, SizesByDepth) {
  struct Case {
    int bits;
    uint32_t colors, row;
  } const cases[] = {
      {1, 2, 4}, {4, 16, 8}, {8, 256, 12}, {16, 0, 20}, {24, 0, 32}, {32, 0, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    const auto l = BmpLayout(10, 3, c.bits);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->BitCount, c.bits);
    EXPECT_EQ(l->Colors, c.colors);
    EXPECT_EQ(l->RowSize, c.row) << "rows are padded to 32 bits";
    EXPECT_EQ(l->InfoSize, 40 + 4 * c.colors);
    EXPECT_EQ(l->ImageSize, 3 * c.row);
    EXPECT_EQ(l->BitsOffset, 14 + l->InfoSize);
    EXPECT_EQ(l->FileSize, l->BitsOffset + l->ImageSize);
  }
  const auto empty = BmpLayout(0, 0, 24);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->FileSize, 54u);
}

TEST(BmpLayout, RefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* name;
    int32_t w, h;
    int bits;
  } const cases[] = {
      {"no such depth", 10, 3, 2},
      {"no depth", 10, 3, 0},
      {"negative width", -1, 3, 24},
      {"negative height", 10, -1, 24},
      {"image wraps 32 bits", 70000, 70000, 32},
      {"row wraps 32 bits", 0x7FFFFFFF, 1, 32},
      {"file just over 2 GB", 0x4000000, 8, 32},  // 2 GB of rows plus the headers
  };
  for (const Case& c : cases) EXPECT_FALSE(BmpLayout(c.w, c.h, c.bits)) << c.name;
  EXPECT_TRUE(BmpLayout(0x4000000, 7, 32)) << "1.75 GB still fits";
}

TEST(BmpLayout, HeadersCarryTheLayout) {
  const auto l = BmpLayout(10, 3, 8);
  ASSERT_TRUE(l);
  uint8_t h[kBmpHeadersSize + 1];
  std::memset(h, 0xAB, sizeof h);
  WriteBmpHeaders(*l, h);
  EXPECT_EQ(h[0], 'B');
  EXPECT_EQ(h[1], 'M');
  EXPECT_EQ(Get32(h + 2), l->FileSize);
  EXPECT_EQ(Get32(h + 6), 0u) << "reserved";
  EXPECT_EQ(Get32(h + 10), 14u + 40u + 1024u);
  EXPECT_EQ(Get32(h + 14), 40u);
  EXPECT_EQ(Get32(h + 18), 10u);
  EXPECT_EQ(Get32(h + 22), 3u) << "positive height: bottom-up rows";
  EXPECT_EQ(Get16(h + 26), 1);
  EXPECT_EQ(Get16(h + 28), 8);
  EXPECT_EQ(Get32(h + 30), 0u) << "no compression";
  EXPECT_EQ(Get32(h + 34), 36u);
  for (int i = 38; i < 54; ++i) EXPECT_EQ(h[i], 0) << i;
  EXPECT_EQ(h[54], 0xAB) << "nothing past the headers";
}

TEST(BitmapFile, SavedPicturesComeBackWithTheirPixels) {
  for (TPixelFormat pf : {pf8bit, pf24bit, pf32bit}) {
    SCOPED_TRACE(pf);
    const bool colours = pf != pf8bit;  // 8 bits: a grey ramp
    TBitmap b;
    b.SetPixelFormat(pf);
    b.SetSize(5, 3);
    b.Canvas()->SetPixel(0, 0, clBlack);
    if (colours) b.Canvas()->SetPixel(4, 2, clRed);
    TMemoryStream ms;
    b.SaveToStream(ms);
    const auto l = BmpLayout(5, 3, pf == pf8bit ? 8 : pf == pf24bit ? 24 : 32);
    ASSERT_TRUE(l);
    ASSERT_EQ(ms.Size(), int64_t(l->FileSize));
    const auto* bytes = static_cast<const uint8_t*>(ms.Memory());
    EXPECT_EQ(Get32(bytes + 2), l->FileSize);
    EXPECT_EQ(Get32(bytes + 10), l->BitsOffset);
    EXPECT_EQ(Get32(bytes + 34), l->ImageSize);
    ms.SetPosition(0);
    TBitmap back;
    back.LoadFromStream(ms);
    EXPECT_EQ(back.Width(), 5);
    EXPECT_EQ(back.Height(), 3);
    EXPECT_EQ(back.Canvas()->Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(back.Canvas()->Pixel(0, 2), RGB(255, 255, 255)) << "rows keep their order";
    if (colours) EXPECT_EQ(back.Canvas()->Pixel(4, 2), RGB(255, 0, 0));
  }
}

TEST(BitmapFile, ASizeTheFormatCannotHoldIsRefusedNotWrapped) {
  // A SetSize that fails leaves its size behind; 70000 x 70000 at 32 bits is 18 GB, whose
  // sizes would wrap in the headers' 32-bit fields.
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  EXPECT_THROW(b.SetSize(70000, 70000), EOutOfResources);
  ASSERT_EQ(b.Width(), 70000);
  TMemoryStream ms;
  try {
    b.SaveToStream(ms);
    ADD_FAILURE() << "written: " << ms.Size() << " bytes";
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), SInvalidImageSize);
  }
  EXPECT_EQ(ms.Size(), 0) << "nothing is written";
}

// Bitmaps taken by handle without direct access to their rows: a device bitmap and a
// bottom-up DIB section. Their files hold their rows too, so that a copy (Assign goes
// through a file) shows the same picture.
TEST(BitmapFile, BitmapsWithoutRowAccessAreWrittenWithTheirRows) {
  HDC screen = GetDC(nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = 6;
  bi.bmiHeader.biHeight = 4;  // bottom-up
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  struct Case {
    const char* name;
    HBITMAP handle;
  } const cases[] = {
      {"device bitmap", CreateCompatibleBitmap(screen, 6, 4)},
      {"bottom-up DIB section", CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0)},
  };
  ReleaseDC(nullptr, screen);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.handle);
    TBitmap b;
    b.SetHandle(c.handle, true);
    ASSERT_EQ(b.Width(), 6);
    RECT all{0, 0, 6, 4};
    FillRect(b.Canvas()->Handle(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    b.Canvas()->SetPixel(1, 0, clRed);
    b.Canvas()->SetPixel(5, 3, clBlue);
    TMemoryStream ms;
    b.SaveToStream(ms);
    const auto* bytes = static_cast<const uint8_t*>(ms.Memory());
    ASSERT_GE(ms.Size(), 14);
    EXPECT_EQ(ms.Size(), int64_t(Get32(bytes + 2))) << "the file holds what its header says";
    TBitmap copy;
    copy.Assign(&b);
    EXPECT_EQ(copy.Width(), 6);
    EXPECT_EQ(copy.Canvas()->Pixel(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(copy.Canvas()->Pixel(5, 3), RGB(0, 0, 255));
    EXPECT_EQ(copy.Canvas()->Pixel(0, 0), RGB(255, 255, 255));
  }
}


// The info header the class library and the skin engine make their DIBs with: a negative
// height hands the rows over from the top, a positive one from the bottom, each row padded
// to 32 bits.
TEST(BitmapFile, TheInfoHeaderSignOfHeightChoosesTheRowOrder) {
  struct Case {
    int bits, readHeight;
    bool topFirst;
  };
  const Case cases[] = {{32, -3, true}, {32, 3, false}, {24, -3, true}, {24, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, read height " << c.readHeight);
    BITMAPINFO made{};
    made.bmiHeader = DibInfoHeader(2, -3, c.bits);
    void* bits = nullptr;
    const HBITMAP bmp = CreateDIBSection(nullptr, &made, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bmp, nullptr);
    const size_t row = ((2 * size_t(c.bits) + 31) / 32) * 4;
    for (int y = 0; y < 3; ++y) std::memset(static_cast<uint8_t*>(bits) + row * y, 0x10 * (y + 1), row);
    BITMAPINFO read{};
    read.bmiHeader = DibInfoHeader(2, c.readHeight, c.bits);
    std::vector<uint8_t> got(row * 3 + 16, 0xEE);
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDIBits(dc, bmp, 0, 3, got.data(), &read, DIB_RGB_COLORS), 3);
    ReleaseDC(nullptr, dc);
    DeleteObject(bmp);
    for (int y = 0; y < 3; ++y) {
      const int top = c.topFirst ? y : 2 - y;
      EXPECT_EQ(got[row * y], 0x10 * (top + 1)) << "row " << y;
      EXPECT_EQ(got[row * y + 2 * c.bits / 8 - 1], 0x10 * (top + 1)) << "row " << y << ", its last pixel";
    }
    EXPECT_EQ(got[row * 3], 0xEE) << "nothing written past the rows";
  }
}

}  // namespace
}  // namespace qv
