// The skin provider's frame on the window: WM_NCPAINT from the message to the copy of the
// frame cache (the steps are listed below, each with the file that holds it), the frame
// painted again outside WM_NCPAINT and one caption button repainted in its new state.
#include <algorithm>

#include "core/pixel_blits.h"
#include "core/skin_image_paint.h"
#include "core/skin_loader.h"
#include "gdi/layered/layered_windows.h"
#include "forms/frame/caption_button_paint.h"
#include "forms/frame/frame_copy.h"
#include "forms/frame/frame_paint_rules.h"
#include "forms/provider/effects/form_effect_calls.h"
#include "forms/provider/caption/caption_buttons_shown.h"
#include "forms/provider/mdi/provider_mdi.h"
#include "forms/provider/skin_provider.h"

#include "gdi/messages/alpha_message.h"
#include "gdi/messages/adapter_seams.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "rtl/flag_scope.h"
#include "core/skin_section_names.h"

namespace qv::skin {

// ---------------------------------------------------------------- WM_NCPAINT
// The way of WM_NCPAINT, one named step a call:
//   WmNcPaint               whether the frame is painted now at all (this file): the frame
//                           left to the system (LeavesFrameToSystem), the window going away
//                           (FrameGoingAway), the frame waiting (FramePaintWaits); the lazy
//                           set-up (SetupSkin, EnsureAdapter, SyncBorderWindowToSkin)
//   PaintNonClient          the driver (this file):
//     EnsureMenuLineMeasured  the menu line measured once under the skin (provider_menu_line.cpp)
//     ApplyRegionBeforePaint  the window region after a size or skin change (provider_region.cpp)
//     PaintFrameToDC          the cache's frame parts copied to the window (this file), after
//       PaintAll              the render of a stale cache (frame_cache_render.cpp): the layout
//                             (FrameLayout, provider_geometry.cpp), the background, the title,
//                             the menu line (PaintMenuLine, provider_menu_line.cpp), the caption,
//                             with a border window the shadow or the skin's outer frame
//                             (PaintExtendedFrame, provider_extended_frame.cpp), the caption
//                             buttons (laid out by LayoutCaptionButtons, provider_geometry.cpp
//                             and caption_button_place.cpp) and the MDI buttons

bool TsSkinProvider::FormShowing(HWND Wnd) const { return ownerForm_->Showing() && IsWindowVisible(Wnd); }

bool TsSkinProvider::LeavesFrameToSystem() const {
  // The form asked for the system's frame; an MDI child's frame is the system's while an
  // animation runs (the animation's picture stands over it).
  return !drawNonClientArea_ || (AnimationInProgress && ownerForm_->FormStyle() == fsMDIChild);
}

bool TsSkinProvider::FrameGoingAway() const {
  // The window or the form is on its way out: nothing of the frame is painted again.
  return (ownerForm_->ControlState() & csDestroyingHandle) || FormDestroying();
}

bool TsSkinProvider::FramePaintWaits(HWND Wnd, bool Showing) const {
  // An update holds the frame back: its end paints the frame.
  if (skinData_->HeldBack()) return true;
  // A menu change inside an update is replayed when the update ends, the frame with it.
  if (skinData_->SkinState & kStateMenuPending) return true;
  // An animation covers the form: the frame waits for its end (AnimPending).
  if (AnimPending) return true;
  // A hidden form's frame is painted when it shows.
  if (!Showing) return true;
  // The provider is being read: its properties are not final yet.
  if (Loading()) return true;
  // The skin is not set up for the window yet (a provider made on its own waits for its
  // deferred set-up, DeferredSetUp).
  if (!systemMenuMade_) return true;
  // The main-menu line is measured from the window's menu bar: none attached yet.
  if (HasMainMenuLine() && !GetMenu(Wnd)) return true;
  return false;
}

bool TsSkinProvider::WmNcPaint(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  const bool showing = FormShowing(wnd);
  if (LeavesFrameToSystem()) return false;
  // From here on the message is answered, whether the frame is painted or not.
  Message.Result = 0;
  if (FrameGoingAway()) return true;
  // A window made again after the set-up ran: the skin is set up for it now.
  if (!systemMenuMade_ && !autoSetupPending_ && showing) SetupSkin();
  if (FramePaintWaits(wnd, showing)) return true;
  if (IsIconic(wnd)) skinData_->BgDirty = true;
  if (Skinned()) EnsureAdapter();
  if (!skinData_->CacheBmp) SyncBorderWindowToSkin();
  PaintNonClient();
  return true;
}

void TsSkinProvider::PaintNonClient() {
  if (!drawNonClientArea_ || !ownerForm_ || !ownerForm_->HandleAllocated()) return;
  // A child made beside a maximised one maximises itself at its first paint: until then
  // the MDI frames wait (only they: a mark left set never stops other forms' frames).
  if (ChildCreatedMaximized && (ownerForm_->FormStyle() == fsMDIChild || ownerForm_->FormStyle() == fsMDIForm))
    return;
  // The outline drag does not show under composition: the system's move and size take over.
  if (resizeMode_ == rmBorder && IsDwmCompositionEnabled()) resizeMode_ = rmStandard;
  EnsureMenuLineMeasured();
  bool ends = false;
  ApplyRegionBeforePaint(ends);
  if (ends) return;
  skinData_->ReleaseHold();
  if (!skinData_->CacheBmp || skinData_->CacheBmp->Width() == 0) skinData_->BgDirty = true;
  HWND wnd = ownerForm_->Handle();
  HDC dc = GetWindowDC(wnd);
  if (!dc) return;
  if (borderForm_) {
    // The border window shows the frame; the form's own window shows only what lies
    // between its caption and its client: the menu line and the frame strips beside it.
    if (skinData_->BgDirty) PaintAll();
    const TacFrameLayout l = FrameLayout();
    PaintFrameToDC(dc, l.CaptionHeight(false) + l.FrameWidth - l.ZoomedCaptionOverlap());
  } else if (PaintsEdgeStripsOnly()) {
    PaintEdgeStrips(dc);
  } else {
    PaintFrameToDC(dc);
  }
  ReleaseDC(wnd, dc);
  InRegionUpdate = false;
}

void TsSkinProvider::PaintFrameToDC(HDC DC, int32_t FromY) {
  if (!ownerForm_ || !ownerForm_->HandleAllocated()) return;
  if (skinData_->BgDirty || !skinData_->ComplexBackground()) {
    TBitmap* cache = skinData_->CacheBmp.get();
    const TacFrameLayout l = FrameLayout();
    if (FrameDirty || !cache || cache->Width() != l.TitleWidth() || cache->Height() != l.WindowHeight || !HasFrame() ||
        IsSingleImageMask(skinData_->BorderMaskIndex, SkinManager()))
      ClientBgDirty = !FramePainted;
    PaintAll();
    skinData_->BgDirty = false;
    skinData_->ReleaseHold();
  }
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!cache || cache->Width() <= 0) return;
  HWND wnd = ownerForm_->Handle();
  RECT w{};
  GetWindowRect(wnd, &w);
  const int32_t width = RectWidth(w), height = RectHeight(w);
  HDC src = cache->Canvas()->Handle();
  const TacFrameLayout l = FrameLayout();
  // The strips come from the frame's geometry, not from the window's client rectangle: a
  // system scroll bar beside the client belongs to the window, not to the frame picture.
  int32_t ox = 0, oy = 0, topBand, side;
  if (l.HasBorderWindow) {
    // The cache also holds the shadow and the wider frame and title around the form's own
    // window; the window shows only what lies inside its system frame.
    const TacRect s = l.ShadowMargins();
    ox = l.FrameExtra + s.Left;
    oy = l.ClientOffsetY() - l.ClientTop;
    topBand = l.ClientTop;
    side = l.OuterBorderWidth(false);
  } else {
    topBand = l.CaptionHeight(true) != 0 ? l.TopAreaHeight() : l.InnerBorderWidth(true);
    // (An unskinned horizontal bar is not taken off the top area: the band never reaches
    // into the client rectangle.)
    if (l.ClientTop >= 0 && !l.Minimized) topBand = std::min(topBand, l.ClientTop);
    side = l.OuterBorderWidth(true);
  }
  // Top band (from FromY on), left strip, right strip, bottom strip.
  CopyFrameStrips(DC, src, FrameStrips(width, height, TacRect{side, topBand, width - side, height - side}, FromY), ox,
                  oy);
}

void TsSkinProvider::RepaintNonClient() {
  MDIRepaintParentFrame();
  FrameDirty = true;
  if (ShowPending || !drawNonClientArea_ || !Skinned() || FormDestroying() || !ownerForm_->HandleAllocated() ||
      (ownerForm_->ControlState() & csDestroyingHandle) || !IsWindowVisible(ownerForm_->Handle()))
    return;
  HWND wnd = ownerForm_->Handle();
  skinData_->BgDirty = true;
  if (borderForm_) {
    // The border window shows the frame.
    DropCaptionCaches();
    borderForm_->UpdateBorderWindow(true, 255);
    return;
  }
  if (!skinData_->CacheBmp) {
    SyncBorderWindowToSkin();
    if (borderForm_) {
      borderForm_->UpdateBorderWindow(true, 255);
      return;
    }
  }
  if (HDC dc = GetWindowDC(wnd)) {
    PaintFrameToDC(dc);
    ReleaseDC(wnd, dc);
  }
}

// ---------------------------------------------------------------- one caption button

void TsSkinProvider::RedrawCaptionButton(int32_t HitCode) {
  TacCaptionButtonState* b = ButtonByCode(HitCode);
  TsTitleButton* titleButton = TitleButtonByCode(HitCode);
  TsSkinManager* m = SkinManager();
  if (!b || !m || !ownerForm_ || !ownerForm_->HandleAllocated() || !Skinned() || !drawNonClientArea_) return;
  if (HitCode >= HTMDICLOSE && HitCode <= HTMDIMINIMIZE) {
    RedrawMDIButton(*b, HitCode);
    return;
  }
  // With glowing or a border window the system and title buttons change through their fade.
  if (HitCode < HTMDICLOSE || HitCode > HTMDIMINIMIZE)
    if (m->Effects()->GetAllowGlowing() || BorderForm()) {
      if (FormEffectCalls().FadeTitleButton)
        FormEffectCalls().FadeTitleButton(*b, b->State, b->State == 2 ? 1 : 10, this, b->State != 0);
      return;
    }
  TBitmap* cache = skinData_->CacheBmp.get();
  TBitmap* strip = TitleButtonsBitmap.get();
  if (!cache || !strip || skinData_->BgDirty) {
    // Nothing to build on yet: the whole frame is rendered with the button's new state.
    RepaintNonClient();
    return;
  }
  const TacSkinTables& t = m->Tables();
  const TacFrameLayout l = FrameLayout();
  // Only a button right of the icon and inside the saved strip is repainted on its own.
  const int32_t stripLeft = cache->Width() - strip->Width() - 1;
  if (RectWidth(b->Rect) <= 0 || b->Rect.Left < l.IconRect().Right || b->Rect.Left < stripLeft) {
    HideGlowWindow(b->GlowIndex);
    return;
  }
  CopyPixels(PixelViewOf(cache), b->Rect.Left, b->Rect.Top, PixelViewOf(strip), b->Rect.Left - stripLeft, b->Rect.Top,
             RectWidth(b->Rect), RectHeight(b->Rect));
  const TacCaptionButtonsShown shown = CaptionButtonsOf(*this);
  int32_t image = b->ImageIndex;
  bool enabled = CaptionButtonEnabled(shown, HitCode);
  if (titleButton) {
    enabled = titleButton->Enabled();
    if (!titleButton->UseSkinData()) image = -1;
  }
  const TacCaptionButtonAsk a = CaptionButtonAskOf(*this, *b, image, b->State, enabled, shown.Zoomed, shown.Iconic);
  PaintCaptionButtonLook(cache, b->Rect, CaptionButtonLook(t, a), t);
  if (titleButton) DrawTitleGlyph(cache, titleButton->Glyph(), b->Rect, b->State == 2 ? 1 : 0);
  if (borderForm_)
    // The button shows through the border window.
    borderForm_->UpdateBorderWindow(true, 255);
  else
    ShowCacheRect(ownerForm_->Handle(), cache, b->Rect);
  // Repainted directly, the button shows no glow (glowing is off or it would fade).
  HideGlowWindow(b->GlowIndex);
}

}  // namespace qv::skin
