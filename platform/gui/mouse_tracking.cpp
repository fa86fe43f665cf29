#include "gui/mouse_tracking.h"

#include <windowsx.h>

namespace qv {

namespace {

TControl* mouseControl = nullptr;
HWND trackedWindow = nullptr;  // the window TrackMouseEvent watches
UINT_PTR pollTimer = 0;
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

// The window under the point and the class-library window that owns it (itself, or the
// nearest parent with a control).
TWinControl* OwningControlAt(POINT p, HWND& under, HWND& owner) {
  under = WindowFromPoint(p);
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

void Update(POINT p) {
  if (updating) return;
  updating = true;
  HWND under = nullptr, owner = nullptr;
  TWinControl* w = OwningControlAt(p, under, owner);
  TControl* target = w;
  if (w && under == owner) {
    POINT c = p;
    ::ScreenToClient(owner, &c);
    if (TControl* g = w->ControlAtPos(c, true)) target = g;
  }
  // While a window of ours holds the capture, only its capturing control counts.
  if (TWinControl* cap = OwnControl(GetCapture())) {
    TControl* capturing = cap->MouseCaptureControl() ? cap->MouseCaptureControl() : cap;
    if (target != capturing) target = nullptr;
  }
  SetMouseControl(target);
  // A foreign child window does not report its mouse to us: watch the cursor instead.
  SetPolling(mouseControl != nullptr && under != owner);
  updating = false;
}

}  // namespace

TControl* MouseControl() { return mouseControl; }

TControl* FindControlAtPos(POINT ScreenPos) {
  HWND under = nullptr, owner = nullptr;
  TWinControl* w = OwningControlAt(ScreenPos, under, owner);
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
  Update(p);
}

void TrackMouseMessage(HWND Window, UINT Msg, LPARAM LParam) {
  if (Msg == WM_MOUSEMOVE) {
    if (trackedWindow != Window) {
      TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, Window, 0};
      if (TrackMouseEvent(&t)) trackedWindow = Window;
    }
    POINT p{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
    ::ClientToScreen(Window, &p);
    Update(p);
  } else if (Msg == WM_MOUSELEAVE) {
    if (trackedWindow == Window) trackedWindow = nullptr;
    UpdateMouseControl();
  }
}

void ForgetMouseControl(TControl* Control) {
  if (mouseControl != Control) return;
  mouseControl = nullptr;
  SetPolling(false);
}

}  // namespace qv
