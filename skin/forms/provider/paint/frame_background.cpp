// The background of a skinned form's frame: the form section in the frame picture (over the
// picture of the control a form is placed in), the plain-colour frame of a form whose
// section is a plain colour, and the edge strips of a sizable form without frame, copied
// from the picture one by one. The client area is painted in provider_client_paint.cpp.
#include <algorithm>

#include "core/bitmap32.h"
#include "core/section_paint.h"
#include "core/pixel_blits.h"
#include "core/skin_image_paint.h"
#include "forms/frame/frame_paint_rules.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/messages/control_tree.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "core/skin_section_names.h"

namespace qv::skin {

void TsSkinProvider::PaintFrameBackground(const TacFrameLayout& L, int32_t W, int32_t H) {
  TsSkinManager* m = SkinManager();
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!m || !cache || !m->Tables().IsValidSkinIndex(skinData_->SectionIndex)) return;
  const TacSkinTables& t = m->Tables();
  const PixelView view = PixelViewOf(cache);
  const TacRect s = L.ShadowMargins();
  const PixRect r{s.Left, s.Top, W - s.Right, H - s.Bottom};
  const int32_t state = FrameState();
  // The border window draws the frame itself from the skin's extended border image.
  const bool extendedDraw = L.HasBorderWindow && ExtendedDraw();
  // What lies behind the form: the picture of the control it is placed in, at the form's
  // place there; nothing behind a form of its own.
  TWinControl* parent = ownerForm_->Parent();
  TacBgSource bg;
  bg.FillColor = kHoleColor;
  if (parent) {
    TacBgRequest request{};
    QueryParentBackground(request, parent, false);
    BgRequestToSource(request, bg);
  }
  const POINT at = parent ? POINT{ownerForm_->Left(), ownerForm_->Top()} : POINT{0, 0};

  if (skinData_->SkinState & kStatePlainColor) {
    // A plain section: the client is filled with the colour when it is painted, so the
    // picture needs the colour only where the frame shows it, and the border around it.
    const COLORREF colour = BackgroundColor();
    const int32_t border = L.OuterBorderWidth(true);
    bool withBorder = true;
    if (L.HasBorderWindow) {
      FillBitmapRect32(view, r, colour);
      withBorder = !extendedDraw;
    } else {
      const int32_t band = L.CaptionHeight(true) + border + L.MenuRows * L.MenuHeight + 1;
      FillBitmapRect32(view, PixRect{0, 0, view.Width, std::min(band, view.Height)}, colour);
    }
    if (withBorder) {
      const uint32_t edge = static_cast<uint32_t>(skinData_->GetBgColor(state, nullptr));
      const TsGeneralData* section = skinData_->Section();
      PixRect inside{};
      if (!PaintSkinBorderToCache(view, r, border, t, skinData_->BorderMaskIndex, section ? section->States : 1, state,
                                  edge, bg.Moved(at.x - r.Left, at.y - r.Top), inside) &&
          border > 0)
        FillBitmapFrame32(view, r, border, border, border, border, edge);
    }
    return;
  }
  if (L.HasFrame || (parent && !extendedDraw)) {
    PaintSkinDataItem(cache, skinData_.get(), bg, state, ToRECT(r), at, true);
  } else {
    const TacItemSkin item = ItemSkinOf(*skinData_);
    PaintSectionBackground(t, item.SkinIndex, item.SectionName, bg, state, r, PixPoint{0, 0}, view, item.TextureIndex,
                           item.HotTextureIndex, kHoleColor);
  }
}

// ---------------------------------------------------------------- a sizable form without frame

bool TsSkinProvider::PaintsEdgeStripsOnly() const {
  if (!ownerForm_ || !ownerForm_->HandleAllocated() || HasFrame()) return false;
  HWND wnd = ownerForm_->Handle();
  return IsSizable(wnd) && !IsIconic(wnd);
}

void TsSkinProvider::PaintEdgeStrips(HDC DC) {
  if (!DC || !ownerForm_ || !ownerForm_->HandleAllocated()) return;
  if (skinData_->BgDirty || !skinData_->CacheBmp || skinData_->CacheBmp->Width() == 0) {
    PaintAll();
    skinData_->BgDirty = false;
  }
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!cache || cache->Width() <= 0) return;
  HWND wnd = ownerForm_->Handle();
  const int32_t w = WindowRectWidth(wnd), h = WindowRectHeight(wnd);
  // The sizing edge and a little of the client beside it, each strip from its own place in
  // the picture (the client's offset does not tell where a frame without caption lies).
  const int32_t n = std::min(FrameLayout().OuterBorderWidth(true) + 3, std::min(w, h) / 2);
  HDC src = cache->Canvas()->Handle();
  BitBlt(DC, 0, 0, w, n, src, 0, 0, SRCCOPY);
  BitBlt(DC, 0, h - n, w, n, src, 0, h - n, SRCCOPY);
  BitBlt(DC, 0, n, n, h - 2 * n, src, 0, n, SRCCOPY);
  BitBlt(DC, w - n, n, n, h - 2 * n, src, w - n, n, SRCCOPY);
}

}  // namespace qv::skin
