#include "gui/input/mouse_tracking.h"

#include <windowsx.h>

namespace qv {

namespace {

TControl* mouseControl = nullptr;
UINT_PTR pollTimer = 0;
HHOOK mouseHook = nullptr;
bool updating = false;

constexpr UINT kPollInterval = 100;

// The window's own control, only for windows of this process (a property of another
// process's window holds an address there, not here).
TWinControl* OwnControl(HWND h) {
  if (!h) return nullptr;
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (pid != GetCurrentProcessId()) return nullptr;
  return TWinControl::FindControl(h);
}

// The visible, enabled window under a screen point, found by the windows' rectangles in
// z-order. (Not WindowFromPoint: that asks the windows for a hit test, and a skinned frame
// takes a hit test as the mouse being over its caption buttons.)
HWND WindowAt(POINT p) {
  const UINT skip = CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT;
  HWND desktop = GetDesktopWindow();
  HWND h = ChildWindowFromPointEx(desktop, p, skip);
  if (!h || h == desktop) return nullptr;
  for (;;) {
    POINT c = p;
    ::ScreenToClient(h, &c);
    HWND child = ChildWindowFromPointEx(h, c, skip);
    if (!child || child == h) return h;
    h = child;
  }
}

// The class-library window that owns a window: itself, or the nearest parent with a control.
TWinControl* OwningControl(HWND under, HWND& owner) {
  owner = under;
  while (owner) {
    if (TWinControl* w = OwnControl(owner)) return w;
    if (!(GetWindowLongA(owner, GWL_STYLE) & WS_CHILD)) break;
    owner = GetParent(owner);
  }
  owner = nullptr;
  return nullptr;
}

void CALLBACK PollTick(HWND, UINT, UINT_PTR, DWORD) { UpdateMouseControl(); }

void SetPolling(bool on) {
  if (on && !pollTimer) {
    pollTimer = SetTimer(nullptr, 0, kPollInterval, PollTick);
  } else if (!on && pollTimer) {
    KillTimer(nullptr, pollTimer);
    pollTimer = 0;
  }
}

void SetMouseControl(TControl* target) {
  if (target == mouseControl) return;
  TControl* old = mouseControl;
  mouseControl = target;
  if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
  // A leave handler may have moved the mouse control on (or freed the new one).
  if (target && mouseControl == target) target->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(target));
}

// Under: the window the system found under the point (a mouse message's own window), or
// null to look it up. Capture: the window that holds the mouse capture, as the caller asked
// the system (once per mouse message: under Wine each question is a trip to the server).
void Update(POINT p, HWND under, HWND capture) {
  if (updating) return;
  updating = true;
  if (!under) under = WindowAt(p);
  HWND owner = nullptr;
  TWinControl* w = OwningControl(under, owner);
  TControl* target = w;
  if (w && under == owner) {
    POINT c = p;
    ::ScreenToClient(owner, &c);
    if (TControl* g = w->ControlAtPos(c, true)) target = g;
  }
  // While a window of ours holds the capture, only its capturing control counts.
  if (TWinControl* cap = OwnControl(capture)) {
    TControl* capturing = cap->MouseCaptureControl() ? cap->MouseCaptureControl() : cap;
    if (target != capturing) target = nullptr;
  }
  SetMouseControl(target);
  // A foreign child window does not report its mouse to us: watch the cursor instead.
  SetPolling(mouseControl != nullptr && under != owner);
  updating = false;
}

// Moves over a window of ours reach it as messages; moves over a foreign child window
// inside one of our controls (the edit part of a combo box) are seen here.
LRESULT CALLBACK MouseHookProc(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION && (wp == WM_MOUSEMOVE || wp == WM_NCMOUSEMOVE) && lp) {
    const auto* m = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lp);
    if (m->hwnd && (GetWindowLongA(m->hwnd, GWL_STYLE) & WS_CHILD) && !OwnControl(m->hwnd)) {
      const HWND capture = GetCapture();
      Update(m->pt, capture ? nullptr : m->hwnd, capture);
    }
  }
  return CallNextHookEx(mouseHook, code, wp, lp);
}

}  // namespace

void StartMouseTracking() {
  if (!mouseHook) mouseHook = SetWindowsHookExA(WH_MOUSE, MouseHookProc, nullptr, GetCurrentThreadId());
}

void StopMouseTracking() {
  if (mouseHook) UnhookWindowsHookEx(mouseHook);
  mouseHook = nullptr;
  SetPolling(false);
  mouseControl = nullptr;
}

TControl* MouseControl() { return mouseControl; }

TControl* FindControlAtPos(POINT ScreenPos) {
  HWND under = WindowAt(ScreenPos), owner = nullptr;
  TWinControl* w = OwningControl(under, owner);
  if (w && under == owner) {
    POINT c = ScreenPos;
    ::ScreenToClient(owner, &c);
    if (TControl* g = w->ControlAtPos(c, true)) return g;
  }
  return w;
}

void UpdateMouseControl() {
  POINT p{};
  if (!GetCursorPos(&p)) return;
  Update(p, nullptr, GetCapture());
}

void TrackMouseMessage(HWND Window, UINT Msg, LPARAM LParam) {
  switch (Msg) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
      // Ask to hear when the mouse leaves, unless that is asked already (by us or by the
      // window itself, which may track its frame) or the mouse is captured (the captured
      // window gets every move anyway).
      const DWORD area = Msg == WM_NCMOUSEMOVE ? TME_NONCLIENT : 0;
      TRACKMOUSEEVENT q{sizeof q, TME_QUERY, nullptr, 0};
      const bool tracked = TrackMouseEvent(&q) && q.hwndTrack == Window && (q.dwFlags & TME_LEAVE) &&
                           (q.dwFlags & TME_NONCLIENT) == area;
      const HWND capture = GetCapture();
      if (!tracked && !capture) RequestMouseLeave(Window, area != 0);
      POINT p{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
      if (Msg == WM_MOUSEMOVE) ::ClientToScreen(Window, &p);  // the frame's moves come in screen points
      // Without a capture the move went to the window under the mouse.
      Update(p, capture ? nullptr : Window, capture);
      break;
    }
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
    case WM_CAPTURECHANGED:  // a capture given up: the control under the cursor counts again
      UpdateMouseControl();
      break;
    default:
      break;
  }
}

void ForgetMouseControl(TControl* Control) {
  if (mouseControl != Control) return;
  mouseControl = nullptr;
  SetPolling(false);
}

void RequestMouseLeave(HWND Window, bool NonClient) {
  TRACKMOUSEEVENT t{sizeof t, TME_LEAVE | (NonClient ? TME_NONCLIENT : 0u), Window, 0};
  TrackMouseEvent(&t);
}

}  // namespace qv
