// The alpha image list: PNG and icon items drawn into 32-bit bitmaps with their alpha,
// resampling to the list's size, unreadable items, the stored layout with binary data per
// item, the fix-ups of the change notification, copies between lists and frame drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/layout_reader.h"
#include "core/picture.h"
#include "core/resample.h"
#include "engine/gdi/pictures/alpha_image_list.h"
#include "engine/gdi/pictures/bitmap32_gdi.h"
#include "engine/gdi/pictures/png_graphic.h"
#include "gui/forms/forms.h"
#include "rtl/exceptions.h"
#include "classes/streams.h"
#include "skin_core/png_test_encoder.h"

// The skin engine's names are used unqualified: written inside its namespace.
namespace qv::skin {
namespace {

using pngtest::Bytes;
using skin::TsAlphaImageList;
using skin::TsImgListItem;

// ---- Fixtures

// An RGBA PNG from pixel-order values, row after row.
Bytes Png(int w, int h, const std::vector<uint32_t>& px) {
  // Each value is 0xAARRGGBB with its colours not multiplied by alpha, as PNG stores them. The
  // samples go in as R, G, B, A, so 0x800000FF becomes 0, 0, 255, 128.
  pngtest::Image img;
  img.width = uint32_t(w);
  img.height = uint32_t(h);
  // Colour type 6 is truecolour with alpha, so the loop must push exactly four samples per pixel.
  img.colorType = 6;
  img.depth = 8;
  for (uint32_t p : px) {
    img.samples.push_back(uint16_t((p >> 16) & 255));
    img.samples.push_back(uint16_t((p >> 8) & 255));
    img.samples.push_back(uint16_t(p & 255));
    img.samples.push_back(uint16_t(p >> 24));
  }
  return pngtest::Encode(img);
}

// An .ico file with one image: 32 bits (alpha from the pixels' top byte) or 24 bits; Masked
// pixels have their mask bit set.
Bytes Ico(int w, int h, int bits, const std::vector<uint32_t>& px, const std::vector<bool>& masked = {}) {
  // The order of the parts is fixed: a 6-byte file header, one 16-byte directory entry, a 40-byte
  // bitmap header, the colour rows, then the mask rows. Every number is little-endian, which put16
  // and put32 see to.
  Bytes out;
  auto put16 = [&](uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  // Rows of both bitmaps are padded to whole 4-byte units. A 16-pixel row takes 48 bytes at 24
  // bits and 64 at 32 bits; its mask needs 2 bytes and takes 4.
  const uint32_t colorRow = uint32_t(((w * bits + 31) / 32) * 4), maskRow = uint32_t(((w + 31) / 32) * 4);
  // The size in the directory entry covers the bitmap header, colours and mask: 40 + (64 + 4) * 16
  // = 1128 for a 16 x 16 icon of 32 bits.
  const uint32_t bytes = 40 + (colorRow + maskRow) * uint32_t(h);
  put16(0);
  put16(1);
  put16(1);
  out.push_back(uint8_t(w));
  out.push_back(uint8_t(h));
  out.push_back(0);
  out.push_back(0);
  put16(1);
  put16(uint32_t(bits));
  put32(bytes);
  // The image data starts right after the file header and the single directory entry, 6 + 16 = 22
  // bytes in.
  put32(22);
  put32(40);
  put32(uint32_t(w));
  // In an icon the bitmap header's height counts colour and mask rows together, hence twice the
  // picture's height.
  put32(uint32_t(h * 2));
  put16(1);
  put16(uint32_t(bits));
  // Six zero fields bring the 16 bytes written so far up to the 40 that the header announces.
  for (int i = 0; i < 6; ++i) put32(0);
  for (int y = h - 1; y >= 0; --y) {  // bottom-up rows
    const size_t start = out.size();
    for (int x = 0; x < w; ++x) {
      const uint32_t p = px[size_t(y * w + x)];
      out.push_back(uint8_t(p));
      out.push_back(uint8_t(p >> 8));
      out.push_back(uint8_t(p >> 16));
      // With 24 bits the top byte of the pixel value is dropped, so only the mask can make a pixel
      // transparent.
      if (bits == 32) out.push_back(uint8_t(p >> 24));
    }
    while (out.size() - start < colorRow) out.push_back(0);
  }
  for (int y = h - 1; y >= 0; --y) {
    // One bit per pixel, the leftmost pixel in the highest bit: x = 2 sets 0x20 in byte 0. The row
    // starts out zeroed at its padded length, so the padding needs no step of its own.
    std::vector<uint8_t> row(maskRow, 0);
    for (int x = 0; x < w; ++x)
      if (!masked.empty() && masked[size_t(y * w + x)]) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// 16 x 16 pictures whose first row holds the probe pixels and whose rest is `fill`.
std::vector<uint32_t> Probe(std::vector<uint32_t> firstRow, uint32_t fill, int w = 16, int h = 16) {
  // firstRow is copied from index 0 without a check against w: more than w values would run on
  // into the second row, and there must not be more than w * h of them.
  std::vector<uint32_t> px(size_t(w * h), fill);
  for (size_t i = 0; i < firstRow.size(); ++i) px[i] = firstRow[i];
  return px;
}

// A 16 x 16 mask with one masked pixel in the first row.
std::vector<bool> MaskedAt(int x) {
  // Indexed like the pixels, y * 16 + x, so x has to stay below 16 to fall into the first row.
  std::vector<bool> m(256, false);
  m[size_t(x)] = true;
  return m;
}

// Lets a unique_ptr release the list through Free, the counterpart of the Create call in NewList,
// instead of a plain delete.
struct FreeList {
  void operator()(TsAlphaImageList* l) const { Free(l); }
};
// Made as the class library makes components: with AfterConstruction, which makes the
// system list.
std::unique_ptr<TsAlphaImageList, FreeList> NewList() {
  return std::unique_ptr<TsAlphaImageList, FreeList>(Create<TsAlphaImageList>(nullptr));
}

void AddItem(TsAlphaImageList& list, skin::TsImageFormat format, const Bytes& bytes) {
  TsImgListItem* item = list.Items()->Add();
  item->SetImageFormat(format);
  // The bytes go into the item's stream unchecked, which lets tests store broken images as well.
  // The tests call GenerateImages afterwards to turn the items into drawable images.
  item->ImgData()->WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

std::unique_ptr<TBitmap> Filled(int w, int h, uint32_t pixel) {
  std::unique_ptr<TBitmap> b = NewBitmap32(w, h);
  const PixelView v = PixelViewOf(b.get());
  for (int y = 0; y < h; ++y) std::fill(v.Row(y), v.Row(y) + w, pixel);
  return b;
}

uint32_t At(TBitmap& b, int x, int y) {
  // GDI may hold drawing calls back in a batch. Without the flush, reading the bitmap's memory
  // directly could still see the pixels from before the drawing.
  GdiFlush();
  return PixelViewOf(&b).At(x, y);
}

// For the 0xAARRGGBB pixels here, shift 24 gives alpha, 16 red, 8 green and 0 blue.
int Ch(uint32_t p, int shift) { return int((p >> shift) & 255); }

// The painter's blend of one channel: ((T - d) * a + d * 256) shr 8.
int Blend(int t, int d, int a) { return ((t - d) * a + d * 256) >> 8; }

// The 32-bit pixels of one image of the system list, read from its icon.
std::vector<uint32_t> SystemListPixels(TsAlphaImageList& list, int index) {
  HICON icon = ImageList_GetIcon(list.Handle(), index, ILD_NORMAL);
  ICONINFO ii{};
  GetIconInfo(icon, &ii);
  const int w = list.Width(), h = list.Height();
  BITMAPINFO bi{};
  // The negative height asks for top-down rows, so pixel (x, y) is px[y * w + x].
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
  std::vector<uint32_t> px(size_t(w * h));
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, ii.hbmColor, 0, UINT(h), px.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  // GetIconInfo hands out new bitmaps that belong to the caller, and the icon made by
  // ImageList_GetIcon does too. All three must be released here, or each call leaks GDI objects.
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  DestroyIcon(icon);
  return px;
}

// Receives change notifications and counts them, so a test can tell one notification from none or
// from a repeated one.
class Counter : public TObject {
 public:
  void Changed(TObject*) { ++Count; }
  int Count = 0;
};

class AlphaImageListTest : public testing::Test {
 protected:
  // Runs before each test, so both calls have to bear being repeated within one process. The
  // layout tests name TsAlphaImageList only in text and depend on the registration.
  void SetUp() override {
    InitializeClassLibrary();
    skin::RegisterAlphaImageList();
  }
};

constexpr uint32_t kBack = 0xFF404040;  // what lies under the drawn image

// ---- Items of each kind

TEST_F(AlphaImageListTest, APngItemBlendsOpaqueHalfAndFullyTransparentPixelsExactly) {
  auto listOwned = NewList();
  TsAlphaImageList& list = *listOwned;
  // The image is drawn at (2, 3), so probe pixel i lands at (2 + i, 3) of the bitmap.
  AddItem(list, skin::ifPNG, Png(16, 16, Probe({0xFFFF0000, 0x800000FF, 0x0000FF00, 0x40FFFFFF}, 0xFF00FF00)));
  list.GenerateImages();
  ASSERT_EQ(list.Count(), 1);
  auto bmp = Filled(20, 20, kBack);
  list.Draw(bmp->Canvas(), 2, 3, 0);
  const int d = 0x40;
  // Worked through for d = 64: the half blue pixel gives (191 * 128 + 16384) >> 8 = 159 for blue
  // and 32 for red and green. Opaque red gives 254, not 255, because alpha 255 is divided by 256.
  // Tests that expect an opaque PNG pixel have to go through Blend for that reason.
  struct Point {
    int x;
    int r, g, b;
  } points[] = {
      {2, Blend(255, d, 255), Blend(0, d, 255), Blend(0, d, 255)},  // opaque red
      {3, Blend(0, d, 128), Blend(0, d, 128), Blend(255, d, 128)},  // half blue
      {4, d, d, d},                                                 // transparent green: untouched
      {5, Blend(255, d, 64), Blend(255, d, 64), Blend(255, d, 64)}, // quarter white
  };
  for (const Point& p : points) {
    const uint32_t px = At(*bmp, p.x, 3);
    EXPECT_EQ(Ch(px, 16), p.r) << "x " << p.x;
    EXPECT_EQ(Ch(px, 8), p.g) << "x " << p.x;
    EXPECT_EQ(Ch(px, 0), p.b) << "x " << p.x;
  }
  // Only the image's square changed.
  EXPECT_EQ(At(*bmp, 1, 3) & 0xFFFFFF, kBack & 0xFFFFFF);
  // The image covers columns 2 to 17 and rows 3 to 18. These points lie just right of it, just
  // above it, and on its last pixel. The alpha byte is left out of the comparisons.
  EXPECT_EQ(At(*bmp, 18, 3) & 0xFFFFFF, kBack & 0xFFFFFF);
  EXPECT_EQ(At(*bmp, 2, 2) & 0xFFFFFF, kBack & 0xFFFFFF);
  EXPECT_EQ(At(*bmp, 17, 18) & 0xFFFFFF, uint32_t(Blend(0, d, 255) << 16 | Blend(255, d, 255) << 8 | Blend(0, d, 255)));
}

TEST_F(AlphaImageListTest, IconItemsWithAndWithoutAlphaDrawThroughTheirAlphaOrMask) {
  // Both icons are transparent at the same pixel, x = 2 of the first row, one through alpha 0 and
  // the other through its mask. That is why one set of checks serves both cases; only x = 1
  // differs.
  struct Case {
    const char* what;
    bool alpha;
    Bytes ico;
  } cases[] = {
      {"32-bit icon with alpha", true, Ico(16, 16, 32, Probe({0xFFFF0000, 0x800000FF, 0x0000FF00}, 0xFF00FF00))},
      {"24-bit icon with mask", false,
       Ico(16, 16, 24, Probe({0xFF0000, 0x0000FF, 0x00FF00}, 0x00FF00), MaskedAt(2))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto listOwned = NewList();
  TsAlphaImageList& list = *listOwned;
    AddItem(list, skin::ifICO, c.ico);
    list.GenerateImages();
    ASSERT_EQ(list.Count(), 1);
    auto bmp = Filled(20, 20, kBack);
    list.Draw(bmp->Canvas(), 2, 3, 0);
    // An opaque icon pixel is expected at its full 0xFF, unlike an opaque PNG pixel, for which
    // Blend gives 254 over this background.
    EXPECT_EQ(At(*bmp, 2, 3) & 0xFFFFFF, 0xFF0000u);   // opaque
    EXPECT_EQ(At(*bmp, 4, 3) & 0xFFFFFF, 0x404040u);   // transparent: untouched
    EXPECT_EQ(At(*bmp, 10, 10) & 0xFFFFFF, 0x00FF00u); // opaque fill
    EXPECT_EQ(At(*bmp, 1, 3) & 0xFFFFFF, 0x404040u);   // outside
    const uint32_t half = At(*bmp, 3, 3);
    if (c.alpha) {  // the half-transparent pixel
      // The half-transparent blue is accepted within 2 of the painter's formula, which gives 159
      // for blue and 32 for red.
      EXPECT_NEAR(Ch(half, 0), Blend(255, 0x40, 128), 2);
      EXPECT_NEAR(Ch(half, 16), Blend(0, 0x40, 128), 2);
    } else {
      // Without an alpha channel the same pixel is plain opaque blue.
      EXPECT_EQ(half & 0xFFFFFF, 0x0000FFu);
    }
  }
}

TEST_F(AlphaImageListTest, APngLargerThanTheListIsResampledWithTheMitchellFilter) {
  std::vector<uint32_t> px(24 * 24);
  // Alpha and blue change along x and red along y, so a mistake in either direction or in the
  // alpha channel shows. The largest value is 23 * 10 = 230, which keeps each channel within its
  // byte.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) px[size_t(y * 24 + x)] = uint32_t((x * 10) << 24 | (y * 10) << 16 | 0x8000 | x * 7);
  const Bytes png = Png(24, 24, px);
  auto listOwned = NewList();
  TsAlphaImageList& list = *listOwned;
  AddItem(list, skin::ifPNG, png);
  list.GenerateImages();

  std::unique_ptr<TBitmap> got = NewBitmap32(16, 16);
  ASSERT_TRUE(skin::GetListImage32(&list, 0, got.get()));

  // The expected picture is made apart from the list: the same bytes are decoded by the PNG class
  // and then resampled to 16 x 16 with the Mitchell filter.
  TPNGGraphic source;
  TMemoryStream ms;
  ms.WriteBuffer(png.data(), int64_t(png.size()));
  // Writing leaves the position behind the last byte, so the stream is rewound for the load to
  // begin at the PNG's start.
  ms.SetPosition(0);
  source.LoadFromStream(ms);
  TacSkinImage want(16, 16);
  ResampleBitmap(ByteImageView::Of(PixelViewOf(&source)), ByteImageView::Of(want.View()), rfMitchell);
  // All four channels must match exactly, and the first differing pixel ends the test.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(At(*got, x, y), want.At(x, y)) << x << "," << y;
}

TEST_F(AlphaImageListTest, CorruptAndTinyPngItemsPaintNothingAndKeepTheOtherIndexes) {
  Bytes corrupt = Png(16, 16, Probe({}, 0xFFFF0000));
  corrupt[40] ^= 0xFF;  // inside the image data: the CRC no longer matches
  // This PNG is intact; at 1 x 1 it is just too small, and the list is expected to treat it like
  // an unreadable one.
  const Bytes tiny = Png(1, 1, {0xFF0000FF});
  auto listOwned = NewList();
  TsAlphaImageList& list = *listOwned;
  AddItem(list, skin::ifPNG, corrupt);
  AddItem(list, skin::ifPNG, tiny);
  AddItem(list, skin::ifPNG, Bytes{'P', 'N', 'G'});
  // An icon header cut off after five of its six bytes.
  AddItem(list, skin::ifICO, Bytes{0, 0, 1, 0, 1});
  AddItem(list, skin::ifPNG, Png(16, 16, Probe({}, 0xFF00FF00)));
  ASSERT_NO_THROW(list.GenerateImages());
  // Unreadable items still take up a place in the system list. Were they skipped, the good image
  // would move from index 4 to 0 and callers' stored indexes would point at the wrong picture.
  EXPECT_EQ(list.Count(), 5);
  for (int index : {0, 1, 2, 3}) {
    SCOPED_TRACE(index);
    auto bmp = Filled(16, 16, kBack);
    ASSERT_NO_THROW(list.Draw(bmp->Canvas(), 0, 0, index));
    ASSERT_NO_THROW(list.Draw(bmp->Canvas(), 0, 0, index));  // and again: no error on later paints
    // (The system's icon drawing of the empty stand-in may clear the alpha byte.)
    for (auto [x, y] : {std::pair{0, 0}, {8, 8}, {15, 15}}) EXPECT_EQ(At(*bmp, x, y) & 0xFFFFFF, kBack & 0xFFFFFF);
    if (index != 3) {  // the broken icon comes from the system list's empty stand-in
      std::unique_ptr<TBitmap> img = NewBitmap32(16, 16);
      // For the PNG items the caller is told by the return value that there is no image, rather
      // than being handed an empty one.
      EXPECT_FALSE(skin::GetListImage32(&list, index, img.get()));
    }
  }
  auto bmp = Filled(16, 16, kBack);
  list.Draw(bmp->Canvas(), 0, 0, 4);
  EXPECT_EQ(At(*bmp, 8, 8) & 0xFFFFFF, uint32_t(Blend(0, 0x40, 255) << 16 | Blend(255, 0x40, 255) << 8 | Blend(0, 0x40, 255)));
}

// ---- Stored layouts

std::string Hex(const Bytes& b) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < b.size(); ++i) {
    // Each 32 bytes start a new indented line, the first included, so the data spans several lines
    // inside its braces and the layout reader has to accept the breaks.
    if (i % 32 == 0) s += "\n        ";
    s += digits[b[i] >> 4];
    s += digits[b[i] & 15];
  }
  return s;
}

// The root that the layout texts name as their class. It adds nothing to TComponent; the list is
// found through it by name after reading.
class TAlRoot : public TComponent {
 public:
  using TComponent::TComponent;
};

TEST_F(AlphaImageListTest, AStoredListReadsItsItemsAsBinaryDataAndBuildsItsImagesOnce) {
  const Bytes png = Png(16, 16, Probe({0x800000FF}, 0xFFFF0000));
  const Bytes ico = Ico(16, 16, 32, Probe({0x0000FF00}, 0xFF0000FF));
  // The first item leaves ImageFormat out, and the check further down expects ifPNG for it, so
  // this also covers the property's default.
  const std::string text =
      "object Root: TAlRoot\n"
      "  object Images: TsAlphaImageList\n"
      "    BkColor = clNone\n"
      "    Items = <\n"
      "      item\n"
      "        ImgData = {" + Hex(png) + "}\n"
      "      end\n"
      "      item\n"
      "        ImageFormat = ifICO\n"
      "        ImgData = {" + Hex(ico) + "}\n"
      "      end>\n"
      "  end\n"
      "end\n";
  TAlRoot root(nullptr);
  ReadLayout(&root, ParseLayout(text));
  auto* stored = root.Find<TsAlphaImageList>("Images");
  ASSERT_NE(stored, nullptr);
  // The test never calls GenerateImages on this list: reading the layout has to do it.
  EXPECT_TRUE(stored->Generated());
  EXPECT_TRUE(stored->KeepItems());
  ASSERT_EQ(stored->Items()->Count(), 2);
  // Two images for two items; building them a second time on top of the first would give four.
  EXPECT_EQ(stored->Count(), 2);
  const Bytes* want[] = {&png, &ico};
  for (int i = 0; i < 2; ++i) {
    TsImgListItem* item = stored->Items()->Items(i);
    EXPECT_EQ(item->ImageFormat(), i == 0 ? skin::ifPNG : skin::ifICO);
    EXPECT_EQ(item->PixelFormat(), pf32bit);
    const auto* p = static_cast<const uint8_t*>(item->ImgData()->Memory());
    EXPECT_EQ(Bytes(p, p + item->ImgData()->Size()), *want[i]);
  }

  // The stored list draws exactly as one built in code from the same bytes.
  auto builtOwned = NewList();
  TsAlphaImageList& built = *builtOwned;
  AddItem(built, skin::ifPNG, png);
  AddItem(built, skin::ifICO, ico);
  built.GenerateImages();
  for (int i = 0; i < 2; ++i) {
    auto a = Filled(16, 16, kBack), b = Filled(16, 16, kBack);
    stored->Draw(a->Canvas(), 0, 0, i);
    built.Draw(b->Canvas(), 0, 0, i);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {8, 8}}) EXPECT_EQ(At(*a, x, y), At(*b, x, y)) << i;
    // Two lists that both painted nothing would agree as well, so this makes sure that something
    // was drawn.
    EXPECT_NE(At(*a, 8, 8), kBack);
  }
}

TEST_F(AlphaImageListTest, ImageDataThatIsNotBinaryIsAReadErrorWithItsLine) {
  TAlRoot root(nullptr);
  try {
    ReadLayout(&root, ParseLayout("object Root: TAlRoot\n"
                                  "  object Images: TsAlphaImageList\n"
                                  "    Items = <\n"
                                  "      item\n"
                                  "        ImgData = 'text'\n"
                                  "      end>\n"
                                  "  end\n"
                                  "end\n"));
    FAIL() << "no error";
  } catch (const EReadError& e) {
    // The ImgData line is the fifth of the text, counted from 1. A line break added to or removed
    // from the text above it changes the expected number.
    EXPECT_NE(e.Message().find("Zeile 5"), std::string::npos) << e.Message();
  }
}

// ---- Change notification and fix-ups

// A 16 x 16 icon without alpha channel: $FF00FF at (0, 0), masked at (1, 0), red elsewhere.
HICON IconWithoutAlpha() {
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP color = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* px = static_cast<uint32_t*>(bits);
  // The top byte stays 0 in every pixel, which is what makes this an icon without alpha. The
  // negative height above makes px[0] the top left pixel.
  for (int i = 0; i < 256; ++i) px[i] = 0x00FF0000;
  px[0] = 0x00FF00FF;
  // The masked pixel is black because an icon's colour is combined by XOR with what the mask keeps
  // of the background; any other colour would alter that background.
  px[1] = 0;
  // Mask rows given to CreateBitmap are padded to 16 bits, so 16 rows take 2 bytes each. 0x40 is
  // the second bit from the left, x = 1.
  uint8_t maskBits[32] = {};
  maskBits[0] = 0x40;  // (1, 0)
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, maskBits);
  ICONINFO ii{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&ii);
  // CreateIconIndirect copies both bitmaps, so they are deleted here, while the returned icon is
  // the caller's to destroy.
  DeleteObject(mask);
  DeleteObject(color);
  return icon;
}

TEST_F(AlphaImageListTest, AnIconWithoutAlphaGetsItsAlphaOnTheNextChangeWithoutRecursion) {
  auto listOwned = NewList();
  TsAlphaImageList& list = *listOwned;
  AddItem(list, skin::ifPNG, Png(16, 16, Probe({}, 0xFF00FF00)));
  list.GenerateImages();
  Counter told;
  TChangeLink link;
  link.OnChange = TNotifyEvent(&told, &Counter::Changed);
  list.RegisterChanges(&link);

  HICON icon = IconWithoutAlpha();
  EXPECT_EQ(list.AddIcon(icon), 1);  // directly into the system list, not through Items
  // The system list keeps its own copy of the image, so the icon can go before the pixels are
  // checked.
  DestroyIcon(icon);
  EXPECT_EQ(told.Count, 1);  // told once: the fix-up's own replacement does not notify
  EXPECT_EQ(list.Count(), 2);
  const std::vector<uint32_t> px = SystemListPixels(list, 1);
  EXPECT_EQ(px[0] >> 24, 0u);          // the $FF00FF hole stays transparent
  EXPECT_EQ(px[1] >> 24, 0u);          // so does the masked pixel
  EXPECT_EQ(px[2], 0xFFFF0000u);       // the rest becomes opaque
  EXPECT_EQ(px[255], 0xFFFF0000u);
  std::unique_ptr<TBitmap> img = NewBitmap32(16, 16);
  ASSERT_TRUE(skin::GetListImage32(&list, 1, img.get()));
  EXPECT_EQ(At(*img, 5, 5), 0xFFFF0000u);
  EXPECT_EQ(At(*img, 0, 0) >> 24, 0u);
  // Drawn over white: the pixel the icon's own mask leaves out shows the white below,
  // not the black of its colour bitmap.
  std::unique_ptr<TBitmap> onWhite = NewBitmap32(16, 16);
  FillBitmapRect32(PixelViewOf(onWhite.get()), PixRect{0, 0, 16, 16}, 0x00FFFFFF);
  POINT size{};
  skin::DrawListImageFrame(&list, onWhite.get(), 0, 0, 1, 0, clNone, 0, 1, false, size);
  EXPECT_EQ(At(*onWhite, 1, 0) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(At(*onWhite, 0, 0) & 0xFFFFFFu, 0xFFFFFFu);
  // Over white, the painter's formula keeps opaque red exact: Blend(255, 255, 255) is 255 and
  // Blend(0, 255, 255) is 255 >> 8 = 0.
  EXPECT_EQ(At(*onWhite, 5, 5) & 0xFFFFFFu, 0xFF0000u);

  // The fixed icon has alpha now: a further change leaves it alone and tells once more.
  list.SetBlendColor(clRed);
  EXPECT_EQ(told.Count, 2);
  EXPECT_EQ(SystemListPixels(list, 1), px);
}

TEST_F(AlphaImageListTest, ASystemListShorterThanItsItemsIsRebuiltOnTheNextChange) {
  auto listOwned = NewList();
  TsAlphaImageList& list = *listOwned;
  AddItem(list, skin::ifPNG, Png(16, 16, Probe({}, 0xFF00FF00)));
  AddItem(list, skin::ifPNG, Png(16, 16, Probe({}, 0xFF0000FF)));
  list.GenerateImages();
  Counter told;
  list.OnChange = TNotifyEvent(&told, &Counter::Changed);
  // Removing through the raw handle goes past the list object, so it hears of no change and its
  // two items now face a single image until the next change.
  ImageList_Remove(list.Handle(), 0);
  ASSERT_EQ(list.Count(), 1);
  list.SetBlendColor(clBlue);
  EXPECT_EQ(list.Count(), 2);
  // The rebuild adds images itself, yet the listener hears of one change only, and the update
  // state is closed again afterwards.
  EXPECT_EQ(told.Count, 1);
  EXPECT_FALSE(list.Updating());
}

TEST_F(AlphaImageListTest, NoNotificationBeforeTheImagesAreGenerated) {
  auto listOwned = NewList();
  TsAlphaImageList& list = *listOwned;
  Counter told;
  list.OnChange = TNotifyEvent(&told, &Counter::Changed);
  // The same call notifies in the tests above; here the missing GenerateImages is what keeps the
  // list quiet.
  list.SetBlendColor(clBlue);
  EXPECT_FALSE(list.Generated());
  EXPECT_EQ(told.Count, 0);
}

// ---- Copies

TEST_F(AlphaImageListTest, AssignCopiesSettingsSizeItemsAndImagesAndLeavesTheSourceAsItWas) {
  auto srcOwned = NewList();
  TsAlphaImageList& src = *srcOwned;
  // A size that is neither square nor that of the other tests' lists, so a copy that kept its own
  // size would be noticed.
  src.SetSize(20, 12);
  src.SetBkColor(clYellow);
  src.SetBlendColor(clRed);
  src.SetDrawingStyle(dsTransparent);
  AddItem(src, skin::ifPNG, Png(20, 12, Probe({0x800000FF}, 0xFF00FF00, 20, 12)));
  AddItem(src, skin::ifICO, Ico(16, 16, 32, Probe({}, 0xFFFF0000)));
  src.GenerateImages();

  auto dstOwned = NewList();
  TsAlphaImageList& dst = *dstOwned;
  // The target starts with an item and an image of its own. The later counts of 2 show that Assign
  // replaces them, since adding would give 3.
  AddItem(dst, skin::ifPNG, Png(16, 16, Probe({}, 0xFFFFFFFF)));
  dst.GenerateImages();
  dst.Assign(&src);
  EXPECT_EQ(dst.Width(), 20);
  EXPECT_EQ(dst.Height(), 12);
  EXPECT_EQ(dst.BkColor(), clYellow);
  EXPECT_EQ(dst.BlendColor(), clRed);
  EXPECT_EQ(dst.DrawingStyle(), dsTransparent);
  EXPECT_EQ(dst.Count(), 2);
  ASSERT_EQ(dst.Items()->Count(), 2);
  EXPECT_EQ(dst.Items()->Items(1)->ImageFormat(), skin::ifICO);
  EXPECT_EQ(dst.Items()->Items(0)->ImgData()->Size(), src.Items()->Items(0)->ImgData()->Size());
  EXPECT_EQ(src.BkColor(), clYellow);
  EXPECT_FALSE(dst.Updating());
  auto a = Filled(20, 12, kBack), b = Filled(20, 12, kBack);
  src.Draw(a->Canvas(), 0, 0, 0);
  dst.Draw(b->Canvas(), 0, 0, 0);
  // One probe is the half-transparent pixel and the other the opaque fill, so both alpha and
  // colour must have been copied.
  EXPECT_EQ(At(*a, 0, 0), At(*b, 0, 0));
  EXPECT_EQ(At(*a, 10, 6), At(*b, 10, 6));

  // Assigning nothing releases the target's system list instead of leaving the old images in
  // place.
  dst.Assign(nullptr);
  EXPECT_FALSE(dst.HandleAllocated());
}

// A source that shares its system list does not make the copy share: the copy's system list
// is made by the copy and must be freed with it.
TEST_F(AlphaImageListTest, TheCopyOwnsItsSystemListWhatTheSourceShares) {
  auto srcOwned = NewList();
  TsAlphaImageList& src = *srcOwned;
  AddItem(src, skin::ifPNG, Png(16, 16, Probe({}, 0xFF0000FF)));
  src.GenerateImages();
  src.SetShareImages(true);
  auto dstOwned = NewList();
  TsAlphaImageList& dst = *dstOwned;
  dst.Assign(&src);
  EXPECT_FALSE(dst.ShareImages());
  // A distinct handle is what lets each list free its own images; with a common one the copy would
  // be left with a dead handle once the source let go.
  EXPECT_NE(dst.Handle(), src.Handle());
  EXPECT_EQ(dst.Count(), 1);
  src.SetShareImages(false);  // the test's source frees its own list
}

TEST_F(AlphaImageListTest, ASourceThatDroppedItsItemsStillGivesItsImages) {
  auto srcOwned = NewList();
  TsAlphaImageList& src = *srcOwned;
  // Set before GenerateImages, which then empties the items once the system list holds their
  // images. Assign has only those images left to copy from.
  src.SetKeepItems(false);
  AddItem(src, skin::ifPNG, Png(16, 16, Probe({}, 0xFF0000FF)));
  AddItem(src, skin::ifICO, Ico(16, 16, 32, Probe({}, 0xFFFF0000)));
  src.GenerateImages();
  ASSERT_EQ(src.Items()->Count(), 0);
  ASSERT_EQ(src.Count(), 2);
  auto dstOwned = NewList();
  TsAlphaImageList& dst = *dstOwned;
  dst.Assign(&src);
  EXPECT_EQ(dst.Count(), 2);
  auto bmp = Filled(16, 16, kBack);
  dst.Draw(bmp->Canvas(), 0, 0, 1);
  // Index 1 is the icon; its red arrives undiminished, as in the icon test above.
  EXPECT_EQ(At(*bmp, 8, 8) & 0xFFFFFF, 0xFF0000u);
}

// ---- Frames

TEST_F(AlphaImageListTest, FramesAreTakenSideBySideAndAFrameBeyondTheLastDrawsTheLast) {
  std::vector<uint32_t> px(30 * 10);
  const uint32_t colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  // Columns 0 to 9 are red, 10 to 19 green and 20 to 29 blue.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 30; ++x) px[size_t(y * 30 + x)] = colours[x / 10];
  auto listOwned = NewList();
  TsAlphaImageList& list = *listOwned;
  // The list's size is that of the whole strip. A frame's width follows from it by division, 30 /
  // 3 = 10, so a smaller list would have the strip resampled and the frames mixed.
  list.SetSize(30, 10);
  AddItem(list, skin::ifPNG, Png(30, 10, px));
  list.GenerateImages();

  // An opaque pixel over black: (255 * c + 0) shr 8 per channel.
  auto overBlack = [](uint32_t c) {
    uint32_t out = 0;
    // Even over black an opaque channel comes out as 255 * 255 >> 8 = 254, so red is expected as
    // 0xFE0000.
    for (int s : {0, 8, 16}) out |= uint32_t(Blend(Ch(c, s), 0, 255)) << s;
    return out;
  };
  // The frame number is held within the range: 5 of 3 becomes the last frame, 2, and -2 becomes
  // frame 0. A frame count of 0 turns the division off and draws the full 30 columns.
  struct Case {
    int frame, glyphs;
    uint32_t first, last;  // colours of the frame's first and last column
    int width;
  } cases[] = {{5, 3, colours[2], colours[2], 10},
               {1, 3, colours[1], colours[1], 10},
               {-2, 3, colours[0], colours[0], 10},
               {0, 0, colours[0], colours[2], 30}};  // no frames: the whole image
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " of " << c.glyphs);
    auto bmp = Filled(40, 12, 0xFF000000);
    POINT size{};
    skin::DrawListImageFrame(&list, bmp.get(), 4, 1, 0, 0, clNone, c.frame, c.glyphs, false, size);
    EXPECT_EQ(size.x, c.width);
    EXPECT_EQ(size.y, 10);
    EXPECT_EQ(At(*bmp, 4, 1) & 0xFFFFFF, overBlack(c.first));
    // The far corner: a frame 10 wide drawn at (4, 1) ends at column 13 and row 10.
    EXPECT_EQ(At(*bmp, 4 + c.width - 1, 10) & 0xFFFFFF, overBlack(c.last));
    if (4 + c.width < 40) EXPECT_EQ(At(*bmp, 4 + c.width, 5) & 0xFFFFFF, 0u);  // right of the frame: untouched
    EXPECT_EQ(At(*bmp, 4, 11) & 0xFFFFFF, 0u);  // below it too
  }
}

TEST_F(AlphaImageListTest, AFrameDrawnOnADeviceContextBlendsOverWhatLiesThere) {
  auto listOwned = NewList();
  TsAlphaImageList& list = *listOwned;
  list.SetSize(8, 4);
  std::vector<uint32_t> px(8 * 4, 0xFF0000FF);
  // With two frames of 4 columns each, x = 4 is the first column of the second one, which the call
  // below asks for as frame 1.
  for (int y = 0; y < 4; ++y) px[size_t(y * 8 + 4)] = 0x00FF0000;  // a transparent column in frame 2
  AddItem(list, skin::ifPNG, Png(8, 4, px));
  list.GenerateImages();
  auto target = Filled(12, 8, 0xFF203040);
  skin::DrawListImageFrameDC(&list, target->Canvas()->Handle(), 2, 1, 0, 0, clNone, 1, 2, false);
  EXPECT_EQ(At(*target, 2, 1) & 0xFFFFFF, 0x203040u);  // frame 2's transparent first column
  // Drawn at (2, 1), the frame covers columns 2 to 5. Opaque blue over 0x203040 gives 0 for red
  // and green and 254 for blue.
  EXPECT_EQ(At(*target, 3, 1) & 0xFFFFFF, uint32_t(Blend(0, 0x20, 255) << 16 | Blend(0, 0x30, 255) << 8 | Blend(255, 0x40, 255)));
  EXPECT_EQ(At(*target, 6, 1) & 0xFFFFFF, 0x203040u);  // beyond the frame's width
  EXPECT_EQ(At(*target, 1, 1) & 0xFFFFFF, 0x203040u);
}

TEST_F(AlphaImageListTest, FramesOfAnOrdinaryListAreDrawnByTheList) {
  TImageList list(nullptr);
  list.SetSize(20, 4);
  std::vector<uint32_t> px(20 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 20; ++x) px[size_t(y * 20 + x)] = x < 10 ? 0xFFFF0000 : 0xFF0000FF;
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 20, -4, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP color = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::memcpy(bits, px.data(), px.size() * 4);
  // A mask row of 20 pixels is padded to 4 bytes, 16 for the four rows. All bits are zero, so no
  // pixel is masked out.
  uint8_t maskBits[16] = {};
  HBITMAP mask = CreateBitmap(20, 4, 1, 1, maskBits);
  ICONINFO ii{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&ii);
  list.AddIcon(icon);
  DestroyIcon(icon);
  DeleteObject(mask);
  DeleteObject(color);

  auto bmp = Filled(30, 6, 0xFF000000);
  POINT size{};
  // Frame 1 of 2 is the blue half, 20 / 2 = 10 columns wide, and lands in columns 3 to 12.
  skin::DrawListImageFrame(&list, bmp.get(), 3, 1, 0, 0, clNone, 1, 2, false, size);
  EXPECT_EQ(size.x, 10);
  EXPECT_EQ(At(*bmp, 3, 1) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(At(*bmp, 12, 4) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(At(*bmp, 13, 2) & 0xFFFFFF, 0u);
  // If the strip were merely shifted left by one frame without clipping, the red half would show
  // here, in columns up to 2.
  EXPECT_EQ(At(*bmp, 2, 2) & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace qv::skin
