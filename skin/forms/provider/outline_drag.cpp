// The outline move or size of a skinned form: the drag's start (from a press on the frame or
// from the system menu's move and size), its track of the mouse and its end.
#include "forms/provider/outline_drag.h"

#include <algorithm>

#include "forms/provider/provider_mouse.h"
#include "gdi/skin_utils_win.h"
#include "gui/size_constraints.h"

namespace qv::skin {

TacOutlineDrag g_outline;

void TsSkinProvider::BeginOutlineDrag(int32_t X, int32_t Y) {
  HWND wnd = FormWnd(*this);
  if (!wnd || !ownerForm_->Enabled() || g_outline.Active) return;
  g_outline.Active = true;
  g_outline.Owner = this;
  g_outline.DC = GetWindowDC(GetDesktopWindow());
  g_outline.SavedDC = SaveDC(g_outline.DC);
  SetROP2(g_outline.DC, R2_NOT);
  SelectObject(g_outline.DC, GetStockObject(WHITE_PEN));
  RECT r{};
  GetWindowRect(wnd, &r);
  g_outline.Left = r.left;
  g_outline.Top = r.top;
  g_outline.Right = r.right;
  g_outline.Bottom = r.bottom;
  g_outline.LastX = X;
  g_outline.LastY = Y;
  // The form's smallest size, and never below what the system lets a window shrink to.
  const TSizeConstraints* limits = ownerForm_->Constraints();
  g_outline.MinWidth = std::max(limits ? limits->MinWidth() : 0, GetSystemMetrics(SM_CXMINTRACK));
  g_outline.MinHeight = std::max(limits ? limits->MinHeight() : 0, GetSystemMetrics(SM_CYMINTRACK));
  DrawOutline(g_outline.Left, g_outline.Top);
}

bool TsSkinProvider::PrepareOutlineFromCommand(WPARAM Command) {
  HWND wnd = FormWnd(*this);
  const WPARAM family = Command & 0xFFF0;
  if (resizeMode_ != rmBorder || !wnd || !ownerForm_->Enabled() || g_outline.Active ||
      (family != SC_MOVE && family != SC_SIZE))
    return false;
  // The move or size chosen from the system menu or the keyboard: the outline follows the
  // mouse from where it is now; the sizing edge comes with the command (WMSZ_LEFT .. WMSZ_
  // BOTTOMRIGHT are HTLEFT - 9 .. HTBOTTOMRIGHT - 9), the bottom-right corner without one.
  const int32_t edge = static_cast<int32_t>(Command & 0xF);
  g_outline.Move = family == SC_MOVE;
  g_outline.Kind = g_outline.Move ? 0 : (edge >= 1 && edge <= 8 ? HTLEFT - 1 + edge : HTBOTTOMRIGHT);
  g_outline.Pending = true;
  POINT pt{};
  GetCursorPos(&pt);
  SetCapture(wnd);
  BeginOutlineDrag(pt.x, pt.y);
  return true;
}

void TsSkinProvider::DrawOutline(int32_t X, int32_t Y) {
  HWND wnd = FormWnd(*this);
  if (!g_outline.DC || !wnd) return;
  TacRect r;
  if (g_outline.Move)
    r = {X, Y, X + WindowRectWidth(wnd), Y + WindowRectHeight(wnd)};
  else
    r = {g_outline.Left, g_outline.Top, g_outline.Right, g_outline.Bottom};
  // Inverted: the same outline drawn twice is gone.
  const POINT pts[5] = {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1},
                        {r.Left, r.Top}};
  Polyline(g_outline.DC, pts, 5);
}

void OutlineMouseMove(TsSkinProvider& P, POINT Screen) {
  TacOutlineDrag& o = g_outline;
  HWND wnd = FormWnd(P);
  if (!o.Active || o.Owner != &P || !wnd) return;
  RECT r{};
  GetWindowRect(wnd, &r);
  P.DrawOutline(o.Left, o.Top);  // erase
  o.Pending = false;
  if (o.Move) {
    o.Left += Screen.x - o.LastX;
    o.Top += Screen.y - o.LastY;
    o.LastX = Screen.x;
    o.LastY = Screen.y;
  } else {
    const int32_t k = o.Kind;
    const int32_t dx = Screen.x - o.LastX, dy = Screen.y - o.LastY;
    if (k == HTTOP || k == HTTOPLEFT || k == HTTOPRIGHT) o.Top = std::min<int32_t>(r.top + dy, o.Bottom - o.MinHeight);
    if (k == HTBOTTOM || k == HTBOTTOMLEFT || k == HTBOTTOMRIGHT || k == 0)
      o.Bottom = std::max<int32_t>(r.bottom + dy, r.top + o.MinHeight);
    if (k == HTLEFT || k == HTTOPLEFT || k == HTBOTTOMLEFT) o.Left = std::min<int32_t>(r.left + dx, o.Right - o.MinWidth);
    if (k == HTRIGHT || k == HTTOPRIGHT || k == HTBOTTOMRIGHT || k == 0)
      o.Right = std::max<int32_t>(r.right + dx, r.left + o.MinWidth);
  }
  P.DrawOutline(o.Left, o.Top);
}

// Erases the outline and gives the desktop DC back.
void CloseOutline(TsSkinProvider& P) {
  TacOutlineDrag& o = g_outline;
  o.Active = false;
  P.DrawOutline(o.Left, o.Top);
  if (o.DC) {
    RestoreDC(o.DC, o.SavedDC);
    ReleaseDC(GetDesktopWindow(), o.DC);
  }
  o.DC = nullptr;
  o.Owner = nullptr;
}

void TsSkinProvider::EndOutlineDrag(int32_t X, int32_t Y) {
  HWND wnd = FormWnd(*this);
  if (!g_outline.Active || g_outline.Owner != this || !wnd) return;
  if (X != g_outline.LastX || Y != g_outline.LastY) OutlineMouseMove(*this, {X, Y});
  const TacOutlineDrag o = g_outline;
  CloseOutline(*this);
  g_outline.Pending = false;
  if (GetCapture() == wnd) ReleaseCapture();
  // The outline is drawn on the screen; a child window (an MDI child) is placed in its
  // parent's client coordinates.
  POINT at{o.Left, o.Top};
  if (HWND parent = (GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) ? GetParent(wnd) : nullptr)
    ScreenToClient(parent, &at);
  if (o.Move)
    MoveWindow(wnd, at.x, at.y, WindowRectWidth(wnd), WindowRectHeight(wnd), TRUE);
  else if (!o.Pending)
    MoveWindow(wnd, at.x, at.y, o.Right - o.Left, o.Bottom - o.Top, TRUE);
}

}  // namespace qv::skin
