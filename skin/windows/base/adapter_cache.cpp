/*
 * Builds an adapter's cached window picture and patches its border corners from the parent's
 * background. BgDirty drives the work: PrepareAdapterCache does nothing while it is clear, and
 * clears it only after the picture is finished. FillCornerHoles draws into the same CacheBmp, so
 * it needs a bitmap made beforehand and returns without one.
 */
#include "windows/base/adapter_cache.h"

#include "core/skin_image_paint.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/border_paint_win.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "windows/base/adapter_base.h"

namespace qv::skin {

bool SectionHasHotState(TsCommonData* d) {
  if (!d) return false;
  const TsGeneralData* s = d->Section();
  const TsMaskData* b = ControlBorderImage(d);
  if (!s || !b) return false;
  return b->ImageCount > 1 || s->States > 1;
}

void PrepareAdapterCache(TsCommonData* d, HWND Handle, bool PlainFrame) {
  if (!d || !Handle || !d->BgDirty) return;
  RECT wr{};
  GetWindowRect(Handle, &wr);
  const int w = RectWidth(wr), h = RectHeight(wr);
  if (w <= 0 || h <= 0) return;
  TacBgSource bg;
  GetWindowBgSource(Handle, bg);
  d->SizeCacheBmp(w, h);
  TsSkinManager* def = DefaultManager;
  if (PlainFrame && def && def->SkinData().BorderColor != kHoleColor) {
    HDC dc = d->CacheBmp->Canvas()->Handle();
    RECT r{0, 0, w, h};
    PaintSolidRect(dc, r, ResolveColor(clWindow));
    HBRUSH br = CreateSolidBrush(ResolveColor(def->SkinData().BorderColor));
    FrameRect(dc, &r, br);
    DeleteObject(br);
  } else {
    HWND parent = GetParent(Handle);
    // BgDirty stays set on this way out, so the next call tries again; the bitmap has been sized
    // by now but not painted.
    if (!parent) return;
    POINT pos{wr.left, wr.top};
    if (!ScreenToClient(parent, &pos)) return;
    TsSkinManager* man = d->GetSkinManager();
    if (man && man->Tables().IsValidSkinIndex(d->SectionIndex)) {
      // Focus counts as hot just like the mouse, but state 1 is asked for only when the section
      // has such a look; otherwise state 0 is painted.
      const bool hot = (d->Focused || d->MouseAbove) && SectionHasHotState(d);
      PaintSkinDataItem(d->CacheBmp.get(), d, bg, hot ? 1 : 0, RECT{0, 0, w, h}, pos, !PlainFrame);
    }
  }
  if (d->OwnerControl && !d->OwnerControl->Enabled()) {
    uint8_t kind = 1;  // blended
    // The window may overwrite kind through the pointer; without an answer the blended look stays.
    SendAlphaCmd(Handle, AC_GETDISABLEDKIND, reinterpret_cast<LPARAM>(&kind));
    TacBgSource parentBg;
    d->GetParentBgSource(parentBg);
    PaintDisabledLook(d->CacheBmp.get(), kind, d->OwnerControl, parentBg,
                      POINT{d->OwnerControl->Left(), d->OwnerControl->Top()});
  }
  d->BgDirty = false;
}

void FillCornerHoles(TsCommonData* d, int32_t State, TacMainWnd* Adapter) {
  if (!d || !Adapter || Adapter->DialogMode || !d->CacheBmp) return;
  TsSkinManager* man = d->GetSkinManager();
  if (!man) return;
  auto& t = man->Tables();
  const TsMaskData* border = ControlBorderImage(d);
  if (!border) return;
  if (d->CacheBmp->Width() < 2 || d->CacheBmp->Height() < 2) return;
  TacBgSource bg;
  GetWindowBgSource(Adapter->CtrlHandle, bg);
  if (bg.HasPixels()) {
    POINT pos{};
    RECT wr{};
    GetWindowRect(Adapter->CtrlHandle, &wr);
    pos = POINT{wr.left, wr.top};
    if (HWND p = GetParent(Adapter->CtrlHandle)) ScreenToClient(p, &pos);
    // A window at screen 110,220 in a parent whose client area starts at 100,200 has pos 10,20,
    // and the background is shifted by that to line up with the window's own picture.
    bg = bg.Moved(pos.x, pos.y);
  } else if (bg.FillColor == kHoleColor) {
    return;
  }
  // The copy reads only the state frame of the border image and only inside both pictures.
  CopyParentIntoBorderCorners(PixelViewOf(d->CacheBmp.get()), t, *border, State, bg);
}

}  // namespace qv::skin
