#include "gui/controls/hint_window.h"

#include <algorithm>

#include "classes/publish.h"
#include "gui/forms/forms.h"
#include "gui/input/mouse_tracking.h"
#include "gui/forms/nonclient_metrics.h"
#include "gui/graphics/rect_size.h"

namespace qv {

// ---------------------------------------------------------------- THintWindow

QV_SIMPLE_CLASS(THintWindow, TCustomControl)

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clInfoBk);
  Font()->SetColor(clInfoText);
  NONCLIENTMETRICSA m{};
  if (ReadNonClientMetrics(m)) {
    Font()->SetName(m.lfStatusFont.lfFaceName);
    Font()->SetHeight(m.lfStatusFont.lfHeight);
    Font()->SetCharset(m.lfStatusFont.lfCharSet);
  }
  SetParentFont(false);
  SetVisible(false);
}

void THintWindow::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  p.Style = WS_POPUP | WS_BORDER;
  p.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  p.WndParent = Application ? Application->Handle() : nullptr;
  p.WindowClass.style |= CS_SAVEBITS;
}

void THintWindow::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_NCHITTEST:
      m.Result = HTTRANSPARENT;
      return;
    case WM_MOUSEACTIVATE:
      m.Result = MA_NOACTIVATE;
      return;
  }
  TCustomControl::Dispatch(m);
}

RECT THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint, void*) {
  RECT r{0, 0, std::max(MaxWidth, 1), 0};
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  DrawTextA(dc, AHint.c_str(), static_cast<int>(AHint.size()), &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // Room for the border and the text margins.
  r.right += 6;
  r.bottom += 2;
  return r;
}

void THintWindow::ActivateHint(RECT Rect, const std::string& AHint) {
  SetCaption(AHint);
  // On the monitor's work area: pushed left and up as far as needed.
  HMONITOR mon = MonitorFromRect(&Rect, MONITOR_DEFAULTTONEAREST);
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (GetMonitorInfoA(mon, &mi)) area = mi.rcWork;
  const int w = RectWidth(Rect), h = RectHeight(Rect);
  if (Rect.right > area.right) OffsetRect(&Rect, area.right - Rect.right, 0);
  if (Rect.bottom > area.bottom) OffsetRect(&Rect, 0, area.bottom - Rect.bottom);
  if (Rect.left < area.left) OffsetRect(&Rect, area.left - Rect.left, 0);
  if (Rect.top < area.top) OffsetRect(&Rect, 0, area.top - Rect.top);
  HWND h_ = Handle();
  UpdateBoundsRect(Rect);
  SetWindowPos(h_, HWND_TOPMOST, Rect.left, Rect.top, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  InvalidateRect(h_, nullptr, TRUE);
  UpdateWindow(h_);
}

bool THintWindow::IsHintShown() { return HandleAllocated() && IsWindowVisible(Handle()); }

void THintWindow::Paint() {
  TCanvas* c = Canvas();
  RECT r = ClientRect();
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  c->Font()->Assign(Font());
  SetBkMode(c->Handle(), TRANSPARENT);
  r.left += 2;
  r.top += 2;
  const std::string text = Caption();
  DrawTextA(c->Handle(), text.c_str(), static_cast<int>(text.size()), &r,
            DrawTextBiDiModeFlags(DT_LEFT | DT_NOPREFIX | DT_WORDBREAK));
}

// ---------------------------------------------------------------- the hint state

THintSettings& HintSettings() {
  static THintSettings s;
  return s;
}

namespace {

struct HintState {
  TControl* Control = nullptr;   // the control the mouse rests on (one with ShowHint)
  DWORD PendingDue = 0;          // tick at which to show; 0: nothing pending
  bool Shown = false;
  DWORD HideDue = 0;
  DWORD ReshowDue = 0;
  RECT CursorRect{};             // screen
  UINT_PTR Timer = 0;
  THintWindow* Window = nullptr;
};

HintState& State() {
  static HintState s;
  return s;
}

// The first control up the parent chain that shows hints.
TControl* HintControlOf(TControl* c) {
  while (c && !c->ShowHint()) c = c->Parent();
  return c;
}

// The class library's control under a screen point, graphic controls included. Found by the
// windows' rectangles: WindowFromPoint would send the window under the cursor a hit test,
// which a window may take as the mouse hovering its frame (a skinned caption button held
// down would lose its press to it).
TControl* ControlAtScreen(POINT p) { return FindControlAtPos(p); }

void HideWindow() {
  HintState& s = State();
  if (s.Window && s.Window->HandleAllocated()) ShowWindow(s.Window->Handle(), SW_HIDE);
  s.Shown = false;
}

void StopTimer() {
  HintState& s = State();
  if (s.Timer) KillTimer(nullptr, s.Timer);
  s.Timer = 0;
}

bool Due(DWORD due, DWORD now) { return due && static_cast<int32_t>(now - due) >= 0; }

void ActivateHint();

void CALLBACK HintTimerProc(HWND, UINT, UINT_PTR, DWORD) {
  HintState& s = State();
  const DWORD now = GetTickCount();
  POINT cur{};
  GetCursorPos(&cur);
  // The mouse left the control without a mouse message reaching us (another window).
  TControl* under = HintControlOf(ControlAtScreen(cur));
  if (under != s.Control || (Application && !Application->ShowHint())) {
    CancelHint();
    return;
  }
  if (s.Shown) {
    if (!PtInRect(&s.CursorRect, cur) || Due(s.HideDue, now)) {
      HideWindow();
      s.PendingDue = 0;
      // Outside the cursor rectangle the hint may come again for the new place.
      if (!PtInRect(&s.CursorRect, cur)) s.PendingDue = now + static_cast<DWORD>(HintSettings().HintShortPause);
      else s.Control = under, s.ReshowDue = 0;
    } else if (Due(s.ReshowDue, now)) {
      s.ReshowDue = 0;
      ActivateHint();
    }
  } else if (Due(s.PendingDue, now)) {
    s.PendingDue = 0;
    ActivateHint();
  }
  if (!s.Shown && !s.PendingDue) StopTimer();
}

void StartTimer() {
  HintState& s = State();
  if (!s.Timer) s.Timer = SetTimer(nullptr, 0, 25, &HintTimerProc);
}

void ActivateHint() {
  HintState& s = State();
  TControl* c = s.Control;
  if (!c || !Application || !Application->ShowHint()) return;
  POINT cur{};
  GetCursorPos(&cur);
  THintInfo info;
  info.HintControl = c;
  info.HintPos = POINT{cur.x, cur.y + GetSystemMetrics(SM_CYCURSOR) / 2 + 4};
  info.HintMaxWidth = GetSystemMetrics(SM_CXSCREEN);
  info.HintColor = HintSettings().HintColor;
  info.CursorRect = c->ClientRect();
  info.CursorPos = c->ScreenToClient(cur);
  info.HideTimeout = HintSettings().HintHidePause;
  info.HintStr = c->Hint();
  // The short hint: the text before a "|".
  if (size_t bar = info.HintStr.find('|'); bar != std::string::npos) info.HintStr.resize(bar);
  const bool canShow = c->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
  // The control may have been freed by its handler.
  if (s.Control != c) return;
  const POINT origin = c->ClientToScreen(POINT{0, 0});
  s.CursorRect = info.CursorRect;
  OffsetRect(&s.CursorRect, origin.x, origin.y);
  if (!canShow || info.HintStr.empty()) {
    HideWindow();
    return;
  }
  if (!s.Window) s.Window = Create<THintWindow>(nullptr);
  s.Window->SetColor(info.HintColor);
  RECT r = s.Window->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
  OffsetRect(&r, info.HintPos.x, info.HintPos.y);
  s.Window->ActivateHint(r, info.HintStr);
  s.Shown = true;
  const DWORD now = GetTickCount();
  s.HideDue = info.HideTimeout > 0 ? now + static_cast<DWORD>(info.HideTimeout) : 0;
  s.ReshowDue = info.ReshowTimeout > 0 ? now + static_cast<DWORD>(info.ReshowTimeout) : 0;
  StartTimer();
}

}  // namespace

void HintMouseMessage(TControl* Control, const TMessage& Message) {
  if (!Application || dynamic_cast<THintWindow*>(Control)) return;
  HintState& s = State();
  switch (Message.Msg) {
    case WM_MOUSEMOVE: {
      POINT cur{};
      GetCursorPos(&cur);
      // A windowed control hears the move before its graphic child: both resolve to the
      // control under the cursor.
      TControl* target = ControlAtScreen(cur);
      if (!target) target = Control;
      TControl* hc = HintControlOf(target);
      if (hc != s.Control) {
        const bool wasShown = s.Shown;
        HideWindow();
        s.Control = hc;
        s.PendingDue = 0;
        if (hc && Application->ShowHint()) {
          // The control may ask for another pause (WParam: a hint was just shown).
          int pause = wasShown ? HintSettings().HintShortPause : HintSettings().HintPause;
          hc->Perform(CM_HINTSHOWPAUSE, wasShown ? 1 : 0, reinterpret_cast<LPARAM>(&pause));
          if (s.Control != hc) return;  // the control went in its handler
          s.PendingDue = GetTickCount() + static_cast<DWORD>(std::max(pause, 1));
          StartTimer();
        } else if (!hc) {
          StopTimer();
        }
      } else if (s.Shown && !PtInRect(&s.CursorRect, cur)) {
        HideWindow();
        s.PendingDue = GetTickCount() + static_cast<DWORD>(std::max(HintSettings().HintShortPause, 1));
        StartTimer();
      }
      return;
    }
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_MOUSEWHEEL:
      CancelHint();
      return;
    default:
      return;
  }
}

void CancelHint() {
  HintState& s = State();
  HideWindow();
  s.Control = nullptr;
  s.PendingDue = 0;
  s.ReshowDue = 0;
  StopTimer();
}

void CancelHintFor(TControl* Control) {
  HintState& s = State();
  if (!Control) return;
  if (Control == s.Window) {
    s.Window = nullptr;
    s.Shown = false;
    return;
  }
  if (s.Control == Control) CancelHint();
}

THintWindow* ActiveHintWindow() {
  HintState& s = State();
  return s.Shown ? s.Window : nullptr;
}

void ReleaseHintWindow() {
  CancelHint();
  HintState& s = State();
  THintWindow* w = s.Window;
  s.Window = nullptr;
  if (w) Free(w);
}

TControl* ActiveHintControl() {
  HintState& s = State();
  return s.Shown ? s.Control : nullptr;
}

}  // namespace qv
