// Drawing a bitmap under the draw flags, preparing bitmaps and transparency masks, on real
// GDI bitmaps.
#include <gtest/gtest.h>

#include "gui/dcr_graph.h"

namespace qv::decor {
namespace {

std::unique_ptr<TBitmap> Solid(int w, int h, TColor c) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  PrepareBitmap(b.get(), RECT{0, 0, w, h}, c);
  return b;
}

// The colours of a canvas as a string of letters, one per pixel and '\n' per row, with a
// key for the colours a test uses: W white, R red, B blue, G green, K black, ? other.
std::string Picture(TBitmap* b) {
  std::string out;
  for (int y = 0; y < b->Height(); ++y) {
    for (int x = 0; x < b->Width(); ++x) {
      COLORREF c = b->Canvas()->Pixel(x, y);
      out += c == 0xFFFFFF ? 'W' : c == 0x0000FF ? 'R' : c == 0xFF0000 ? 'B' : c == 0x00FF00 ? 'G' : c == 0 ? 'K' : '?';
    }
    out += '\n';
  }
  return out;
}

TEST(PrepareBitmap, SizesAndFills) {
  TBitmap b;
  PrepareBitmap(&b, RECT{5, 5, 8, 7}, clRed);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Height(), 2);
  EXPECT_EQ(Picture(&b), "RRR\nRRR\n");
  PrepareBitmap(&b, RECT{0, 0, 2, 1}, clNone);  // resized, not filled
  EXPECT_EQ(b.Width(), 2);
  PrepareBitmap(&b, RECT{0, 0, 0, 5}, clBlue);  // empty rectangle: nothing
  EXPECT_EQ(b.Width(), 2);
  PrepareBitmap(nullptr, RECT{0, 0, 5, 5}, clBlue);
}

TEST(DrawBitmapFlags, Placements) {
  auto src = Solid(2, 2, clRed);
  struct { uint32_t flags; const char* want; RECT placed; } cases[] = {
      {0, "RRWWW\nRRWWW\nWWWWW\nWWWWW\n", {0, 0, 2, 2}},
      {dbfCenter, "WWWWW\nWRRWW\nWRRWW\nWWWWW\n", {1, 1, 3, 3}},
      {dbfStretch, "RRRRR\nRRRRR\nRRRRR\nRRRRR\n", {0, 0, 5, 4}},
      {dbfStretch | dbfFitHeight, "RRRRW\nRRRRW\nRRRRW\nRRRRW\n", {0, 0, 4, 4}},
      {dbfStretch | dbfFitWidth | dbfFitHeight, "RRRRW\nRRRRW\nRRRRW\nRRRRW\n", {0, 0, 4, 4}},
      {dbfTile, "RRRRR\nRRRRR\nRRRRR\nRRRRR\n", {0, 0, 2, 2}},
  };
  for (const auto& c : cases) {
    auto dst = Solid(5, 4, clWhite);
    RECT placed = DrawBitmapFlags(dst->Canvas(), RECT{0, 0, 5, 4}, src.get(), nullptr, clNone, nullptr, 0, c.flags);
    EXPECT_EQ(Picture(dst.get()), c.want) << std::hex << c.flags;
    EXPECT_TRUE(EqualRect(&placed, &c.placed)) << std::hex << c.flags;
  }
  // Centring with the rectangle moved: the placement is relative to Rect.
  auto dst = Solid(5, 4, clWhite);
  DrawBitmapFlags(dst->Canvas(), RECT{2, 1, 5, 4}, src.get(), nullptr, clNone, nullptr, 0, 0);
  EXPECT_EQ(Picture(dst.get()), "WWWWW\nWWRRW\nWWRRW\nWWWWW\n");
}

TEST(DrawBitmapFlags, ClipKeepsTheTilesInsideTheShiftedRectangle) {
  auto src = Solid(2, 2, clRed);
  auto dst = Solid(5, 4, clWhite);
  // Tiles cover the whole canvas, but the clip is Rect (0,0,3,2) moved by (1, 1).
  DrawBitmapFlags(dst->Canvas(), RECT{0, 0, 3, 2}, src.get(), nullptr, clNone, nullptr, MAKELONG(1, 1),
                  dbfTile | dbfClip);
  EXPECT_EQ(Picture(dst.get()), "WWWWW\nWRRRW\nWRRRW\nWWWWW\n");
  // The clip is gone afterwards.
  DrawBitmapFlags(dst->Canvas(), RECT{0, 0, 5, 4}, src.get(), nullptr, clNone, nullptr, 0, dbfStretch);
  EXPECT_EQ(Picture(dst.get()), "RRRRR\nRRRRR\nRRRRR\nRRRRR\n");
}

TEST(DrawBitmapFlags, EmptyBitmapDrawsNothingWhateverTheFlags) {
  TBitmap empty;
  for (uint32_t flags : {0u, dbfTile, dbfCenter, dbfStretch | dbfFitWidth, dbfStretch | dbfFitHeight,
                         dbfStretch | dbfFitWidth | dbfFitHeight, dbfTransparentMask | dbfTile}) {
    auto dst = Solid(3, 2, clWhite);
    RECT r{0, 0, 3, 2};
    RECT placed = DrawBitmapFlags(dst->Canvas(), r, &empty, nullptr, clRed, nullptr, 0, flags);
    EXPECT_EQ(Picture(dst.get()), "WWW\nWWW\n") << std::hex << flags;
    EXPECT_TRUE(EqualRect(&placed, &r));
  }
  auto dst = Solid(3, 2, clWhite);
  DrawBitmapFlags(dst->Canvas(), RECT{0, 0, 3, 2}, nullptr, nullptr, clRed, nullptr, 0, dbfTile);
  EXPECT_EQ(Picture(dst.get()), "WWW\nWWW\n");
}

// A 3 x 1 source: green, blue, green; green is the key colour of the colour-keyed modes.
std::unique_ptr<TBitmap> Keyed() {
  auto src = Solid(3, 1, clGreen);
  src->Canvas()->SetPixel(1, 0, clBlue);
  return src;
}

TEST(MakeTransparentImage, MaskIsSetWhereTheColourIsAndTheImageBlackThere) {
  auto src = Keyed();
  TBitmap mask, image;
  MakeTransparentImage(src->Canvas(), RECT{0, 0, 3, 1}, &mask, clGreen, &image);
  ASSERT_EQ(mask.Width(), 3);
  EXPECT_EQ(Picture(&mask), "WKW\n");
  EXPECT_EQ(Picture(&image), "KBK\n");
  MakeTransparentImage(src->Canvas(), RECT{0, 0, 3, 1}, nullptr, clGreen, &image);  // needs both
}

TEST(DrawBitmapFlags, ColourKeyedAndMaskedDrawing) {
  auto src = Keyed();
  {
    auto dst = Solid(3, 1, clRed);
    DrawBitmapFlags(dst->Canvas(), RECT{0, 0, 3, 1}, src.get(), nullptr, clGreen, nullptr, 0, dbfTransparentMask);
    EXPECT_EQ(Picture(dst.get()), "RBR\n");  // the key colour lets the red show through
  }
  {
    src->SetTransparentColor(clGreen);
    auto dst = Solid(3, 1, clRed);
    DrawBitmapFlags(dst->Canvas(), RECT{0, 0, 3, 1}, src.get(), nullptr, clWhite, nullptr, 0, dbfTransparent);
    EXPECT_EQ(Picture(dst.get()), "WBW\n");  // the transparent colour becomes the brush colour
  }
  {
    TBitmap mask, image;
    MakeTransparentImage(src->Canvas(), RECT{0, 0, 3, 1}, &mask, clGreen, &image);
    auto dst = Solid(3, 1, clRed);
    DrawBitmapFlags(dst->Canvas(), RECT{0, 0, 3, 1}, &image, &mask, clNone, nullptr, 0, dbfMasked);
    EXPECT_EQ(Picture(dst.get()), "RBR\n");
  }
}

TEST(PaletteFromColorList, EntriesAndEmptyList) {
  EXPECT_EQ(PaletteFromColorList({}), nullptr);
  HPALETTE p = PaletteFromColorList({0x0000FF, 0x00FF00});
  ASSERT_NE(p, nullptr);
  PALETTEENTRY e[2] = {};
  EXPECT_EQ(GetPaletteEntries(p, 0, 2, e), 2u);
  EXPECT_EQ(e[0].peRed, 0xFF);
  EXPECT_EQ(e[1].peGreen, 0xFF);
  DeleteObject(p);
}

}  // namespace
}  // namespace qv::decor

namespace qv::decor {
namespace {

TEST(DrawBitmapFlags, PaletteFlagDrawsTheBitmapAndPutsThePaletteBack) {
  auto src = Solid(2, 2, clRed);
  src->SetPixelFormat(pf8bit);
  auto dst = Solid(3, 3, clWhite);
  HDC dc = dst->Canvas()->Handle();
  HGDIOBJ before = GetCurrentObject(dc, OBJ_PAL);
  DrawBitmapFlags(dst->Canvas(), RECT{0, 0, 3, 3}, src.get(), nullptr, clNone, nullptr, 0, dbfPalette);
  EXPECT_EQ(dst->Canvas()->Pixel(1, 1), src->Canvas()->Pixel(1, 1));
  EXPECT_EQ(dst->Canvas()->Pixel(2, 2), 0xFFFFFFu);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), before);
}

TEST(DrawBitmapFlags, PaletteFlagUsesTheBitmapsOwnPaletteAndLeavesItAlive) {
  auto src = Solid(2, 2, clRed);
  src->SetPixelFormat(pf8bit);
  HPALETTE own = src->Palette();
  ASSERT_NE(own, nullptr);
  auto dst = Solid(2, 2, clWhite);
  DrawBitmapFlags(dst->Canvas(), RECT{0, 0, 2, 2}, src.get(), nullptr, clNone, nullptr, 0, dbfPalette);
  EXPECT_EQ(src->Palette(), own);
  EXPECT_EQ(GetObjectType(own), static_cast<DWORD>(OBJ_PAL));
  // A second drawing with the same palette works alike.
  DrawBitmapFlags(dst->Canvas(), RECT{0, 0, 2, 2}, src.get(), nullptr, clNone, nullptr, 0, dbfPalette);
  EXPECT_EQ(dst->Canvas()->Pixel(1, 1), src->Canvas()->Pixel(1, 1));
}

TEST(DrawBitmapFlags, MaskDrawingWithAPaletteDrawsAndGivesThePaletteBack) {
  auto src = Keyed();
  HPALETTE pal = PaletteFromColorList({0x000000, 0xFFFFFF});
  ASSERT_NE(pal, nullptr);
  auto dst = Solid(3, 1, clRed);
  DrawBitmapFlags(dst->Canvas(), RECT{0, 0, 3, 1}, src.get(), nullptr, clGreen, pal, 0, dbfTransparentMask);
  EXPECT_EQ(Picture(dst.get()), "RBR\n");
  EXPECT_TRUE(DeleteObject(pal));  // selected nowhere any more
}

}  // namespace
}  // namespace qv::decor
