// The scroll adapter at work: the system functions it binds, the bars' places in the window,
// the scroll notifications, the bars' space in the frame and the window procedure. Its
// painting is in scroll_wnd_paint.cpp, the mouse on its bars in scroll_wnd_mouse.cpp.
#include "windows/scroll/scroll_wnd.h"

#include <windowsx.h>

#include <algorithm>

#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gui/edits/combo_box.h"
#include "rtl/flag_scope.h"
#include "rtl/system_function.h"

namespace qv::skin {

TacScrollOperation& ScrollOperation() {
  static TacScrollOperation op;
  return op;
}

GetScrollBarInfoFn& BoundGetScrollBarInfo() {
  static GetScrollBarInfoFn fn = nullptr;
  return fn;
}
FlatSBFn& BoundInitializeFlatSB() {
  static FlatSBFn fn = nullptr;
  return fn;
}
FlatSBFn& BoundUninitializeFlatSB() {
  static FlatSBFn fn = nullptr;
  return fn;
}
namespace {
// The bindings hold their libraries from binding to unbinding.
TSystemFunction<GetScrollBarInfoFn> g_getScrollBarInfo("user32.dll", "GetScrollBarInfo");
TSystemFunction<FlatSBFn> g_initializeFlatSB("comctl32.dll", "InitializeFlatSB");
TSystemFunction<FlatSBFn> g_uninitializeFlatSB("comctl32.dll", "UninitializeFlatSB");
}  // namespace

void BindScrollBarFunctions() {
  BoundGetScrollBarInfo() = g_getScrollBarInfo.Get();
  BoundInitializeFlatSB() = g_initializeFlatSB.Get();
  BoundUninitializeFlatSB() = g_uninitializeFlatSB.Get();
}

void UnbindScrollBarFunctions() {
  BoundGetScrollBarInfo() = nullptr;
  BoundInitializeFlatSB() = nullptr;
  BoundUninitializeFlatSB() = nullptr;
  g_getScrollBarInfo.Release();
  g_initializeFlatSB.Release();
  g_uninitializeFlatSB.Release();
}

bool ScrollBarLibrariesHeld() {
  return g_getScrollBarInfo.Held() || g_initializeFlatSB.Held() || g_uninitializeFlatSB.Held();
}

// ---------------------------------------------------------------------------------------

TacScrollWnd::TacScrollWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager, const std::string& Section,
                           bool Repaint)
    : TacMainWnd(Handle, Data, Manager, Section, Repaint) {}

TacScrollWnd::~TacScrollWnd() = default;

void TacScrollWnd::BeforeDestruction() {
  if (IsOperated() || ScrollOperation().HotScrollWindow == CtrlHandle) EndOperation(true);
  TacMainWnd::BeforeDestruction();
  if (HorzBar) HorzBar->Owner = nullptr;
  if (VertBar) VertBar->Owner = nullptr;
}

void TacScrollWnd::Attach(HWND Handle, bool Repaint) { InitScrollWnd(this, Handle, Repaint); }

void InitScrollWnd(TacScrollWnd* a, HWND Handle, bool Repaint) {
  a->ScrollTracking = false;
  a->CtrlHandle = Handle;
  a->HorzBar = std::make_unique<TacScrollBar>();
  a->VertBar = std::make_unique<TacScrollBar>();
  a->HorzBar->Owner = a->VertBar->Owner = a;
  a->HorzBar->Kind = SB_HORZ;
  a->VertBar->Kind = SB_VERT;
  a->HorzBar->ReadInfo(Handle);
  a->VertBar->ReadInfo(Handle);
  a->LeftScrollBar = (GetWindowLongA(Handle, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
  const LONG style = GetWindowLongA(Handle, GWL_STYLE);
  a->HorzBar->ScrollFlags = (style & WS_HSCROLL) ? 8 : 0;
  a->VertBar->ScrollFlags = (style & WS_VSCROLL) ? 8 : 0;
  a->ChangingStyle = false;
  SubclassWnd(a, Handle);
  SetMinThumbSize(Handle, 3, 10);
  if (Repaint && !a->Released) RedrawNonClient(Handle, true);
}

TacScrollBar* GetScrollBarObject(HWND Handle, int Kind) {
  auto* a = dynamic_cast<TacScrollWnd*>(GetAdapter(Handle));
  if (!a || (Kind != 0 && Kind != 1)) return nullptr;
  return &a->Bar(Kind);
}

bool SetMinThumbSize(HWND Handle, int Which, int32_t Size) {
  auto* a = dynamic_cast<TacScrollWnd*>(GetAdapter(Handle));
  if (!a) return false;
  if (Which == 0 || Which == 3) a->HorzBar->MinThumb = Size;
  if (Which == 1 || Which == 3) a->VertBar->MinThumb = Size;
  return true;
}

TsSkinManager* TacScrollWnd::Manager() const {
  if (SkinData && SkinData->GetSkinManager()) return SkinData->GetSkinManager();
  return SkinManager ? SkinManager : DefaultManager;
}

bool TacScrollWnd::IsOperated() const { return ScrollOperation().OperatedWnd == CtrlHandle && CtrlHandle; }

bool TacScrollWnd::BarShown(int Kind) const {
  const auto& b = Kind == 0 ? HorzBar : VertBar;
  return b && b->Shown;
}

int TacScrollWnd::BarThickness(int Kind) const {
  const auto& b = Kind == 0 ? HorzBar : VertBar;
  return b ? GetScrollMetric(*b, kMetricThickness, false, nullptr) : 0;
}

void TacScrollWnd::GetHorzBarRect(RECT& R) {
  GetWindowRect(CtrlHandle, &R);
  const int32_t v = GetScrollMetric(*VertBar, kMetricThickness, false, nullptr) * VertBar->Shown;
  R.left += LeftEdge + (LeftScrollBar ? v : 0);
  R.right -= RightEdge + (LeftScrollBar ? 0 : v);
  R.bottom -= BottomEdge;
  R.top = R.bottom - GetScrollMetric(*HorzBar, kMetricThickness, false, nullptr) * HorzBar->Shown;
}

void TacScrollWnd::GetVertBarRect(RECT& R) {
  GetWindowRect(CtrlHandle, &R);
  const int32_t h = GetScrollMetric(*HorzBar, kMetricThickness, false, nullptr) * HorzBar->Shown;
  const int32_t v = GetScrollMetric(*VertBar, kMetricThickness, false, nullptr) * VertBar->Shown;
  R.top += TopEdge;
  R.bottom -= h + BottomEdge;
  PlaceAtVertBarSide(R, v);
}

void TacScrollWnd::PlaceAtVertBarSide(RECT& R, int32_t Width) const {
  if (LeftScrollBar) {
    R.left += LeftEdge;
    R.right = R.left + Width;
  } else {
    R.right -= RightEdge;
    R.left = R.right - Width;
  }
}

RECT TacScrollWnd::BarRect(int Kind) {
  RECT r{};
  if (Kind == 0)
    GetHorzBarRect(r);
  else
    GetVertBarRect(r);
  return r;
}

RECT TacScrollWnd::CornerRect() {
  RECT r{};
  if (!HorzBar->Shown || !VertBar->Shown) return r;
  GetWindowRect(CtrlHandle, &r);
  r.bottom -= BottomEdge;
  r.top = r.bottom - GetScrollMetric(*HorzBar, kMetricThickness, false, nullptr);
  PlaceAtVertBarSide(r, GetScrollMetric(*VertBar, kMetricThickness, false, nullptr));
  return r;
}

bool TacScrollWnd::GripVisible() {
  HWND parent = GetParent(CtrlHandle);
  if (!parent) return true;
  if (GetParent(parent)) return false;
  const RECT sq = CornerRect();
  RECT client{};
  GetClientRect(parent, &client);
  MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
  if (sq.bottom + BottomEdge != client.bottom) return false;
  return LeftScrollBar ? sq.left - LeftEdge == client.left : sq.right + RightEdge == client.right;
}

bool TacScrollWnd::ScrollBarEnabled(const TacScrollBar& Bar) {
  if (auto fn = BoundGetScrollBarInfo()) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    if (!fn(CtrlHandle, Bar.Kind == SB_HORZ ? OBJID_HSCROLL : OBJID_VSCROLL, &info)) return false;
    if (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) return false;
    // Some systems mark only the arrows of a bar disabled as a whole.
    return !((info.rgstate[1] & STATE_SYSTEM_UNAVAILABLE) && (info.rgstate[5] & STATE_SYSTEM_UNAVAILABLE));
  }
  return (GetWindowLongA(CtrlHandle, GWL_STYLE) & (Bar.Kind == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

void TacScrollWnd::UpdateScrollInfo(bool Repaint) {
  if (!IsWindowVisible(CtrlHandle) || (SkinData && SkinData->HeldBack()) || !HorzBar || !VertBar) return;
  HorzBar->ReadInfo(CtrlHandle);
  VertBar->ReadInfo(CtrlHandle);
  if (Repaint && !AnimationInProgress) PaintBars();
}

// ---------------------------------------------------------------------------------------
// Notifications.

void SendScrollMsg(HWND Handle, UINT ScrollMsg, int32_t Code, int64_t Pos) {
  SendScrollMsg(dynamic_cast<TacScrollWnd*>(GetAdapter(Handle)), Handle, ScrollMsg, Code, Pos);
}

void SendScrollMsg(TacScrollWnd* a, HWND Handle, UINT ScrollMsg, int32_t Code, int64_t Pos) {
  const bool wasTracking = a && a->ScrollTracking;
  if (a) a->ScrollTracking = true;
  const std::shared_ptr<const bool> alive = a ? a->AliveToken() : nullptr;
  const WORD hi = static_cast<WORD>(std::clamp<int64_t>(Pos, 0, 0xFFFF));
  const LPARAM what = MAKELONG(Code, ScrollMsg);
  const LRESULT answer = SendAlphaCmd(Handle, AC_BEFORESCROLL, what);
  if (answer == 1) {
    SendMessageA(Handle, ScrollMsg, MAKEWPARAM(Code, hi), static_cast<LPARAM>(Pos));
  } else {
    const int bar = ScrollMsg == WM_HSCROLL ? SB_HORZ : SB_VERT;
    if (Code == SB_THUMBTRACK) {
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      si.fMask = SIF_POS;
      si.nPos = static_cast<int>(std::clamp<int64_t>(Pos, INT32_MIN, INT32_MAX));
      SetScrollInfo(Handle, bar, &si, FALSE);
    }
    SendMessageA(Handle, ScrollMsg, MAKEWPARAM(Code, hi), 0);
  }
  SendAlphaCmd(Handle, AC_AFTERSCROLL, what);
  // The adapter may have gone with the window, or been taken off it.
  if (a && *alive && !a->Released && a->CtrlHandle == Handle) a->ScrollTracking = wasTracking;
}

// ---------------------------------------------------------------------------------------
// Frame.

void TacScrollWnd::NcCalcSize(TMessage& m) {
  RECT* rp = reinterpret_cast<RECT*>(m.LParam);  // rgrc[0] of NCCALCSIZE_PARAMS too
  if (!rp) {
    CallPrev(m);
    return;
  }
  const RECT r0 = *rp;
  const LONG style = GetWindowLongA(CtrlHandle, GWL_STYLE);
  if (style & (WS_HSCROLL | WS_VSCROLL)) {
    ChangingStyle = true;
    SetWindowLongA(CtrlHandle, GWL_STYLE, style & ~(WS_HSCROLL | WS_VSCROLL));
    // The bars come back however the previous procedure ends, an exception included.
    const ScopeExit restore([this, style] {
      SetWindowLongA(CtrlHandle, GWL_STYLE, style);
      ChangingStyle = false;
    });
    CallPrev(m);
  } else {
    CallPrev(m);
  }
  RECT& r1 = *rp;
  LeftEdge = r1.left - r0.left;
  RightEdge = r0.right - r1.right;
  TopEdge = r1.top - r0.top;
  BottomEdge = r0.bottom - r1.bottom;
  HorzBar->ScrollFlags = (style & WS_HSCROLL) ? 8 : 0;
  const int32_t ht = GetScrollMetric(*HorzBar, kMetricThickness, false, nullptr);
  if (HorzBar->ScrollFlags && ht <= RectHeight(r1)) {
    r1.bottom -= ht;
    HorzBar->Shown = 1;
  } else {
    HorzBar->Shown = 0;
  }
  VertBar->ScrollFlags = (style & WS_VSCROLL) ? 8 : 0;
  const int32_t vt = GetScrollMetric(*VertBar, kMetricThickness, false, nullptr);
  if (VertBar->ScrollFlags && vt <= RectWidth(r1)) {
    if (LeftScrollBar)
      r1.left += vt;
    else
      r1.right -= vt;
    VertBar->Shown = 1;
  } else {
    VertBar->Shown = 0;
  }
}

void TacScrollWnd::NcHitTest(TMessage& m) {
  const POINT p = PointFromLParam(m.LParam);
  const RECT horz = HorzBar->Shown ? BarRect(0) : RECT{}, vert = VertBar->Shown ? BarRect(1) : RECT{};
  if (HorzBar->Shown && PtInRect(&horz, p)) {
    m.Result = ScrollBarEnabled(*HorzBar) ? HTHSCROLL : HTNOWHERE;
    return;
  }
  if (VertBar->Shown && PtInRect(&vert, p)) {
    m.Result = ScrollBarEnabled(*VertBar) ? HTVSCROLL : HTNOWHERE;
    return;
  }
  const RECT corner = CornerRect();
  if (HorzBar->Shown && VertBar->Shown && PtInRect(&corner, p) && GripVisible()) {
    m.Result = HTBOTTOMRIGHT;
    return;
  }
  CallPrev(m);
}

// ---------------------------------------------------------------------------------------
// The window procedure.

// The window procedure reads as a table: the messages taken in every state, then, on a
// skinned window, the skin's commands and each window message to its handler; what no
// handler takes goes on, and the bars are shown again where it scrolled the window.
void TacScrollWnd::WndProc(TMessage& m) {
  if (AnyStateMessage(m)) return;
  if (Released) {
    CallPrev(m);  // only reached while the window procedure is being given back
    return;
  }
  if (!SkinData || !SkinData->Skinned(false)) {
    if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_NEWSKIN && OwnCommand(m))
      SkinData->UpdateIndexes();
    CallPrev(m);
    return;
  }
  if (m.Msg == CM_WNDRECREATED) {
    WindowRecreated(m);
    return;
  }
  if (m.Msg == SM_ALPHACMD) {
    SkinCommand(m);
    return;
  }
  if (WindowMessage(m)) return;
  PassOnAndShowBars(m);
}

// The tables answer whether a handler took the message (true: nothing else sees it).

bool TacScrollWnd::AnyStateMessage(TMessage& m) {
  switch (m.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
      WindowGoes(m);
      return true;
    case WM_UPDATEUISTATE:
      m.Result = 0;
      return true;
    case CM_RECREATEWND:
      // A hidden combo box of the class library keeps its window: the adapter stays on it.
      if (IsWindowVisible(CtrlHandle) || !SkinData || !dynamic_cast<TCustomComboBox*>(SkinData->OwnerControl))
        return false;
      m.Result = 0;
      return true;
    default:
      return false;
  }
}

// No mark of its own on a new skin: reading the indexes marks the background dirty already,
// except for a component of a frame being designed (never skinned). Every command not
// answered here goes on to the window.
void TacScrollWnd::SkinCommand(TMessage& m) {
  const bool own = OwnCommand(m);
  if (TakeSkinChange(m, own, false) || AnswerAdapterQuestion(m)) return;
  switch (AlphaSubCommand(m)) {
    case AC_REFRESH:
      if (own) {
        SkinData->UpdateIndexes();
        SkinData->BgDirty = true;
      }
      break;
    case AC_PARENTPAINTED:
      if (SkinData->TakeParentPainted(TacWaitTest::Held, true) == TacParentPainted::Ready)
        RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
      break;
    case AC_SETUPDATING:
      SkinData->SetHeld(kHoldParent, LOWORD(m.WParam) == 1);
      break;
    case AC_GETBGCOLOR:
      AnswerBgColor(m);
      return;
    case AC_GETBGINFO:
      CallPrev(m);
      if (m.LParam && reinterpret_cast<TacBgRequest*>(m.LParam)->Kind == bgkNone)
        SkinData->FillBgRequest(*reinterpret_cast<TacBgRequest*>(m.LParam), 0, CtrlHandle);
      return;
    case AC_PREPARECACHE:
      // The plain picture of a control is not this window's: the edit-type adapters make
      // theirs, a dialog's cache holds its whole frame, a form's provider keeps its own.
      break;
    default:
      break;
  }
  CallPrev(m);
}

bool TacScrollWnd::WindowMessage(TMessage& m) {
  switch (m.Msg) {
    case WM_NOTIFY:
      CallPrev(m);
      return true;
    case WM_STYLECHANGED:
      StyleChanged(m);
      return true;
    case WM_STYLECHANGING:
      if (!ChangingStyle) return false;
      m.Result = 0;
      return true;
    // The bars' space (above) and the mouse on them (scroll_wnd_mouse.cpp).
    case WM_NCCALCSIZE:
      NcCalcSize(m);
      return true;
    case WM_NCHITTEST:
      NcHitTest(m);
      return true;
    case WM_NCMOUSEMOVE:
      NcMouseMove(m);
      return true;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      NcButtonDown(m);
      return true;
    case WM_TIMER:
      Timer(m);
      return true;
    case WM_MOUSEMOVE: {
      POINT s = PointFromLParam(m.LParam);
      ClientToScreen(CtrlHandle, &s);
      MouseMove(m, s);
      return true;
    }
    case WM_LBUTTONUP:
      ButtonUp(m);
      return true;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      MouseTakenAway(m);
      return true;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
      // The other buttons do nothing on the bars.
      if (m.WParam != HTHSCROLL && m.WParam != HTVSCROLL) return false;
      m.Result = 0;
      return true;
    case WM_SYSCOMMAND:
      // The system's own scroll-bar tracking would draw the plain bars.
      if ((m.WParam & 0xFFF0) != SC_VSCROLL && (m.WParam & 0xFFF0) != SC_HSCROLL) return false;
      m.Result = 0;
      return true;
    case WM_NCPAINT:
      NcPaintBars(m);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------------------
// The handlers.

void TacScrollWnd::WindowGoes(TMessage& m) {
  if (IsOperated() || ScrollOperation().HotScrollWindow == CtrlHandle) {
    // The end of the operation runs the window's handlers, which may free the adapter: the
    // window still gets its message.
    const TPrevProc prev = PrevProc();
    if (!EndOperation(false)) {
      prev.Call(m);
      return;
    }
  }
  GiveBackOnDestroy(m);
}

// The class library rebuilt the control's window: unless the control's own handler re-sized
// it, the window gets back the size it had when the adapter last looked. (Only then: on a
// form's activation the size the adapter saw last may be out of date.)
void TacScrollWnd::WindowRecreated(TMessage& m) {
  if (WindowSize.cx != 0 && CallPrev(m) == 0)
    SetWindowPos(CtrlHandle, nullptr, 0, 0, WindowSize.cx, WindowSize.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOCOPYBITS | SWP_NOOWNERZORDER |
                     SWP_NOSENDCHANGING);
}

// The adapter's own change of the style (the bars taken out for the frame's measure) is not
// the window's; the vertical bar's side follows the window's extended style.
void TacScrollWnd::StyleChanged(TMessage& m) {
  if (ChangingStyle) {
    m.Result = 0;
    return;
  }
  if (m.WParam == static_cast<WPARAM>(GWL_EXSTYLE) && m.LParam)
    LeftScrollBar = (reinterpret_cast<STYLESTRUCT*>(m.LParam)->styleNew & WS_EX_LEFTSCROLLBAR) != 0;
  CallPrev(m);
}

// Another window took the mouse, or the mode was cancelled: a running press on the bars ends.
// Taking the mouse the window already holds (an open drop-down list does) is no loss.
void TacScrollWnd::MouseTakenAway(TMessage& m) {
  const bool lost = m.Msg == WM_CANCELMODE || reinterpret_cast<HWND>(m.LParam) != CtrlHandle;
  if (lost && IsOperated() && ScrollOperation().DownPart != kPartNone && !EndOperation(m.Msg == WM_CANCELMODE))
    return;
  TacMainWnd::WndProc(m);
}

// The frame first, then the bars over it (not while a scroll notification is being sent).
void TacScrollWnd::NcPaintBars(TMessage& m) {
  TacMainWnd::WndProc(m);
  if (!IsWindowVisible(CtrlHandle) || Released) return;
  SkinData->HoldWhilePreparing();
  if (!SkinData->HeldBack() && !ScrollTracking) PaintBars();
}

// Everything else goes on; the window may have scrolled itself (keys, wheel, its own
// messages), which repainted the system's bars: ours go back on top.
void TacScrollWnd::PassOnAndShowBars(TMessage& m) {
  const SCROLLINFO h = HorzBar->ScrollInfo, v = VertBar->ScrollInfo;
  TacMainWnd::WndProc(m);
  if (Released || !IsWindow(CtrlHandle)) return;
  if (m.Msg == CM_FOCUSCHANGED) {
    // A change of focus always shows the bars afresh, also in the middle of an operation.
    UpdateScrollInfo(true);
    return;
  }
  if (ScrollTracking || ThumbTracking) return;
  if (m.Msg == WM_PAINT || m.Msg == WM_ERASEBKGND || m.Msg == WM_GETTEXT || m.Msg == WM_GETTEXTLENGTH ||
      m.Msg == WM_NCMOUSELEAVE || m.Msg == WM_SETCURSOR || m.Msg == WM_GETDLGCODE)
    return;
  if (!IsWindowVisible(CtrlHandle)) return;
  TacScrollBar nh, nv;
  nh.Kind = SB_HORZ;
  nv.Kind = SB_VERT;
  nh.ReadInfo(CtrlHandle);
  nv.ReadInfo(CtrlHandle);
  auto same = [](const SCROLLINFO& a, const SCROLLINFO& b) {
    return a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos;
  };
  if (m.Msg == WM_MOUSEWHEEL || m.Msg == CM_MOUSEWHEEL || !same(h, nh.ScrollInfo) || !same(v, nv.ScrollInfo))
    UpdateScrollInfo(true);
}

}  // namespace qv::skin
