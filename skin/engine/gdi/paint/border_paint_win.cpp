/*
 * Composes skin borders in 32-bit bitmaps and, where asked, carries the result to a device
 * context. Both painters check their input, turn the bitmap into a pixel view and leave the
 * composition to the portable painters, which read the manager's tables. The control path first
 * collects the parent's background and works in the control's cache, so only the strips need
 * copying to the screen; without a border image it falls back to a plain frame.
 */
#include "gdi/paint/border_paint_win.h"

#include "core/skin_image_on_bitmap.h"
#include "core/skin_image_paint.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/common_data/common_data.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

const TsMaskData* ControlBorderImage(const TsCommonData* SkinData) {
  TsSkinManager* m = SkinData ? SkinData->GetSkinManager() : nullptr;
  return m ? m->Tables().MaskOrNull(SkinData->BorderMaskIndex) : nullptr;
}

void PaintSkinBorder(HDC DC, const RECT& R, int32_t ExtraWidth, TsCommonData* SkinData, int32_t State,
                     RECT& ClientRect) {
  if (!SkinData) return;
  const uint32_t colour = static_cast<uint32_t>(SkinData->GetBgColor(State, nullptr));
  TacBgRequest request{};
  TControl* owner = SkinData->OwnerControl;
  if (owner && owner->Parent()) QueryParentBackground(request, owner->Parent(), false);
  TsSkinManager* m = SkinData->GetSkinManager();
  // An image is found only through a manager, so m needs no null test of its own inside this
  // branch.
  if (ControlBorderImage(SkinData)) {
    SkinData->InitCacheBmp();
    TBitmap* cache = SkinData->CacheBmp.get();
    if (!cache || cache->Width() == 0 || cache->Height() == 0) return;
    TacBgSource bg;
    BgRequestToSource(request, bg);
    // The parent's picture at the control's place in it.
    if (owner) bg = bg.Moved(owner->Left(), owner->Top());
    const TsGeneralData* section = SkinData->Section();
    PixRect client{};
    if (!PaintSkinBorderToCache(PixelViewOf(cache), ToPixRect(R), ExtraWidth, m->Tables(),
                                SkinData->BorderMaskIndex, section ? section->States : 1, State, colour, bg, client))
      return;
    // Written only after the painter succeeded; every earlier return leaves the caller's rectangle
    // as it was.
    ClientRect = ToRECT(client);
    const HDC cacheDC = cache->Canvas()->Handle();
    // With ExtraWidth 0 the border stays in the cache and copying it out is left to the caller.
    if (DC && DC != cacheDC && ExtraWidth != 0)
      CopyBorderStrips(DC, R.left, R.top, RectWidth(R), RectHeight(R), cacheDC, R.left, R.top, ExtraWidth);
  } else if (ExtraWidth != 0 && DC) {
    PaintSolidFrame(DC, R, ExtraWidth, ExtraWidth, ExtraWidth, ExtraWidth, colour);
  }
}

void PaintSkinImageOnBitmap(TBitmap* Bmp, TAOR* CutOuts, bool DrawCentre, const TsMaskData& MaskData, int32_t State,
                            const TacBgSource* Under) {
  if (!Bmp || Bmp->Width() < 2 || Bmp->Height() < 2 || !MaskData.Manager) return;
  if (Bmp->PixelFormat() != pf32bit) Bmp->SetPixelFormat(pf32bit);
  const PixelView v = PixelViewOf(Bmp);
  if (!v.Valid()) return;
  // GDI may still hold batched drawing for this bitmap; it has to land before the pixels are
  // touched directly.
  GdiFlush();
  PaintSkinImageOnBitmap(v, CutOuts, DrawCentre, MaskData.Manager->Tables(), MaskData, State, Under);
}

}  // namespace qv::skin
