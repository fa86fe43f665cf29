// The skin provider's mouse handling over the frame: hit testing, the caption buttons,
// moving and sizing.
//
// A caption button acts only when the left button is pressed and released over the same
// button: the press captures the mouse, so the release arrives as WM_LBUTTONUP wherever it
// happens, and the button is then decided by the pressed button and the release point
// (never by that message's WParam, which holds the MK_* key flags).
#include <algorithm>

#include "core/alpha_commands.h"
#include "forms/provider/button_hint.h"
#include "forms/provider/frame_paint.h"
#include "forms/provider/skin_provider.h"

#include "gdi/foreign_adapters.h"
#include "forms/provider/system_menu.h"
#include "gdi/alpha_message.h"
#include "gdi/skin_manager.h"
#include "gdi/skin_utils_win.h"
#include "gui/menus.h"
#include "gui/size_constraints.h"

namespace qv::skin {

namespace {

constexpr UINT kMouseLeave = 0x02A3;    // WM_MOUSELEAVE
constexpr UINT kNCMouseLeave = 0x02A2;  // WM_NCMOUSELEAVE
constexpr UINT kCMMouseLeave = 0xB014;  // CM_MOUSELEAVE
constexpr WPARAM kScContextHelp = 0xF180;
constexpr WPARAM kScDragMove = 0xF012;  // SC_MOVE + HTCAPTION
constexpr int32_t kBorderFrameHit = 19;  // what the border window answers inside its frame

// Process-wide state of the outline move or size (one drag at a time).
struct TacOutlineDrag {
  bool Active = false;   // the drag draws its outline
  bool Pending = false;  // prepared, first mouse move not seen yet
  bool Move = false;     // moving, else sizing
  int32_t Kind = 0;      // the sizing edge as hit code, 0 none
  HDC DC = nullptr;
  int SavedDC = 0;
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t LastX = 0, LastY = 0;
  int32_t MinWidth = 0, MinHeight = 0;
  TsSkinProvider* Owner = nullptr;
};
TacOutlineDrag g_outline;

bool IsSizingCode(int32_t Code) { return Code >= HTLEFT && Code <= HTBOTTOMRIGHT; }

HWND FormWnd(const TsSkinProvider& P) {
  TCustomForm* f = P.OwnerForm();
  return f && f->HandleAllocated() ? f->Handle() : nullptr;
}

POINT MessagePoint(const TMessage& M) {
  return {static_cast<short>(LOWORD(M.LParam)), static_cast<short>(HIWORD(M.LParam))};
}


// Sends a system command to the form (which may free it).
void SendSysCommand(HWND Wnd, WPARAM Command) { SendMessageW(Wnd, WM_SYSCOMMAND, Command, 0); }

TsTitleButton* TitleButtonByCode(const TsSkinProvider& P, int32_t Code) {
  if (Code < kTitleButtonCodeBase || !P.TitleButtons() || Code - kTitleButtonCodeBase >= P.TitleButtons()->Count())
    return nullptr;
  return P.TitleButtons()->Items(Code - kTitleButtonCodeBase);
}

// The form's skinned system menu; nil without.
TPopupMenu* SystemMenuOf(const TsSkinProvider& P) { return P.SystemMenu; }

// True while Wnd still belongs to P (a nested message loop may have freed the form).
bool StillServes(const TsSkinProvider& P, HWND Wnd) {
  return IsWindow(Wnd) &&
         SendAlphaCmd(Wnd, AC_QUERYPROVIDER, 0) ==
             reinterpret_cast<LRESULT>(static_cast<const IacFormProvider*>(&P));
}

void TrackLeave(HWND Wnd) {
  TRACKMOUSEEVENT t{};
  t.cbSize = sizeof(t);
  t.dwFlags = TME_LEAVE | TME_NONCLIENT;
  t.hwndTrack = Wnd;
  TrackMouseEvent(&t);
}

}  // namespace

// ---------------------------------------------------------------- geometry for the mouse

TacSysMenuRules TsSkinProvider::SysMenuRules() const {
  // Exactly the buttons the title bar shows.
  const TacCaptionButtonsShown s = CaptionButtonsOf(*this);
  TacSysMenuRules r;
  r.VisibleClose = s.Close;
  r.VisibleMax = s.Max;
  r.VisibleMin = s.Min;
  r.EnabledMax = s.EnabledMax;
  r.EnabledMin = s.EnabledMin;
  r.EnabledRestore = s.EnabledRestore;
  return r;
}

POINT TsSkinProvider::FormScreenOrigin() const {
  HWND wnd = FormWnd(*this);
  if (!wnd) return {0, 0};
  POINT origin{};
  if (ownerForm_->FormStyle() == fsMDIChild) {
    ClientToScreen(wnd, &origin);
    const TacFrameLayout l = FrameLayout();
    origin.x -= l.FrameWidthExt;
    origin.y -= l.InnerFrameExt + (l.Minimized ? 0 : l.CaptionHeight(true));
  } else {
    RECT r{};
    GetWindowRect(wnd, &r);
    origin = {r.left, r.top};
  }
  return origin;
}

POINT TsSkinProvider::ScreenToFrame(int32_t X, int32_t Y) const {
  HWND wnd = FormWnd(*this);
  if (!wnd) return {X, Y};
  POINT origin = FormScreenOrigin();
  if (borderForm_ && borderForm_->Handle()) {
    // The frame picture is the border window's.
    RECT r{};
    GetWindowRect(borderForm_->Handle(), &r);
    origin = {r.left, r.top};
  }
  return {X - origin.x, Y - origin.y};
}

TacHitFrame TsSkinProvider::HitFrame() const {
  TacHitFrame f;
  HWND wnd = FormWnd(*this);
  if (!wnd) return f;
  TacFrameLayout l = FrameLayout();
  f.Rules = SysMenuRules();
  f.Help = (ownerForm_->BorderIcons() & biHelp) != 0;
  f.Minimized = l.Minimized;
  f.Maximized = l.Maximized;
  f.Sizable = (l.Style & WS_THICKFRAME) != 0;
  f.HasBorderWindow = l.HasBorderWindow;
  f.CloseRect = ButtonClose.Rect;
  f.MaxRect = ButtonMax.Rect;
  f.MinRect = ButtonMin.Rect;
  f.HelpRect = ButtonHelp.Rect;
  for (int i = 0; i < titleButtons_->Count(); ++i) {
    const TsTitleButton* b = titleButtons_->Items(i);
    f.TitleButtons.push_back({b->State.Rect, b->Visible(), b->Enabled()});
  }
  f.Width = l.WindowWidth;
  f.Height = l.WindowHeight;
  f.EdgeWidth = l.FrameWidthExt;
  f.InnerFrame = l.InnerFrame;
  f.InnerFrameExt = l.InnerFrameExt;
  f.CaptionHeight = l.CaptionHeight(false);
  if (HasMainMenuLine()) {
    f.MenuHeight = MenuHeight();
    f.MenuRows = std::max(1, MenuRowCount());
  }
  // The icon where the title shows it (the layout sized it by the same rule).
  if (ShowsIcon()) f.IconRect = l.IconRect();
  f.MDIButtons = HasMDIButtons();
  f.MDICloseRect = ButtonMDIClose.Rect;
  f.MDIRestoreRect = ButtonMDIMax.Rect;
  f.MDIMinRect = ButtonMDIMin.Rect;
  f.GripCounts = gripMode_ == gmRightBottom && !l.Maximized && f.Sizable;
  // Both skinned bars of a scrolling form: the square between their ends.
  if (scrollAdapter_ && !scrollAdapter_->IsReleased() && scrollAdapter_->BarShown(0) && scrollAdapter_->BarShown(1)) {
    RECT h{}, v{};
    scrollAdapter_->GetHorzBarRect(h);
    scrollAdapter_->GetVertBarRect(v);
    const POINT tl = ScreenToFrame(h.right, v.bottom), br = ScreenToFrame(v.right, h.bottom);
    f.ScrollCorner = TacRect{tl.x, tl.y, br.x, br.y};
  }
  if (TsSkinManager* m = SkinManager(); m && (f.GripCounts || f.ScrollCorner.Right > f.ScrollCorner.Left)) {
    const int32_t grip = m->GetOwnMaskIndex("GLOBALINFO", "GRIPIMAGE");
    if (m->Tables().IsValidImgIndex(grip)) {
      const TsMaskData& md = m->Tables().Masks()[static_cast<size_t>(grip)];
      f.GripImage = true;
      // Where the frame paint put it: at the bottom right of the frame picture, whose size
      // (with a border window) includes the wider frame, the taller title and the shadow.
      const TBitmap* cache = skinData_->CacheBmp.get();
      const bool painted = cache && cache->Width() > 0;
      f.GripPos = l.GripPosition(MaskFrameWidth(md), MaskFrameHeight(md), painted ? cache->Width() : l.TitleWidth(),
                                 painted ? cache->Height() : l.WindowHeight);
    }
  }
  return f;
}

int32_t TsSkinProvider::ButtonIndexAt(POINT P) const { return qv::skin::ButtonIndexAt(HitFrame(), P); }

int32_t TsSkinProvider::HitTest(int32_t X, int32_t Y) {
  const TacHitResult r = FrameHitTest(HitFrame(), ScreenToFrame(X, Y));
  switch (r.Hot) {
    case hcSet:
      SetHotButton(r.HotCode, true);
      break;
    case hcEdge:
      SetHotButton(-1, true);
      break;
    case hcNone:
      break;
  }
  return r.Code;
}

// ---------------------------------------------------------------- hovered and pressed buttons

TacCaptionButtonState* TsSkinProvider::ButtonByCode(int32_t Code) {
  switch (Code) {
    case HTMINBUTTON: return &ButtonMin;
    case HTMAXBUTTON: return &ButtonMax;
    case HTCLOSE: return &ButtonClose;
    case HTHELP: return &ButtonHelp;
    case HTMDICLOSE: return &ButtonMDIClose;
    case HTMDIRESTORE: return &ButtonMDIMax;
    case HTMDIMINIMIZE: return &ButtonMDIMin;
    default:
      break;
  }
  if (Code >= kTitleButtonCodeBase && titleButtons_ && Code - kTitleButtonCodeBase < titleButtons_->Count())
    return &titleButtons_->Items(Code - kTitleButtonCodeBase)->State;
  return nullptr;
}

void TsSkinProvider::SetHotButton(int32_t Code, bool Repaint) {
  if (!drawNonClientArea_) return;
  ResetHotMenuLineItem();
  if (Code == HotButton || (HotButton == -1 && Code == 0)) return;
  const int32_t old = HotButton;
  if (old > 0)
    if (TacCaptionButtonState* b = ButtonByCode(old)) {
      b->State = 0;
      HideButtonHint(old);
      if (Repaint) RedrawCaptionButton(old);
    }
  HotButton = Code;
  CaptionButtonDown = false;
  if (TacCaptionButtonState* b = ButtonByCode(Code)) {
    b->State = 1;
    ShowButtonHint(Code);
    if (Repaint) RedrawCaptionButton(Code);
    // The button loses its hover when the mouse leaves the window from it.
    if (HWND wnd = FormWnd(*this)) TrackLeave(wnd);
  }
}

void TsSkinProvider::ShowButtonHint(int32_t Code) {
  TsTitleButton* t = TitleButtonByCode(*this, Code);
  if (!t || t->Hint().empty()) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  t->HintWindow = std::make_unique<TacButtonHint>(t->Hint(), cursor);
}

void TsSkinProvider::HideButtonHint(int32_t Code) {
  if (TsTitleButton* t = TitleButtonByCode(*this, Code)) t->HintWindow.reset();
}

void TsSkinProvider::SetPressedButton(int32_t Code) {
  if (HotButton != Code && HotButton > 0)
    if (TacCaptionButtonState* b = ButtonByCode(HotButton)) {
      b->State = 0;
      RedrawCaptionButton(HotButton);
    }
  HotButton = Code;
  const TacSysMenuRules rules = SysMenuRules();
  HWND wnd = FormWnd(*this);
  const bool maximized = wnd && IsZoomed(wnd);
  // The MDI buttons are the active child's: its maximise counts, not the parent's (a
  // maximised parent cannot be maximised, yet its child's restore works).
  TacSysMenuRules mdiRules = rules;
  if (TsSkinProvider* child = ActiveChildProvider();
      Code == HTMDIRESTORE && child && child != this && child->OwnerForm() && child->OwnerForm()->HandleAllocated())
    mdiRules = child->SysMenuRules();
  if ((Code == HTMAXBUTTON && !(rules.EnabledMax || (maximized && rules.EnabledRestore))) ||
      (Code == HTMDIRESTORE && !mdiRules.EnabledMax)) {
    HotButton = 0;
    return;
  }
  TacCaptionButtonState* b = ButtonByCode(Code);
  if (!b) {
    HotButton = 0;
    return;
  }
  b->State = 2;
  CaptionButtonDown = true;
  RedrawCaptionButton(Code);
}

// ---------------------------------------------------------------- outline move and size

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

namespace {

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

}  // namespace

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

void TsSkinProvider::CancelMouseTracking() {
  HWND wnd = FormWnd(*this);
  if (g_outline.Owner == this) {
    CloseOutline(*this);
    g_outline.Pending = false;
  }
  if (CaptionButtonDown) {
    CaptionButtonDown = false;
    if (TacCaptionButtonState* b = ButtonByCode(HotButton)) b->State = 0;
    HotButton = 0;
  }
  if (wnd && GetCapture() == wnd) ReleaseCapture();
}

bool TsSkinProvider::GetMinMaxInfo(MINMAXINFO& Info) {
  HWND wnd = FormWnd(*this);
  if (!wnd || !drawNonClientArea_ || ownerForm_->BorderStyle() == bsNone || ownerForm_->FormStyle() == fsMDIChild ||
      ownerForm_->Parent() || (GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD))
    return false;
  const TacFrameLayout l = FrameLayout();
  TacMaxInputs in;
  RECT work{};
  GetWorkArea(work);
  in.WorkArea = {work.left, work.top, work.right, work.bottom};
  in.HasBorderWindow = l.HasBorderWindow;
  in.FullCaption = (l.Style & WS_CAPTION) == WS_CAPTION;
  in.FrameWidth = l.FrameWidth;
  in.CaptionHeightExt = l.CaptionHeight(true);
  in.CaptionHeight = l.CaptionHeight(false);
  if (TsSkinManager* m = SkinManager()) {
    const TsSkinData& d = m->Tables().SkinData;
    in.TitleHeight = d.FrameTitleHeight;
    in.MaxHeight = d.FrameMaxTitleHeight ? d.FrameMaxTitleHeight : d.FrameTitleHeight;
    in.CenterOffset = d.FrameCenterOffset;
    in.VAlign = d.TitleIconVAlign;
    in.ButtonTop = d.TitleIconTopMargin;
  }
  const TacMaxPlacement p = MaximizedPlacement(in);
  Info.ptMaxPosition = p.Position;
  Info.ptMaxSize = p.Size;
  return true;
}

// ---------------------------------------------------------------- window messages

namespace {

// The caption-button release: acts when the press started on the same button and the
// release point lies on it; anything else only clears the pressed look.
// Returns true when the message is answered.
bool ReleaseCaptionButton(TsSkinProvider& P, int32_t Code, POINT Screen) {
  HWND wnd = FormWnd(P);
  const bool down = P.CaptionButtonDown && P.HotButton == Code;
  TacCaptionButtonState* b = P.ButtonByCode(Code);
  const bool over = down && b && RectHolds(b->Rect, P.ScreenToFrame(Screen.x, Screen.y));
  P.CaptionButtonDown = false;
  if (GetCapture() == wnd) ReleaseCapture();
  const bool minimized = IsIconic(wnd) != FALSE, maximized = IsZoomed(wnd) != FALSE;
  const TacSysMenuRules rules = P.SysMenuRules();
  if (!over) {
    P.SetHotButton(0, true);
    // A press of ours ends here, but a minimise press released elsewhere goes on; of stray
    // releases, those of minimise and maximise go on, those of close and help stay here, and
    // so does maximise's when the form can neither be maximised nor restored.
    if (down) return Code != HTMINBUTTON;
    const bool maxIgnored = Code == HTMAXBUTTON && !(rules.EnabledMax || (maximized && rules.EnabledRestore));
    return Code == HTCLOSE || Code == HTHELP || maxIgnored;
  }
  // The form may be freed by the command: nothing of the provider is touched after it.
  switch (Code) {
    case HTMINBUTTON: {
      P.SetHotButton(0, true);
      P.SkinData()->BgDirty = true;
      const bool mainForm = Application && Application->MainForm() == P.OwnerForm();
      if (mainForm) {
        // The main form's minimise is no hide: the hide effect stays out of it.
        const std::shared_ptr<bool> alive = P.AliveFlag();
        P.InHideEffect = true;
        SendSysCommand(wnd, SC_MINIMIZE);
        if (*alive) P.InHideEffect = false;
      } else {
        SendSysCommand(wnd, minimized ? SC_RESTORE : SC_MINIMIZE);
      }
      return true;
    }
    case HTMAXBUTTON: {
      if (!(rules.EnabledMax || (maximized && rules.EnabledRestore))) return true;
      // An MDI child's parent line changes with it: the parent waits until it is refreshed.
      P.MDIChildMaxButtonReleased();
      P.SetHotButton(0, true);
      const std::shared_ptr<bool> alive = P.AliveFlag();
      const bool mdiChild = P.OwnerForm()->FormStyle() == fsMDIChild;
      if (maximized) {
        if (!mdiChild) P.OwnerForm()->SetWindowState(wsNormal);
        if (*alive && IsWindow(wnd) && IsZoomed(wnd)) SendSysCommand(wnd, SC_RESTORE);
        if (*alive && IsWindow(wnd)) RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
      } else {
        SendSysCommand(wnd, SC_MAXIMIZE);
      }
      if (*alive)
        if (auto* sys = dynamic_cast<TsSystemMenu*>(P.SystemMenu)) sys->SyncItems(false);
      return true;
    }
    case HTCLOSE:
      P.SetHotButton(0, false);
      SendSysCommand(wnd, SC_CLOSE);
      return true;
    case HTHELP: {
      const std::shared_ptr<bool> alive = P.AliveFlag();
      SendSysCommand(wnd, kScContextHelp);
      if (!*alive) return true;
      P.SetHotButton(0, true);
      if (auto* sys = dynamic_cast<TsSystemMenu*>(P.SystemMenu)) sys->SyncItems(false);
      if (IsWindow(wnd)) SendMessageW(wnd, WM_NCPAINT, 1, 0);
      return true;
    }
    case HTMDIMINIMIZE:
    case HTMDIRESTORE:
    case HTMDICLOSE:
      P.SetHotButton(0, false);
      P.MDIButtonCommand(Code);
      return true;
    default:
      if (Code >= kTitleButtonCodeBase && Code - kTitleButtonCodeBase < P.TitleButtons()->Count()) {
        TsTitleButton* t = P.TitleButtons()->Items(Code - kTitleButtonCodeBase);
        P.SetHotButton(0, true);
        t->MouseUp(mbLeft, 0, Screen.x, Screen.y);  // the message's (screen) coordinates
      }
      return true;
  }
}

// True when the cursor lies on the form's hot caption button (on the form's own frame or on
// its border window's).
bool CursorOnHotButton(TsSkinProvider& P, HWND Wnd) {
  if (P.HotButton <= 0) return false;
  POINT c{};
  if (!GetCursorPos(&c)) return false;
  const HWND under = WindowFromPoint(c);
  TacHitResult r;
  if (under == Wnd) {
    r = FrameHitTest(P.HitFrame(), P.ScreenToFrame(c.x, c.y));
  } else if (TacBorderForm* b = P.BorderForm(); b && b->Handle() && under == b->Handle()) {
    RECT br{};
    GetWindowRect(b->Handle(), &br);
    r = BorderHitTest(b->HitFrame(), POINT{c.x - br.left, c.y - br.top});
  } else {
    return false;
  }
  return r.Hot == hcSet && r.HotCode == P.HotButton;
}

bool IsButtonCode(int32_t Code) {
  return IsSystemButtonCode(Code) || Code == HTMDICLOSE || Code == HTMDIRESTORE || Code == HTMDIMINIMIZE ||
         Code >= kTitleButtonCodeBase;
}

}  // namespace

bool TsSkinProvider::MouseMessage(TMessage& Message) {
  HWND wnd = FormWnd(*this);
  if (!wnd) return false;
  // The border window forwards frame input with hit code -1: the code is its hit test's.
  if (borderForm_ && static_cast<int32_t>(Message.WParam) == -1 &&
      (Message.Msg == WM_NCLBUTTONDOWN || Message.Msg == WM_NCLBUTTONUP || Message.Msg == WM_NCRBUTTONUP ||
       Message.Msg == WM_NCLBUTTONDBLCLK))
    Message.WParam = static_cast<WPARAM>(borderForm_->HitTest(Message));
  switch (Message.Msg) {
    case WM_NCHITTEST: {
      if (!drawNonClientArea_ || FrameLayout().CaptionHeight(true) == 0) return false;
      // (OnExtHitTest belongs to the border window's hit test, not to the form's.)
      const POINT pt = MessagePoint(Message);
      const int32_t code = HitTest(pt.x, pt.y);
      if (code == HTNOWHERE || code == HTCLIENT || code == HTCAPTION || code == HTMENU) {
        // The system's own answer stands for the client, the caption and the menu.
        CallSaved(Message);
        SetHotButton(0, true);
      } else {
        Message.Result = code;
      }
      return true;
    }

    case WM_NCLBUTTONDOWN: {
      const int32_t code = static_cast<int32_t>(Message.WParam);
      if (!drawNonClientArea_) {
        // The system draws the frame, but its icon still opens the skinned system menu.
        if (code != HTSYSMENU || !SystemMenuOf(*this)) return false;
        const TacFrameLayout l = FrameLayout();
        RECT r{};
        GetWindowRect(wnd, &r);
        PopupSystemMenu(r.left + l.FrameWidthExt,
                        r.top + l.InnerBorderWidth(true) + HitFrame().IconRect.Height() + l.InnerFrame);
        Message.Result = 0;
        return true;
      }
      const POINT pt = MessagePoint(Message);
      // The border window's answer inside its frame is not ours to act on.
      if (code == HTMENU || (borderForm_ && code == kBorderFrameHit)) return false;
      if (IsButtonCode(code)) {
        if (!MDIButtonAllowed(code)) {
          Message.Result = 0;
          return true;
        }
        SetPressedButton(code);
        if (CaptionButtonDown) {
          SetCapture(wnd);
          // A title button hears of the press at the message's (screen) coordinates.
          if (code >= kTitleButtonCodeBase && code - kTitleButtonCodeBase < titleButtons_->Count())
            titleButtons_->Items(code - kTitleButtonCodeBase)->MouseDown(mbLeft, 0, pt.x, pt.y);
        }
        Message.Result = 0;
        return true;
      }
      if (code == HTSYSMENU) {
        SetHotButton(0, true);
        TPopupMenu* menu = SystemMenuOf(*this);
        if (!menu) return false;
        TsSkinManager* m = SkinManager();
        if (m && !m->SkinnedPopups()) {
          // A plain menu would swallow the second click of a double click (which closes).
          const bool updatingBefore = skinData_->Updating;
          iconMenuWaiting_ = true;
          WaitProcessing(200);
          if (!StillServes(*this, wnd)) return true;
          iconMenuWaiting_ = false;
          if (skinData_->Updating) {
            // A double click asked to close and the form stayed: the menu is dropped, and
            // the frame paints again.
            if (!updatingBefore) skinData_->Updating = false;
            return true;
          }
        }
        const TacFrameLayout l = FrameLayout();
        RECT r{};
        GetWindowRect(wnd, &r);
        const TacRect icon = HitFrame().IconRect;
        if (ownerForm_->FormStyle() == fsMDIChild && MDIParentProvider()) {
          // Below the child's caption, wherever the child lies in its parent.
          const POINT o = ScreenToFrame(0, 0);
          PopupSystemMenu(-o.x, -o.y + l.CaptionHeight(false) + 4);
          return true;
        }
        PopupSystemMenu(r.left + l.FrameWidth, r.top + l.InnerBorderWidth(true) + icon.Height() + l.InnerFrame);
        return true;
      }
      if (IsIconic(wnd)) {
        SendMessageW(wnd, WM_SYSCOMMAND, kScDragMove, 0);
        return true;
      }
      SetHotButton(0, true);
      if (IsZoomed(wnd)) {
        // A maximised form is not moved by its caption.
        const POINT f = ScreenToFrame(pt.x, pt.y);
        const TacFrameLayout l = FrameLayout();
        if (f.y >= 0 && f.y <= l.CaptionHeight(false) + l.InnerFrameExt) {
          if (GetActiveWindow() != wnd) SetActiveWindow(wnd);
          return true;
        }
        return false;
      }
      BOOL fullDrag = FALSE;
      SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
      if (!fullDrag) return false;
      // With rmBorder every code but the menu's (passed on above) moves the form by an outline,
      // the sizing edges size it.
      if (resizeMode_ != rmBorder || !ownerForm_->Enabled() || g_outline.Active) {
        // Dragged by the caption with fading.
        TsSkinManager* m = SkinManager();
        TacBlendOnMoving* blend = m ? m->AnimEffects()->BlendOnMoving() : nullptr;
        if (code != HTCAPTION || ownerForm_->FormStyle() == fsMDIChild || IsIconic(wnd) || !blend ||
            !blend->Active() || blend->BlendValue() == 255 || !allowBlendOnMoving_)
          return false;
        if (!FormActive) {
          FormActive = true;
          RepaintNonClient();
        }
        if (GetFocus() != wnd) SetFocus(wnd);
        StartBlendOnMoving();
        return true;
      }
      // Moved or sized by an inverted outline; the form follows on release.
      if (GetActiveWindow() != wnd) SetActiveWindow(wnd);
      g_outline.Move = !IsSizingCode(code);
      g_outline.Kind = g_outline.Move ? 0 : code;
      g_outline.Pending = true;
      SetCapture(wnd);
      BeginOutlineDrag(pt.x, pt.y);
      return true;
    }

    case WM_NCLBUTTONUP: {
      if (g_outline.Active && g_outline.Owner == this) {
        const POINT pt = MessagePoint(Message);
        EndOutlineDrag(pt.x, pt.y);
        return true;
      }
      if (!drawNonClientArea_) return false;
      const int32_t code = static_cast<int32_t>(Message.WParam);
      if (IsButtonCode(code)) return ReleaseCaptionButton(*this, code, MessagePoint(Message));
      if (CaptionButtonDown) return ReleaseCaptionButton(*this, HotButton, MessagePoint(Message));
      if (IsIconic(wnd) && MDIParentProvider()) {
        // A minimised form beside an MDI parent opens its menu where it was clicked.
        const POINT pt = MessagePoint(Message);
        PopupSystemMenu(pt.x, pt.y);
        Message.Result = 0;
        return true;
      }
      return false;
    }

    case WM_LBUTTONUP: {
      if (g_outline.Active && g_outline.Owner == this) {
        POINT pt = MessagePoint(Message);
        ClientToScreen(wnd, &pt);
        EndOutlineDrag(pt.x, pt.y);
        return true;
      }
      // Only a press of a caption button ends here; WParam holds key flags, not a hit code.
      if (!drawNonClientArea_ || !CaptionButtonDown || HotButton <= 0) return false;
      POINT pt = MessagePoint(Message);
      ClientToScreen(wnd, &pt);
      return ReleaseCaptionButton(*this, HotButton, pt);
    }

    case WM_MOUSEMOVE: {
      // The mouse is over the form itself: no control of another window stays hot.
      if (TsSkinManager* m = SkinManager(); m && m->HotWindow()) m->SetHotWindow(nullptr);
      if (g_outline.Active && g_outline.Owner == this) {
        // The form hears of the move first (its own handlers, the control under the mouse).
        const std::shared_ptr<bool> alive = alive_;
        CallSaved(Message);
        if (!*alive || !IsWindow(wnd) || !g_outline.Active || g_outline.Owner != this) return true;
        POINT pt = MessagePoint(Message);
        ClientToScreen(wnd, &pt);
        OutlineMouseMove(*this, pt);
        return true;
      }
      if (!CaptionButtonDown || HotButton <= 0 || GetCapture() != wnd) return false;
      {
        // The form hears of the move first here too; its handlers may end the press.
        const std::shared_ptr<bool> alive = alive_;
        CallSaved(Message);
        if (!*alive || !IsWindow(wnd) || !CaptionButtonDown || HotButton <= 0) return true;
      }
      // While the button is held the pressed look follows the mouse on and off it.
      POINT pt = MessagePoint(Message);
      ClientToScreen(wnd, &pt);
      if (TacCaptionButtonState* b = ButtonByCode(HotButton)) {
        const int32_t state = RectHolds(b->Rect, ScreenToFrame(pt.x, pt.y)) ? 2 : 0;
        if (state != b->State) {
          b->State = state;
          RedrawCaptionButton(HotButton);
        }
      }
      return true;
    }

    case WM_KEYDOWN:
      if (Message.WParam == VK_ESCAPE && g_outline.Active && g_outline.Owner == this) {
        CancelMouseTracking();
        return true;
      }
      return false;

    case WM_CAPTURECHANGED:
      if (g_outline.Active && g_outline.Owner == this && reinterpret_cast<HWND>(Message.LParam) != wnd) {
        CloseOutline(*this);
        g_outline.Pending = false;
      }
      // Another window took the mouse during a press: the press is cancelled.
      if (CaptionButtonDown && reinterpret_cast<HWND>(Message.LParam) != wnd) SetHotButton(0, true);
      return false;

    case kMouseLeave:
    case kNCMouseLeave:
    case kCMMouseLeave:
      if (CaptionButtonDown && GetCapture() == wnd) return false;
      // The client area's leave also comes when the mouse goes from the client onto a
      // caption button, after the hit test made that button hot: the hover stays while the
      // cursor rests on it (the frame's own leave is asked for again).
      if (CursorOnHotButton(*this, wnd)) {
        TrackLeave(wnd);
        return false;
      }
      SetHotButton(0, true);
      return false;

    case WM_NCLBUTTONDBLCLK: {
      if (!drawNonClientArea_) return false;
      const int32_t code = static_cast<int32_t>(Message.WParam);
      Message.Result = 0;
      if (g_outline.Active && g_outline.Owner == this) {
        const POINT pt = MessagePoint(Message);
        EndOutlineDrag(pt.x, pt.y);
      }
      if (code == HTCAPTION) {
        const bool minimized = IsIconic(wnd) != FALSE, maximized = IsZoomed(wnd) != FALSE;
        const TacSysMenuRules r = SysMenuRules();
        const std::shared_ptr<bool> alive = alive_;
        bool sent = true;
        if ((r.VisibleClose && (r.EnabledMax || r.EnabledRestore)) || (!HasFrame() && minimized))
          SendSysCommand(wnd, maximized || minimized ? SC_RESTORE : SC_MAXIMIZE);
        else if (minimized)
          SendSysCommand(wnd, SC_RESTORE);
        else
          sent = false;
        if (sent && *alive)
          if (auto* sys = dynamic_cast<TsSystemMenu*>(SystemMenu)) sys->SyncItems(false);
      } else if (code == HTSYSMENU) {
        // The pending single-click menu is dropped.
        const bool dropMenu = [&] {
          TsSkinManager* m = SkinManager();
          return m && !m->SkinnedPopups();
        }();
        const bool updatingBefore = skinData_->Updating;
        if (dropMenu) skinData_->Updating = true;
        const std::shared_ptr<bool> alive = alive_;
        ownerForm_->Close();
        // A refused close: without a waiting press to drop its menu, the form paints again.
        if (dropMenu && *alive && StillServes(*this, wnd) && !iconMenuWaiting_ && !updatingBefore)
          skinData_->Updating = false;
      }
      return true;
    }

    case WM_NCRBUTTONDOWN:
      // The menu opens on the release.
      return drawNonClientArea_ && (Message.WParam == HTCAPTION || Message.WParam == HTSYSMENU);

    case WM_NCRBUTTONUP: {
      if (!drawNonClientArea_ || !HasFrame()) return false;
      const POINT pt = MessagePoint(Message);
      const int32_t code = borderForm_ ? static_cast<int32_t>(Message.WParam) : HitTest(pt.x, pt.y);
      if (code == HTCAPTION || code == HTSYSMENU) {
        SetHotButton(0, true);
        PopupSystemMenu(pt.x, pt.y);
      }
      return true;
    }

    case WM_GETMINMAXINFO:
      if (!Message.LParam || !GetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(Message.LParam))) return false;
      Message.Result = 0;
      return false;  // the form's own limits still apply

    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
      if (!pos || IsZoomed(wnd) || (pos->flags & SWP_NOMOVE) || (pos->x == 0 && pos->y == 0) ||
          !ownerForm_->Showing())
        return false;
      // Snapping first; a stretched form then takes its size from before the stretch.
      if (screenSnap_) {
        RECT work{};
        GetWorkArea(work);
        const int32_t w = (pos->flags & SWP_NOSIZE) ? WindowRectWidth(wnd) : pos->cx;
        const int32_t h = (pos->flags & SWP_NOSIZE) ? WindowRectHeight(wnd) : pos->cy;
        int32_t x = pos->x, y = pos->y;
        // With a border window its wider frame (less the skin's align offset) is what snaps.
        int32_t v = 0, top = 0;
        if (borderForm_) {
          const int32_t align = SkinManager() ? SkinManager()->Tables().SkinData.FrameAlignOffset : 0;
          v = FrameWidthExtra(borderForm_.get()) + align;
          top = -TitleHeightExtra(borderForm_.get()) - align;
        }
        // Right and bottom first, so that the left and top edges win when both are in range.
        SnapEdge(x, work.right, snapBuffer_, v + w);
        SnapEdge(y, work.bottom, snapBuffer_, v + h);
        SnapEdge(x, work.left, snapBuffer_, -v);
        SnapEdge(y, work.top, snapBuffer_, top);
        pos->x = x;
        pos->y = y;
      }
      if (StateFlags & (kStretchedVert | kStretchedHorz)) {
        // The user moves or sizes a form that an edge double-click stretched: it takes its
        // height from before the stretch back (sized at the bottom edge: its top too, the
        // bottom staying where the user put it).
        if (StateFlags & kStretchedVert) {
          const int32_t top = ownerForm_->Top();
          if (pos->flags & SWP_NOSIZE) {  // a plain move: the height from before as well
            pos->flags &= ~SWP_NOSIZE;
            pos->cx = WindowRectWidth(wnd);
            pos->cy = NormalBounds.bottom - NormalBounds.top;
          } else if (pos->y == top) {
            pos->y = NormalBounds.top;
            pos->cy += top - NormalBounds.top;
          } else {
            pos->cy = NormalBounds.bottom - NormalBounds.top;
          }
        }
        StateFlags &= ~(kStretchedVert | kStretchedHorz);
        Message.Result = 0;
        return true;
      }
      return false;
    }

    default:
      return false;
  }
}

}  // namespace qv::skin
