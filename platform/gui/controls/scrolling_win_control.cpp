/*
 * Scrolls a window by moving its child controls: a bar's position is how many pixels the unaligned
 * children are shifted left or up. A scroll message goes through ScrollMessage to SetPosition,
 * which clamps the value, has the owner move the children by the difference and sets the window's
 * thumb. Changes of range, size or children lead to UpdateScrollBars, which recomputes the ranges
 * under AutoScroll, applies both bars and pulls positions back within their limits. The shared
 * updating_ flag keeps moves and bar changes made on the way from starting another update.
 */
#include "gui/controls/scrolling_win_control.h"

#include <algorithm>

#include "classes/publish.h"

namespace qv {

// ---------------------------------------------------------------- TControlScrollBar

QV_BEGIN_CLASS(TControlScrollBar, TPersistent)
  p.Int("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange);
  p.Int("Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition);
  p.Int("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement);
  p.Bool("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible);
QV_END_CLASS

void TControlScrollBar::SetRange(int v) {
  // With AutoScroll on, an update that goes through replaces this value with the one from
  // CalcAutoRange.
  range_ = std::max(v, 0);
  control_->UpdateScrollBars();
}

void TControlScrollBar::SetPosition(int v) {
  // Range 500 in a client width of 200 gives a limit of 300, so 350 becomes 300. While the range
  // is 0, every position becomes 0.
  const int limit = std::max(range_ - ControlSize(), 0);
  v = std::clamp(v, 0, limit);
  if (v == position_) return;
  const int old = position_;
  // The stored position and the children's offset must change together, since CalcAutoRange adds
  // the one to the other.
  position_ = v;
  if (kind_ == sbHorizontal)
    control_->ScrollBy(old - v, 0);
  else
    control_->ScrollBy(0, old - v);
  if (control_->HandleAllocated()) {
    SCROLLINFO si{sizeof si, SIF_POS};
    si.nPos = position_;
    SetScrollInfo(control_->Handle(), kind_ == sbHorizontal ? SB_HORZ : SB_VERT, &si, TRUE);
  }
}

void TControlScrollBar::SetVisible(bool v) {
  visible_ = v;
  control_->UpdateScrollBars();
}

// The client area excludes visible bars, so showing one bar shrinks the size the other is measured
// against.
int TControlScrollBar::ControlSize() const {
  RECT r{};
  if (control_->HandleAllocated()) GetClientRect(control_->Handle(), &r);
  else r = RECT{0, 0, control_->Width(), control_->Height()};
  return kind_ == sbHorizontal ? r.right : r.bottom;
}

bool TControlScrollBar::IsScrollBarVisible() const {
  if (!visible_ || !control_->HandleAllocated()) return false;
  const DWORD style = static_cast<DWORD>(GetWindowLongA(control_->Handle(), GWL_STYLE));
  return (style & (kind_ == sbHorizontal ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

// Overshooting is fine here because SetPosition clamps: SB_BOTTOM passes the whole range and ends
// at range less client size. The horizontal codes share these values, so one switch serves both
// bars.
void TControlScrollBar::ScrollMessage(int Code) {
  const int page = std::max(ControlSize(), 1);
  int pos = position_;
  switch (Code) {
    case SB_LINEUP: pos -= increment_; break;
    case SB_LINEDOWN: pos += increment_; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = range_; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The message itself carries only 16 bits of thumb position; nTrackPos has all 32.
      SCROLLINFO si{sizeof si, SIF_TRACKPOS};
      if (GetScrollInfo(control_->Handle(), kind_ == sbHorizontal ? SB_HORZ : SB_VERT, &si)) pos = si.nTrackPos;
      break;
    }
    default: return;
  }
  SetPosition(pos);
}

// ---------------------------------------------------------------- TScrollingWinControl

QV_BEGIN_CLASS(TScrollingWinControl, TWinControl)
  p.Bool("AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll);
  p.Obj("HorzScrollBar", &TScrollingWinControl::HorzScrollBar);
  p.Obj("VertScrollBar", &TScrollingWinControl::VertScrollBar);
QV_END_CLASS

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner),
      horz_(new TControlScrollBar(this, sbHorizontal)),
      vert_(new TControlScrollBar(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool v) {
  if (v == autoScroll_) return;
  autoScroll_ = v;
  if (!v) {
    // Back to the unscrolled place; the bars go.
    horz_->SetPosition(0);
    vert_->SetPosition(0);
    horz_->range_ = vert_->range_ = 0;
  }
  // With both ranges at 0, barsShown_ is what lets this call past the early return to take down
  // bars still showing.
  UpdateScrollBars();
}

void TScrollingWinControl::CreateParams(TCreateParams& p) { TWinControl::CreateParams(p); }

void TScrollingWinControl::InitializeWindow() {
  TWinControl::InitializeWindow();
  // Updates requested before the window had a handle returned early, so the bars are first applied
  // here.
  UpdateScrollBars();
}

void TScrollingWinControl::Loaded() {
  TWinControl::Loaded();
  UpdateScrollBars();
}

// Adding the position undoes the scrolling: a child at Left -30, 100 wide, with position 50
// reaches 120 in unscrolled content.
void TScrollingWinControl::CalcAutoRange() {
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c == removing_ || !c->Visible() || c->Align() != alNone) continue;
    right = std::max(right, c->Left() + c->Width() + horz_->position_);
    bottom = std::max(bottom, c->Top() + c->Height() + vert_->position_);
  }
  horz_->range_ = right;
  vert_->range_ = bottom;
}

void TScrollingWinControl::ApplyBar(TControlScrollBar* bar) {
  const int which = bar->kind_ == sbHorizontal ? SB_HORZ : SB_VERT;
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS};
  const int page = bar->ControlSize();
  const bool needed = bar->visible_ && bar->range_ > page;
  si.nMin = 0;
  // nMax is inclusive. Range 500 and page 200 give nMax 499, and the thumb stops at 499 - 200 + 1
  // = 300, the same limit as in SetPosition.
  si.nMax = needed ? bar->range_ - 1 : 0;
  si.nPage = needed ? static_cast<UINT>(std::max(page, 0)) : 0;
  si.nPos = needed ? bar->position_ : 0;
  ShowScrollBar(Handle(), which, needed);
  SetScrollInfo(Handle(), which, &si, TRUE);
}

void TScrollingWinControl::UpdateScrollBars() {
  // ShowScrollBar can resize the client area and so send WM_SIZE, which comes back here; updating_
  // ends that recursion.
  if (updating_ || !HandleAllocated() || Loading() || Destroying()) return;
  // Without AutoScroll and without ranges of its own the window's bars are left alone
  // (nothing was shown by this control).
  if (!autoScroll_ && horz_->range_ == 0 && vert_->range_ == 0 && !barsShown_) return;
  updating_ = true;
  if (autoScroll_) CalcAutoRange();
  // A bar that appears takes client space from the other: twice settles both.
  for (int pass = 0; pass < 2; ++pass) {
    // Client 200 by 200, content 190 by 300: the first pass needs no horizontal bar, but a
    // vertical bar 17 wide leaves 183, so the second pass shows it.
    ApplyBar(horz_.get());
    ApplyBar(vert_.get());
  }
  updating_ = false;
  barsShown_ = horz_->IsScrollBarVisible() || vert_->IsScrollBarVisible();
  // Positions beyond the new limits come back (scrolling the children with them).
  for (TControlScrollBar* bar : {horz_.get(), vert_.get()}) {
    const bool shown = bar->IsScrollBarVisible() && bar->range_ > bar->ControlSize();
    // A bar that isn't shown returns to 0, so switching Visible off also unscrolls the children.
    bar->SetPosition(shown ? bar->position_ : 0);
  }
}

void TScrollingWinControl::ChildBoundsChanged(TControl*) {
  if (autoScroll_) UpdateScrollBars();
}

void TScrollingWinControl::ScrollBy(int DeltaX, int DeltaY) {
  if (!DeltaX && !DeltaY) return;
  // The earlier value is restored, not false, so a call made inside an update doesn't lift that
  // update's guard.
  const bool guard = updating_;
  updating_ = true;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Hidden children move too, although CalcAutoRange skips them, so they are in the right place
    // when shown again.
    if (c == removing_ || c->Align() != alNone) continue;
    c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
  }
  updating_ = guard;
  if (HandleAllocated()) InvalidateRect(Handle(), nullptr, TRUE);
}

void TScrollingWinControl::ScrollInView(TControl* AControl) {
  if (!AControl || !ContainsControl(AControl)) return;
  RECT cr{};
  if (HandleAllocated()) GetClientRect(Handle(), &cr);
  // The smaller distance wins on the far side. In a client width of 200, a child at 250, 100 wide,
  // scrolls by 150; one at 50, 300 wide, scrolls by only 50, keeping its left edge in view.
  if (AControl->Left() < 0) horz_->SetPosition(horz_->position_ + AControl->Left());
  else if (AControl->Left() + AControl->Width() > cr.right)
    horz_->SetPosition(horz_->position_ + std::min(AControl->Left(), AControl->Left() + AControl->Width() - static_cast<int>(cr.right)));
  if (AControl->Top() < 0) vert_->SetPosition(vert_->position_ + AControl->Top());
  else if (AControl->Top() + AControl->Height() > cr.bottom)
    vert_->SetPosition(vert_->position_ + std::min(AControl->Top(), AControl->Top() + AControl->Height() - static_cast<int>(cr.bottom)));
}

void TScrollingWinControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The window's own bars (a scroll bar control's notification names its window).
      if (m.LParam == 0) {
        (m.Msg == WM_HSCROLL ? horz_ : vert_)->ScrollMessage(LOWORD(m.WParam));
        m.Result = 0;
        return;
      }
      break;
    case WM_SIZE:
      TWinControl::Dispatch(m);
      UpdateScrollBars();
      return;
    case CM_CONTROLLISTCHANGE:
      TWinControl::Dispatch(m);
      // A child being removed is still in the list: it no longer counts.
      removing_ = m.LParam == 0 ? reinterpret_cast<TControl*>(m.WParam) : nullptr;
      if (autoScroll_) UpdateScrollBars();
      // The pointer is held only during this update, as the removed child may not outlive it.
      removing_ = nullptr;
      return;
  }
  TWinControl::Dispatch(m);
}

}  // namespace qv
