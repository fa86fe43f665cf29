/*
 * Runs a windowless tool bar button that follows the mouse, keeps one button of a group down and
 * paints its own face, glyph and caption. Mouse presses, moves and releases switch state_ between
 * up, pressed and down, and painting reads state_ to pick the edge, the glyph frame and the
 * one-pixel shift. Keep two values apart: down_ is the lasting choice within a group, state_ is
 * the look of the moment. A button that goes down or changes its group settings broadcasts
 * CM_BUTTONPRESSED through its parent; siblings with the same index release themselves if both are
 * down and take over its AllowAllUp. Nothing is broadcast while loading; Loaded catches up for a
 * button that is down.
 */
#include "gui/buttons/speed_button.h"

#include "gui/forms/actions.h"

#include <windowsx.h>

#include <algorithm>

#include "classes/publish.h"
#include "gui/buttons/button_layout.h"
#include "gui/statics/caption_text.h"
#include "gui/buttons/glyph_frame.h"
#include "gui/input/mouse_tracking.h"
#include "gui/graphics/rect_size.h"

namespace qv {


QV_BEGIN_CLASS(TSpeedButton, TGraphicControl)
  p.Bool("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp);
  p.Int("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex, 0);
  p.Bool("Down", &TSpeedButton::Down, &TSpeedButton::SetDown);
  p.Bool("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat);
  p.Obj("Glyph", &TSpeedButton::Glyph);
  p.Enum("Layout", ButtonLayoutNames(), &TSpeedButton::Layout, &TSpeedButton::SetLayout);
  p.Int("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin, -1);
  p.Int("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs, 1);
  p.Int("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing, 4);
  p.Bool("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent);
QV_END_CLASS

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), glyph_(new TBitmap) {
  // The button clicks itself on mouse-up (a press released outside does not click).
  SetControlStyle((ControlStyle() | csCaptureMouse | csDoubleClicks) & ~csClickEvents);
  width_ = 23;
  height_ = 22;
  glyph_->OnChange = TNotifyEvent(this, &TSpeedButton::GlyphChanged);
}

// The bitmap outlives this body, so its notification is cut here; a change signalled later must
// not reach a button that is already being taken apart.
TSpeedButton::~TSpeedButton() {
  glyph_->OnChange = TNotifyEvent();
}

void TSpeedButton::GlyphChanged(TObject*) { Invalidate(); }

void TSpeedButton::SetNumGlyphs(int v) {
  // Counts out of range are pulled in: 0 becomes 1 and 9 becomes 4.
  v = std::clamp(v, 1, 4);
  if (v == numGlyphs_) return;
  numGlyphs_ = v;
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout v) {
  if (v == layout_) return;
  layout_ = v;
  Invalidate();
}

void TSpeedButton::SetSpacing(int v) {
  if (v == spacing_) return;
  spacing_ = v;
  Invalidate();
}

void TSpeedButton::SetMargin(int v) {
  // A value below -1 is ignored, not clamped: after SetMargin(5), SetMargin(-3) leaves 5.
  if (v == margin_ || v < -1) return;
  margin_ = v;
  Invalidate();
}

void TSpeedButton::SetFlat(bool v) {
  if (v == flat_) return;
  flat_ = v;
  Invalidate();
}

void TSpeedButton::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  // csOpaque decides whether Invalidate has the background erased first, so it must change
  // together with the flag.
  SetControlStyle(v ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
  Invalidate();
}

// With CheckDefaults set, the action's values are taken only where the button still has group 0 or
// is up. The group goes first, because SetDown turns true into false while the index is 0.
void TSpeedButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  TGraphicControl::ActionChange(Sender, CheckDefaults);
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  if (!CheckDefaults || GroupIndex() == 0) SetGroupIndex(a->GroupIndex());
  if (!CheckDefaults || !Down()) SetDown(a->Checked());
}

void TSpeedButton::SetGroupIndex(int v) {
  if (v == groupIndex_) return;
  groupIndex_ = v;
  UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool v) {
  if (v == allowAllUp_) return;
  allowAllUp_ = v;
  UpdateExclusive();
}

// UpdateExclusive comes last: the siblings ask the sender's Down() and release themselves only
// when it already answers true.
void TSpeedButton::SetDown(bool v) {
  // Only a button of a group stays down.
  if (groupIndex_ == 0) v = false;
  if (v == down_) return;
  // The down button of a group stays down unless the group allows all up.
  if (down_ && !allowAllUp_ && !Loading()) return;
  down_ = v;
  if (v) {
    // During a mouse click the state is bsDown here, so nothing is invalidated; MouseUp repaints
    // after this call returns.
    if (state_ == bsUp) Invalidate();
    state_ = bsExclusive;
  } else {
    state_ = bsUp;
    Repaint();
  }
  if (v) UpdateExclusive();
}

// The broadcast also reaches this button, which Dispatch recognises by comparing the sender with
// itself.
void TSpeedButton::UpdateExclusive() {
  if (groupIndex_ == 0 || !Parent() || Loading()) return;
  TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(groupIndex_), reinterpret_cast<LPARAM>(this), 0};
  Parent()->Broadcast(m);
}

void TSpeedButton::Loaded() {
  TGraphicControl::Loaded();
  if (down_) {
    state_ = bsExclusive;
    UpdateExclusive();
  }
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft && Enabled()) {
    if (!down_) {
      state_ = bsDown;
      Invalidate();
    }
    // Set for a button that is already down too, so that its release can toggle it; only its look
    // stays as it was.
    dragging_ = true;
  }
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!dragging_) return;
  const RECT cr = ClientRect();
  const bool inside = PtInRect(&cr, POINT{X, Y}) != 0;
  // Sliding off the button with the mouse held brings back the look from before the press, and
  // sliding back on presses it again. Moves from outside arrive because csCaptureMouse makes the
  // parent capture the mouse.
  TButtonState s = down_ ? bsExclusive : bsUp;
  if (inside) s = down_ ? bsExclusive : bsDown;
  if (s != state_) {
    state_ = s;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!dragging_ || Button != mbLeft) return;
  dragging_ = false;
  const RECT cr = ClientRect();
  const bool doClick = PtInRect(&cr, POINT{X, Y}) != 0;
  if (groupIndex_ == 0) {
    state_ = bsUp;
    Invalidate();
  } else if (doClick) {
    // In a group without AllowAllUp, a click on the down button asks for SetDown(false), which
    // refuses, so it stays down. With AllowAllUp it comes up.
    SetDown(!down_);
    if (down_) Repaint();
  } else {
    // Released outside: back to how the button looked before the press.
    state_ = down_ ? bsExclusive : bsUp;
    Repaint();
  }
  // The click comes last, so that its handler already sees the new Down().
  if (doClick) Click();
}

void TSpeedButton::UpdateTracking() {
  // The class library's mouse control says whether the mouse is over the button; a
  // disabled button is never under the mouse.
  const bool over = Enabled() && MouseControl() == this;
  if (over == mouseInControl_) return;
  mouseInControl_ = over;
  if (flat_) Invalidate();
}

void TSpeedButton::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_MOUSEENTER:
      // The parent hears of it too.
      if (!mouseInControl_ && Enabled()) {
        mouseInControl_ = true;
        if (flat_) Invalidate();
      }
      break;
    case CM_MOUSELEAVE:
      if (mouseInControl_) {
        mouseInControl_ = false;
        if (flat_ && Enabled()) Invalidate();
      }
      break;
    case CM_BUTTONPRESSED:
      if (static_cast<int>(m.WParam) == groupIndex_ && groupIndex_ != 0) {
        auto* sender = reinterpret_cast<TSpeedButton*>(m.LParam);
        if (sender && sender != this) {
          if (sender->Down() && down_) {
            // The fields are set directly, since SetDown(false) would refuse in a group that does
            // not allow all up.
            down_ = false;
            state_ = bsUp;
            Invalidate();
          }
          allowAllUp_ = sender->AllowAllUp();
        }
      }
      // Result stays 0, so the parent's Broadcast goes on to the next sibling.
      return;
    case CM_ENABLEDCHANGED:
      if (!Enabled()) dragging_ = false;
      UpdateTracking();
      Repaint();
      return;
    default:
      break;
  }
  TGraphicControl::Dispatch(m);
}

void TSpeedButton::CalcLayout(const RECT& Client, SIZE TextSize, RECT& GlyphRect, RECT& TextRect) {
  TButtonLayout layout = layout_;
  if (BiDiMode() != bdLeftToRight) {
    if (layout == blGlyphLeft) layout = blGlyphRight;
    else if (layout == blGlyphRight) layout = blGlyphLeft;
  }
  LayOutGlyphAndCaption(Client, GlyphFrameSize(glyph_.get(), numGlyphs_), TextSize, layout, margin_, spacing_,
                        GlyphRect, TextRect);
  const int d = (state_ == bsDown || state_ == bsExclusive) ? 1 : 0;
  OffsetRect(&GlyphRect, d, d);
  OffsetRect(&TextRect, d, d);
}

void TSpeedButton::DrawGlyphFrame(TCanvas* Canvas, int X, int Y) {
  if (glyph_->Empty()) return;
  int frame = 0;
  switch (state_) {
    case bsDisabled: frame = 1; break;
    case bsDown: frame = 2; break;
    case bsExclusive: frame = 3; break;
    default: break;
  }
  // With two frames, bsExclusive asks for frame 3 and gets frame 0. With four frames in a strip 64
  // wide, frame 3 starts at x = 48.
  if (frame >= numGlyphs_) frame = 0;
  const SIZE f = GlyphFrameSize(glyph_->Width(), glyph_->Height(), numGlyphs_);
  const int w = f.cx, h = f.cy;
  if (w <= 0) return;
  // The bottom-left pixel of the strip is the transparent colour.
  HDC src = glyph_->Canvas()->Handle();
  const COLORREF key = GetPixel(src, 0, h - 1);
  TransparentBlt(Canvas->Handle(), X, Y, w, h, src, frame * w, 0, w, h, key);
}

// Paint calls this first, so state_ catches up with Enabled at the next painting, not at the
// moment of the change.
void TSpeedButton::UpdateDisabledState() {
  if (!Enabled()) {
    state_ = bsDisabled;
    dragging_ = false;
  } else if (state_ == bsDisabled) {
    state_ = down_ && groupIndex_ != 0 ? bsExclusive : bsUp;
  }
}

void TSpeedButton::PaintFace(RECT& R, bool EdgeAlways) {
  TCanvas* c = Canvas();
  HDC dc = c->Handle();
  const bool pushed = state_ == bsDown || state_ == bsExclusive;
  // DrawButtonFace shrinks R, so the full area is kept for the colour fill.
  const RECT face = R;
  if (!DrawButtonFace(dc, R, flat_, pushed, (mouseInControl_ && state_ != bsDisabled) || EdgeAlways) &&
      !transparent_) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(face);
  }
  if (state_ == bsExclusive && (!flat_ || !mouseInControl_)) {
    FillGroupDownPattern(dc, R);
  }
}

void TSpeedButton::Paint() {
  UpdateDisabledState();
  TCanvas* c = Canvas();
  HDC dc = c->Handle();
  RECT r = ClientRect();
  PaintFace(r, false);
  const std::string text = Caption();
  c->Font()->Assign(Font());
  SIZE ts{0, 0};
  if (!text.empty()) {
    RECT calc{0, 0, RectWidth(r), 0};
    SelectObject(dc, c->Font()->Handle());
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &calc, DT_CALCRECT | DT_SINGLELINE);
    ts = SIZE{RectWidth(calc), RectHeight(calc)};
  }
  RECT gr, tr;
  // The layout starts from the whole client area, not from r, which the face has shrunk by its
  // edge.
  CalcLayout(ClientRect(), ts, gr, tr);
  DrawGlyphFrame(c, gr.left, gr.top);
  if (!text.empty()) {
    c->Brush()->SetStyle(bsClear);
    SelectObject(dc, c->Font()->Handle());
    DrawCaptionText(dc, text, tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE, state_ != bsDisabled, Font()->Color());
  }
}

bool DrawButtonFace(HDC DC, RECT& R, bool Flat, bool Pushed, bool Raised) {
  if (!Flat) {
    DrawFrameControl(DC, &R, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (Pushed ? DFCS_PUSHED : 0));
    return true;
  }
  const bool edge = Pushed || Raised;
  if (edge) DrawEdge(DC, &R, Pushed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  // Shrinks R even when no edge was drawn, so the room inside stays the same size when the edge
  // comes and goes.
  InflateRect(&R, -1, -1);
  return edge;
}

void FillGroupDownPattern(HDC DC, const RECT& R) {
  static const WORD kPattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, kPattern);
  HBRUSH brush = CreatePatternBrush(bits);
  // A monochrome pattern brush takes its two colours from the DC's text and background colours, so
  // these are set before the fill and put back afterwards.
  const COLORREF oldText = SetTextColor(DC, GetSysColor(COLOR_BTNFACE));
  const COLORREF oldBk = SetBkColor(DC, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillRect(DC, &R, brush);
  SetTextColor(DC, oldText);
  SetBkColor(DC, oldBk);
  DeleteObject(brush);
  DeleteObject(bits);
}

}  // namespace qv
