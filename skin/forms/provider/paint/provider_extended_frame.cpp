// The part of a skinned form's frame picture that exists only with the layered border
// window: the shadow laid under the frame, or, for a skin that draws the whole outer frame
// with its extended-border image (BORDERMODE 1), that image with the title painted over it.
#include <algorithm>

#include "core/extended_frame.h"
#include "forms/border/border_form.h"
#include "forms/frame/frame_shadow.h"
#include "forms/provider/caption/caption_buttons_shown.h"
#include "forms/provider/skin_provider.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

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
  const int32_t titleBorder = TitleBorderMask(t, TitleSkinIndex(), TitleSkinName());
  PaintFrameShadow(view, sh, t, shadow.get(), skinData_->BorderMaskIndex, titleBorder, L.CaptionHeight(true) > 0,
                   FrameState());
}

}  // namespace qv::skin
