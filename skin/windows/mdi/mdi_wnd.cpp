/*
 * Skins the client window of an MDI parent. TsMDIForm puts a TacMDIWnd on that window while the
 * provider is skinned, and takes it off before making another or when it is destroyed itself. The
 * adapter keeps two sources apart: its own skin data, and the provider's, whose frame cache
 * supplies the background and edge. Its window procedure paints from that cache, moves the
 * children when a thumb is dropped, and passes on to the base class the messages it does not
 * finish itself.
 */
#include "windows/mdi/mdi_wnd.h"

#include <algorithm>

#include "classes/publish.h"
#include "forms/provider/mdi/provider_mdi.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "core/skin_section_names.h"

namespace qv::skin {

bool MDIClientBackground = true;
bool MDIClientEdge = true;

namespace {

// Width in pixels of the client's sunken edge, and so the distance from the window's corner to its
// client area when WS_EX_CLIENTEDGE is set.
constexpr int32_t kEdge = 2;
constexpr UINT kMsgStyleProbe = 0x3F;

}  // namespace

// ---------------------------------------------------------------- TsMDIForm

QV_BEGIN_CLASS(TsMDIForm, TPersistent)
QV_END_CLASS

TsMDIForm::TsMDIForm(IacMDIClientOwner* Provider) : Provider(Provider) {
  // Without a provider or an owner form, Form stays null and ConnectToClient does nothing.
  if (Provider && Provider->OwnerForm()) {
    Form = Provider->OwnerForm();
    Form->HandleNeeded();
  }
}

TsMDIForm::~TsMDIForm() { FreeAdapter(); }

// Does nothing once an adapter exists, so it may be called repeatedly. UpdateAdapter, in contrast,
// replaces the adapter each time.
void TsMDIForm::ConnectToClient() {
  if (!Form || Form->Designing() || ClientAdapter) return;
  UpdateAdapter();
}

void TsMDIForm::UpdateAdapter() {
  // The old adapter goes first, whatever follows: when the provider is no longer skinned, the
  // early returns below leave the client window without one.
  FreeAdapter();
  if (!Provider || !Provider->SkinData() || !Provider->SkinData()->Skinned(false)) return;
  HWND client = Form && Form->FormStyle() == fsMDIForm ? MDIClientOf(Form) : nullptr;
  if (!client) return;
  // Null is passed as skin data because the provider's data must not become the adapter's own; it
  // goes into ProviderData below. Until that is set, WndProc hands messages to the base class.
  auto* a = Create<TacMDIWnd>(client, nullptr, Provider->SkinManager(), std::string(kCheckBoxSection), true);
  a->Form = Form;
  a->ProviderData = Provider->SkinData();
  a->Provider = Provider;
  ClientAdapter = a;
}

void TsMDIForm::FreeAdapter() {
  if (!ClientAdapter) return;
  // The adapter frees the skin data it made for itself: freeing it here as well would free
  // it twice.
  TacMainWnd* a = ClientAdapter;
  // Cleared before the window is given back, so that code running during the release no longer
  // finds the adapter here.
  ClientAdapter = nullptr;
  UnsubclassWnd(a->CtrlHandle, true, false, a);
}

void TsMDIForm::RefreshFrame() {
  if (Provider) Provider->RefreshMenuLine();
}

// ---------------------------------------------------------------- TacMDIWnd

TacMDIWnd::~TacMDIWnd() {
  ProviderData = nullptr;
  Provider = nullptr;
}

// Measures the whole window, edge and scroll bars included, and moves it to the origin. These are
// the coordinates of a window DC.
RECT TacMDIWnd::MDIClientRect() const {
  RECT r{};
  GetWindowRect(CtrlHandle, &r);
  OffsetRect(&r, -r.left, -r.top);
  return r;
}

RECT TacMDIWnd::MDIClientCacheRect() const { return Provider ? Provider->MDIClientCacheRect() : RECT{}; }

// True when the background has to come from the frame cache; otherwise one solid colour is enough
// and the cache is not needed.
bool TacMDIWnd::SkinnedBackground() const {
  TsSkinManager* m = Provider ? Provider->SkinManager() : nullptr;
  return (ProviderData && ProviderData->ComplexBackground()) || (m && m->GetSkinIndex(kMdiAreaSection) >= 0);
}

void TacMDIWnd::PaintClientBg(HDC DC, bool WholeWindow) {
  if (!Provider || !ProviderData || Provider->FrameWaitsForAnimation()) return;
  const RECT r = MDIClientCacheRect();
  const RECT d = MDIClientRect();
  if (!SkinnedBackground()) {
    PaintSolidRect(DC, d, Provider->BackgroundColor());
    return;
  }
  // A missing or outdated cache is painted now, so the copy below does not show an old frame. The
  // pointer is read only afterwards, as painting may make the bitmap.
  if (!ProviderData->CacheBmp || ProviderData->BgDirty) Provider->PaintAll();
  TBitmap* cache = ProviderData->CacheBmp.get();
  if (!cache || cache->Empty()) return;
  // A DC for erasing starts at the client area, inside the edge, so the source is shifted by the
  // edge. With the cache rectangle at (8, 50) and a sunken edge, copying starts at (10, 52). For
  // the whole window the DC starts at the window's corner and nothing is shifted.
  const int32_t e = WholeWindow ? 0 : ((GetWindowLongW(CtrlHandle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ? kEdge : 0);
  BitBlt(DC, d.left, d.top, RectWidth(r), RectHeight(r), cache->Canvas()->Handle(), r.left + e, r.top + e,
         SRCCOPY);
}

void TacMDIWnd::PaintClientEdge(HDC DC) {
  if (!Provider || !ProviderData || !ProviderData->CacheBmp) return;
  const RECT r = MDIClientCacheRect();
  const int32_t w = RectWidth(r), h = RectHeight(r);
  if (SkinnedBackground()) {
    CopyBorderStrips(DC, 0, 0, w, h, ProviderData->CacheBmp->Canvas()->Handle(), r.left, r.top, kEdge);
  } else {
    // Without the sunken edge the frame has width 0.
    const int32_t b = (GetWindowLongW(CtrlHandle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ? kEdge : 0;
    PaintSolidFrame(DC, RECT{0, 0, w, h}, b, b, b, b, Provider->BackgroundColor());
  }
}

bool TacMDIWnd::PaintingAllowed() const {
  return ProviderData && ProviderData->Skinned(false) && MDIClientBackground && MDIClientEdge;
}

bool TacMDIWnd::MaximizedChildExists() const {
  TCustomForm* child = Form ? Form->ActiveMDIChild() : nullptr;
  return child && child->WindowState() == wsMaximized;
}

void TacMDIWnd::WndProc(TMessage& m) {
  if (m.Msg == SM_ALPHACMD) {
    switch (AlphaSubCommand(m)) {
      case AC_CHILDWILLPAINT:
        if (Form) SendAlphaCmdToControl(Form, AC_CHILDWILLPAINT, 0);
        return;
      case AC_BEFORESCROLL: {
        // The client moves its children itself when the thumb is released.
        const WORD code = LOWORD(m.LParam);
        m.Result = (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) ? 1 : 0;
        return;
      }
      case AC_AFTERSCROLL:
        UpdateScrollInfo(true);
        return;
      default:
        TacBaseWnd::WndProc(m);
        return;
    }
  }
  // Before UpdateAdapter has set ProviderData, and after the release, only the base class's
  // handling applies.
  if (!ProviderData || Released) {
    TacBaseWnd::WndProc(m);
    return;
  }
  switch (m.Msg) {
    case WM_NCPAINT:
      if (PaintingAllowed()) {
        // Under a maximized child or during an animation nothing is drawn, yet the message still
        // ends here, so the standard frame does not appear either.
        if (!MaximizedChildExists() && !AnimationInProgress) {
          if (HDC dc = GetWindowDC(CtrlHandle)) {
            PaintClientEdge(dc);
            PaintBars(dc);
            ReleaseDC(CtrlHandle, dc);
          }
        }
        m.Result = 1;
        return;
      }
      break;
    case WM_PAINT:
      // Windows keeps sending WM_PAINT while an update region is left, so the message cannot
      // simply be dropped during an animation.
      if (AnimationInProgress) {
        ValidateUnpainted(CtrlHandle);
        return;
      }
      break;
    case WM_ERASEBKGND:
      if (PaintingAllowed() && m.WParam) {
        if (!AnimationInProgress && !MaximizedChildExists()) {
          HDC dc = reinterpret_cast<HDC>(m.WParam);
          const int saved = SaveDC(dc);
          PaintClientBg(dc, false);
          RestoreDC(dc, saved);
        }
        // Reports the background as erased even if nothing was painted, so Windows does not fill
        // it with the class brush.
        m.Result = 1;
        return;
      }
      break;
    case WM_WINDOWPOSCHANGING:
      // The cached background belongs to the old position or size, so the parent's cache is marked
      // for repainting.
      if (TsSkinProvider* parent = MDIParentProvider(); parent && parent->SkinData()) parent->SkinData()->BgDirty = true;
      break;
    case WM_STYLECHANGED:
      CallPrev(m);
      return;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      const WORD code = LOWORD(m.WParam);
      // The children stay where they are during the drag and move once, when the thumb is dropped.
      if (code == SB_THUMBTRACK) return;
      if (code == SB_THUMBPOSITION) {
        // The children move from the bar's position to where the thumb was dropped: the
        // skinned bar's drag keeps its full drop position, other senders give 16 bits. The
        // client's bar counts in pixels.
        const int bar = m.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT;
        SCROLLINFO si{sizeof(si), SIF_ALL};
        GetScrollInfo(CtrlHandle, bar, &si);
        // The high word is read as signed because the client's range can start below zero: 0xFFCE
        // means -50.
        const int64_t dropped =
            ScrollTracking ? ScrollOperation().LastTrackPos : static_cast<int64_t>(static_cast<short>(HIWORD(m.WParam)));
        const int64_t target = std::clamp<int64_t>(dropped, si.nMin, MaxScrollPos(si));
        // ScrollWindow moves the content against the scroll direction: from position 100 to 160
        // the delta is -60, and the children go 60 pixels left or up.
        const int32_t delta = static_cast<int32_t>(si.nPos - target);
        if (delta == 0) return;
        // Only the position is written back; range and page stay as they were read.
        si.fMask = SIF_POS;
        si.nPos = static_cast<int>(target);
        SetScrollInfo(CtrlHandle, bar, &si, FALSE);
        if (m.Msg == WM_HSCROLL)
          ScrollWindow(CtrlHandle, delta, 0, nullptr, nullptr);
        else
          ScrollWindow(CtrlHandle, 0, delta, nullptr, nullptr);
        return;
      }
      // The end of a thumb drag carries the drop position in its high word; the system's
      // client reads the whole WParam as the code and would scroll the children back.
      if (code == SB_ENDSCROLL) m.WParam = SB_ENDSCROLL;
      break;
    }
    case WM_MDICASCADE:
    case WM_MDITILE: {
      // The client arranges the children first, so the frame and menu updates below see the final
      // layout.
      CallPrev(m);
      if (!Provider) return;
      Provider->MenuBandChanged(false);
      if (Form && Form->FormStyle() == fsMDIForm)
        if (TCustomForm* child = Form->ActiveMDIChild(); child && child->HandleAllocated()) {
          HWND cw = child->Handle();
          // Takes the system menu, and with it the caption buttons, off the active child's own
          // title bar.
          SetWindowLongW(cw, GWL_STYLE, GetWindowLongW(cw, GWL_STYLE) & ~WS_SYSMENU);
        }
      if (Provider->MDIForm()) Provider->MDIForm()->RefreshFrame();
      InvalidateRect(CtrlHandle, nullptr, TRUE);
      RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
      Provider->SyncSystemMenu(false);
      return;
    }
    case WM_MDISETMENU:
      // The new menu has to be in place before the parent works out its menu band again.
      CallPrev(m);
      if (TsSkinProvider* parent = MDIParentProvider(); parent && parent->SkinData()) parent->Painting().MenuBandChanged(true);
      return;
    case WM_PRINT:
      if (PaintingAllowed() && m.WParam) {
        m.Result = 0;
        if (Provider && (Provider->HasBorderWindow() || MaximizedChildExists())) return;
        HDC dc = reinterpret_cast<HDC>(m.WParam);
        const int saved = SaveDC(dc);
        // A print DC covers the window from its corner, hence the unshifted copy. The bars come
        // second because the background also covers their area.
        PaintClientBg(dc, true);
        PaintBars(dc);
        RestoreDC(dc, saved);
        return;
      }
      break;
    default:
      break;
  }
  // The base class gets the message by reference and could change it, so its number is kept for
  // the tests below.
  const UINT msg = m.Msg;
  TacBaseWnd::WndProc(m);
  if (Released) return;
  if (msg == kMsgStyleProbe || msg == WM_PARENTNOTIFY) {
    // Child windows coming or going can make the client show or hide its bars, so the skinned bars
    // take their visibility from the style once the message has been handled.
    const LONG style = GetWindowLongW(CtrlHandle, GWL_STYLE);
    if (VertBar) VertBar->Shown = (style & WS_VSCROLL) ? 1 : 0;
    if (HorzBar) HorzBar->Shown = (style & WS_HSCROLL) ? 1 : 0;
    UpdateScrollInfo(true);
  } else if (msg == WM_MDIREFRESHMENU) {
    if (Provider) Provider->RepaintNonClient();
  }
}

}  // namespace qv::skin
