/*
 * Paints skin sections into bitmaps and device contexts by translating control data and GDI
 * objects into what the portable item painters take. A control's own item goes from its cache and
 * its parent's background through the general bitmap overload, which builds the item description
 * with ItemSkinOf. The section functions need no control data, only a manager, and use the default
 * one when none is given.
 */
#include "gdi/paint/skin_paint_win.h"

#include "core/skin_image_paint.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/common_data/common_data.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "rtl/flag_scope.h"

namespace qv::skin {

TacItemSkin ItemSkinOf(const TsCommonData& d) {
  TacItemSkin s;
  s.SkinIndex = d.SectionIndex;
  s.SectionName = d.SkinSectionRef();
  s.BorderIndex = d.BorderMaskIndex;
  s.TextureIndex = d.TextureIndex;
  s.HotTextureIndex = d.HotTextureIndex;
  // A custom colour is the owner control's, or for a skin provider's data its form's.
  if (d.CustomColor()) {
    if (d.OwnerControl)
      s.CustomColor = static_cast<uint32_t>(ColorToRGB(d.OwnerControl->Color()));
    else if (d.ProviderForm)
      s.CustomColor = static_cast<uint32_t>(ColorToRGB(d.ProviderForm->Color()));
  }
  s.HueOffset = d.HUEOffset();
  s.Saturation = d.Saturation();
  return s;
}

bool PaintSkinDataItem(TBitmap* Bmp, TsCommonData* SkinData, const TacBgSource& Bg, int32_t State, const RECT& R,
                       POINT Offset, bool FillCorners) {
  if (!Bmp || !SkinData || !SkinData->Skinned()) return false;
  // The format is changed before the view is taken, since the view must describe the final 32-bit
  // pixels.
  if (Bmp->PixelFormat() != pf32bit) Bmp->SetPixelFormat(pf32bit);
  PixelView v = PixelViewOf(Bmp);
  if (!v.Valid()) return false;
  PaintSkinDataItem(SkinData->GetSkinManager()->Tables(), ItemSkinOf(*SkinData), Bg, State,
                    ToPixRect(R), PixPoint{Offset.x, Offset.y}, v, FillCorners);
  return true;
}

bool PaintSkinDataItem(TsCommonData* SkinData, int32_t State, bool FillCorners) {
  if (!SkinData || !SkinData->Skinned() || !SkinData->OwnerControl) return false;
  SkinData->InitCacheBmp();
  TBitmap* cache = SkinData->CacheBmp.get();
  if (cache->Width() == 0 || cache->Height() == 0) return false;
  TacBgSource bg;
  SkinData->GetParentBgSource(bg);
  const RECT r{0, 0, cache->Width(), cache->Height()};
  // The rectangle starts at 0,0 in the cache, while the offset places it in the parent: a control
  // at 10,20 continues the parent's background from that point.
  const POINT offset{SkinData->OwnerControl->Left(), SkinData->OwnerControl->Top()};
  const bool done = PaintSkinDataItem(cache, SkinData, bg, State, r, offset, FillCorners);
  // The flag is cleared only after a successful paint, so a failure leaves the cache marked for
  // another attempt.
  if (done) SkinData->BgDirty = false;
  return done;
}

bool PaintSectionToDC(int32_t SkinIndex, const std::string& SectionName, const TacBgSource& Bg, int32_t State,
                      const RECT& R, POINT Offset, HDC DC, TsSkinManager* Manager) {
  TsSkinManager* m = Manager ? Manager : DefaultManager;
  const int w = RectWidth(R), h = RectHeight(R);
  // Negative left or top edges are refused along with empty rectangles, before the DC is saved or
  // a bitmap made.
  if (!DC || !m || !m->Tables().IsValidSkinIndex(SkinIndex) || R.left < 0 || R.top < 0 || w <= 0 || h <= 0)
    return false;
  const int saved = SaveDC(DC);
  // From here on the DC state comes back on every way out, including the failed allocation below.
  ScopeExit restore([DC, saved] { RestoreDC(DC, saved); });
  std::unique_ptr<TBitmap> tmp = NewBitmap32(w, h);
  if (!tmp || tmp->Width() == 0) return false;
  PaintSectionItem(m->Tables(), SkinIndex, SectionName, Bg, State, PixRect{0, 0, w, h}, PixPoint{Offset.x, Offset.y},
                   PixelViewOf(tmp.get()));
  // The section was painted at the origin of a bitmap of R's size and is moved into place here: R
  // of 5,7,25,17 means a 20 by 10 picture copied to 5,7.
  BitBlt(DC, R.left, R.top, w, h, tmp->Canvas()->Handle(), 0, 0, SRCCOPY);
  return true;
}

int32_t PaintSectionByName(TBitmap* Bmp, const std::string& SectionName, const std::string& FallbackName,
                           int32_t State, TsSkinManager* Manager, POINT SrcPos, uint32_t FillColor, HDC DC) {
  TsSkinManager* m = Manager ? Manager : DefaultManager;
  if (!Bmp || !m) return -1;
  const TacSkinTables& t = m->Tables();
  // One known name is enough. When both are unknown, -1 is returned before the bitmap's format or
  // content is changed.
  if (!t.IsValidSkinIndex(t.GetSkinIndex(SectionName)) && !t.IsValidSkinIndex(t.GetSkinIndex(FallbackName)))
    return -1;
  if (Bmp->PixelFormat() != pf32bit) Bmp->SetPixelFormat(pf32bit);
  if (DC) {
    // Bmp's whole area is filled from the DC, starting at SrcPos, as the ground for the section.
    BitBlt(Bmp->Canvas()->Handle(), 0, 0, Bmp->Width(), Bmp->Height(), DC, SrcPos.x, SrcPos.y, SRCCOPY);
    // The painter works on the pixels directly, so the copy has to be complete first.
    GdiFlush();
  }
  // The last argument tells the painter whether a picture was copied in beforehand.
  return PaintSectionByName(t, PixelViewOf(Bmp), SectionName, FallbackName, State, FillColor, DC != nullptr);
}

}  // namespace qv::skin
