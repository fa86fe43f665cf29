// The mouse on the scroll adapter's bars: arrows and page areas pressed with auto-repeat,
// the thumb dragged, the hover over the bars' parts, and the end of an operation when the
// button goes up or the capture is lost.
#include "windows/scroll/scroll_wnd.h"

#include <algorithm>

#include "gdi/messages/alpha_message.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

void TacScrollWnd::NcButtonDown(TMessage& m) {
  auto& op = ScrollOperation();
  if (m.WParam != HTHSCROLL && m.WParam != HTVSCROLL) {
    op.DownPart = kPartNone;
    CallPrev(m);
    return;
  }
  // A second press ends the first.
  if (IsOperated() && op.DownPart != kPartNone && !EndOperation(true)) return;
  const int kind = m.WParam == HTHSCROLL ? 0 : 1;
  TacScrollBar& bar = Bar(kind);
  bar.ReadInfo(CtrlHandle);
  const POINT p = PointFromLParam(m.LParam);
  const RECT r = BarRect(kind);
  const int32_t arrow = GetScrollMetric(bar, kMetricArrow, false, nullptr);
  op.HotScrollWindow = CtrlHandle;
  op.OperatedWnd = CtrlHandle;
  op.ScrollMsg = kind == 0 ? WM_HSCROLL : WM_VSCROLL;
  op.OperatedBar = kind;
  op.DownPart = HitTestScrollBar(bar, r, p.x, p.y, arrow);
  const bool usable = ScrollBarEnabled(bar);
  m.Result = 0;
  if (op.DownPart >= kPartFirstArrow && op.DownPart <= kPartPageAfter) {
    if (usable) {
      op.PressedPart = op.DownPart;
      PaintBars();
      const auto alive = AliveToken();
      SendScrollMsg(this, CtrlHandle, op.ScrollMsg, op.DownPart, 0);
      if (!*alive || Released) return;  // the window's handler may have freed the adapter
      op.PressedPart = op.DownPart;
      op.RepeatTimer = SetTimer(CtrlHandle, kRepeatDelayTimerId, kRepeatDelay, nullptr);
    }
  } else if (op.DownPart == kPartThumb) {
    if (!usable) {
      op.DownPart = kPartNone;
      op.OperatedWnd = nullptr;
      return;
    }
    const TacThumbGeometry g = ThumbGeometry(bar, r, arrow);
    op.ThumbLen = g.Len;
    op.ThumbStart = g.Start;
    op.TrackRect = r;
    ThumbTracking = true;
    op.GrabOffset = (kind == 0 ? p.x : p.y) - g.Start;
    bar.ScrollInfo.nTrackPos = bar.ScrollInfo.nPos;
    op.LastTrackPos = bar.ScrollInfo.nPos;
    op.PressedPart = kPartThumb;
    // Painted with the thumb pressed where it stands.
    int32_t at = g.Start - (kind == 0 ? r.left : r.top);
    RECT wr{};
    HDC dc = GetWindowDC(CtrlHandle);
    GetWindowRect(CtrlHandle, &wr);
    PaintBar(dc, kind, kPartThumb, &at);
    ReleaseDC(CtrlHandle, dc);
  } else {
    op.OperatedWnd = nullptr;
    CallPrev(m);
  }
  if (op.DownPart != kPartNone) SetCapture(CtrlHandle);
}

void TacScrollWnd::DragThumb(POINT s) {
  auto& op = ScrollOperation();
  const int kind = op.OperatedBar;
  if (kind < 0) return;
  TacScrollBar& bar = Bar(kind);
  const bool horz = kind == 0;
  const int32_t arrow = GetScrollMetric(bar, kMetricArrow, false, nullptr);
  const int32_t lo = (horz ? op.TrackRect.left : op.TrackRect.top) + arrow;
  const int32_t hi = (horz ? op.TrackRect.right : op.TrackRect.bottom) - arrow;
  int32_t x = (horz ? s.x : s.y) - op.GrabOffset;
  x = std::max(lo, std::min(x, hi - op.ThumbLen));
  x = std::max(x, lo);
  int32_t at = x - (horz ? op.TrackRect.left : op.TrackRect.top);
  if (HDC dc = GetWindowDC(CtrlHandle)) {
    PaintBar(dc, kind, kPartThumb, &at, true);
    ReleaseDC(CtrlHandle, dc);
  }
  const int64_t pos = ThumbPosition(bar.ScrollInfo, x - lo, hi - lo, op.ThumbLen);
  if (pos != op.LastTrackPos) {
    bar.ScrollInfo.nTrackPos = static_cast<int>(pos);
    // While the window answers, the last position is still the previous one: a window that
    // scrolls itself moves by the difference.
    const HWND wnd = CtrlHandle;
    SendScrollMsg(this, wnd, op.ScrollMsg, SB_THUMBTRACK, pos);
    if (ScrollOperation().OperatedWnd == wnd) ScrollOperation().LastTrackPos = pos;
  }
}

void TacScrollWnd::MouseMove(TMessage& m, POINT s) {
  auto& op = ScrollOperation();
  if (IsOperated() && ThumbTracking) {
    DragThumb(s);
    m.Result = 0;
    return;
  }
  if (!IsOperated() || op.DownPart == kPartNone) {
    TacMainWnd::WndProc(m);
    return;
  }
  const int kind = op.OperatedBar;
  TacScrollBar& bar = Bar(kind);
  const int32_t part = HitTestScrollBar(bar, BarRect(kind), s.x, s.y, GetScrollMetric(bar, kMetricArrow, false, nullptr));
  if (op.DownPart >= kPartFirstArrow && op.DownPart <= kPartThumb) {
    const int32_t pressed = part == op.DownPart ? op.DownPart : kPartNone;
    if (pressed != op.PressedPart) {
      op.PressedPart = pressed;
      PaintBars();
    }
  }
  m.Result = 0;
}

bool TacScrollWnd::EndOperation(bool ReleaseMouse) {
  auto& op = ScrollOperation();
  if (op.OperatedWnd != CtrlHandle || !CtrlHandle) {
    if (op.HotScrollWindow == CtrlHandle && op.HoverTimer) {
      KillTimer(CtrlHandle, op.HoverTimer);
      op.HoverTimer = 0;
      op.HoverBar = op.HotPart = op.PrevHotPart = -1;
    }
    return true;
  }
  const int32_t down = op.DownPart;
  const UINT msg = op.ScrollMsg;
  const int64_t last = op.LastTrackPos;
  const bool thumb = ThumbTracking;
  if (op.RepeatTimer) KillTimer(CtrlHandle, op.RepeatTimer);
  // Reset first: releasing the capture comes back here as WM_CAPTURECHANGED.
  op = TacScrollOperation{op.HotScrollWindow, nullptr, 0, -1, kPartNone, kPartNone, op.HoverBar, op.HotPart,
                          op.PrevHotPart, op.HoverRect, op.HoverTimer, 0};
  ThumbTracking = false;
  if (ReleaseMouse && GetCapture() == CtrlHandle) ReleaseCapture();
  if (down == kPartNone || !IsWindow(CtrlHandle) || Released) return true;
  // The window's handlers may free the adapter: nothing of it is touched after that.
  const auto alive = AliveToken();
  const HWND wnd = CtrlHandle;
  if (thumb) {
    // The drop position stays readable while the window answers SB_THUMBPOSITION (the MDI
    // client scrolls its children to it); nothing else of the operation is left.
    op.LastTrackPos = last;
    SendScrollMsg(this, wnd, msg, SB_THUMBPOSITION, last);
    if (!ScrollOperation().OperatedWnd) ScrollOperation().LastTrackPos = -1;
  }
  if (!*alive) return false;
  if (Released || !IsWindow(wnd)) return true;
  SendScrollMsg(this, wnd, msg, SB_ENDSCROLL, thumb ? last : 0);
  if (!*alive) return false;
  if (!Released) UpdateScrollInfo(true);
  return true;
}

void TacScrollWnd::ButtonUp(TMessage& m) {
  if (!IsOperated() || ScrollOperation().DownPart == kPartNone) {
    TacMainWnd::WndProc(m);
    return;
  }
  if (!EndOperation(true)) return;
  // Image viewers of another component set take the button-up as the end of their own drag.
  TControl* owner = SkinData ? SkinData->OwnerControl : nullptr;
  if (owner && (owner->ClassName() == "TImageEnView" || owner->ClassName() == "TImageEnVect")) return;
  if (!Released) TacMainWnd::WndProc(m);
}

void TacScrollWnd::NcMouseMove(TMessage& m) {
  auto& op = ScrollOperation();
  if (op.HotScrollWindow != CtrlHandle && op.HoverTimer) {
    // The mouse came from another window's bar before its hover ended: that hover ends here,
    // with its timer, and this window's starts afresh.
    if (op.HotScrollWindow && IsWindow(op.HotScrollWindow)) {
      KillTimer(op.HotScrollWindow, kHoverTimerId);
      RedrawWindow(op.HotScrollWindow, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
    op.HoverTimer = 0;
    op.HoverBar = op.HotPart = op.PrevHotPart = -1;
  }
  op.HotScrollWindow = CtrlHandle;
  if (m.WParam == HTHSCROLL || m.WParam == HTVSCROLL) {
    const int kind = m.WParam == HTHSCROLL ? 0 : 1;
    if (op.HoverBar != kind) {
      op.PrevHotPart = op.HotPart = kPartNone;
      op.HoverRect = BarRect(kind);
      op.HoverBar = kind;
      op.HoverTimer = SetTimer(CtrlHandle, kHoverTimerId, kHoverInterval, nullptr);
      PaintBars();
    }
  }
  CallPrev(m);
}

void TacScrollWnd::Timer(TMessage& m) {
  auto& op = ScrollOperation();
  if (m.WParam == kHoverTimerId && (!op.HoverTimer || op.HotScrollWindow != CtrlHandle)) {
    // A hover timer whose hover is over (or is another window's now): it ends here and
    // leaves the hover state alone.
    KillTimer(CtrlHandle, kHoverTimerId);
    m.Result = 0;
    return;
  }
  const bool ours = (m.WParam == kHoverTimerId && op.HoverTimer) ||
                    ((m.WParam == kRepeatDelayTimerId || m.WParam == kRepeatTimerId) && IsOperated());
  if (!ours) {
    TacMainWnd::WndProc(m);
  } else if (m.WParam == kHoverTimerId) {
    if (!ThumbTracking) {
      POINT c{};
      GetCursorPos(&c);
      if (op.HotScrollWindow == CtrlHandle && PtInRect(&op.HoverRect, c) && op.HoverBar >= 0) {
        TacScrollBar& bar = Bar(op.HoverBar);
        op.HotPart = HitTestScrollBar(bar, BarRect(op.HoverBar), c.x, c.y,
                                      GetScrollMetric(bar, kMetricArrow, false, nullptr));
        if (op.HotPart != op.PrevHotPart) PaintBars();
        op.PrevHotPart = op.HotPart;
      } else {
        KillTimer(CtrlHandle, kHoverTimerId);
        op.HoverTimer = 0;
        op.HoverBar = op.PrevHotPart = op.HotPart = -1;
        PaintBars();
      }
    }
    m.Result = 0;
  } else if (m.WParam == kRepeatDelayTimerId) {
    KillTimer(CtrlHandle, kRepeatDelayTimerId);
    op.RepeatTimer = SetTimer(CtrlHandle, kRepeatTimerId, kRepeatInterval, nullptr);
    m.Result = 0;
  } else {
    POINT c{};
    GetCursorPos(&c);
    TMessage move{WM_MOUSEMOVE, 0, 0, 0};
    MouseMove(move, c);
    const auto alive = AliveToken();
    if (op.PressedPart != kPartNone && IsOperated()) SendScrollMsg(this, CtrlHandle, op.ScrollMsg, op.PressedPart, 0);
    m.Result = 0;
    if (!*alive) return;
  }
  if (!Released && !ScrollTracking && !ThumbTracking) UpdateScrollInfo(true);
}

}  // namespace qv::skin
