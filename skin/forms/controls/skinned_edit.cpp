/*
 * Divides the painting of an edit between the system and a skin. WndProc sorts the messages: an
 * enabled edit's client area goes to the system, the frame is copied from a cache bitmap, and a
 * disabled edit is copied from that cache as a whole. The paths share the cache and its BgDirty
 * mark, and rebuild it when it is dirty, while printing builds it each time. Frame and client are
 * painted by separate messages, so a change of look has to ask for both.
 */
#include "forms/controls/skinned_edit.h"

#include "core/skin_type_names.h"
#include "classes/publish.h"
#include "core/skin_utils.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/control_paint/skinned_text.h"

namespace qv::skin {

QV_BEGIN_CLASS(TsEdit, TEdit)
  p.Obj("BoundLabel", &TsEdit::BoundLabel);
  p.Obj("SkinData", &TsEdit::SkinDataObject);
  // The last argument repeats the initial value of disabledKind_ in the class, so the two must be
  // changed together.
  p.Set("DisabledKind", DisabledKindNames(), &TsEdit::DisabledKind, &TsEdit::SetDisabledKind, SetOf(dkBlended));
QV_END_CLASS

void RegisterSkinnedEdit() { RegisterComponentClass(TsEdit::StaticClass()); }

TsEdit::TsEdit(TComponent* AOwner) : TEdit(AOwner), skinData_(std::make_unique<TsCtrlSkinData>(this, true)) {
  // The skin data has to exist before the label, which is given a pointer to it.
  skinData_->KindCode = kKindEdit;
  boundLabel_ = std::make_unique<TsBoundLabel>(skinData_.get());
}

TsEdit::~TsEdit() {
  // The label goes first, because it was given the skin data's pointer.
  boundLabel_.reset();
  skinData_.reset();
}

void TsEdit::AfterConstruction() {
  TEdit::AfterConstruction();
  // Loaded makes the same call. An edit created in code is not read from a stream, so it is set up
  // here.
  skinData_->Loaded();
}

void TsEdit::Loaded() {
  TEdit::Loaded();
  skinData_->Loaded();
}

void TsEdit::CreateParams(TCreateParams& Params) { TEdit::CreateParams(Params); }

void TsEdit::SetDisabledKind(TsDisabledKind Value) {
  if (Value == disabledKind_) return;
  disabledKind_ = Value;
  skinData_->Invalidate();
}

// A flat border counts 1 and a 3D one 2, so an edit 100 wide has a client of 98 or 96. The cached
// text, the copied frame and the printed client all use this width and would drift apart if one of
// them took another.
int TsEdit::BorderWidth() const {
  if (BorderStyleProp() == bsNoBorder) return 0;
  return Ctl3D() ? 2 : 1;
}

// ---------------------------------------------------------------- cache

void TsEdit::RebuildCache() {
  TsCommonData* d = skinData_.get();
  d->InitCacheBmp();
  // The text is painted for an enabled edit too, since PrintTo copies the whole cache. The
  // disabled look comes last so that it covers the text as well.
  PaintSkinDataItem(d, d->ControlIsActive() ? 1 : 0);
  PaintDisabledText();
  if (!Enabled() && d->CacheBmp && !d->CacheBmp->Empty()) {
    TacBgSource bg;
    d->GetParentBgSource(bg);
    PaintDisabledLook(d->CacheBmp.get(), disabledKind_, this, bg, POINT{Left(), Top()});
  }
  d->BgDirty = false;
}

void TsEdit::PaintDisabledText() {
  TsCommonData* d = skinData_.get();
  TBitmap* cache = d->CacheBmp.get();
  if (!cache || cache->Empty()) return;
  cache->Canvas()->Font()->Assign(Font());
  const int b = BorderWidth();
  // With a border of 2, an edit of 100 by 24 gets the text rectangle {3, 3, 98, 22}.
  const RECT r{b + 1, b + 1, Width() - b, Height() - b};
  std::string text = Text();
  // Each byte is replaced before anything is drawn, so the cache holds only password characters: a
  // text of four bytes becomes four of them.
  if (PasswordChar() != '\0') text.assign(text.size(), PasswordChar());
  WriteSkinDataText(cache->Canvas(), text.c_str(), Enabled(), r, DT_NOPREFIX | DT_SINGLELINE, d,
                    d->ControlIsActive());
}

// ---------------------------------------------------------------- painting

void TsEdit::PaintFrame() {
  if (AnimationInProgress) return;
  TsCommonData* d = skinData_.get();
  d->HoldWhilePreparing();
  if (d->HeldBack()) return;
  HWND wnd = Handle();
  // A window DC starts at the window's corner, as the cache does, so the frame is copied without
  // an offset. A client DC could not reach the frame.
  HDC dc = GetWindowDC(wnd);
  if (!dc) return;
  const int saved = SaveDC(dc);
  if (d->BgDirty) RebuildCache();
  if (d->CacheBmp && !d->CacheBmp->Empty()) {
    CopyParentIntoCacheCorners(d);
    const int b = BorderWidth();
    // Only the border strips are copied. The client stays with the system edit, whose text and
    // caret would otherwise be overwritten.
    if (b > 0) CopyCacheBorder(dc, d, Width(), Height(), b);
  }
  RestoreDC(dc, saved);
  ReleaseDC(wnd, dc);
}

void TsEdit::PaintDisabledClient(HDC DC, bool WithBeginPaint) {
  HWND wnd = Handle();
  PAINTSTRUCT ps{};
  // BeginPaint marks the window as painted. Without it Windows would keep sending WM_PAINT for the
  // same area.
  const bool began = WithBeginPaint && !AnimationInProgress;
  if (began) BeginPaint(wnd, &ps);
  HDC target = DC;
  int saved = 0;
  const bool ownDC = target == nullptr;
  if (ownDC) {
    target = GetWindowDC(wnd);
    saved = SaveDC(target);
  }
  TsCommonData* d = skinData_.get();
  d->HoldWhilePreparing();
  if (!d->HeldBack() && target) {
    // A partly covered edit takes a new picture of what lies under it on every paint.
    d->RefreshCovered(this, true);
    // While PaintUrgent is set a dirty cache is not rebuilt, and the picture it holds is copied as
    // it is.
    if (d->BgDirty && !d->PaintUrgent) RebuildCache();
    if (d->CacheBmp && !d->CacheBmp->Empty()) {
      CopyParentIntoCacheCorners(d);
      BitBlt(target, 0, 0, Width(), Height(), d->CacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
    }
  }
  // Only a DC fetched here is released. This and EndPaint also run when the paint was held back,
  // so each call keeps its partner.
  if (ownDC) {
    RestoreDC(target, saved);
    ReleaseDC(wnd, target);
  }
  if (began) EndPaint(wnd, &ps);
}

void TsEdit::PrintTo(TMessage& m) {
  TsCommonData* d = skinData_.get();
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  // Printing does not wait: the hold is released and the cache rebuilt even when it is not dirty.
  d->ReleaseHold();
  RebuildCache();
  const int b = BorderWidth();
  if (dc && d->CacheBmp && !d->CacheBmp->Empty()) {
    CopyParentIntoCacheCorners(d);
    if (b > 0) CopyCacheBorder(dc, d, Width(), Height(), b);
    BitBlt(dc, 0, 0, Width(), Height(), d->CacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  // The system edit prints its client area inside the frame: the DC's origin moves by the
  // border and its clip shrinks to the client. The frame is the skin's, so the system does
  // not print its own over it; the caller gets its DC back as it gave it.
  const int saved = dc ? SaveDC(dc) : 0;
  if (dc) {
    POINT org{};
    GetWindowOrgEx(dc, &org);
    // With a border of 2 and an origin of 0, 0 the origin becomes -2, -2, so the client's first
    // pixel prints at 2, 2. For an edit of 100 by 24 the clip is then 96 by 20.
    SetWindowOrgEx(dc, org.x - b, org.y - b, nullptr);
    IntersectClipRect(dc, 0, 0, Width() - 2 * b, Height() - 2 * b);
  }
  // The frame is the skin's; a disabled edit's client is the cache's too (its disabled
  // look), so the system prints only what else is asked for (children, ...).
  m.LParam &= ~static_cast<LPARAM>(PRF_NONCLIENT);
  if (!Enabled()) m.LParam &= ~static_cast<LPARAM>(PRF_CLIENT | PRF_ERASEBKGND);
  if (!CommonWndProc(m, d)) TEdit::WndProc(m);
  if (dc) RestoreDC(dc, saved);
}

// ---------------------------------------------------------------- window procedure

void TsEdit::WndProc(TMessage& m) {
  TsCommonData* d = skinData_.get();
  if (m.Msg == WM_NCCREATE) {
    // The system edit draws the one-pixel line of a flat border inside its own client area
    // (and takes WS_BORDER off the window). Kept from it, the line stays a frame of the
    // window: the skin draws its frame there, and without a skin the system's frame shows.
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(m.LParam);
    HWND wnd = Handle();
    const bool flatLine = cs && (cs->style & WS_BORDER) && !(cs->dwExStyle & WS_EX_CLIENTEDGE);
    if (flatLine) {
      // The style is taken off both the creation data and the window, so the system edit finds it
      // in neither place while it handles the message.
      cs->style &= ~WS_BORDER;
      SetWindowLongA(wnd, GWL_STYLE, GetWindowLongA(wnd, GWL_STYLE) & ~WS_BORDER);
    }
    TEdit::WndProc(m);
    // The border returns only if the window still exists after the default handling.
    if (flatLine && IsWindow(wnd)) SetWindowLongA(wnd, GWL_STYLE, GetWindowLongA(wnd, GWL_STYLE) | WS_BORDER);
    return;
  }
  if (m.Msg == SM_ALPHACMD) {
    // Skin commands carry their manager in LParam. Those of another manager are not acted on here
    // and go on to the handling below.
    const bool own = m.LParam == reinterpret_cast<LPARAM>(d->GetSkinManager());
    if (AnswerAdapterQuestion(m)) return;
    switch (AlphaSubCommand(m)) {
      case AC_NEWSKIN:
      case AC_SKINREMOVED:
        if (own) {
          CommonWndProc(m, d);
          return;
        }
        break;
      case AC_REFRESH:
        if (own) {
          CommonWndProc(m, d);
          if (!AnimationInProgress && HandleAllocated())
            RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE);
          return;
        }
        break;
      case AC_QUERYPOSDEPENDENT:
        m.LParam = 0;
        m.Result = 0;
        return;
      case AC_GETBGCOLOR:
        if (!d->Skinned()) {
          m.Result = static_cast<LRESULT>(ColorToRGB(Color()));
          return;
        }
        break;
      default:
        break;
    }
  }

  // Without a skin the system edit handles the message alone, and only the bound label still
  // follows.
  if (!ControlIsReady(this) || !d->Skinned()) {
    TEdit::WndProc(m);
    AfterDefault(m);
    return;
  }

  switch (m.Msg) {
    case WM_PAINT:
      d->HoldWhilePreparing();
      if (AnimationInProgress || d->HeldBack()) {
        // The empty paint clears the update region, so WM_PAINT does not come back endlessly while
        // nothing may be drawn.
        PAINTSTRUCT ps{};
        BeginPaint(Handle(), &ps);
        EndPaint(Handle(), &ps);
      } else if (Enabled()) {
        TEdit::WndProc(m);
      } else {
        PaintDisabledClient(reinterpret_cast<HDC>(m.WParam), true);
      }
      return;
    case WM_ERASEBKGND:
    case CN_DRAWITEM:
      if (AnimationInProgress) {
        m.Result = 1;
        return;
      }
      d->HoldWhilePreparing();
      if (d->HeldBack() || !Enabled()) {
        // A result of 1 tells the system that the background is done. A disabled edit is covered
        // by its cache in WM_PAINT, and erasing it first would flicker.
        m.Result = 1;
        return;
      }
      TEdit::WndProc(m);
      return;
    case WM_NCPAINT:
      // TEdit does not see this message, or the system's frame would be drawn over the skin's.
      PaintFrame();
      m.Result = 0;
      return;
    case WM_PRINT:
      PrintTo(m);
      AfterDefault(m);
      return;
    case CM_COLORCHANGED:
      if (d->CustomColor()) d->BgDirty = true;
      break;
    default:
      break;
  }

  // When the shared handler has dealt with the message, neither the default nor the follow-up
  // below runs.
  if (CommonWndProc(m, d)) return;
  TEdit::WndProc(m);
  switch (m.Msg) {
    case WM_SIZE:
      if (HandleAllocated()) SendMessageA(Handle(), WM_NCPAINT, 0, 0);
      break;
    case WM_KILLFOCUS:
    case CM_EXIT:
      // The active look is dropped here and the cache marked dirty. Repaint serves the client and
      // WM_NCPAINT the frame, so both are needed.
      d->Focused = false;
      d->MouseAbove = false;
      d->BgDirty = true;
      if (Visible()) {
        Repaint();
        if (HandleAllocated()) SendMessageA(Handle(), WM_NCPAINT, 0, 0);
      }
      break;
    case WM_SETTEXT:
    case WM_SETFONT:
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
      if (!LoadingOrReading() && !AnimationInProgress) {
        d->Invalidate();
        if (HandleAllocated()) SendMessageA(Handle(), WM_NCPAINT, 0, 0);
      }
      break;
    default:
      if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_PARENTPAINTED &&
          d->TakeParentPainted(TacWaitTest::Held, false) == TacParentPainted::Ready) {
        Repaint();
        if (HandleAllocated()) SendMessageA(Handle(), WM_NCPAINT, 0, 0);
      }
      break;
  }
  AfterDefault(m);
}

void TsEdit::AfterDefault(TMessage& m) { BoundLabelFollows(boundLabel_.get(), this, disabledKind_, m); }

}  // namespace qv::skin
