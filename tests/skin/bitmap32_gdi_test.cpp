// DIB sections as pixel views, device-context fills and copies, GradientFill gradients and the
// rounded tint on real GDI objects.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/paint/gradient_fill.h"
#include "gdi/pictures/selected_bitmap.h"

namespace qv::skin {
namespace {

// A 32-bit bitmap owned by the test, with its DIB section.
struct Dib {
  std::unique_ptr<TBitmap> bmp;
  HBITMAP h;
  explicit Dib(int w, int hgt) : bmp(NewBitmap32(w, hgt)), h(bmp->Handle()) {}
  PixelView View() const { return PixelViewOf(bmp.get()); }
};

// A memory DC with a bitmap selected for the test's lifetime.
struct MemDC {
  HDC dc;
  HGDIOBJ old;
  explicit MemDC(HBITMAP b) : dc(CreateCompatibleDC(nullptr)), old(SelectObject(dc, b)) {}
  ~MemDC() {
    SelectObject(dc, old);
    DeleteDC(dc);
  }
};

int Channel(uint32_t p, int k) { return int((p >> (8 * k)) & 255); }

TEST(NewBitmap32, White32BitDib) {
  Dib b(5, 3);
  ASSERT_NE(b.h, nullptr);
  EXPECT_EQ(b.bmp->PixelFormat(), pf32bit);
  EXPECT_EQ(b.bmp->Width(), 5);
  EXPECT_EQ(b.bmp->Height(), 3);
  DIBSECTION ds{};
  ASSERT_EQ(GetObject(b.h, sizeof ds, &ds), int(sizeof ds));  // a DIB section
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
  const PixelView v = b.View();
  ASSERT_TRUE(v.Valid());
  EXPECT_EQ(v.Width, 5);
  EXPECT_EQ(v.Height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(v.At(x, y), 0x00FFFFFFu);
  // Row 0 is the top row as GDI sees it, and the bitmap's own view is the same.
  v.Set(0, 0, 0x000000FF);
  EXPECT_EQ(GetPixel(b.bmp->Canvas()->Handle(), 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(PixelViewOf(b.bmp.get()).At(0, 0), 0x000000FFu);
  for (auto [w, h] : {std::pair{0, 3}, {3, 0}, {-1, 4}}) {
    auto e = NewBitmap32(w, h);
    EXPECT_TRUE(e->Empty());
    EXPECT_EQ(e->PixelFormat(), pf32bit);
    EXPECT_FALSE(PixelViewOf(e.get()).Valid());
  }
  EXPECT_THROW(NewBitmap32(100000, 100000), EOutOfResources);
}

TEST(PixelViewOf, OnlyA32BitDibSectionHasOne) {
  Dib b(7, 4);
  EXPECT_EQ(PixelViewOf(b.bmp.get()).Width, 7);
  EXPECT_EQ(PixelViewOf(b.bmp.get()).Height, 4);
  TBitmap grey;
  grey.SetPixelFormat(pf8bit);
  grey.SetSize(3, 2);
  EXPECT_FALSE(PixelViewOf(&grey).Valid());  // only 32-bit bitmaps have a pixel view
  HDC screen = GetDC(nullptr);
  HBITMAP ddb = CreateCompatibleBitmap(screen, 4, 4);
  ReleaseDC(nullptr, screen);
  EXPECT_FALSE(PixelViewOf(ddb).Valid());  // not a DIB section
  DeleteObject(ddb);
  EXPECT_FALSE(PixelViewOf(HBITMAP(nullptr)).Valid());
  EXPECT_FALSE(PixelViewOf(static_cast<TBitmap*>(nullptr)).Valid());
}

TEST(CopyBitmap32, A32BitCopyOfAnyBitmap) {
  Dib b(4, 3);
  b.View().Set(1, 2, 0x80123456);
  b.View().Set(3, 0, 0xFF00FF00);
  auto copy = CopyBitmap32(b.bmp.get());
  ASSERT_NE(copy, nullptr);
  const PixelView c = PixelViewOf(copy.get());
  ASSERT_TRUE(c.Valid());
  EXPECT_EQ(c.Width, 4);
  EXPECT_EQ(c.Height, 3);
  EXPECT_EQ(c.At(1, 2) & 0x00FFFFFFu, 0x00123456u);
  EXPECT_EQ(c.At(3, 0) & 0x00FFFFFFu, 0x0000FF00u);
  EXPECT_EQ(c.At(0, 0) & 0x00FFFFFFu, 0x00FFFFFFu);
  b.View().Set(1, 2, 0);  // a copy, not the same pixels
  EXPECT_EQ(c.At(1, 2) & 0x00FFFFFFu, 0x00123456u);
  TBitmap rgb;
  rgb.SetPixelFormat(pf24bit);
  rgb.SetSize(2, 2);
  SetPixel(rgb.Canvas()->Handle(), 1, 1, RGB(10, 20, 30));
  auto wide = CopyBitmap32(&rgb);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->PixelFormat(), pf32bit);
  EXPECT_EQ(PixelViewOf(wide.get()).At(1, 1) & 0x00FFFFFFu, 0x000A141Eu);
  TBitmap empty;
  EXPECT_EQ(CopyBitmap32(&empty), nullptr);
  EXPECT_EQ(CopyBitmap32(nullptr), nullptr);
}

// The holder puts the earlier bitmap back: the bitmap can be selected again afterwards, and
// a bitmap that another DC holds is not taken.
TEST(SelectedBitmap, SelectsAndGivesTheBitmapBack) {
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 4, 4);
  ReleaseDC(nullptr, screen);
  ASSERT_NE(bmp, nullptr);
  {
    const TacSelectedBitmap first(bmp);
    ASSERT_NE(first.Handle(), nullptr);
    EXPECT_TRUE(first.Selected());
    EXPECT_EQ(GetCurrentObject(first.Handle(), OBJ_BITMAP), bmp);
    const TacSelectedBitmap second(bmp, first.Handle());
    EXPECT_FALSE(second.Selected());
  }
  {
    const TacSelectedBitmap again(bmp);
    EXPECT_TRUE(again.Selected());
  }
  DeleteObject(bmp);
}

TEST(PaintSolid, RectAndFrameRestoreTheBrush) {
  Dib b(10, 8);
  MemDC m(b.h);
  const HGDIOBJ brushBefore = GetCurrentObject(m.dc, OBJ_BRUSH);
  const RECT r{1, 1, 4, 3};
  PaintSolidRect(m.dc, r, 0x0000FF);
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_BRUSH), brushBefore);
  GdiFlush();
  const PixelView v = b.View();
  EXPECT_EQ(v.At(1, 1) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(v.At(3, 2) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(v.At(4, 2) & 0xFFFFFF, 0xFFFFFFu);
  // A system colour is resolved.
  PaintSolidRect(m.dc, RECT{0, 7, 1, 8}, 0x80000000u | COLOR_WINDOWTEXT);
  GdiFlush();
  const COLORREF sys = GetSysColor(COLOR_WINDOWTEXT);
  EXPECT_EQ(v.At(0, 7) & 0xFFFFFF, ExchangeRedBlue(sys) & 0xFFFFFF);

  PaintSolidFrame(m.dc, RECT{0, 0, 10, 8}, 1, 2, 3, 1, 0x000000);
  GdiFlush();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool frame = y < 2 || x < 1 || y >= 7 || x >= 7;
      if (frame) {
        EXPECT_EQ(v.At(x, y) & 0xFFFFFF, 0u) << x << "," << y;
      }
    }
  EXPECT_EQ(v.At(5, 5) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(CopyBorderStrips, FourStripsOnly) {
  Dib src(12, 12), dst(12, 12);
  const PixelView s = src.View();
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) s.Set(x, y, uint32_t(y * 16 + x));
  {
    MemDC ms(src.h), md(dst.h);
    CopyBorderStrips(md.dc, 1, 1, 8, 8, ms.dc, 2, 2, 2);
  }
  GdiFlush();
  const PixelView d = dst.View();
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool inBox = x >= 1 && y >= 1 && x < 9 && y < 9;
      const bool border = inBox && (x < 3 || y < 3 || x >= 7 || y >= 7);
      const uint32_t want = border ? uint32_t((y + 1) * 16 + (x + 1)) : 0x00FFFFFFu;
      EXPECT_EQ(d.At(x, y) & 0xFFFFFF, want) << x << "," << y;
    }
}

TEST(GradientFillBinding, CornerGradient) {
  TsGradArray stops;
  ParseGradientData("255;0;0;2;0;65280;0;0;0;0;16711680;0;0;0;0", stops);  // red, green (centre), blue
  Dib b(40, 40);
  UnbindGradientFill();
  PaintGradient(b.bmp.get(), RECT{0, 0, 40, 40}, stops);
  EXPECT_EQ(b.View().At(0, 0), 0x00FFFFFFu);  // unbound: untouched
  ASSERT_TRUE(BindGradientFill());
  PaintGradient(b.bmp.get(), RECT{0, 0, 40, 40}, stops);
  const PixelView v = b.View();
  const uint32_t tl = v.At(0, 0), c = v.At(20, 20), tr = v.At(39, 0), bl = v.At(0, 39);
  EXPECT_GT(Channel(tl, 2), 200);  // red at the top-left
  EXPECT_GT(Channel(c, 1), 200);   // green at the centre
  EXPECT_GT(Channel(tr, 0), 200);  // blue at the top-right
  // Missing stops 3 and 4 repeat the last colour: blue at the bottom corners.
  EXPECT_GT(Channel(bl, 0), 200);
  EXPECT_LT(Channel(bl, 2), 60);
  // An area outside the bitmap paints nothing.
  Dib e(8, 8);
  PaintGradient(e.bmp.get(), RECT{20, 20, 30, 30}, stops);
  EXPECT_EQ(e.View().At(7, 7), 0x00FFFFFFu);
  UnbindGradientFill();
}

TEST(TintRoundRect, ScrollBarCaseMixesEveryPixel) {
  Dib b(9, 6);
  const PixelView v = b.View();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) v.Set(x, y, 0xFF000000u | uint32_t(x * 20) << 16 | uint32_t(y * 30));
  // R one pixel larger than the bitmap, Percent 60, Steps 0, Radius 0: 153/256 image and
  // 103/256 colour.
  TintRoundRect(b.bmp.get(), RECT{0, 0, 10, 7}, 60, 0x00FFFFFF, 0, 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) {
      const uint32_t p = v.At(x, y);
      EXPECT_EQ(Channel(p, 2), (x * 20 * 153 + 255 * 103) >> 8) << x << "," << y;
      EXPECT_EQ(Channel(p, 0), (y * 30 * 153 + 255 * 103) >> 8) << x << "," << y;
    }
  TintRoundRect(b.bmp.get(), RECT{3, 3, 3, 9}, 60, 0, 2, 2);  // empty: nothing, no failure
  TintRoundRect(b.bmp.get(), RECT{0, 0, 9, 6}, 500, 0, -4, -4);
}

}  // namespace
}  // namespace qv::skin
namespace qv::skin {
namespace {

TEST(ResampleDib, SizesFormatsAndErrors) {
  auto srcBmp = NewBitmap32(6, 4);
  HBITMAP src = srcBmp->Handle();
  const PixelView v = PixelViewOf(src);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) v.Set(x, y, 0x80204060);
  HBITMAP out = ResampleBitmap(src, 11, 9, rfMitchell);
  ASSERT_NE(out, nullptr);
  const PixelView o = PixelViewOf(out);
  EXPECT_EQ(o.Width, 11);
  EXPECT_EQ(o.Height, 9);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(int((o.At(5, 4) >> (8 * k)) & 255), int((0x80204060u >> (8 * k)) & 255), 2);
  DeleteObject(out);
  EXPECT_EQ(ResampleBitmap(src, 5, 0, rfTriangle), nullptr);
  EXPECT_EQ(ResampleBitmap(src, 5, 5, 7), nullptr);
  auto thin = NewBitmap32(8, 1);
  EXPECT_THROW(ResampleBitmap(thin->Handle(), 4, 4, rfTriangle), Exception);
  // Width 0 gives nothing, but only after the source's size was checked.
  EXPECT_EQ(ResampleBitmap(src, 0, 5, rfTriangle), nullptr);
  EXPECT_THROW(ResampleBitmap(thin->Handle(), 0, 4, rfTriangle), Exception);
  EXPECT_EQ(ResampleBitmap(thin->Handle(), 4, 0, rfTriangle), nullptr);
}

}  // namespace
}  // namespace qv::skin
namespace qv::skin {
namespace {

TEST(TintRoundRect, SoftEdgeTowardTheInside) {
  Dib b(24, 20);
  const PixelView v = b.View();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x) v.Set(x, y, 0xFF646464u);  // grey 100
  TintRoundRect(b.bmp.get(), RECT{0, 0, 24, 20}, 60, 0x000000, 3, 6);
  // Inner shape: mask 153 (60 * 255 div 100): 100 * 153 shr 8 = 59.
  EXPECT_EQ(Channel(v.At(12, 10), 1), 100 * 153 >> 8);
  // Outside the outer rounded corner the mask stays white: 100 * 255 shr 8 = 99.
  EXPECT_EQ(Channel(v.At(0, 0), 1), 99);
  // Between the two the tint grows step by step toward the inside.
  const int edge = Channel(v.At(1, 10), 1), inner = Channel(v.At(3, 10), 1);
  EXPECT_GT(edge, inner);
  EXPECT_GE(inner, 100 * 153 >> 8);
  EXPECT_EQ(v.At(12, 10) >> 24, 0xFFu);  // alpha untouched by the tint
}

}  // namespace
}  // namespace qv::skin