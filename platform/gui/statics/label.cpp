/*
 * Measures and paints a caption through one routine, DoDrawText, so that size and drawing use the
 * same font and prefix rules. Setters that change the text's extent call AdjustSize, which
 * measures in CanAutoSize and sets the bounds; the others only repaint. The label takes no focus
 * itself and passes its accelerator on to another control.
 */
#include "gui/statics/label.h"

#include "classes/publish.h"
#include "gui/statics/caption_text.h"
#include "gui/graphics/rect_size.h"

namespace qv {

static const std::vector<std::string> kLayoutNames{"tlTop", "tlCenter", "tlBottom"};

QV_BEGIN_CLASS(TCustomLabel, TGraphicControl)
  p.Enum("Alignment", AlignmentNames(), &TCustomLabel::Alignment, &TCustomLabel::SetAlignment);
  p.Ref("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl);
  p.Enum("Layout", kLayoutNames, &TCustomLabel::Layout, &TCustomLabel::SetLayout);
  p.Bool("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar);
  p.Bool("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent);
  p.Bool("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap);
QV_END_CLASS

QV_SIMPLE_CLASS(TLabel, TCustomLabel)

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() | csOpaque | csReplicatable);
  width_ = 65;
  height_ = 17;
  SetAutoSize(true);
  SetParentColor(true);
}

void TCustomLabel::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  Invalidate();
}
void TCustomLabel::SetLayout(TTextLayout v) {
  if (v == layout_) return;
  layout_ = v;
  Invalidate();
}
void TCustomLabel::SetWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  AdjustSize();
  Invalidate();
}
void TCustomLabel::SetTransparent(bool v) {
  if (v == Transparent()) return;
  // Transparency has no field of its own: it is the absence of csOpaque, the same bit Paint
  // consults before it fills the background.
  SetControlStyle(v ? (ControlStyle() & ~csOpaque) : (ControlStyle() | csOpaque));
  Invalidate();
}
void TCustomLabel::SetShowAccelChar(bool v) {
  if (v == showAccelChar_) return;
  showAccelChar_ = v;
  AdjustSize();
  Invalidate();
}
void TCustomLabel::SetFocusControl(TWinControl* v) {
  focusControl_ = v;
  // Asks for notice of the control's end, on which Notification clears the pointer; without it
  // FocusByAccel could call a destroyed control.
  if (v) v->FreeNotification(this);
}
void TCustomLabel::Notification(TComponent* c, TOperation op) {
  TGraphicControl::Notification(c, op);
  if (op == TOperation::opRemove && c == focusControl_) focusControl_ = nullptr;
}

void TCustomLabel::DoDrawText(RECT& r, UINT flags) {
  std::string text = GetText();
  // An empty caption, or a lone "&" taken as a prefix, would measure as nothing; the added blank
  // gives it the height of one line. It is added only for measuring.
  if ((flags & DT_CALCRECT) && (text.empty() || (showAccelChar_ && text == "&"))) text += ' ';
  if (!showAccelChar_) flags |= DT_NOPREFIX;
  HDC dc = Canvas()->Handle();
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  if (flags & DT_CALCRECT)
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
  else
    DrawCaptionText(dc, text, r, flags, Enabled(), Font()->Color());
  SelectObject(dc, old);
}

void TCustomLabel::Paint() {
  RECT r = ClientRect();
  if (!Transparent()) {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->FillRect(r);
  }
  UINT flags = DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0) | AlignmentTextFlag(alignment_);
  if (layout_ != tlTop) {
    // DT_CALCRECT overwrites its rectangle, so a copy is measured and r keeps the full width for
    // the alignment. With height 17 and text 13 high, r moves down 4 for tlBottom and 2 for
    // tlCenter.
    RECT calc = r;
    DoDrawText(calc, flags | DT_CALCRECT);
    int h = RectHeight(calc);
    if (layout_ == tlBottom)
      OffsetRect(&r, 0, height_ - h);
    else
      OffsetRect(&r, 0, (height_ - h) / 2);
  }
  DoDrawText(r, flags);
}

bool TCustomLabel::CanAutoSize(int& w, int& h) {
  TWinControl* p = Parent();
  if (!p) return false;
  // Measure with a screen DC: the label may not be on screen yet.
  HDC screen = GetDC(nullptr);
  Canvas()->SetHandle(screen);
  RECT r{0, 0, width_, 0};
  DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : 0));
  // The canvas has to let go of the DC before it is released, or it would keep a dead handle.
  Canvas()->SetHandle(nullptr);
  ReleaseDC(nullptr, screen);
  w = r.right;
  h = r.bottom;
  return true;
}

void TCustomLabel::AdjustSize() {
  if (!AutoSize() || Loading()) return;
  int w = width_, h = height_;
  if (!CanAutoSize(w, h)) return;
  int x = left_;
  // A right-aligned label keeps its right edge.
  if (alignment_ == taRightJustify && !wordWrap_) x = left_ + width_ - w;
  // Left 100, width 65 and a measured width of 40 give x = 125 when right-aligned, so the right
  // edge stays at 165.
  SetBounds(x, top_, w, h);
}

void TCustomLabel::Dispatch(TMessage& m) {
  // The label's accelerator focuses its FocusControl.
  if (m.Msg == CM_DIALOGCHAR && FocusByAccel(m, showAccelChar_ && Enabled(), Caption(), focusControl_)) return;
  TGraphicControl::Dispatch(m);
}

// The message is changed only on success; on a refusal Dispatch passes it on to the base class as
// it came.
bool FocusByAccel(TMessage& m, bool Shows, const std::string& Caption, TWinControl* FocusControl) {
  if (!Shows || !FocusControl || !IsAccel(m.WParam, Caption) || !FocusControl->CanFocus()) return false;
  FocusControl->SetFocus();
  m.Result = 1;
  return true;
}

}  // namespace qv
