// The bitmap button adapter: a push button with the glyph of the class library's bitmap
// button, or the bitmap a foreign button was given (BM_SETIMAGE).
#include <algorithm>

#include "core/bitmap32.h"
#include "core/glyph_strip.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/control_paint/glyph_paint.h"
#include "gdi/paint/pix_rect_win.h"
#include "gui/buttons/bitbtn.h"
#include "gui/buttons/button_layout.h"
#include "gui/buttons/glyph_frame.h"
#include "windows/controls/buttons/button_wnd.h"

namespace qv::skin {

TBitBtn* TacBitBtnWnd::OwnerBitBtn() const { return dynamic_cast<TBitBtn*>(SkinData->OwnerControl); }

void TacBitBtnWnd::GlyphSize(SIZE& Size) {
  Size = SIZE{0, 0};
  if (TBitBtn* b = OwnerBitBtn()) {
    Size = GlyphFrameSize(b->Glyph(), b->NumGlyphs());
    return;
  }
  if (SkinData->OwnerControl) return;
  // A foreign button: the dimensions its bitmap's creator recorded (none unless set).
  HBITMAP bmp = reinterpret_cast<HBITMAP>(SendMessageA(CtrlHandle, BM_GETIMAGE, IMAGE_BITMAP, 0));
  if (!bmp) return;
  SIZE d{};
  if (GetBitmapDimensionEx(bmp, &d) && d.cx > 0 && d.cy > 0) Size = d;
}

int TacBitBtnWnd::MaxCaptionWidth() {
  TBitBtn* b = OwnerBitBtn();
  if (!b) return TacBtnWnd::MaxCaptionWidth();
  if (Caption.empty()) return 0;
  SIZE g{};
  GlyphSize(g);
  int w = b->Width() - 2 * b->Margin();
  if (g.cy != 0 && (b->Layout() == blGlyphLeft || b->Layout() == blGlyphRight)) w -= g.cx + b->Spacing();
  return w;
}

void TacBitBtnWnd::LayOut(RECT& Glyph, RECT& Caption) {
  TBitBtn* b = OwnerBitBtn();
  SIZE g{}, t{};
  GlyphSize(g);
  TextSize(t);
  // The plain bitmap button's placement, pressed one pixel down and right.
  LayOutGlyphAndCaption(RECT{0, 0, WindowSize.cx, WindowSize.cy}, g, t, b->Layout(), b->Margin(), b->Spacing(), Glyph,
                        Caption);
  if (Pressed()) {
    OffsetRect(&Glyph, 1, 1);
    OffsetRect(&Caption, 1, 1);
  }
}

void TacBitBtnWnd::CaptionRect(RECT& R) {
  if (!OwnerBitBtn()) {
    SIZE g{};
    GlyphSize(g);
    TacBtnWnd::CaptionRect(R);
    if (g.cx != 0) OffsetRect(&R, g.cx / 2 + 1, 0);
    return;
  }
  RECT glyph{};
  LayOut(glyph, R);
}

RECT TacBitBtnWnd::GlyphRect() {
  if (!OwnerBitBtn()) {
    SIZE g{};
    GlyphSize(g);
    if (g.cx == 0) return RECT{};
    RECT c{};
    CaptionRect(c);
    RECT r{};
    r.right = c.left - 2;
    r.left = r.right - g.cx;
    r.top = (WindowSize.cy - g.cy) / 2 + (Pressed() ? 1 : 0);
    r.bottom = r.top + g.cy;
    return r;
  }
  RECT r{}, caption{};
  LayOut(r, caption);
  return r;
}

void TacBitBtnWnd::DrawGlyph() {
  TBitBtn* b = OwnerBitBtn();
  if (!b) return;
  TBitmap* glyph = b->Glyph();
  TBitmap* cache = SkinData->CacheBmp.get();
  if (!glyph || glyph->Empty() || !cache || cache->Empty()) return;
  const RECT r = GlyphRect();
  if (r.right <= r.left || r.bottom <= r.top) return;
  // A 32-bit copy: the stored glyph stays as it is.
  TBitmap copy;
  copy.Assign(glyph);
  copy.SetPixelFormat(pf32bit);
  PixelView cv = PixelViewOf(&copy);
  const bool enabled = IsWindowEnabled(CtrlHandle) != FALSE;
  if (b->NumGlyphs() != 1 || glyph->PixelFormat() != pf32bit) {
    // The strip painter keys on the bottom-left colour over all 32 bits.
    for (int32_t y = 0; y < cv.Height; ++y)
      for (int32_t x = 0; x < cv.Width; ++x) cv.Row(y)[x] &= 0x00FFFFFFu;
    DrawGlyphStrip(cv, glyph->PixelFormat() == pf4bit, PixelViewOf(cache), ToPixRect(r),
                   b->NumGlyphs(), enabled, SetOf(dgBlended), State(), 0, Pressed());
    return;
  }
  // One 32-bit glyph: drawn through its alpha channel.
  DrawAlphaBitmap(ToPixRect(r), PixRect{0, 0, cv.Width, cv.Height}, PixelViewOf(cache), cv,
                  TacBgSource{}, false);
}

}  // namespace qv::skin
