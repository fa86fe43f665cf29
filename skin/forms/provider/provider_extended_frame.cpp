// The part of a skinned form's frame picture that exists only with the layered border
// window: the shadow laid under the frame, or, for a skin that draws the whole outer frame
// with its extended-border image (BORDERMODE 1), that image with the title painted over it.
#include <algorithm>

#include "core/extended_frame.h"
#include "core/shadow_corners.h"
#include "forms/border/border_form.h"
#include "forms/provider/frame_paint.h"
#include "forms/provider/skin_provider.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/skin_effects.h"
#include "gdi/skin_manager.h"

namespace qv::skin {

namespace {
// Without a title border image the top corners come from the form's border image, at most
// this many pixels each way.
constexpr int32_t kFrameCornerLimit = 8;
}  // namespace

bool TsSkinProvider::ExtendedDraw() const {
  TsSkinManager* m = SkinManager();
  return borderForm_ && m && m->Tables().SkinData.FrameBorderMode == 1;
}

void TsSkinProvider::PaintExtendedFrame(const TacFrameLayout& L, bool Extended) {
  TsSkinManager* m = SkinManager();
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!m || !cache || !L.HasBorderWindow) return;
  const TacSkinTables& t = m->Tables();
  const PixelView view = PixelViewOf(cache);
  const int32_t w = view.Width, h = view.Height;
  const TacRect sh = L.ShadowMargins();
  const TacSkinImagePtr shadow = FormActive ? m->ShadowActive() : m->ShadowInactive();
  if (Extended) {
    if (shadow && !shadow->Empty()) {
      // The margins of the skin's extended-border image; the built-in shadow has none of its
      // own and keeps the manager's.
      PixRect mg{sh.Left, sh.Top, sh.Right, sh.Bottom};
      if (const TsMaskData* ex = t.MaskOrNull(t.Cached.ExBorder)) mg = PixRect{ex->WL, ex->WT, ex->WR, ex->WB};
      GdiFlush();
      LayExtendedFrame(view, shadow->View(), mg);
    }
    PaintTitleBar(L);
    PaintCaption(L);
    if (GlowingSwitchedOff) {
      GdiFlush();
      ApplyNoGlowCorrection(view);
    }
    return;
  }
  // The frame's corners where the template has holes: the top ones from the title's border
  // image when the form has a caption and the title section one, else from the form's own
  // (at most 8 x 8 pixels); the bottom ones from the form's own.
  const TsMaskData* own = t.MaskOrNull(skinData_->BorderMaskIndex);
  const int32_t ti = TitleSkinIndex();
  const int32_t titleBorder = t.IsValidSkinIndex(ti) ? m->GetMaskIndex(ti, TitleSkinName(), "BORDERSMASK") : -1;
  const TsMaskData* title = L.CaptionHeight(true) > 0 ? t.MaskOrNull(titleBorder) : nullptr;
  const TsMaskData* top = title ? title : own;
  const PixRect frame{sh.Left, sh.Top, w - sh.Right, h - sh.Bottom};
  const int32_t state = FrameState();
  const int32_t off = t.SkinData.FrameFormOffset;
  GdiFlush();
  PaintExtendedShadow(view, TacRect{sh.Left, sh.Top, w - sh.Right, h - sh.Bottom}, shadow.get(),
                      TacRect{sh.Left + off, sh.Top + off, sh.Right + off, sh.Bottom + off},
                      [&](const PixelView& tpl) {
                        CopyFrameCornersIntoShadow(tpl, frame, t, top, title ? 0 : kFrameCornerLimit, own, state);
                      });
}

}  // namespace qv::skin
