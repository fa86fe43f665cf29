// The mouse on the dialog frame: the hit test, which answers without changing anything, the
// hovered caption button following the mouse's moves (the forms' rule, HoverAfterMove), and
// one handler per mouse message: presses and releases of the caption buttons, the icon's
// system menu, double and right clicks on the caption, and the drag of the dialog. The
// caption's rules are the forms' (caption_mouse_rules.h).
#include "windows/dialogs/dialog_wnd.h"

#include <cstdint>

#include "forms/border/border_form.h"
#include "forms/frame/caption_mouse_rules.h"
#include "forms/frame/frame_hit_test.h"
#include "gdi/manager/skin_manager.h"
#include "windows/dialogs/dialog_frame_geometry.h"

namespace qv::skin {

namespace {

// Hit codes of the added title buttons that a caption press takes as well.
constexpr int32_t kFirstAddedButtonCode = 101, kLastAddedButtonCode = 103;

}  // namespace

TacHitResult TacDialogWnd::HitAt(LPARAM Point) {
  HWND wnd = CtrlHandle;
  RECT w{};
  GetWindowRect(wnd, &w);
  const POINT s = PointFromLParam(Point);
  if (IsZoomed(wnd)) {
    RECT inner = w;
    InflateRect(&inner, -2, -2);
    if (!PtInRect(&inner, s)) return {-1, hcNone, 0};
  }
  const POINT p{s.x - w.left, s.y - w.top};
  TsSkinManager* m = Manager();
  const int32_t caption = CaptionHeight(false);
  if (m && caption > 0 && !BorderForm) {
    // The buttons where the frame as it is now has them, not where the last layout put them.
    const TacCaptionButtonRects buttons = ButtonRects(FrameLayout());
    TacDialogCaptionRow row;
    row.Top = ButtonRowTop();
    row.Height = CaptionButtonHeight(m->Tables(), ButtonClose.ImageIndex);
    row.FrameWidth = WindowFrameWidth(wnd, Border(), false);
    row.IconWidth = GetSystemMetrics(SM_CXSMICON);
    row.Buttons[0] = {buttons.Close, ButtonClose.HitCode};
    row.Buttons[1] = {buttons.Max, ButtonMax.HitCode};
    row.Buttons[2] = {buttons.Min, ButtonMin.HitCode};
    row.Buttons[3] = {buttons.Help, ButtonHelp.HitCode};
    const int32_t code = DialogCaptionHitAt(row, p);
    if (code == HTSYSMENU) return {HTSYSMENU, hcNone, 0};
    if (code != 0) {
      TacDialogButtonsAct act;
      act.Close = HasSysMenu();
      act.Max = CanMaximize() || CanRestore();
      act.Min = CanMinimize() || IsIconic(wnd);
      const int32_t result = DialogButtonAnswer(code, act);
      return {result, hcSet, IsSystemButtonCode(result) ? result : 0};
    }
  }
  // Asked as a hit test of its own: the message at hand may be a press, which must not reach
  // the dialog's procedure twice.
  TMessage hit{WM_NCHITTEST, 0, Point, 0};
  NcHitTest(hit);
  const auto r = static_cast<int32_t>(hit.Result);
  // The system's own caption buttons are none of the skin's: no button is hovered there, nor
  // on a sizing edge.
  if (IsSystemButtonCode(r)) return {r, hcSet, 0};
  if (r >= HTLEFT && r <= HTBOTTOMRIGHT) return {r, hcEdge, -1};
  return {r, hcNone, 0};
}

int32_t TacDialogWnd::HitTest(const TMessage& Message) { return HitAt(Message.LParam).Code; }

void TacDialogWnd::HoverFollows(const TacHitResult& Hit) {
  int32_t hot = HotButton;
  if (HoverAfterMove(Hit, hot)) SetHotButton(hot, true);
}

void TacDialogWnd::FrameMouseMove(const TMessage& Message) { HoverFollows(HitAt(Message.LParam)); }

void TacDialogWnd::ClientMouseMove() {
  // Without the capture the move came from the client: the frame's buttons are left.
  if (GetCapture() != CtrlHandle) SetHotButton(0, true);
}

void TacDialogWnd::SysCommand(WPARAM Command) {
  POINT p{};
  GetCursorPos(&p);
  SendMessageA(CtrlHandle, WM_SYSCOMMAND, Command, MAKELPARAM(p.x, p.y));
}

void TacDialogWnd::ButtonUp(TMessage& m) {
  HWND wnd = CtrlHandle;
  // WM_LBUTTONUP's WParam holds key flags, not a hit code.
  const auto code = static_cast<int32_t>(m.WParam);
  const int32_t pressed = PressedButton;
  PressedButton = 0;
  if (m.Msg == WM_LBUTTONUP || !IsSystemButtonCode(code)) {
    // Released over the client area or off the buttons: the press ends without a command.
    if (pressed) SetHotButton(0, true);
    TacScrollWnd::WndProc(m);
    return;
  }
  // A command only for the button that was pressed, released over that same button.
  TacCaptionButtonState* b = ButtonByCode(code);
  bool inside = false;
  if (b) {
    // The button where the frame as it is now has it.
    const TacCaptionButtonRects buttons = ButtonRects(FrameLayout());
    const TacRect r = code == HTCLOSE       ? buttons.Close
                      : code == HTMAXBUTTON ? buttons.Max
                      : code == HTMINBUTTON ? buttons.Min
                                            : buttons.Help;
    RECT w{};
    GetWindowRect(wnd, &w);
    const POINT s = PointFromLParam(m.LParam);
    inside = RectWidth(r) > 0 && (RectHolds(r, POINT{s.x - w.left, s.y - w.top}) || BorderForm);
  }
  const bool act = pressed != 0 && pressed == code && inside;
  if (b) b->State = act ? 1 : 0;
  SetHotButton(0, true);
  m.Result = 0;
  m.WParam = 0;
  if (!act) return;
  switch (code) {
    case HTMINBUTTON:
      SysCommand(IsIconic(wnd) ? SC_RESTORE : SC_MINIMIZE);
      break;
    case HTMAXBUTTON:
      SysCommand(IsZoomed(wnd) ? SC_RESTORE : SC_MAXIMIZE);
      if (IsWindow(wnd) && SystemMenu) SystemMenu->UpdateItems();
      break;
    case HTCLOSE:
      SysCommand(SC_CLOSE);
      break;
    case HTHELP:
      SysCommand(SC_CONTEXTHELP);
      if (IsWindow(wnd)) {
        if (SystemMenu) SystemMenu->UpdateItems();
        SendMessageA(wnd, WM_NCPAINT, 1, 0);
      }
      break;
  }
}

// A press on the frame: the icon's system menu, a caption button (or an added title button's
// code), the drag of a minimised dialog, the caption of a maximised one (not moved), the
// caption drag with the blend on moving, or what the dialog itself does with it.
void TacDialogWnd::NcLButtonDown(TMessage& m) {
  HWND wnd = CtrlHandle;
  int32_t code = static_cast<int32_t>(m.WParam);
  // The border window's press comes with its own hit code; the system's is tested again here
  // (the size grip's corner stays what it is), and the hover goes where the press is.
  if (BorderForm && !BorderForm->Forwarded(m)) {
    if (code == HTOBJECT) {
      CallPrev(m);
      return;
    }
    if (code != HTBOTTOMRIGHT) {
      const TacHitResult hit = HitAt(m.LParam);
      HoverFollows(hit);
      code = hit.Code;
    }
    m.WParam = static_cast<WPARAM>(code);
  }
  // The press follows the buttons where the frame as it is now has them.
  LayoutButtons(FrameLayout());
  if (code == HTSYSMENU) {
    SetHotButton(0, true);
    RECT w{};
    GetWindowRect(wnd, &w);
    ShowSystemMenu(WindowFrameWidth(wnd, Border(), true) + w.left,
                   InnerFrameWidth(wnd, Border(), true) + w.top + GetSystemMetrics(SM_CYSMICON));
    m.Result = 0;
    return;
  }
  if (IsSystemButtonCode(code)) {
    m.Result = 0;
    if (code == HTMAXBUTTON && !(CanMaximize() || CanRestore())) return;
    TacCaptionButtonState* b = ButtonByCode(code);
    if (!b || RectWidth(b->Rect) <= 0) return;
    PressedButton = code;
    HotButton = code;
    b->State = 2;
    RepaintButton(code);
    return;
  }
  if (code >= kFirstAddedButtonCode && code <= kLastAddedButtonCode) {
    // The added title buttons' codes are presses too; a dialog draws none of them.
    PressedButton = code;
    m.Result = 0;
    return;
  }
  if (IsIconic(wnd)) {
    SendMessageA(wnd, WM_SYSCOMMAND, kScDragMove, 0);
    m.Result = 0;
    return;
  }
  SetHotButton(0, true);
  if (IsZoomed(wnd)) {
    RECT w{};
    GetWindowRect(wnd, &w);
    const POINT s = PointFromLParam(m.LParam);
    // Above the window counts as well: the border window's caption lies there.
    if (OnMaximizedCaption(s.y - w.top, INT32_MIN, CaptionHeight(false) + InnerFrameWidth(wnd, Border(), false))) {
      if (GetActiveWindow() != wnd) SetFocus(wnd);
      m.Result = 0;
      return;
    }
  }
  TsSkinManager* man = Manager();
  if (code == HTCAPTION && man && man->AnimEffects()) {
    const TacBlendOnMoving* blend = man->AnimEffects()->BlendOnMoving();
    if (CaptionDragBlends({.Active = blend->Active(),
                           .Value = blend->BlendValue(),
                           .Minimized = IsIconic(wnd) != FALSE,
                           .Maximized = IsZoomed(wnd) != FALSE})) {
      StartBlendOnMoving();
      m.Result = 0;
      return;
    }
  }
  TacScrollWnd::WndProc(m);
}

// A double click: on the caption it maximises or restores (and is not passed on even when it
// does neither), on the icon it closes, on a caption button it is one more press.
void TacDialogWnd::NcLButtonDblClk(TMessage& m) {
  HWND wnd = CtrlHandle;
  const auto code = static_cast<int32_t>(m.WParam);
  if (code == HTCAPTION) {
    if (const WPARAM command = CaptionDoubleClickCommand(CanMaximize() || CanRestore(), IsIconic(wnd), IsZoomed(wnd))) {
      SysCommand(command);
      if (IsWindow(wnd) && SystemMenu) SystemMenu->UpdateItems();
      m.WParam = 0;
    }
    m.Result = 0;
    return;
  }
  if (code == HTSYSMENU) {
    SysCommand(SC_CLOSE);
    m.Result = 0;
    return;
  }
  if (IsSystemButtonCode(code)) {
    m.Msg = WM_NCLBUTTONDOWN;
    NcLButtonDown(m);
    return;
  }
  TacScrollWnd::WndProc(m);
}

// A right press on the caption or the icon is taken: the system menu opens on the release.
void TacDialogWnd::NcRButtonDown(TMessage& m) {
  if (m.WParam == HTCAPTION || m.WParam == HTSYSMENU) {
    m.Result = 0;
    return;
  }
  TacScrollWnd::WndProc(m);
}

// A right release on the caption or the icon opens the system menu where it was released.
void TacDialogWnd::NcRButtonUp(TMessage& m) {
  const auto code = static_cast<int32_t>(m.WParam);
  if (code == HTCAPTION || code == HTSYSMENU) {
    SetHotButton(0, true);
    const POINT s = PointFromLParam(m.LParam);
    ShowSystemMenu(s.x, s.y);
    m.Result = 0;
    return;
  }
  TacScrollWnd::WndProc(m);
}

}  // namespace qv::skin
