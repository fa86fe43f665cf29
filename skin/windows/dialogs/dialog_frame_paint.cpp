// The dialog frame's painting: the render of border, title, icon, caption buttons and caption
// text into the frame cache, with the shadow around an extended border, and the frame
// copied from the cache onto the window.
#include "windows/dialogs/dialog_wnd.h"

#include <algorithm>

#include "core/bg_source.h"
#include "core/section_paint.h"
#include "core/pixel_blits.h"
#include "forms/border/border_form.h"
#include "forms/frame/frame_copy.h"
#include "forms/frame/frame_shadow.h"
#include "forms/frame/frame_paint_rules.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/nonclient_metrics.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/control_paint/skinned_text.h"
#include "windows/dialogs/dialog_frame_geometry.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

// The measuring call and the drawing calls share these flags, so both lay the text out alike.
// DT_VCENTER needs DT_SINGLELINE, and DT_NOPREFIX shows an ampersand in the caption as it is.
constexpr UINT kCaptionFlags = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;

}  // namespace

// Renders into the cache only and leaves the window to PaintFrame. The early returns for a missing
// skin, an empty size or a missing cache keep BgDirty as it is, so a pending render is tried again
// at the next call.
void TacDialogWnd::PaintAll() {
  TsSkinManager* m = Manager();
  HWND wnd = CtrlHandle;
  if (!m || !SkinData || !wnd || !IsWindow(wnd) || !SkinData->Skinned()) return;
  const TacSkinTables& t = m->Tables();
  const TacFrameLayout l = FrameLayout();
  const int32_t w = l.TitleWidth();
  const int32_t h = l.CacheHeight();
  if (w <= 0 || h <= 0) return;
  // Must come before the BgDirty test: a resized cache has to be rendered even when nobody asked
  // for it.
  if (SkinData->SizeCacheBmp(w, h)) SkinData->BgDirty = true;
  auto& cache = SkinData->CacheBmp;
  if (!cache || cache->Width() == 0) return;
  if (!SkinData->BgDirty) return;

  TBitmap* bmp = cache.get();
  const PixelView view = PixelViewOf(bmp);
  const TacRect sh = l.ShadowMargins();
  // The dialog's own area inside the shadow margins: a cache 300 wide with margins of 10 on both
  // sides gives 10 to 290.
  const RECT r{sh.Left, sh.Top, w - sh.Right, h - sh.Bottom};
  TacBgSource bg;
  bg.FillColor = kHoleColor;
  PaintSkinDataItem(bmp, SkinData, bg, SectionState(t, SkinData->SectionIndex, Active), r, POINT{0, 0}, true);

  const int32_t caption = CaptionHeight(true);
  // Counted from the top of the cache, shadow included: an inner frame of 4, a caption of 26 and a
  // top margin of 10 give 40.
  const int32_t titleBottom = l.InnerFrameExt + caption + sh.Top;
  const int32_t ti = m->GetSkinIndex(kFormTitleSection);
  const TacRect ir = DialogIconRect(l, t.SkinData.FrameBorderMode == 1);
  if (caption > 0) {
    if (t.IsValidSkinIndex(ti))
      PaintSectionItem(t, ti, kFormTitleSection, CacheAsBackground(bmp), SectionState(t, ti, Active),
                       PixRect{sh.Left, sh.Top, w - sh.Right, titleBottom}, PixPoint{sh.Left, sh.Top}, view);
    // The icon, keyed on fuchsia.
    if (IconBmp && IconBmp->Width() > 0) {
      // GDI may still hold batched drawing; it has to land before the pixels are accessed
      // directly.
      GdiFlush();
      CopyBitmapKeyed(bmp, IconBmp, ir.Left, ir.Top, static_cast<TColor>(kHoleColor));
    }
  }
  if (l.HasBorderWindow) {
    const TacSkinImagePtr shadow = Active ? m->ShadowActive() : m->ShadowInactive();
    PaintFrameShadow(view, sh, t, shadow.get(), SkinData->BorderMaskIndex,
                     TitleBorderMask(t, ti, kFormTitleSection), caption > 0,
                     SectionState(t, SkinData->SectionIndex, Active));
  }
  if (caption > 0) {
    // The title strip as it is without buttons, for repainting one button on its own.
    if (!TitleBmp) TitleBmp = new TBitmap();
    if (TitleBmp->PixelFormat() != pf32bit) TitleBmp->SetPixelFormat(pf32bit);
    TitleBmp->SetSize(w, titleBottom);
    // Taken after the icon and the shadow but before PaintButtons and the text, otherwise the
    // strip would carry an old button state under a repainted button.
    CopyPixels(PixelViewOf(TitleBmp), 0, 0, view, 0, 0, w, titleBottom);
    PaintButtons();

    // The caption text between the icon and the buttons.
    int32_t buttonsLeft = w - sh.Right - l.FrameWidthExt;
    // Hidden buttons have no width and are passed over. With shown buttons starting at 260 and 238
    // the result is 238, and the text then ends at 232.
    for (TacCaptionButtonState* b : {&ButtonClose, &ButtonMax, &ButtonMin, &ButtonHelp})
      if (RectWidth(b->Rect) > 0) buttonsLeft = std::min(buttonsLeft, static_cast<int32_t>(b->Rect.Left));
    RECT tr;
    tr.left = ir.Right + 4;
    tr.right = buttonsLeft - 6;
    tr.top = sh.Top + 2;
    tr.bottom = titleBottom;
    const std::string text = GetWndTextA(wnd);
    // A narrow dialog can leave no room between icon and buttons; the text and its plate are then
    // left out.
    if (!text.empty() && tr.right > tr.left && tr.bottom > tr.top) {
      TCanvas* canvas = bmp->Canvas();
      HDC dc = canvas->Handle();
      if (CaptionFont) canvas->Font()->Assign(CaptionFont);
      if (t.IsValidSkinIndex(ti)) {
        const HGDIOBJ old = SelectObject(dc, canvas->Font()->Handle());
        RECT ext = tr;
        DrawTextA(dc, text.c_str(), -1, &ext, kCaptionFlags | DT_CALCRECT);
        SelectObject(dc, old);
        const int32_t th = RectHeight(ext);
        // DT_CALCRECT only measures, so the centring is done by hand: a strip from 12 to 40 and a
        // text 16 high give 18 to 34.
        ext.top = tr.top + (RectHeight(tr) - th) / 2;
        ext.bottom = ext.top + th;
        ext.right = std::min(ext.right, tr.right);
        if (CaptionIndex >= 0 && t.IsValidSkinIndex(CaptionIndex)) {
          RECT plate = ext;
          InflateRect(&plate, 4, 2);
          PaintSectionItem(t, CaptionIndex, kCaptionSection, CacheAsBackground(bmp),
                           SectionState(t, CaptionIndex, Active), ToPixRect(plate), PixPoint{plate.left, plate.top},
                           view);
        }
      }
      // Without a valid caption section the text takes the title section's look; with neither, no
      // text is drawn.
      const int32_t textSection = CaptionIndex >= 0 && t.IsValidSkinIndex(CaptionIndex) ? CaptionIndex : ti;
      if (t.IsValidSkinIndex(textSection)) {
        const TsGenState& st = SectionTextState(t.Sections()[static_cast<size_t>(textSection)], Active);
        if (st.GlowSize > 0)
          DrawGlowingText(bmp, text.c_str(), tr, kCaptionFlags, 15, st.GlowSize, st.GlowColor, captionGlow_);
      }
      // Plate and glow are already in the cache at this point, so the letters come out on top of
      // them.
      if (BorderForm) {
        DrawSkinTextContour(bmp, text.c_str(), true, tr, kCaptionFlags, textSection, Active, m);
      } else {
        SetBkMode(dc, TRANSPARENT);
        WriteSectionText(canvas, text.c_str(), true, tr, kCaptionFlags, textSection, Active ? 1 : 0, m);
      }
      GdiFlush();
    }
  }
  // Reached only after a full render; later calls reuse the cache until something sets BgDirty
  // again.
  SkinData->BgDirty = false;
}

void TacDialogWnd::PaintFrame() {
  HWND wnd = CtrlHandle;
  if (!wnd || !SkinData) return;
  if (Provider) Provider->AdaptChildren(wnd);
  // The flag is cleared before SetRegion, so a request raised while the region is being set
  // survives for the next paint.
  if (RegionDirty && (BorderKind != kDialogPopup || IsSizable(wnd) || IsIconic(wnd))) {
    RegionDirty = false;
    SetRegion(false);
  }
  PaintAll();
  TBitmap* cache = SkinData->CacheBmp.get();
  // With a border window nothing is copied here.
  if (!BorderForm && cache && cache->Width() > 0) {
    if (HDC dc = GetWindowDC(wnd)) {
      // The frame around the client area as the window has it now.
      CopyFrameStrips(dc, cache->Canvas()->Handle(),
                      FrameStrips(WindowRectWidth(wnd), WindowRectHeight(wnd), ToPixRect(ClientRectInWindow(wnd))));
      ReleaseDC(wnd, dc);
    }
    // Drawn after the strips, which would otherwise cover the bars. Both bar objects must exist,
    // but one shown is enough.
    if (HorzBar && VertBar && (HorzBar->Shown || VertBar->Shown)) PaintBars();
  }
  SkinData->ReleaseHold();
}

}  // namespace qv::skin
