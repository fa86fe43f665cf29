// The skin data's background: its answers to background requests from its owner's
// children, and the copies of its cache around or under them.
#include "core/skin_image_paint.h"
#include "core/section_paint.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/border_paint_win.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/common_data/common_data.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

// A bitmap of zero width or height has nothing to copy and counts as no cache.
bool HasCache(const TsCommonData& d) {
  return d.CacheBmp && d.CacheBmp->Width() > 0 && d.CacheBmp->Height() > 0;
}

// Step shared by the opaque and partly transparent sections: the cache, or "no colour known"
// while there is none.
void AnswerFromCache(TsCommonData& d, TacBgRequest& r) {
  if (!HasCache(d)) {
    r.Color = kHoleColor;
    r.Kind = bgkColor;
    return;
  }
  r.Kind = bgkBitmap;
  // Either the pixels are copied now, with the request's offset as the source position, or the
  // bitmap itself is lent out. The skin data still owns a lent bitmap. Its offset restarts at 0,
  // and the levels below add their positions on the way back.
  if (r.PaintToDC) {
    const RECT rc = RequestRect(r);
    BitBlt(RequestDC(r), rc.left, rc.top, RectWidth(rc), RectHeight(rc), d.CacheBmp->Canvas()->Handle(),
           r.OffsetX, r.OffsetY, SRCCOPY);
  } else {
    r.Bmp = d.CacheBmp.get();
    r.OffsetX = 0;
    r.OffsetY = 0;
  }
}

}  // namespace

void TsCommonData::FillBgRequest(TacBgRequest& Request, int32_t State, HWND Wnd) {
  const TsGeneralData* s = Section();
  TCustomForm* form = OwnerControl ? nullptr : ProviderForm;
  // A custom colour overrides the section here whatever its transparency, so children see the
  // owner's Color.
  if (!Skinned() || !s || customColor_) {
    Request.Kind = bgkColor;
    if (OwnerControl)
      Request.Color = static_cast<uint32_t>(OwnerControl->Color());
    else if (form)
      Request.Color = static_cast<uint32_t>(form->Color());
    return;
  }
  // A non-zero State on a section with one state leaves all three values below at 0, so it takes
  // the solid colour branch.
  const bool hot = State != 0 && s->States > 1;
  const bool other = State != 0;
  const int32_t t = other ? (hot ? s->HotTransparency : 0) : s->Transparency;
  const int32_t grad = other ? (hot ? s->HotGradientPercent : 0) : s->GradientPercent;
  const int32_t img = other ? (hot ? s->HotImagePercent : 0) : s->ImagePercent;

  if (t == 0 && grad <= 0 && img <= 0) {
    Request.Kind = bgkColor;
    Request.Bmp = CacheBmp.get();
    Request.Color = static_cast<uint32_t>(GetBgColor(State, nullptr));
    if (Request.PaintToDC && Request.DC) PaintSolidRect(RequestDC(Request), RequestRect(Request), Request.Color);
    return;
  }
  if (t == 0) {
    // Accompanies a bitmap answer as its colour; without a cache the next call replaces it with
    // kHoleColor.
    if (TsSkinManager* m = GetSkinManager()) Request.Color = static_cast<uint32_t>(m->GetGlobalColor());
    AnswerFromCache(*this, Request);
    return;
  }
  if (t >= 100) {
    // A clean cache already holds the finished picture, which saves the climb. A dirty one could
    // show an old parent background, so the parent is asked instead.
    if ((SkinState & kStatePlainColor) == 0 && HasCache(*this) && !BgDirty) {
      AnswerFromCache(*this, Request);
      return;
    }
    TWinControl* parent = OwnerControl ? OwnerControl->Parent() : form ? form->Parent() : nullptr;
    if (parent) {
      const int dx = OwnerControl ? OwnerControl->Left() : form->Left();
      const int dy = OwnerControl ? OwnerControl->Top() : form->Top();
      QueryParentBackground(Request, parent, Request.PaintToDC);
      // The parent's bitmap is in parent coordinates, so the owner's position is added. Each
      // transparent level adds its own: a control at 10,20 inside a transparent parent at 5,5
      // reads from 15,25 of the bitmap above.
      if (Request.Kind == bgkBitmap) {
        Request.OffsetX += dx;
        Request.OffsetY += dy;
      }
    } else if (Wnd) {
      HWND pw = GetParent(Wnd);
      QueryWindowBackground(Request, pw, false);
      if (Request.Kind == bgkBitmap) {
        // For a window without a control object the position comes from the screen rectangle,
        // converted to the parent's client area.
        RECT wr{};
        GetWindowRect(Wnd, &wr);
        POINT tl{wr.left, wr.top};
        if (pw) ScreenToClient(pw, &tl);
        Request.OffsetX += tl.x;
        Request.OffsetY += tl.y;
      }
    } else {
      Request.Kind = bgkColor;
      Request.Color = static_cast<uint32_t>(DefaultManager ? DefaultManager->GetGlobalColor() : ColorToRGB(clBtnFace));
    }
    return;
  }
  // Transparency from 1 to 99 is answered from the owner's own cache and no parent is asked, not
  // even while the background is dirty.
  AnswerFromCache(*this, Request);
}

void TsCommonData::GetParentBgSource(TacBgSource& Source) {
  // Without a skin or a parent there is no picture to refer to, so the source becomes a plain fill
  // colour and is marked not ready.
  if (Skinned() && OwnerControl && OwnerControl->Parent()) {
    GetControlBgSource(OwnerControl, Source);
    return;
  }
  Source.X = 0;
  Source.Y = 0;
  Source.FillColor = static_cast<uint32_t>(GetBgColor(0, nullptr));
  Source.Ready = false;
}

// ---------------------------------------------------------------- cache copy

void CopyParentIntoCacheCorners(TsCommonData* SkinData, int32_t State) {
  if (!SkinData || !SkinData->CacheBmp || !SkinData->OwnerControl) return;
  const TsMaskData* border = ControlBorderImage(SkinData);
  if (!border) return;
  TacBgSource bg;
  SkinData->GetParentBgSource(bg);
  // The cache starts at the control's top left, so the source is shifted by the control's position
  // in its parent for the corners to line up.
  CopyParentIntoBorderCorners(PixelViewOf(SkinData->CacheBmp.get()), SkinData->GetSkinManager()->Tables(), *border,
                              State, bg.Moved(SkinData->OwnerControl->Left(), SkinData->OwnerControl->Top()));
}



void CopyCacheExcludingControls(TWinControl* Parent, TsCommonData* SkinData, POINT SrcPos, const RECT& DstRect,
                                HDC DC, bool Update, int32_t OffsetX, int32_t OffsetY) {
  if (!SkinData || !SkinData->CacheBmp || !Parent) return;
  // Changes the cache itself, not the DC, so it has to happen before the copy below.
  if (Update) CopyParentIntoCacheCorners(SkinData);
  // Paired with RestoreDC at the end, which gives the caller its clip region back.
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, DstRect.left, DstRect.top, DstRect.right, DstRect.bottom);
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* c = Parent->Controls(i);
    if (!c->Visible()) continue;
    RECT b = c->BoundsRect(), x{};
    OffsetRect(&b, OffsetX, OffsetY);
    if (!IntersectRect(&x, &b, &DstRect)) continue;
    const bool graphic = dynamic_cast<TGraphicControl*>(c) != nullptr;
    const bool designing = c->Designing();
    // Other windowed children are not clipped out, so the cache is also copied beneath them. The
    // offset is added here: a child from 10 to 60 with OffsetX 2 is cut out from 12 to 62.
    if (graphic || designing || (c->ControlStyle() & csOpaque)) ExcludeClipRect(DC, b.left, b.top, b.right, b.bottom);
  }
  BitBlt(DC, DstRect.left, DstRect.top, RectWidth(DstRect), RectHeight(DstRect),
         SkinData->CacheBmp->Canvas()->Handle(), SrcPos.x, SrcPos.y, SRCCOPY);
  RestoreDC(DC, saved);
}

void CopyCacheExcludingWindows(HWND Wnd, TsCommonData* SkinData, POINT SrcPos, const RECT& DstRect, HDC DC,
                               bool Update, int32_t OffsetX, int32_t OffsetY) {
  if (!SkinData || !SkinData->CacheBmp) return;
  if (Update) CopyParentIntoCacheCorners(SkinData);
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, DstRect.left, DstRect.top, DstRect.right, DstRect.bottom);
  RECT wr{};
  GetWindowRect(Wnd, &wr);
  for (HWND child = GetTopWindow(Wnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT cr{};
    GetWindowRect(child, &cr);
    // Turns screen coordinates into ones relative to the window's outer top left. The offset is
    // subtracted here, while CopyCacheExcludingControls adds it: window at 100, child at 130 and
    // offset 4 give 26.
    OffsetRect(&cr, -wr.left - OffsetX, -wr.top - OffsetY);
    const LONG style = GetWindowLong(child, GWL_STYLE);
    const LONG ex = GetWindowLong(child, GWL_EXSTYLE);
    // The low style bits equal to 7 are BS_GROUPBOX.
    const bool groupBox = (style & 7) == 7 && (ex & WS_EX_CLIENTEDGE) == 0;
    if (groupBox) {
      if (!DefaultManager) continue;  // nothing is known of its frame: keep the parent picture
      const int caption = static_cast<int>(SendAlphaCmd(child, AC_GETCONTAINERINFO, 0));
      // If the skin has no such border image, these stay 0 and the side and bottom strips are
      // empty, so only the caption strip is cut out.
      int wl = 0, wr2 = 0, wb = 0;
      if (const TsMaskData* b = SectionBorderImage(DefaultManager->Tables(), kGroupBoxSection)) {
        wl = b->WL;
        wr2 = b->WR;
        wb = b->WB;
      }
      // Four strips leave the inside open for the parent's picture. A box of 100 x 80 with caption
      // 15 and borders of 2 keeps 2 to 98 by 15 to 78 paintable.
      ExcludeClipRect(DC, cr.left, cr.top, cr.right, cr.top + caption);
      ExcludeClipRect(DC, cr.left, cr.top, cr.left + wl, cr.bottom);
      ExcludeClipRect(DC, cr.right - wr2, cr.top, cr.right, cr.bottom);
      ExcludeClipRect(DC, cr.left, cr.bottom - wb, cr.right, cr.bottom);
    } else {
      ExcludeClipRect(DC, cr.left, cr.top, cr.right, cr.bottom);
    }
  }
  // One copy is enough once the clip region has all its holes.
  BitBlt(DC, DstRect.left, DstRect.top, RectWidth(DstRect), RectHeight(DstRect),
         SkinData->CacheBmp->Canvas()->Handle(), SrcPos.x, SrcPos.y, SRCCOPY);
  RestoreDC(DC, saved);
}

}  // namespace qv::skin
