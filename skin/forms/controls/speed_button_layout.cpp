/*
 * Places the glyph and caption of the speed button and gathers the sizes this needs.
 * LayoutSnapshot collects the button's properties, measures the caption and hands one structure to
 * the two placement functions, which compute from it alone. Both start from the same SpacesOf
 * values, so a change to that arithmetic moves glyph and caption together. GlyphBounds and
 * CaptionBounds take a fresh snapshot on each call, text measurement included.
 */
#include "forms/controls/speed_button_layout.h"

#include <algorithm>

#include "forms/controls/skinned_speed_button.h"
#include "gdi/paint/pix_rect_win.h"
#include "gui/buttons/glyph_frame.h"

namespace qv::skin {

namespace {

// What the placement of both parts starts from: the margin's offset from the edge (mo), the
// spacing between glyph and caption (sp), and the room left over beside (hx) and above (vy)
// the glyph, the spacing and the caption, halved and less the margin's offset.
struct Spaces {
  int32_t mo, sp, hx, vy;
};

// With Width 100, a 16-pixel glyph, spacing 4, a 40-pixel caption and Margin -1, mo is 0 and hx is
// (100 - 16 - 4 - 40) / 2 = 20. Margin 5 gives mo = 8 and hx = 12, so the centred start mo + hx is
// 20 both times.
Spaces SpacesOf(const TacSpeedButtonLayout& L) {
  Spaces s{};
  s.mo = L.Margin < 0 ? 0 : L.Margin + 3;
  s.sp = L.CaptionShown && L.Glyph.cx > 0 ? L.Spacing : 0;
  s.hx = (L.Width - L.DropDownWidth - L.Glyph.cx - s.sp - L.Caption.cx) / 2 - s.mo;
  s.vy = (L.Height - L.Glyph.cy - s.sp - L.Caption.cy) / 2 - s.mo;
  return s;
}

}  // namespace

RECT SpeedButtonGlyphRect(const TacSpeedButtonLayout& L) {
  const auto [mo, sp, hx, vy] = SpacesOf(L);
  const int32_t W = L.Width, H = L.Height, dd = L.DropDownWidth, gw = L.Glyph.cx, gh = L.Glyph.cy;
  const int32_t cw = L.Caption.cx;
  int32_t x = 0, y = 0;
  switch (L.Layout) {
    case blGlyphLeft:
      // 2 * hx is all the free room, so right alignment pushes the pair to the far side: mo 8 and
      // hx 12 put a 16-pixel glyph at 32, and with spacing 4 and a 40-pixel caption the pair ends
      // at 92 of 100.
      x = L.Alignment == taLeftJustify ? mo : L.Alignment == taRightJustify ? mo + 2 * hx : mo + hx;
      y = (H - gh) / 2;
      break;
    case blGlyphRight:
      x = L.Alignment == taLeftJustify    ? W - dd - mo - 2 * hx - sp - gw
          : L.Alignment == taRightJustify ? W - dd - gw - mo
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
  if (L.Pressed) OffsetRect(&r, 1, 1);
  // Only the glyph is lifted, not the caption; integer division makes it 2 pixels for a height of
  // 16.
  if (L.Reflected) OffsetRect(&r, 0, -(gh / 6));
  return r;
}

RECT SpeedButtonCaptionRect(const TacSpeedButtonLayout& L) {
  const auto [mo, sp, hx, vy] = SpacesOf(L);
  const int32_t W = L.Width, H = L.Height, dd = L.DropDownWidth, gw = L.Glyph.cx, gh = L.Glyph.cy;
  const int32_t cw = L.Caption.cx, ch = L.Caption.cy;
  const int32_t gsp = gw > 0 ? L.Spacing : 0;
  int32_t l = 0, t = 0, r = 0, b = 0;
  switch (L.Layout) {
    case blGlyphLeft:
    case blGlyphRight:
      t = (H - ch) / 2;
      b = H - t;
      if (L.Layout == blGlyphLeft) {
        if (L.Alignment == taLeftJustify) {
          l = gw + L.Margin + gsp;
          r = W - dd - mo - 2 * hx;
        } else if (L.Alignment == taRightJustify) {
          l = mo + 2 * hx + gw + gsp;
          r = W - dd - mo;
        } else {
          l = gw + mo + hx + gsp;
          r = W - dd - mo - hx;
        }
      } else {
        l = L.Alignment == taLeftJustify ? mo : L.Alignment == taRightJustify ? mo + 2 * hx : mo + hx;
        r = l + cw;
      }
      break;
    case blGlyphTop:
      l = (W - cw - dd) / 2;
      r = W - l - dd;
      // For Height 60, Margin -1, glyph height 16, spacing 4 and caption height 13, vy is 13: the
      // glyph takes 13 to 29 and the caption 33 to 47, the odd pixel going to the caption.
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
  RECT rc{l + L.TextOffset - 1, t, r + L.TextOffset + 2, b};
  if (L.Pressed) OffsetRect(&rc, 1, 1);
  return rc;
}

// ---------------------------------------------------------------- the button's snapshot

int32_t TsSpeedButton::GlyphFrameWidth() {
  // The button's own glyph goes before the image list, and the result is one frame's width, not
  // the whole strip's.
  if (Glyph()->Width() > 0) return GlyphFrameSize(Glyph()->Width(), Glyph()->Height(), NumGlyphs()).cx;
  if (ImageValid()) return GlyphFrameSize(images_->Width(), images_->Height(), NumGlyphs()).cx;
  return 0;
}

int32_t TsSpeedButton::GlyphFrameHeight() {
  if (Glyph()->Height() > 0 && Glyph()->Width() > 0) return Glyph()->Height();
  if (ImageValid()) return images_->Height();
  return 0;
}

int32_t TsSpeedButton::MaxCaptionWidth() {
  if (!CaptionShown()) return 0;
  return CaptionRoom(Width() - DropDownWidth(), Margin(), Layout(), GlyphFrameWidth(), Spacing());
}

void TsSpeedButton::MeasureCaption(SIZE& Size) {
  Size = SIZE{0, 0};
  if (!CaptionShown()) return;
  const std::string text = Caption();
  // Makes sure there is a cache canvas to measure on, even before the first paint.
  skinData_->InitCacheBmp();
  TCanvas* c = skinData_->CacheBmp->Canvas();
  c->Font()->Assign(Font());
  // DT_CALCRECT draws nothing: the text is wrapped within this width and the height grows to fit.
  RECT r{0, 0, std::max(MaxCaptionWidth(), 0), 0};
  DrawTextA(c->Handle(), text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
  Size = SIZE{RectWidth(r), RectHeight(r)};
}

TacSpeedButtonLayout TsSpeedButton::LayoutSnapshot() {
  TacSpeedButtonLayout l;
  l.Width = Width();
  l.Height = Height();
  l.DropDownWidth = DropDownWidth();
  l.Margin = Margin();
  l.Spacing = Spacing();
  l.Layout = Layout();
  l.Alignment = Alignment();
  l.Glyph = SIZE{GlyphFrameWidth(), GlyphFrameHeight()};
  MeasureCaption(l.Caption);
  l.CaptionShown = CaptionShown();
  l.TextOffset = TextOffset();
  l.Pressed = VisualState() == 2;
  l.Reflected = reflected_;
  return l;
}

RECT TsSpeedButton::GlyphBounds() { return SpeedButtonGlyphRect(LayoutSnapshot()); }

RECT TsSpeedButton::CaptionBounds() { return SpeedButtonCaptionRect(LayoutSnapshot()); }

}  // namespace qv::skin
