/*
 * Keeps a separate layered window around a form or dialog, which shows the skin's frame, title and
 * shadow, and relays the mouse to the owner. The owner is reached through owner_, which supplies
 * state flags, painting and caption data; nearly everything falls back to a neutral answer when it
 * is null. UpdateBorderWindow brings the cached picture and the window's place in line with the
 * owner, and BuildRegion cuts out the client area. BorderWndProc turns points into hit codes and
 * forwards presses. Sends to the owner may destroy this object, so alive_ outlives it as a shared
 * flag.
 */
#include "forms/border/border_form.h"

#include <algorithm>

#include "core/bitmap32.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/nonclient_metrics.h"
#include "gdi/messages/bounded_send.h"
#include "gdi/layered/window_region_win.h"
#include "rtl/flag_scope.h"

namespace qv::skin {

namespace {

// SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER
constexpr UINT kShowFlags = 0x253;
// SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER
constexpr UINT kShowForHideFlags = 0x65B;

// Each coordinate is cut to 16 signed bits, so negative screen positions survive: -10 is stored as
// 0xFFF6 and reads back as -10 when taken as signed.
LPARAM PackPoint(POINT P) { return MAKELPARAM(static_cast<int16_t>(P.x), static_cast<int16_t>(P.y)); }

// The range ends at the middle button's double click, so wheel and extra button messages fall
// outside it and take the default path in BorderWndProc.
bool IsClientMouseMessage(UINT Msg) { return Msg >= WM_MOUSEFIRST && Msg <= WM_MBUTTONDBLCLK; }

bool ApplicationGoing() { return !Application || Application->Destroying(); }

}  // namespace

// ---------------------------------------------------------------- life cycle

TacBorderForm::TacBorderForm(TObject* AOwner, std::unique_ptr<IacBorderOwner> OwnAdapter)
    : Owner(AOwner), ownAdapter_(std::move(OwnAdapter)) {
  // An adapter handed in takes precedence; otherwise the owner object must implement the interface
  // itself. If it does not, owner_ stays null.
  owner_ = ownAdapter_ ? ownAdapter_.get() : dynamic_cast<IacBorderOwner*>(AOwner);
  if (owner_) SkinData = owner_->OwnerSkinData();
  PrevParent = nullptr;
  CreateLayeredForm();
}

TacBorderForm::~TacBorderForm() {
  *alive_ = false;
  // Button animations end while the border window still exists. The hook goes next, so that
  // messages sent during the window's destruction no longer reach BorderWndProc.
  if (owner_) owner_->StopButtonAnimations();
  wndHook_.reset();
  FreeAndNil(BorderWnd);
}

// Makes a new hidden window, links it to the owner and hooks its procedure. BorderWnd is
// overwritten without being freed, so an earlier window must have been taken out first, as
// TakeWindow does.
void TacBorderForm::CreateLayeredForm() {
  BorderWnd = Create<TForm>(nullptr);
  // Never skinned or adopted: it is the skin's own window.
  BorderWnd->SetTag(-98);
  BorderWnd->SetVisible(false);
  BorderWnd->SetBorderStyle(bsNone);
  HWND wnd = BorderWnd->Handle();
  HWND owner = OwnerWnd();
  const LONG ownerEx = owner ? GetWindowLongW(owner, GWL_EXSTYLE) : 0;
  AddExStyle(wnd, WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW);
  // A topmost owner would otherwise lie above its own border.
  if (ownerEx & WS_EX_TOPMOST)
    SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  PrevParent = reinterpret_cast<HWND>(GetWindowLongPtrW(wnd, GWLP_HWNDPARENT));
  // For a top-level window this sets the owner, not a parent: the system then keeps the border
  // above the form and hides it when the form is minimised.
  SetWindowLongPtrW(wnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  wndHook_ = HookWindowProc(BorderWnd, TWndMethod(this, &TacBorderForm::BorderWndProc));
}

// Hands the window over to the caller, who must free it. With the hook gone, its messages no
// longer touch this object, so the old window can outlive a new one made by CreateLayeredForm.
TForm* TacBorderForm::TakeWindow() {
  TForm* w = BorderWnd;
  BorderWnd = nullptr;
  wndHook_.reset();
  return w;
}

// Marks the border window as showing a picture that must not follow the form. UpdateBorderWindow
// drops the mark by itself once no hide, blend, minimise or restore flag is left.
void TacBorderForm::HoldShown() { heldForHide_ = true; }

void TacBorderForm::ForgetShown() { heldForHide_ = false; }

// ---------------------------------------------------------------- geometry

HWND TacBorderForm::Handle() const { return TWinControl::HandleIfAllocated(BorderWnd); }

TsSkinManager* TacBorderForm::SkinManager() const { return SkinData ? SkinData->GetSkinManager() : nullptr; }

HWND TacBorderForm::OwnerWnd() const { return owner_ ? owner_->OwnerWindow() : nullptr; }

int32_t TacBorderForm::OwnerCaptionHeight(bool UseExtended) const {
  return owner_ ? owner_->OwnerCaptionHeight(UseExtended) : 0;
}

RECT TacBorderForm::ShadowMargins() const {
  TsSkinManager* m = SkinManager();
  if (!m) return RECT{};
  const TacRect s = m->ShadowMargins();
  return ToRECT(s);
}

// How far the form's left edge lies inside the border window. With a skin frame of 8, a left
// shadow of 10 and a window frame of 4, that is 8 + 10 - 4 = 14 pixels.
int32_t TacBorderForm::OwnerLeft() const {
  return SkinFrameWidth(this) + ShadowMargins().left - WindowFrameWidth(OwnerWnd(), this, false);
}

int32_t TacBorderForm::OwnerTop() const {
  HWND o = OwnerWnd();
  // WS_CAPTION consists of two style bits, so both are compared; a window with only a border must
  // not count as having a title.
  const bool caption = o && (GetWindowLongW(o, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
  // With a top shadow of 10, a skin title of 30, a window frame of 4 and a caption of 22, the
  // result is 10 + 30 - 4 - 22 = 14.
  return ShadowMargins().top + (caption ? SkinTitleHeight(this) : 0) - WindowFrameWidth(o, this, false) -
         OwnerCaptionHeight(false);
}

// The form's top-left corner inside the border window, used both to place the border around the
// form and to put the form back after a blend. Only the vertical part differs for a zoomed skin
// caption.
POINT TacBorderForm::OwnerPlace() const {
  if (!owner_ || !owner_->ZoomedSkinCaption()) return {OwnerLeft(), OwnerTop()};
  return {OwnerLeft(), WindowFrameWidth(OwnerWnd(), this, false) + ShadowMargins().top + TitleHeightExtra(this)};
}

bool TacBorderForm::OwnerMaximized() const {
  HWND o = OwnerWnd();
  return o && IsZoomed(o);
}

bool TacBorderForm::OwnerIconic() const {
  HWND o = OwnerWnd();
  return o && IsIconic(o);
}

// Gathers what BorderHitTest needs into one value, measured afresh at each call. Without an owner
// or either window the frame stays at its defaults.
TacBorderHitFrame TacBorderForm::HitFrame() const {
  TacBorderHitFrame f;
  HWND o = OwnerWnd();
  HWND b = Handle();
  if (!owner_ || !o || !b) return f;
  f.Buttons = owner_->CaptionButtons();
  // The live window state replaces whatever the owner's button record says about it.
  f.Buttons.Minimized = IsIconic(o) != FALSE;
  f.Buttons.Maximized = IsZoomed(o) != FALSE;
  f.Buttons.Sizable = (GetWindowLongW(o, GWL_STYLE) & WS_THICKFRAME) != 0;
  f.OwnerEnabled = IsWindowEnabled(o) != FALSE;
  RECT r{};
  GetWindowRect(b, &r);
  f.Width = RectWidth(r);
  f.Height = RectHeight(r);
  const RECT s = ShadowMargins();
  f.Shadow = ToPixRect(s);
  f.FrameWidth = WindowFrameWidth(o, this, false);
  f.InnerFrameExt = InnerFrameWidth(o, this, true);
  f.CaptionHeightExt = owner_->OwnerCaptionHeight(true);
  f.MenuBand = owner_->OwnerMenuRows() * owner_->OwnerMenuHeight();
  f.IconRect = f.Buttons.IconRect;
  // The grip belongs to a provider's form only.
  const bool grip = owner_->OwnerHasGrip();
  f.GripCounts = grip && f.Buttons.GripCounts;
  if (grip) f.ScrollCorner = f.Buttons.ScrollCorner;
  f.GripImage = f.Buttons.GripImage;
  f.GripPos = f.Buttons.GripPos;
  return f;
}

// ---------------------------------------------------------------- hit testing

TacHitResult TacBorderForm::HitAt(POINT Screen) const {
  // The owner's own answer and a disabled owner leave the hovered button as it is.
  if (owner_)
    if (const int32_t code = owner_->OwnerHitTest(Screen)) return {code, hcNone, 0};
  HWND o = OwnerWnd();
  HWND b = Handle();
  // Code -1 with hcNone means no answer: HoverAt then leaves the hot button alone.
  if (!o || !b || !owner_ || !IsWindowEnabled(o)) return {-1, hcNone, 0};
  RECT r{};
  GetWindowRect(b, &r);
  return BorderHitTest(HitFrame(), POINT{Screen.x - r.left, Screen.y - r.top});
}

int32_t TacBorderForm::HitTest(const TMessage& Message) const { return HitAt(PointFromLParam(Message.LParam)).Code; }

// Three outcomes: hcNone changes nothing, hcSet makes HotCode the hot button, and any other value
// clears it with 0.
void TacBorderForm::HoverAt(POINT Screen) {
  const TacHitResult h = HitAt(Screen);
  if (h.Hot != hcNone && owner_) owner_->SetHotButton(h.Hot == hcSet ? h.HotCode : 0, true);
}

void TacBorderForm::ForwardToOwner(UINT Msg, int32_t Code, LPARAM Point) {
  HWND o = OwnerWnd();
  if (!o) return;
  // Sends can nest, so the outer record is kept and put back afterwards. While the send runs,
  // Forwarded recognises the message by its number and point.
  const TForwarded outer = forwarded_;
  forwarded_ = {Msg, Point};
  // The owner may free this object: nothing of it is touched after the send but the flag,
  // which the owner's end leaves alone only while the object lives.
  const std::shared_ptr<bool> alive = alive_;
  SendMessageW(o, Msg, static_cast<WPARAM>(Code), Point);
  if (*alive) forwarded_ = outer;
}

// A message number of 0 means that no forward is under way, so a message 0 is never taken for a
// forwarded one.
bool TacBorderForm::Forwarded(const TMessage& Message) const {
  return forwarded_.Msg != 0 && forwarded_.Msg == Message.Msg && forwarded_.Point == Message.LParam;
}

bool TacBorderForm::InShadow(const TMessage& Message) const {
  if (ApplicationGoing() || !SkinData || !Handle() || !owner_) return false;
  TsSkinManager* m = SkinManager();
  // A maximized owner has no shadow zone, so nothing there is let through.
  if (!m || !m->Active() || OwnerMaximized()) return false;
  RECT r{};
  GetWindowRect(Handle(), &r);
  POINT p = PointFromLParam(Message.LParam);
  // Client mouse messages carry client coordinates (the border window has no frame).
  if (!IsClientMouseMessage(Message.Msg)) {
    p.x -= r.left;
    p.y -= r.top;
  }
  const RECT s = ShadowMargins();
  return InShadowZone(RectWidth(r), RectHeight(r), ToPixRect(s), p);
}

// Besides testing, this clears the hot button when the point is in the shadow. owner_ needs no
// check of its own here, as InShadow returns true only when it is set.
bool TacBorderForm::OutsideFrame(const TMessage& Message) {
  if (!InShadow(Message)) return false;
  owner_->SetHotButton(0, true);
  return true;
}

// WM_SETCURSOR carries no point, so the cursor's position is packed into a made-up hit test
// message and run through the same checks.
bool TacBorderForm::SetBorderCursor(TMessage& Message) {
  POINT c{};
  GetCursorPos(&c);
  TMessage h{WM_NCHITTEST, 0, PackPoint(c), 0};
  if (InShadow(h)) return false;
  const int32_t code = HitTest(h);
  // The low word holds the window's own answer, HTBORDERFRAME; it is replaced by the real hit code
  // so that the saved procedure sees that one if no cursor is set here. The high word, the mouse
  // message, stays.
  Message.LParam = static_cast<LPARAM>(MAKELONG(static_cast<WORD>(code), HIWORD(Message.LParam)));
  const LPCSTR id = BorderCursorFor(code);
  if (!id) return false;
  SetCursor(LoadCursorA(nullptr, id));
  Message.Result = 1;
  return true;
}

// ---------------------------------------------------------------- the window procedure

void TacBorderForm::CallSaved(TMessage& Message) {
  if (wndHook_) wndHook_->PassOn(Message);
}

// Passes a client mouse message that fell on the shadow to the window beneath. Screen coordinates
// are the common ground: the point goes from the border's client area to the screen, then into the
// receiver's client area.
void TacBorderForm::MouseToWindowBelow(TMessage& Message) {
  HWND b = Handle();
  if (!b) return;
  // While this is set, UpdateBorderWindow skips its layered branch, which would rebuild the region
  // and undo the hole made below.
  const FlagScope forwarding(inMouseMsg_, true);
  POINT screen = PointFromLParam(Message.LParam);
  ClientToScreen(b, &screen);
  const bool modal = owner_ && owner_->OwnerModal();
  if (!modal) {
    // The pixel under the mouse leaves the window's shape, so the window below is found.
    RECT r{};
    GetWindowRect(b, &r);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // ERROR here means that the window has no region, so its full rectangle is the starting shape.
    if (GetWindowRgn(b, rgn) == ERROR) SetRectRgn(rgn, 0, 0, RectWidth(r), RectHeight(r));
    const POINT local{screen.x - r.left, screen.y - r.top};
    HRGN dot = CreateRectRgn(local.x, local.y, local.x + 1, local.y + 1);
    // XOR takes the pixel out because it lies inside the shape. For a point at local (5, 7) the
    // square from (5, 7) to (6, 8) is removed.
    CombineRgn(rgn, rgn, dot, RGN_XOR);
    DeleteObject(dot);
    HandWindowRegion(b, rgn, false);
  }
  HWND below = WindowFromPoint(screen);
  if (below && below != b && below != OwnerWnd()) {
    // The receiver gets the point in its own client coordinates.
    POINT p = screen;
    ScreenToClient(below, &p);
    SendBounded(below, Message.Msg, Message.WParam, PackPoint(p));
  }
}

// Keeps the border window on screen as a picture when the form is hidden, for the hide effect to
// work on. True means that the message is dealt with and must not be passed on. Only hides are
// handled, with LParam 0 for a direct call or 1 for an owner being minimised.
bool TacBorderForm::ShowForHide(TMessage& Message) {
  if (!LayeredWindowsAvailable() || !owner_ || !owner_->HideInBorderWindow() || AnimationInProgress ||
      (owner_->OwnerStateFlags() & kSkinChanging) || Message.WParam != 0 ||
      (Message.LParam != 0 && Message.LParam != 1))
    return false;
  if (owner_->OwnerStateFlags() & kMinimizing) {
    Message.Result = 0;
    return true;
  }
  if (owner_->OwnerStateFlags() & kHiddenByEffect) return true;
  // The owner being minimised (parent closing) is no hide: no hide animation follows, so a
  // picture held now would stay on the screen while the form is minimised. The system hides
  // the window (with a nested hide of its own) as it hides any owned window.
  if (parentClosing_) return false;
  if (Message.LParam != 0) {
    parentClosing_ = true;
    struct Reset {
      bool& b;
      ~Reset() { b = false; }
    } reset{parentClosing_};
    // The nested hide that arrives during this call finds parentClosing_ set and returns false
    // above, so it gets the system's normal treatment.
    CallSaved(Message);
    return true;
  }
  TsSkinManager* m = SkinManager();
  if (!m || !m->AnimEffects() || !m->AnimEffects()->FormHide()->Active() || m->AnimEffects()->FormHide()->Time() == 0)
    return false;
  if (Application && Application->Handle() && IsIconic(Application->Handle())) return false;
  TBitmap* cache = SkinData ? SkinData->CacheBmp.get() : nullptr;
  if (!cache) return false;
  // The flag comes before the region is built: BuildRegion then leaves out the client hole, so the
  // picture covers the form's inside as well.
  owner_->AddOwnerStateFlags(kHiddenByEffect);
  owner_->PaintWholeOwner(cache);
  HoldShown();
  HWND b = Handle();
  UpdateLayeredFromBitmap(b, cache, 255, nullptr);
  HandWindowRegion(b, BuildRegion(0, 0), false);
  SetWindowPos(b, nullptr, 0, 0, 0, 0, kShowForHideFlags | SWP_NOZORDER);
  return true;
}

// Changes the proposed position in place while a blend drags the border window. The result is
// false on each path, so BorderWndProc passes the altered message on.
bool TacBorderForm::ShadowSnap(TMessage& Message) {
  if (!owner_ || !(owner_->OwnerStateFlags() & kBlendOnMoving) || !owner_->ScreenSnap() || OwnerMaximized())
    return false;
  auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
  if (!pos || (pos->flags & SWP_NOMOVE) || (pos->x == 0 && pos->y == 0)) return false;
  RECT work{};
  GetWorkArea(work);
  RECT r{};
  GetWindowRect(Handle(), &r);
  // With SWP_NOSIZE the size fields of the message carry no meaning, so the present window size is
  // used.
  const int32_t w = (pos->flags & SWP_NOSIZE) ? RectWidth(r) : pos->cx;
  const int32_t h = (pos->flags & SWP_NOSIZE) ? RectHeight(r) : pos->cy;
  const RECT s = ShadowMargins();
  const int32_t buffer = owner_->SnapBuffer();
  // The visible frame snaps, not the shadow around it nor the skin's alignment offset.
  TsSkinManager* m = SkinManager();
  const int32_t a = m ? m->Tables().SkinData.FrameAlignOffset : 0;
  int32_t x = pos->x, y = pos->y;
  SnapEdge(x, work.right, buffer, w - s.right - a);
  SnapEdge(y, work.bottom, buffer, h - s.bottom - a);
  int32_t left = x + s.left + a, top = y + s.top + a;
  SnapEdge(left, work.left, buffer, 0);
  SnapEdge(top, work.top, buffer, 0);
  // Goes back from the visible frame to the window's corner. If left has ended at 0 with a left
  // shadow of 10 and no alignment offset, x becomes -10 and the shadow hangs outside the work
  // area.
  pos->x = left - s.left - a;
  pos->y = top - s.top - a;
  return false;
}

void TacBorderForm::NCDoubleClick(TMessage& Message) {
  // A non-client message's point is on the screen already: an outline drag ends right there.
  if (owner_) owner_->EndOutlineDrag(PointFromLParam(Message.LParam));
  const int32_t hit = HitTest(Message);
  // The border window's own hit code says nothing about the part that was hit, so the owner gets
  // the computed one.
  Message.WParam = static_cast<WPARAM>(hit);
  if (owner_) owner_->OwnerDoubleClick(*this, hit, Message);
}

// Cases that return have dealt with the message themselves; those that break let the saved
// procedure see it at the end.
void TacBorderForm::BorderWndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      Message.Result = 1;
      return;
    case WM_SHOWWINDOW:
      if (ShowForHide(Message)) return;
      break;
    case WM_SETCURSOR:
      if (SetBorderCursor(Message)) return;
      break;
    case WM_MOUSEACTIVATE:
      Message.Result = MA_NOACTIVATE;
      // The border window refuses activation, so a click on it brings the owner to the front
      // instead.
      if (HWND o = OwnerWnd()) SetForegroundWindow(o);
      return;
    case WM_WINDOWPOSCHANGING:
      ShadowSnap(Message);
      break;
    case WM_WINDOWPOSCHANGED:
      if (owner_) owner_->StopButtonAnimations();
      break;
    case WM_NCHITTEST:
      // The shadow lets the mouse through to whatever lies below. The one change a hit test
      // makes: there the border window hears nothing else of the mouse (its moves and
      // presses go to the window below), so the hovered button is let go here.
      if (OutsideFrame(Message)) {
        // The saved procedure runs first because it writes a result of its own, which
        // HTTRANSPARENT must then replace.
        CallSaved(Message);
        Message.Result = HTTRANSPARENT;
      } else {
        // One code stands for the whole frame, which makes the system send non-client messages.
        // Which part was hit is worked out by HitTest when they arrive.
        Message.Result = HTBORDERFRAME;
      }
      return;
    case WM_NCMOUSEMOVE:
      if (!OutsideFrame(Message)) HoverAt(PointFromLParam(Message.LParam));
      break;
    case WM_NCLBUTTONDOWN: {
      if (OutsideFrame(Message)) return;
      const int32_t hit = HitTest(Message);
      // When CaptionPressed returns true the owner has taken the press over and nothing is
      // forwarded. The object may be gone by then, so nothing follows but the return.
      if (hit == HTCAPTION && owner_ && owner_->CaptionPressed(*this)) return;
      ForwardToOwner(WM_NCLBUTTONDOWN, hit, Message.LParam);
      return;
    }
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
      if (OutsideFrame(Message)) return;
      ForwardToOwner(Message.Msg, HitTest(Message), Message.LParam);
      return;
    case WM_NCLBUTTONDBLCLK:
      NCDoubleClick(Message);
      return;
    default:
      if (IsClientMouseMessage(Message.Msg)) {
        if (OutsideFrame(Message)) MouseToWindowBelow(Message);
        return;
      }
      break;
  }
  CallSaved(Message);
}

// ---------------------------------------------------------------- placing and painting

void TacBorderForm::UpdateBorderWindow(bool Repaint, uint8_t Alpha) {
  // Repaints the cache where needed, then either shows it anew with size, region and alpha, or
  // merely moves the window. Repaint forces the first way; it also comes about when the cache and
  // the window differ in size.
  if (!BorderWnd || ApplicationGoing() || (Application && Application->Terminated()) || !owner_) return;
  if (heldForHide_ && !(owner_->OwnerStateFlags() & (kHiddenByEffect | kBlendOnMoving | kMinimizing | kRestoring))) {
    // The form is back after the hide effect or the animation: the border follows it again.
    heldForHide_ = false;
  }
  if (HeldAsPicture() || placing_) return;
  HWND o = OwnerWnd();
  RECT ownerRect{};
  if (!o || !GetWindowRect(o, &ownerRect) || !SkinData || SkinData->PrintingDC) return;
  // The owner may free this object here: nothing may follow then.
  if (owner_->HoldBorderUpdate(*this, o)) return;
  // Painting and placing below can send messages that lead back here; the flag turns such nested
  // calls into no-ops, and the guard clears it on each way out.
  placing_ = true;
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{placing_};

  const uint32_t flags = owner_->OwnerStateFlags();
  TBitmap* cache = SkinData->CacheBmp.get();
  if ((flags & (kSkinChanging | kMinimizing | kBlendOnMoving)) || SkinLoading) {
    owner_->PaintFrame();
    Repaint = true;
    // PaintFrame may have replaced the bitmap, so the pointer is read again after each call of it.
    cache = SkinData->CacheBmp.get();
    if (!owner_->PaintWholeOwner(cache) && cache) {
      // A dialog's client area copied from its window DC: the window's top-left corner
      // lies at (OwnerLeft, OwnerTop) of the cache, so window coordinates move by that
      // offset. (Taken from the window's corner instead, the copy would carry the window's
      // own frame over the skin's title and leave the client's right and bottom strips
      // stale.)
      const RECT c = ClientRectInWindow(o);
      const int32_t cw = RectWidth(c), ch = RectHeight(c);
      const int32_t x = OwnerLeft() + c.left, y = OwnerTop() + c.top;
      if (HDC dc = GetWindowDC(o)) {
        BitBlt(cache->Canvas()->Handle(), x, y, cw, ch, dc, c.left, c.top, SRCCOPY);
        ReleaseDC(o, dc);
        // Pending GDI drawing must be finished before the pixels are touched directly. The alpha
        // is then set to 255, since BitBlt from a window DC brings no usable alpha and the copied
        // area could show through.
        GdiFlush();
        SetRectAlpha(PixelViewOf(cache), PixRect{x, y, x + cw, y + ch}, 255, false);
      }
    }
  } else if (SkinData->BgDirty || !cache) {
    owner_->PaintFrame();
    Repaint = true;
    cache = SkinData->CacheBmp.get();
  }
  if (!cache || cache->Width() <= 0 || cache->Height() <= 0) return;

  const RECT s = ShadowMargins();
  const POINT place = OwnerPlace();
  HWND after = o;
  if (IsIconic(o) || (flags & kBorderFollowsSize)) {
    // Inserting after the window in front of the owner puts the border directly above the owner;
    // with none in front it goes to the top.
    after = GetWindow(o, GW_HWNDPREV);
    if (!after) after = HWND_TOP;
  }
  HWND b = Handle();
  RECT br{};
  GetWindowRect(b, &br);
  const bool sizeChanged = Repaint || cache->Width() != RectWidth(br) || cache->Height() != RectHeight(br);
  UINT swp = sizeChanged ? 0x610 : 0x611;
  if (!Repaint) swp |= SWP_NOREDRAW;
  // With the owner at (300, 200) and a place of (14, 14), the border window goes to (286, 186).
  POINT pos{ownerRect.left - place.x, ownerRect.top - place.y};
  if (LayeredWindowsAvailable() && bound::UpdateLayeredWindow && sizeChanged && !inMouseMsg_) {
    SIZE size{cache->Width(), cache->Height()};
    // The height is kept at 1 or more, so that a small cache cannot give an empty or negative
    // size.
    if (owner_->TrimZoomedBottom() && IsZoomed(o)) size.cy = std::max<LONG>(1, size.cy - s.bottom - WindowFrameWidth(o, this, true));
    if (size.cx != RectWidth(br) || size.cy != RectHeight(br))
      BorderWnd->SetBounds(pos.x, pos.y, size.cx, size.cy);
    // Comes after SetBounds, because BuildRegion measures the window as it is now.
    HandWindowRegionIfChanged(b, BuildRegion(0, 0), false);
    ShowLayeredDC(b, cache->Canvas()->Handle(), size, &pos, Alpha);
    if (IsWindowVisible(b)) {
      SetWindowPos(b, after, 0, 0, 0, 0, swp | SWP_NOSIZE | SWP_NOMOVE);
    } else {
      // At alpha 0 the owner must not show for the moment the border appears.
      const LONG style = GetWindowLongW(o, GWL_STYLE);
      const bool hideOwner = Alpha == 0 && (style & WS_VISIBLE);
      if (hideOwner) SetWindowLongW(o, GWL_STYLE, style & ~WS_VISIBLE);
      SetWindowPos(b, after, 0, 0, 0, 0, kShowFlags);
      // The style is read again rather than restored from the saved value, so that changes made
      // during SetWindowPos are kept.
      if (hideOwner) SetWindowLongW(o, GWL_STYLE, GetWindowLongW(o, GWL_STYLE) | WS_VISIBLE);
    }
  } else {
    // Position only: size and stacking order stay, and the picture already shown moves along.
    SetWindowPos(b, nullptr, pos.x, pos.y, 0, 0, swp | SWP_NOSIZE | SWP_NOZORDER);
  }
}

// Builds the window's shape in its own coordinates. Null means no shape at all, which is the
// answer when something is missing, or when a state flag rules out the client hole and the owner
// is not maximized.
HRGN TacBorderForm::BuildRegion(int32_t NewWidth, int32_t NewHeight) {
  HWND b = Handle();
  HWND o = OwnerWnd();
  if (!b || !o || !owner_) return nullptr;
  RECT br{};
  GetWindowRect(b, &br);
  const int32_t width = RectWidth(br), height = RectHeight(br);
  const RECT s = ShadowMargins();
  HRGN rgn = nullptr;
  if (IsZoomed(o)) {
    const int32_t w = WindowFrameWidth(o, this, false), x = FrameWidthExtra(this);
    // For a maximized owner the shape is trimmed on each side, leaving out the shadow and the
    // frame parts that would reach past the screen.
    rgn = CreateRectRgn(s.left + w + x, s.top + 4, width - w - x - s.right, height - w - x - s.bottom);
  }
  const uint32_t flags = owner_->OwnerStateFlags();
  if (flags & (0x1180 | kHiddenByEffect)) return rgn;
  if (!rgn) rgn = CreateRectRgn(0, 0, width, height);
  RECT client{};
  GetClientRect(o, &client);
  int32_t cw = client.right, ch = client.bottom;
  RECT hole{};
  if (!owner_->ClientHole(flags, NewWidth, NewHeight, SIZE{cw, ch}, hole)) {
    TBitmap* cache = SkinData ? SkinData->CacheBmp.get() : nullptr;
    const int32_t cacheHeight = cache ? cache->Height() : height;
    hole.left = s.left + SkinFrameWidth(this);
    hole.right = hole.left + cw;
    // Without a hole from the owner it is measured upwards from the bottom. With a cache 500 high,
    // a skin frame of 8, a lower shadow of 10 and a client height of 400, bottom is 482 and top is
    // 82.
    hole.bottom = cacheHeight - SkinFrameWidth(this) - s.bottom;
    hole.top = hole.bottom - ch;
  }
  // An empty client area, as a minimised owner has, leaves the shape whole.
  if (hole.right > hole.left && hole.bottom > hole.top) {
    HRGN h = CreateRectRgnIndirect(&hole);
    CombineRgn(rgn, rgn, h, RGN_XOR);
    DeleteObject(h);
  }
  return rgn;
}

}  // namespace qv::skin
