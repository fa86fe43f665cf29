// The 32-bit picture routines on the class library's bitmaps: source formats, the disabled
// look with the control's colour, and clip exclusion of windowless children.
#include <gtest/gtest.h>

#include "core/picture.h"
#include "engine/gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/messages/bg_request.h"
#include "gui/controls/controls.h"
#include "gui/statics/label.h"
#include "gui/statics/panel.h"

namespace qv::skin {
namespace {

std::unique_ptr<TBitmap> Filled(int w, int h, uint32_t fill) {
  auto t = NewBitmap32(w, h);
  const PixelView v = PixelViewOf(t.get());
  for (int y = 0; y < h; ++y) std::fill(v.Row(y), v.Row(y) + w, fill);
  return t;
}

int Ch(uint32_t p, int k) { return int((p >> (8 * k)) & 255); }

TEST(DrawBitmap32OnBitmaps, SourceIsMade32BitAndBlended) {
  auto dst = Filled(4, 4, 0xFF000000);
  auto src = Filled(2, 2, 0xFFFF8000);
  DrawBitmap32(RECT{1, 1, 3, 3}, RECT{0, 0, 2, 2}, dst.get(), src.get(), TacBgSource{}, false, clNone, 0, false);
  // Exactly what the pixel painter gives on plain buffers.
  TacSkinImage want(4, 4, 0xFF000000), from(2, 2, 0xFFFF8000);
  DrawBitmap32(PixRect{1, 1, 3, 3}, PixRect{0, 0, 2, 2}, want.View(), from.View(), TacBgSource{}, false, kClNone, 0, false);
  const PixelView v = PixelViewOf(dst.get());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(v.At(x, y), want.At(x, y)) << x << "," << y;
  EXPECT_NE(v.At(1, 1) & 0xFFFFFF, 0u);
  // A 24-bit source is made 32-bit first: its alpha is then 0 and nothing shows.
  TBitmap rgb;
  rgb.SetPixelFormat(pf24bit);
  rgb.SetSize(2, 2);
  auto dst2 = Filled(4, 4, 0xFF000000);
  DrawBitmap32(RECT{0, 0, 2, 2}, RECT{0, 0, 2, 2}, dst2.get(), &rgb, TacBgSource{}, false, clNone, 0, false);
  EXPECT_EQ(rgb.PixelFormat(), pf32bit);
  EXPECT_EQ(PixelViewOf(dst2.get()).At(0, 0) & 0xFFFFFF, 0u);
  // A target that is not 32-bit and nil bitmaps are left alone.
  TBitmap dst24;
  dst24.SetSize(3, 3);
  DrawBitmap32(RECT{0, 0, 2, 2}, RECT{0, 0, 2, 2}, &dst24, src.get(), TacBgSource{}, false, clNone, 0, false);
  EXPECT_EQ(dst24.PixelFormat(), pf24bit);
  DrawBitmap32(RECT{0, 0, 2, 2}, RECT{0, 0, 2, 2}, nullptr, src.get(), TacBgSource{}, false, clNone, 0, false);
  DrawBitmap32(RECT{0, 0, 2, 2}, RECT{0, 0, 2, 2}, dst.get(), nullptr, TacBgSource{}, false, clNone, 0, false);
  DrawAlphaBitmap(RECT{0, 0, 2, 2}, RECT{0, 0, 2, 2}, dst.get(), nullptr, TacBgSource{}, false);
}

TEST(CopyBitmapKeyedOnBitmaps, SwitchesOnTheSourceFormat) {
  // 32-bit: compared on all 32 bits, so the key colour with alpha 255 is not the key.
  auto src = Filled(2, 1, 0xFF0000FF);
  PixelViewOf(src.get()).Set(1, 0, 0x000000FF);
  auto dst = Filled(3, 2, 0xFF00FF00);
  CopyBitmapKeyed(dst.get(), src.get(), 1, 1, TColor(0xFF0000));  // blue as a colour value
  PixelView v = PixelViewOf(dst.get());
  EXPECT_EQ(v.At(1, 1), 0xFF0000FFu);  // copied, alpha 255
  EXPECT_EQ(v.At(2, 1), 0xFF00FF00u);  // equal to the key: left alone
  EXPECT_EQ(src->PixelFormat(), pf32bit);

  // 8-bit: made 24-bit, compared on 24 bits, written with alpha 255.
  TBitmap grey;
  grey.SetPixelFormat(pf8bit);
  grey.SetSize(3, 1);  // white
  grey.Canvas()->SetPixel(1, 0, clBlack);
  auto dst2 = Filled(3, 1, 0x00123456);
  CopyBitmapKeyed(dst2.get(), &grey, 0, 0, clWhite);
  EXPECT_EQ(grey.PixelFormat(), pf24bit);
  v = PixelViewOf(dst2.get());
  EXPECT_EQ(v.At(0, 0), 0x00123456u);
  EXPECT_EQ(v.At(1, 0), 0xFF000000u);
  EXPECT_EQ(v.At(2, 0), 0x00123456u);
  // Clipped at the target's edges.
  CopyBitmapKeyed(dst2.get(), &grey, -1, 0, clRed);
  EXPECT_EQ(PixelViewOf(dst2.get()).At(0, 0), 0xFF000000u);
  EXPECT_EQ(PixelViewOf(dst2.get()).At(1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(PixelViewOf(dst2.get()).At(2, 0), 0x00123456u);
}

TEST(PaintDisabledLookOnBitmaps, GreyAndBlendTowardTheControlColour) {
  auto bmp = Filled(3, 3, 0xFF0A0B0D);
  PaintDisabledLook(bmp.get(), SetOf(dkGrayed), nullptr, TacBgSource{}, POINT{0, 0});
  EXPECT_EQ(PixelViewOf(bmp.get()).At(1, 1) & 0xFFFFFF, 0x0B0B0Bu);

  // Without a background or fill colour: half way toward the control's own colour.
  TPanel& panel = *Create<TPanel>(nullptr);
  panel.SetColor(clRed);
  auto b2 = Filled(3, 3, 0xFF0000FF);
  TacBgSource none;
  none.FillColor = 0xFF00FF;
  PaintDisabledLook(b2.get(), SetOf(dkBlended), &panel, none, POINT{0, 0});
  const uint32_t p = PixelViewOf(b2.get()).At(2, 2);
  EXPECT_EQ(Ch(p, 2), 128);  // red: Round(0.5 * 0 + 0.5 * 255) = 128
  EXPECT_EQ(Ch(p, 0), 128);  // blue: Round(0.5 * 255) = 128
  EXPECT_EQ(Ch(p, 1), 0);
  // A known fill colour wins over the control.
  auto b3 = Filled(3, 3, 0xFF000000);
  TacBgSource white;
  white.FillColor = 0xFFFFFF;
  PaintDisabledLook(b3.get(), SetOf(dkBlended), &panel, white, POINT{0, 0});
  EXPECT_EQ(PixelViewOf(b3.get()).At(0, 0) & 0xFFFFFF, 0x808080u);
  // A ready background: 0.6 background, 0.4 image.
  auto bg = Filled(6, 6, 0xFF646464);
  auto b4 = Filled(3, 3, 0xFF000000);
  PaintDisabledLook(b4.get(), SetOf(dkBlended), &panel, BgSourceOf(bg.get(), 1, 1, true, 0xFF00FF), POINT{1, 1});
  EXPECT_EQ(PixelViewOf(b4.get()).At(1, 1) & 0xFF, 60u);
  // A "ready" answer without a bitmap counts as not ready.
  EXPECT_FALSE(BgSourceOf(nullptr, 0, 0, true, 0).Ready);
  // A ready source without pixels knows nothing behind: the control's colour, never the
  // hole colour.
  auto b5 = Filled(3, 3, 0xFF0000FF);
  PaintDisabledLook(b5.get(), SetOf(dkBlended), &panel, MakeBgSource(static_cast<TBitmap*>(nullptr), 0, 0),
                    POINT{0, 0});
  EXPECT_EQ(PixelViewOf(b5.get()).At(1, 1) & 0xFFFFFF, 0x800080u);  // half blue, half red
  Free(&panel);
}

TEST(ExcludeGraphicControls, VisibleWindowlessChildrenAreLeftOut) {
  TPanel& parent = *Create<TPanel>(nullptr);
  parent.SetBounds(0, 0, 20, 20);
  auto* shown = Create<TLabel>(&parent);
  shown->SetParent(&parent);
  shown->SetBounds(2, 2, 4, 3);
  auto* hidden = Create<TLabel>(&parent);
  hidden->SetParent(&parent);
  hidden->SetBounds(10, 10, 4, 4);
  hidden->SetVisible(false);
  auto bmp = Filled(20, 20, 0xFF000000);
  const HDC dc = bmp->Canvas()->Handle();
  ExcludeGraphicControls(dc, &parent, nullptr, 1, 0);
  PaintSolidRect(dc, RECT{0, 0, 20, 20}, 0xFFFFFF);
  SelectClipRgn(dc, nullptr);
  const PixelView v = PixelViewOf(bmp.get());
  EXPECT_EQ(v.At(3, 2) & 0xFFFFFF, 0u);        // inside the shown label, shifted by 1
  EXPECT_EQ(v.At(6, 4) & 0xFFFFFF, 0u);
  EXPECT_EQ(v.At(2, 2) & 0xFFFFFF, 0xFFFFFFu);  // left of it
  EXPECT_EQ(v.At(7, 2) & 0xFFFFFF, 0xFFFFFFu);  // right of it
  EXPECT_EQ(v.At(12, 12) & 0xFFFFFF, 0xFFFFFFu);  // the hidden label does not count
  ExcludeGraphicControls(nullptr, &parent, nullptr, 0, 0);
  ExcludeGraphicControls(dc, nullptr, nullptr, 0, 0);
  Free(&parent);
}

}  // namespace
}  // namespace qv::skin