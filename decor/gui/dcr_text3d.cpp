/*
 * Draws and measures text as a series of coloured, shifted copies that together give a 3D look.
 * Plan3DText turns style, depths and orientation into steps, and Draw3DText runs them in order or
 * strokes the first as an outline. Measure3DText finds the room needed and also stores the text
 * origin in an fx caption, which drawing reads later; a rotated caption must therefore be measured
 * before it is drawn. Align3DTextRect measures and then places the result. Guard objects restore
 * the device context on each way out.
 */
#include "gui/dcr_text3d.h"

#include <cmath>
#include <memory>

#include "gui/dcr_system.h"
#include "gui/forms/forms.h"
#include "rtl/integer_math.h"
#include "rtl/string_utils.h"

namespace qv::decor {

namespace {

// 0 is a plain caption or none, 1 an fx caption at angle 0, 2 a rotated one. A null caption fails
// the cast and gives 0.
int ModeOf(TDCR3DCaption* caption) {
  auto* fx = dynamic_cast<TDCRFxCaption*>(caption);
  if (!fx) return 0;
  return fx->Angle() == 0 ? 1 : 2;
}

// Undoes the DC settings of one drawing on every way out.
struct TDCState {
  HDC dc;
  HGDIOBJ oldFont = nullptr;
  int oldBkMode = 0;
  COLORREF oldText = 0;
  HRGN clip = nullptr;
  bool tracing = false;
  explicit TDCState(HDC d) : dc(d) {
    oldBkMode = GetBkMode(dc);
    oldText = GetTextColor(dc);
  }
  ~TDCState() {
    // Selecting a clip region copies it, so this one could be deleted at any time after the
    // selection; selecting null then removes the clip.
    if (clip && DeleteObject(clip)) SelectClipRgn(dc, nullptr);
    if (tracing) SetTextCharacterExtra(dc, 0);
    if (oldFont) SelectObject(dc, oldFont);
    SetBkMode(dc, oldBkMode);
    SetTextColor(dc, oldText);
  }
};

}  // namespace

void AssignFontExact(qv::TFont* dest, qv::TFont* src) {
  if (!dest || !src || dest == src) return;
  // Comes first, so that a failure further down still leaves the source's properties in place.
  dest->Assign(src);
  LOGFONTA lf{};
  if (!GetObjectA(src->Handle(), sizeof lf, &lf)) return;
  HFONT copy = CreateFontIndirectA(&lf);
  if (copy) dest->SetHandle(copy, true);  // owned: freed with the font object or its next handle
  // A LOGFONT carries no colour, so it is set separately.
  dest->SetColor(src->Color());
}

void Draw3DText(qv::TCanvas* canvas, const std::string& text, TDCR3DCaption* caption, const RECT* clipRect,
                uint16_t state, UINT flags, const RECT& rect) {
  if (!canvas || text.empty() || IsRectEmpty(&rect)) return;
  const int len = static_cast<int>(text.size());
  if (!caption) {
    HDC dc = canvas->Handle();
    TDCState st(dc);
    st.oldFont = SelectObject(dc, canvas->Font()->Handle());
    SetTextColor(dc, qv::ColorToRGB(canvas->Font()->Color()));
    if (canvas->Brush()->Style() == qv::bsClear) SetBkMode(dc, TRANSPARENT);
    // DrawTextEx may write to its rectangle (with DT_CALCRECT, for example), so it gets a copy.
    RECT r = rect;
    DrawTextExA(dc, const_cast<char*>(text.data()), len, &r, flags, nullptr);
    return;
  }

  const int mode = ModeOf(caption);
  auto* fx = dynamic_cast<TDCRFxCaption*>(caption);
  const int ld = caption->LightDepth(), sd = caption->ShadowDepth();
  TDCRThreeDStyle style = caption->Style();

  // Face colour, and the disabled look.
  qv::TColor face;
  if ((state & dtsEnabled) || caption->DisabledStyle() == dsNone) {
    face = (style == tdPColorSunken || style == tdPColorRaised) ? canvas->Brush()->Color() : canvas->Font()->Color();
  } else {
    face = qv::clGrayText;
    // Only the local style changes: the plan below is made for a sunken text while the caption
    // keeps its own style.
    if (caption->DisabledStyle() == ds3d || (caption->DisabledStyle() == dsAuto && (state & dtsAutoSunken)))
      style = tdSunken;
  }

  // A rotated caption draws with a copy of the canvas font turned by the angle; the canvas
  // keeps that font.
  if (mode == 2) {
    LOGFONTA lf{};
    if (GetObjectA(canvas->Font()->Handle(), sizeof lf, &lf)) {
      // LOGFONT counts in tenths of a degree, so an angle of 45 becomes 450. Both fields get the
      // same value, as the compatible graphics mode expects.
      lf.lfEscapement = fx->Angle() * 10;
      lf.lfOrientation = lf.lfEscapement;
      if (HFONT turned = CreateFontIndirectA(&lf)) {
        qv::TColor keep = canvas->Font()->Color();
        canvas->Font()->SetHandle(turned, true);
        canvas->Font()->SetColor(keep);
      }
    }
  }

  HDC dc = canvas->Handle();
  TDCState st(dc);
  if (state & dtsClip) {
    st.clip = CreateRectRgnIndirect(clipRect ? clipRect : &rect);
    SelectClipRgn(dc, st.clip);
  }
  st.oldFont = SelectObject(dc, canvas->Font()->Handle());

  RECT w = rect;
  if (fx) {
    // The origin comes from Measure3DText: 0, 0 for an unrotated caption, the turned text's
    // starting point for a rotated one.
    w.left = rect.left + fx->PosX();
    w.top = rect.top + fx->PosY();
  }
  if (caption->Tracing() != 0) {
    SetTextCharacterExtra(dc, caption->Tracing());
    st.tracing = true;
  }

  const TDCRTextPlan plan = Plan3DText(style, ld, sd, caption->Orientation());
  OffsetRect(&w, plan.StartX, plan.StartY);
  w.right -= plan.NarrowRight;
  canvas->Brush()->SetStyle(qv::bsClear);
  SetBkMode(dc, TRANSPARENT);

  const COLORREF light = qv::ColorToRGB(caption->LightColor());
  const COLORREF shadow = qv::ColorToRGB(caption->ShadowColor());
  const COLORREF faceRGB = qv::ColorToRGB(face);
  auto colorOf = [&](const TDCRTextStep& s) -> COLORREF {
    switch (s.Color) {
      case TDCRTextColor::Light: return light;
      case TDCRTextColor::Shadow: return shadow;
      case TDCRTextColor::Blend: return BlendColorStep(shadow, light, s.BlendIndex, plan.Layers);
      case TDCRTextColor::Face: break;
    }
    return faceRGB;
  };
  // Dx and Dy count from the previous step, not from the start, since w is moved and stays moved:
  // two steps with Dx 1 land 1 and 2 pixels from the starting point. The order of the steps
  // therefore matters.
  auto drawStep = [&](const TDCRTextStep& s) {
    // The canvas font carries each step's colour, as the device context does.
    canvas->Font()->SetColor(static_cast<qv::TColor>(colorOf(s)));
    SetTextColor(dc, colorOf(s));
    if (mode == 2) {
      w.left += s.Dx;
      w.top += s.Dy;
      // With options 0 the rectangle neither clips nor fills, and the DrawText flags play no part
      // in a rotated text.
      ExtTextOutA(dc, w.left, w.top, 0, &rect, text.data(), static_cast<UINT>(len), nullptr);
    } else {
      OffsetRect(&w, s.Dx, s.Dy);
      RECT r = w;
      DrawTextExA(dc, const_cast<char*>(text.data()), len, &r, flags, nullptr);
    }
  };

  if (plan.Outline) {
    // Inside the path bracket the text is recorded, not painted. The transparent background set
    // above keeps the character boxes out of the path, so only the glyph outlines are stroked,
    // with a pen as wide as the shadow depth.
    BeginPath(dc);
    drawStep(plan.Steps.front());
    EndPath(dc);
    HPEN pen = CreatePen(PS_SOLID, sd, faceRGB);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    StrokePath(dc);
    // A pen cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    canvas->Pen()->SetStyle(qv::psSolid);
    canvas->Pen()->SetColor(face);
    canvas->Pen()->SetWidth(sd);
  } else {
    for (const TDCRTextStep& s : plan.Steps) drawStep(s);
  }
}

void Measure3DText(qv::TCanvas* canvas, const std::string& text, TDCR3DCaption* caption, RECT& rect,
                   qv::TFont* font, bool multiLine, bool showAccelChar, int margin, UINT flags) {
  const int mode = ModeOf(caption);
  auto* fx = dynamic_cast<TDCRFxCaption*>(caption);
  HDC dc = GetDC(nullptr);
  canvas->SetHandle(dc);
  struct Release {
    qv::TCanvas* c;
    HDC dc;
    HGDIOBJ oldFont = nullptr;
    bool tracing = false;
    // The font is selected out and the canvas detached before the DC is released, so neither holds
    // on to a DC that is gone.
    ~Release() {
      if (tracing) SetTextCharacterExtra(dc, 0);
      if (oldFont) SelectObject(dc, oldFont);
      c->SetHandle(nullptr);
      ReleaseDC(nullptr, dc);
    }
  } release{canvas, dc};
  if (font) AssignFontExact(canvas->Font(), font);
  release.oldFont = SelectObject(dc, canvas->Font()->Handle());
  const int ld = caption ? caption->LightDepth() : 0, sd = caption ? caption->ShadowDepth() : 0;
  const TDCRThreeDStyle style = caption ? caption->Style() : tdNone;
  if (caption && caption->Tracing() != 0) {
    SetTextCharacterExtra(dc, caption->Tracing());
    release.tracing = true;
  }

  if (mode != 2) {
    // Clears an origin left from an earlier rotation, which drawing would otherwise still add.
    if (mode == 1) fx->SetOrigin(0, 0);
    // DT_CALCRECT only measures. With DT_WORDBREAK the incoming width of rect is the wrapping
    // width, so the caller must set it.
    flags |= DT_CALCRECT | DT_EXPANDTABS;
    if (multiLine) flags |= DT_WORDBREAK;
    std::string measured = text;
    // An empty text, or a lone prefix character that shows nothing, is measured as a space to get
    // the height of a line.
    if (measured.empty() || (showAccelChar && measured == "&")) measured = " ";
    if (!showAccelChar) flags |= DT_NOPREFIX;
    DrawTextExA(dc, const_cast<char*>(measured.data()), static_cast<int>(measured.size()), &rect, flags, nullptr);
    if (caption) {
      const int depth = Depth3D(style, ld, sd);
      rect.right += depth;
      rect.bottom += depth;
    }
  } else {
    SIZE ext{0, 0};
    // Measures a single line: multiLine and flags have no effect on a rotated caption.
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &ext);
    TDCRRect r{0, 0, ext.cx, ext.cy};
    // Half the bare text size, taken without the depth, because the origin below belongs to the
    // text itself.
    const int hw = ext.cx / 2, hh = ext.cy / 2;
    const int depth = Depth3D(style, ld, sd);
    r.Right += depth;
    r.Bottom += depth;
    RotatedBounds(r, fx->Angle());
    const double a = fx->Angle() * 3.14159265358979323846 / 180.0;
    const double s = std::sin(a), c = std::cos(a);
    const int q = RotatedDepthCorrection(style, ld, sd);
    const int cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
    // Turns the text's top left corner about the centre of the bounds, with y pointing down. At 90
    // degrees a 40 x 10 text has hw 20 and hh 5, so before q is taken off it starts at cx - 5, cy
    // + 20 and runs upwards.
    fx->SetPosX(RoundHalfEven(cx - hw * c - hh * s) - q);
    fx->SetPosY(RoundHalfEven(hw * s + cy - hh * c) - q);
    // Replaces the whole rectangle, left and top included, so the caller's position is lost here.
    rect = RECT{r.Left, r.Top, r.Right, r.Bottom};
  }
  // Even margin 0 adds 2 pixels each way; margin 3 adds 8.
  rect.right += 2 * (margin + 1);
  rect.bottom += 2 * (margin + 1);
}

void Measure3DText(const std::string& text, TDCR3DCaption* caption, RECT& rect, qv::TFont* font, bool multiLine,
                   bool showAccelChar, int margin, UINT flags) {
  qv::TCanvas canvas;
  Measure3DText(&canvas, text, caption, rect, font, multiLine, showAccelChar, margin, flags);
}

RECT Align3DTextRect(TDCRAlignment alignment, const std::string& text, TDCR3DCaption* caption, UINT flags,
                     bool showAccelChar, bool multiLine, qv::TFont* font, const RECT& bounds) {
  RECT r = bounds;
  r.right -= 1;
  // Overwrites r with the measured size; for an fx caption it also sets the origin that drawing
  // will use.
  Measure3DText(text, caption, r, font, multiLine, showAccelChar, 0, flags);
  TDCRRect placed = PlaceRect(alignment, TDCRRect{r.left, r.top, r.right, r.bottom},
                              TDCRRect{bounds.left, bounds.top, bounds.right, bounds.bottom});
  return RECT{placed.Left, placed.Top, placed.Right, placed.Bottom};
}

}  // namespace qv::decor
