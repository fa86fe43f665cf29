// The skin provider's client area: its background copied from the frame cache (or a plain
// colour), the size grip over a plain client, the windowless children, the form's OnPaint
// over it, WM_ERASEBKGND, WM_PAINT and the print of the whole form.
#include <algorithm>

#include "core/bitmap32.h"
#include "core/pixel_blits.h"
#include "core/skin_image_paint.h"
#include "core/skin_loader.h"
#include "gdi/layered/layered_windows.h"
#include "forms/frame/frame_paint_rules.h"
#include "forms/provider/caption/caption_buttons_shown.h"
#include "forms/provider/skin_provider.h"

#include "gdi/messages/alpha_message.h"
#include "gdi/messages/adapter_seams.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/nonclient_metrics.h"
#include "rtl/flag_scope.h"
#include "rtl/os_version.h"

namespace qv::skin {

void TsSkinProvider::PaintClientBackground(HDC DC, bool WithChildren, bool WithGraphicControls) {
  if (!ownerForm_ || !ownerForm_->HandleAllocated()) return;
  RECT client{};
  GetClientRect(ownerForm_->Handle(), &client);
  if (!(skinData_->SkinState & kStatePlainColor)) {
    const bool changed = skinData_->BgDirty || ClientBgDirty;
    if (!skinData_->PaintUrgent) PaintAll();
    if (ownerForm_->FormStyle() != fsMDIForm && skinData_->CacheBmp) {
      const TacFrameLayout l = FrameLayout();
      CopyCacheExcludingControls(ownerForm_, skinData_.get(), POINT{l.ClientOffsetX(), l.ClientOffsetY()}, client, DC,
                                 changed, 0, 0);
      if (WithGraphicControls) PaintGraphicControls(DC, ownerForm_, POINT{0, 0}, true, &graphicsScratch_);
    }
    if (WithChildren) {
      // The children that show the form through hear of the new picture: the direct ones,
      // and through the adapter the adapted windows further down.
      SendParentPainted(ownerForm_);
      TMessage painted{SM_ALPHACMD, AlphaWParam(AC_PARENTPAINTED), 0, 0};
      NotifyAdapter(painted);
    }
  } else if (ownerForm_->FormStyle() != fsMDIForm) {
    PaintSolidRect(DC, client, BackgroundColor());
  }
  ClientBgDirty = false;
}

void TsSkinProvider::PaintClient(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  PAINTSTRUCT ps{};
  if (AnimPending || (AnimationInProgress && Message.WParam == 0) || FormDestroying()) {
    BeginPaint(wnd, &ps);
    EndPaint(wnd, &ps);
    return;
  }
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  bool began = false;
  if (!dc) {
    dc = BeginPaint(wnd, &ps);
    began = true;
  }
  // The paint ends also when the form's OnPaint raises.
  ScopeExit end([&] {
    if (began) EndPaint(wnd, &ps);
  });
  skinData_->ReleaseHold();
  const int saved = SaveDC(dc);
  PaintClientBackground(dc, true);
  RestoreDC(dc, saved);
  if (!ShowPending) RunOnPaint(dc);
}

void TsSkinProvider::RunOnPaint(HDC DC) {
  // The form's handler draws on the form's canvas, which holds the paint DC meanwhile.
  if (!ownerForm_->OnPaint) return;
  // The DC is given back as it was also when the handler raises.
  const int saved = SaveDC(DC);
  ScopeExit restore([DC, saved] { RestoreDC(DC, saved); });
  TCanvasDCLease lease(ownerForm_->Canvas(), DC);
  ownerForm_->OnPaint(ownerForm_);
}

void TsSkinProvider::PaintClientOnErase(HDC DC) {
  if (!ownerForm_ || !ownerForm_->HandleAllocated()) return;
  HWND wnd = ownerForm_->Handle();
  const bool own = DC && DC == skinData_->PrintingDC;
  HDC dc = own ? DC : GetDC(wnd);
  if (!dc) return;
  skinData_->ReleaseHold();
  if (!AnimPending && !FormDestroying() && !HiddenBehindMaximizedChild()) PaintClientArea(dc, true);
  if (!own) ReleaseDC(wnd, dc);
}

bool TsSkinProvider::WmEraseBkgnd(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  const bool showing = FormShowing(wnd);
  if (!showing) return false;
  if (skinData_->HeldBack()) {
    Message.Result = 0;
    return true;
  }
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  const bool paintCopy = (ownerForm_->ControlState() & csPaintCopy) || Message.WParam == static_cast<WPARAM>(Message.LParam);
  if (paintCopy && dc && !skinData_->BgDirty) {
    RECT client{};
    GetClientRect(wnd, &client);
    if (skinData_->ComplexBackground() && skinData_->CacheBmp) {
      const TacFrameLayout l = FrameLayout();
      BitBlt(dc, 0, 0, client.right, client.bottom, skinData_->CacheBmp->Canvas()->Handle(), l.ClientOffsetX(),
             l.ClientOffsetY(), SRCCOPY);
    } else {
      PaintSolidRect(dc, client, skinData_->GetBgColor(0, wnd));
    }
  } else if (!skinData_->ComplexBackground() || MDIErasesPlain()) {
    MDIEraseShrinksCache();
    PaintClientOnErase(dc);
    MDIErased();
  } else if (dc && !skinData_->HeldBack()) {
    // A complex background is painted by WM_PAINT; the children that show it through
    // hear of it now when the whole area is erased.
    RECT clip{};
    const int kind = GetClipBox(dc, &clip);
    if (kind == SIMPLEREGION || kind == NULLREGION) SendParentPainted(ownerForm_);
  }
  Message.Result = 1;
  return true;
}

bool TsSkinProvider::WmPaint(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  const bool showing = FormShowing(wnd);
  if (ownerForm_->ControlState() & csPaintCopy) return false;
  if (borderForm_ && !ShowPending && showing && (!borderForm_->Handle() || !IsWindowVisible(borderForm_->Handle()))) {
    // The frame lies in the border window: one taken away (by an animation) or hidden
    // comes back with the form's paint.
    if (!borderForm_->BorderWnd) borderForm_->CreateLayeredForm();
    borderForm_->UpdateBorderWindow(true, 255);
  }
  if (!showing) return false;
  if (skinData_->ComplexBackground()) {
    PaintClient(Message);
    MDIPaintGraphicControls(reinterpret_cast<HDC>(Message.WParam));
  } else {
    PAINTSTRUCT ps{};
    if (skinData_->BgDirty) InvalidateRect(wnd, nullptr, FALSE);
    HDC dc = BeginPaint(wnd, &ps);
    ScopeExit end([&] { EndPaint(wnd, &ps); });
    PaintClientArea(dc, true);
    if (!ShowPending) RunOnPaint(dc);
  }
  Message.Result = 0;
  return true;
}

bool TsSkinProvider::WmPrint(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (!dc || Loading() || (ownerForm_->FormState() & fsCreating) || FormDestroying()) return false;
  EnsureMenuLineMeasured();
  skinData_->ReleaseHold();
  RECT c = ClientRectInWindow(wnd);
  if (borderForm_) {
    // The whole frame picture as the border window shows it, shadow included; the
    // client lies at its place in that picture.
    if (skinData_->BgDirty || !skinData_->CacheBmp) PaintAll();
    if (TBitmap* cache = skinData_->CacheBmp.get()) {
      BitBlt(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
      const TacFrameLayout l = FrameLayout();
      OffsetRect(&c, l.ClientOffsetX() - c.left, l.ClientOffsetY() - c.top);
    }
  } else if (drawNonClientArea_) {
    if (PaintsEdgeStripsOnly())
      PaintEdgeStrips(dc);
    else
      PaintFrameToDC(dc);
  }
  const int saved = SaveDC(dc);
  ScopeExit restore([dc, saved] { RestoreDC(dc, saved); });
  POINT org{};
  GetWindowOrgEx(dc, &org);
  SetWindowOrgEx(dc, org.x - c.left, org.y - c.top, nullptr);
  IntersectClipRect(dc, 0, 0, RectWidth(c), RectHeight(c));
  PaintClientArea(dc, false);
  MDIPrintClient(dc);
  RunOnPaint(dc);
  Message.Result = 0;
  return true;
}

COLORREF TsSkinProvider::BackgroundColor() const {
  if (Skinned() && !skinData_->CustomColor()) {
    if (const TsGeneralData* s = skinData_->Section())
      return ColorToRGB(FormActive && s->States > 1 ? s->Props[1].Color : s->Props[0].Color);
  }
  return ownerForm_ ? ColorToRGB(ownerForm_->Color()) : 0;
}

// ---------------------------------------------------------------- the grip and the windowless children

bool TsSkinProvider::GripVisible() const {
  if (gripMode_ != gmRightBottom || !ownerForm_ || !ownerForm_->HandleAllocated()) return false;
  HWND wnd = ownerForm_->Handle();
  return !IsZoomed(wnd) && IsSizable(wnd);
}

void TsSkinProvider::PaintGripToDC(HDC DC) {
  TsSkinManager* m = SkinManager();
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!DC || !m || !cache || cache->Width() <= 0 || !ownerForm_->HandleAllocated()) return;
  const TacSkinTables& t = m->Tables();
  const TsMaskData* img = t.MaskOrNull(t.Cached.Grip);
  if (!img) return;
  const int32_t gw = MaskFrameWidth(*img), gh = MaskFrameHeight(*img);
  if (gw <= 0 || gh <= 0) return;
  const TacFrameLayout l = FrameLayout();
  const POINT grip = l.GripPosition(gw, gh);
  const int32_t px = grip.x, py = grip.y;
  std::unique_ptr<TBitmap> tmp = NewBitmap32(gw, gh);
  if (!tmp || tmp->Width() == 0) return;
  const PixelView tv = PixelViewOf(tmp.get());
  GdiFlush();
  // What lies behind the grip, as the form answers its children: a picture gives its
  // pixels; a colour fills the client part, the frame's right and bottom strips under the
  // grip keep the picture's pixels.
  TacBgRequest request{};
  SendAlphaCmd(ownerForm_->Handle(), AC_GETBGINFO, reinterpret_cast<LPARAM>(&request));
  CopyPixels(tv, 0, 0, PixelViewOf(cache), px, py, gw, gh);
  const int32_t cx = l.ClientOffsetX(), cy = l.ClientOffsetY();
  if (request.Kind != bgkBitmap) {
    const COLORREF colour = ColorToRGB(static_cast<TColor>(request.Color));
    const PixRect client{std::max(cx - px, 0), std::max(cy - py, 0), std::min(cx + l.ClientWidth - px, gw),
                         std::min(cy + l.ClientHeight - py, gh)};
    if (client.Right > client.Left && client.Bottom > client.Top) FillBitmapRect32(tv, client, colour);
  }
  PaintSkinImageAt(tv, PixPoint{0, 0}, 0, 1, t, *img, CacheAsBackground(tmp.get()));
  GdiFlush();
  BitBlt(DC, px - cx, py - cy, gw, gh, tmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsSkinProvider::PaintClientArea(HDC DC, bool WithChildren) {
  if (!DC || !ownerForm_ || !ownerForm_->HandleAllocated()) return;
  const int saved = SaveDC(DC);
  // The windowless children are painted last, each over what lies behind it.
  for (int i = 0; i < ownerForm_->ControlCount(); ++i) {
    TControl* c = ownerForm_->Controls(i);
    if (dynamic_cast<TWinControl*>(c) || !IsGraphicChildToPaint(c, DC)) continue;
    const RECT b = c->BoundsRect();
    ExcludeClipRect(DC, b.left, b.top, b.right, b.bottom);
  }
  PaintClientBackground(DC, WithChildren, false);
  // The frame picture holds the grip of a complex background; a plain one is filled here.
  if ((skinData_->SkinState & kStatePlainColor) && GripVisible()) PaintGripToDC(DC);
  RestoreDC(DC, saved);
  PaintGraphicControls(DC, ownerForm_, POINT{0, 0}, true, &graphicsScratch_);
}

}  // namespace qv::skin
