// Where the skinned speed button puts its glyph and its caption: the glyph's frame size,
// the caption's room and measured size, and the rectangles of both.
#include <algorithm>

#include "forms/controls/skinned_speed_button.h"

namespace qv::skin {

int32_t TsSpeedButton::GlyphFrameWidth() {
  const int32_t n = std::max(NumGlyphs(), 1);
  if (Glyph()->Width() > 0) return Glyph()->Width() / n;
  if (ImageValid()) return images_->Width() / n;
  return 0;
}

int32_t TsSpeedButton::GlyphFrameHeight() {
  if (Glyph()->Height() > 0 && Glyph()->Width() > 0) return Glyph()->Height();
  if (ImageValid()) return images_->Height();
  return 0;
}

int32_t TsSpeedButton::MaxCaptionWidth() {
  if (!CaptionShown()) return 0;
  int32_t w = Width() - 2 * Margin() - DropDownWidth();
  const int32_t gw = GlyphFrameWidth();
  if ((Layout() == blGlyphLeft || Layout() == blGlyphRight) && gw > 0) w -= gw + Spacing();
  return w;
}

void TsSpeedButton::MeasureCaption(SIZE& Size) {
  Size = SIZE{0, 0};
  if (!CaptionShown()) return;
  const std::string text = Caption();
  skinData_->InitCacheBmp();
  TCanvas* c = skinData_->CacheBmp->Canvas();
  c->Font()->Assign(Font());
  RECT r{0, 0, std::max(MaxCaptionWidth(), 0), 0};
  DrawTextA(c->Handle(), text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
  Size = SIZE{r.right - r.left, r.bottom - r.top};
}

void TsSpeedButton::Metrics(int32_t& gw, int32_t& gh, int32_t& cw, int32_t& ch, int32_t& sp, int32_t& hx,
                            int32_t& vy) {
  gw = GlyphFrameWidth();
  gh = GlyphFrameHeight();
  SIZE cs;
  MeasureCaption(cs);
  cw = cs.cx;
  ch = cs.cy;
  sp = CaptionShown() && gw > 0 ? Spacing() : 0;
  const int32_t dd = DropDownWidth(), mo = MarginOffset();
  hx = (Width() - dd - gw - sp - cw) / 2 - mo;
  vy = (Height() - gh - sp - ch) / 2 - mo;
}

RECT TsSpeedButton::GlyphBounds() {
  int32_t gw, gh, cw, ch, sp, hx, vy;
  Metrics(gw, gh, cw, ch, sp, hx, vy);
  const int32_t W = Width(), H = Height(), dd = DropDownWidth(), mo = MarginOffset();
  int32_t x = 0, y = 0;
  switch (Layout()) {
    case blGlyphLeft:
      x = Alignment() == taLeftJustify ? mo : Alignment() == taRightJustify ? mo + 2 * hx : mo + hx;
      y = (H - gh) / 2;
      break;
    case blGlyphRight:
      x = Alignment() == taLeftJustify    ? W - dd - mo - 2 * hx - sp - gw
          : Alignment() == taRightJustify ? W - dd - gw - mo
                                         : (W + sp + cw - dd - gw) / 2;
      y = (H - gh) / 2;
      break;
    case blGlyphTop:
      x = (W - dd - gw) / 2 + 1;
      y = vy + mo;
      break;
    case blGlyphBottom:
      x = (W - dd - gw) / 2 + 1;
      y = H - mo - vy - gh;
      break;
  }
  RECT r{x, y, x + gw, y + gh};
  if (VisualState() == 2) OffsetRect(&r, 1, 1);
  if (reflected_) OffsetRect(&r, 0, -(gh / 6));
  return r;
}

RECT TsSpeedButton::CaptionBounds() {
  int32_t gw, gh, cw, ch, sp, hx, vy;
  Metrics(gw, gh, cw, ch, sp, hx, vy);
  const int32_t W = Width(), H = Height(), dd = DropDownWidth(), mo = MarginOffset();
  const int32_t gsp = gw > 0 ? Spacing() : 0;
  int32_t l = 0, t = 0, r = 0, b = 0;
  switch (Layout()) {
    case blGlyphLeft:
    case blGlyphRight:
      t = (H - ch) / 2;
      b = H - t;
      if (Layout() == blGlyphLeft) {
        if (Alignment() == taLeftJustify) {
          l = gw + Margin() + gsp;
          r = W - dd - mo - 2 * hx;
        } else if (Alignment() == taRightJustify) {
          l = mo + 2 * hx + gw + gsp;
          r = W - dd - mo;
        } else {
          l = gw + mo + hx + gsp;
          r = W - dd - mo - hx;
        }
      } else {
        l = Alignment() == taLeftJustify ? mo : Alignment() == taRightJustify ? mo + 2 * hx : mo + hx;
        r = l + cw;
      }
      break;
    case blGlyphTop:
      l = (W - cw - dd) / 2;
      r = W - l - dd;
      t = gh + mo + vy + sp;
      b = H - vy - mo;
      break;
    case blGlyphBottom:
      l = (W - cw - dd) / 2;
      r = W - (W - cw - dd) / 2 - dd;
      t = mo + vy;
      b = H - vy - mo - gh - sp;
      break;
  }
  RECT rc{l + TextOffset() - 1, t, r + TextOffset() + 2, b};
  if (VisualState() == 2) OffsetRect(&rc, 1, 1);
  return rc;
}

}  // namespace qv::skin
