// The outline move or size of a skinned form: the drag's start (from a press on the frame or
// from the system menu's move and size), its track of the mouse and its end.
#include "forms/provider/mouse/outline_drag.h"

#include <algorithm>

#include "forms/provider/mouse/provider_mouse.h"
#include "gdi/paint/pix_rect_win.h"
#include "gui/controls/size_constraints.h"

namespace qv::skin {

TacRect SizedOutline(TacRect Outline, const TacRect& Window, int32_t Kind, int32_t Dx, int32_t Dy, int32_t MinWidth,
                     int32_t MinHeight) {
  const int32_t k = Kind;
  TacRect& o = Outline;
  const TacRect& r = Window;
  if (k == HTTOP || k == HTTOPLEFT || k == HTTOPRIGHT) o.Top = std::min<int32_t>(r.Top + Dy, o.Bottom - MinHeight);
  if (k == HTBOTTOM || k == HTBOTTOMLEFT || k == HTBOTTOMRIGHT || k == 0)
    o.Bottom = std::max<int32_t>(r.Bottom + Dy, r.Top + MinHeight);
  if (k == HTLEFT || k == HTTOPLEFT || k == HTBOTTOMLEFT) o.Left = std::min<int32_t>(r.Left + Dx, o.Right - MinWidth);
  if (k == HTRIGHT || k == HTTOPRIGHT || k == HTBOTTOMRIGHT || k == 0)
    o.Right = std::max<int32_t>(r.Right + Dx, r.Left + MinWidth);
  return o;
}

// ---------------------------------------------------------------- the drag

void TacOutlineDrag::Prepare(bool Move, int32_t Kind) {
  move_ = Move;
  kind_ = Kind;
  pending_ = true;
}

void TacOutlineDrag::Begin(HWND Wnd, POINT Screen, int32_t MinWidth, int32_t MinHeight) {
  active_ = true;
  dc_ = GetWindowDC(GetDesktopWindow());
  savedDC_ = SaveDC(dc_);
  SetROP2(dc_, R2_NOT);
  SelectObject(dc_, GetStockObject(WHITE_PEN));
  RECT r{};
  GetWindowRect(Wnd, &r);
  outline_ = ToPixRect(r);
  last_ = Screen;
  minWidth_ = MinWidth;
  minHeight_ = MinHeight;
  Draw(Wnd, outline_.Left, outline_.Top);
}

void TacOutlineDrag::Draw(HWND Wnd, int32_t X, int32_t Y) const {
  if (!dc_ || !Wnd) return;
  TacRect r;
  if (move_)
    r = {X, Y, X + WindowRectWidth(Wnd), Y + WindowRectHeight(Wnd)};
  else
    r = outline_;
  // Inverted: the same outline drawn twice is gone.
  const POINT pts[5] = {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1},
                        {r.Left, r.Top}};
  Polyline(dc_, pts, 5);
}

void TacOutlineDrag::Track(HWND Wnd, POINT Screen) {
  if (!active_ || !Wnd) return;
  RECT r{};
  GetWindowRect(Wnd, &r);
  Draw(Wnd, outline_.Left, outline_.Top);  // erase
  pending_ = false;
  if (move_) {
    outline_.Left += Screen.x - last_.x;
    outline_.Top += Screen.y - last_.y;
    last_ = Screen;
  } else {
    outline_ = SizedOutline(outline_, ToPixRect(r), kind_, Screen.x - last_.x,
                            Screen.y - last_.y, minWidth_, minHeight_);
  }
  Draw(Wnd, outline_.Left, outline_.Top);
}

void TacOutlineDrag::Close(HWND Wnd) {
  active_ = false;
  Draw(Wnd, outline_.Left, outline_.Top);
  if (dc_) {
    RestoreDC(dc_, savedDC_);
    ReleaseDC(GetDesktopWindow(), dc_);
  }
  dc_ = nullptr;
}

void TacOutlineDrag::Cancel(HWND Wnd) {
  Close(Wnd);
  pending_ = false;
}

void TacOutlineDrag::End(HWND Wnd, POINT Screen) {
  if (!active_ || !Wnd) return;
  if (Screen.x != last_.x || Screen.y != last_.y) Track(Wnd, Screen);
  const TacRect o = outline_;
  const bool sized = !move_ && !pending_;
  Cancel(Wnd);
  if (GetCapture() == Wnd) ReleaseCapture();
  // The outline is drawn on the screen; a child window (an MDI child) is placed in its
  // parent's client coordinates.
  POINT at{o.Left, o.Top};
  if (HWND parent = (GetWindowLongW(Wnd, GWL_STYLE) & WS_CHILD) ? GetParent(Wnd) : nullptr)
    ScreenToClient(parent, &at);
  if (move_)
    MoveWindow(Wnd, at.x, at.y, WindowRectWidth(Wnd), WindowRectHeight(Wnd), TRUE);
  else if (sized)
    MoveWindow(Wnd, at.x, at.y, RectWidth(o), RectHeight(o), TRUE);
}

// ---------------------------------------------------------------- the provider's drag

void TsSkinProvider::BeginOutlineDrag(int32_t X, int32_t Y) {
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (!wnd || !ownerForm_->Enabled() || outline_.Active()) return;
  // The form's smallest size, and never below what the system lets a window shrink to.
  const TSizeConstraints* limits = ownerForm_->Constraints();
  outline_.Begin(wnd, {X, Y}, std::max(limits ? limits->MinWidth() : 0, GetSystemMetrics(SM_CXMINTRACK)),
                 std::max(limits ? limits->MinHeight() : 0, GetSystemMetrics(SM_CYMINTRACK)));
}

bool TsSkinProvider::PrepareOutlineFromCommand(WPARAM Command) {
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  const WPARAM family = Command & 0xFFF0;
  if (resizeMode_ != rmBorder || !wnd || !ownerForm_->Enabled() || outline_.Active() ||
      (family != SC_MOVE && family != SC_SIZE))
    return false;
  // The move or size chosen from the system menu or the keyboard: the outline follows the
  // mouse from where it is now; the sizing edge comes with the command (WMSZ_LEFT .. WMSZ_
  // BOTTOMRIGHT are HTLEFT - 9 .. HTBOTTOMRIGHT - 9), the bottom-right corner without one.
  const int32_t edge = static_cast<int32_t>(Command & 0xF);
  const bool move = family == SC_MOVE;
  outline_.Prepare(move, move ? 0 : (edge >= 1 && edge <= 8 ? HTLEFT - 1 + edge : HTBOTTOMRIGHT));
  POINT pt{};
  GetCursorPos(&pt);
  SetCapture(wnd);
  BeginOutlineDrag(pt.x, pt.y);
  return true;
}

void TsSkinProvider::EndOutlineDrag(int32_t X, int32_t Y) { outline_.End(TWinControl::HandleIfAllocated(ownerForm_), {X, Y}); }

}  // namespace qv::skin
