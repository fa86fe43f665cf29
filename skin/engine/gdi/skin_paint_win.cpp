/*
 * Connects the portable section painters with controls, bitmaps and device contexts. A control's
 * paint makes its cache, fetches the parent's background and goes through the bitmap overload,
 * which turns the skin data into a TacItemSkin and the bitmap into a pixel view. Painting to a
 * device context goes through a temporary 32-bit bitmap instead. Corner cut-outs become a window
 * region at the end.
 */
#include "gdi/skin_paint_win.h"

#include "gdi/bg_request.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/common_data.h"
#include "gdi/skin_manager.h"

namespace qv::skin {

TacItemSkin ItemSkinOf(const TsCommonData& d) {
  TacItemSkin s;
  s.SkinIndex = d.SectionIndex;
  s.SectionName = d.SkinSectionRef();
  s.BorderIndex = d.BorderMaskIndex;
  s.TextureIndex = d.TextureIndex;
  s.HotTextureIndex = d.HotTextureIndex;
  // ColorToRGB resolves system colours here, as the portable painter takes plain RGB. Without an
  // owner control the field keeps its default.
  if (d.CustomColor() && d.OwnerControl) s.CustomColor = static_cast<uint32_t>(ColorToRGB(d.OwnerControl->Color()));
  s.HueOffset = d.HUEOffset();
  s.Saturation = d.Saturation();
  return s;
}

bool PaintSkinDataItem(TBitmap* Bmp, TsCommonData* SkinData, const TacBgSource& Bg, int32_t State, const RECT& R,
                       POINT Offset, bool FillCorners) {
  if (!Bmp || !SkinData || !SkinData->Skinned()) return false;
  // This converts the caller's bitmap itself, and must happen before the view is taken because the
  // view points at the bitmap's pixels.
  if (Bmp->PixelFormat() != pf32bit) Bmp->SetPixelFormat(pf32bit);
  PixelView v = PixelViewOf(Bmp);
  if (!v.Valid()) return false;
  PaintSkinDataItem(SkinData->GetSkinManager()->Tables(), ItemSkinOf(*SkinData), Bg, State,
                    PixRect{R.left, R.top, R.right, R.bottom}, PixPoint{Offset.x, Offset.y}, v, FillCorners);
  return true;
}

bool PaintSkinDataItem(TsCommonData* SkinData, int32_t State, bool FillCorners) {
  if (!SkinData || !SkinData->Skinned() || !SkinData->OwnerControl) return false;
  // InitCacheBmp has to run first: it makes and sizes the bitmap whose pointer is read next.
  SkinData->InitCacheBmp();
  TBitmap* cache = SkinData->CacheBmp.get();
  if (cache->Width() == 0 || cache->Height() == 0) return false;
  TacBgSource bg;
  SkinData->GetParentBgSource(bg);
  const RECT r{0, 0, cache->Width(), cache->Height()};
  // The cache's top-left lies at the control's position in its parent, which is where the parent's
  // background has to be read.
  const POINT offset{SkinData->OwnerControl->Left(), SkinData->OwnerControl->Top()};
  const bool done = PaintSkinDataItem(cache, SkinData, bg, State, r, offset, FillCorners);
  // After a failed paint BgDirty stays as it was, so the cache does not pass for up to date.
  if (done) SkinData->BgDirty = false;
  return done;
}

bool PaintSectionItem(HDC DC, const RECT& R, int32_t SkinIndex, const std::string& SectionName, int32_t State,
                      TsSkinManager* Manager, const TacBgSource& Bg, POINT Offset) {
  TsSkinManager* m = Manager ? Manager : DefaultManager;
  const int w = R.right - R.left, h = R.bottom - R.top;
  if (!DC || !m || !m->Tables().IsValidSkinIndex(SkinIndex) || w <= 0 || h <= 0) return false;
  // The section is painted at 0, 0 of a bitmap of R's size; only the final BitBlt uses R's
  // position, while Offset places the background.
  std::unique_ptr<TBitmap> tmp = NewBitmap32(w, h);
  if (!tmp || tmp->Width() == 0) return false;
  PaintSectionItem(m->Tables(), SkinIndex, SectionName, Bg, State, PixRect{0, 0, w, h}, PixPoint{Offset.x, Offset.y},
                   PixelViewOf(tmp.get()));
  BitBlt(DC, R.left, R.top, w, h, tmp->Canvas()->Handle(), 0, 0, SRCCOPY);
  return true;
}

// The caller owns the region returned; it is null for an empty size. Right and bottom edges are
// exclusive, so a cut-out of 0, 0, 2, 1 removes just two pixels of the top row.
HRGN RegionWithoutCutOuts(const TAOR& CutOuts, int32_t Width, int32_t Height) {
  if (Width <= 0 || Height <= 0) return nullptr;
  HRGN rgn = CreateRectRgn(0, 0, Width, Height);
  for (const TacRect& r : CutOuts) {
    if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
    HRGN part = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
    CombineRgn(rgn, rgn, part, RGN_DIFF);
    // CombineRgn stores its result in rgn, so each part can be freed straight away.
    DeleteObject(part);
  }
  return rgn;
}

}  // namespace qv::skin
