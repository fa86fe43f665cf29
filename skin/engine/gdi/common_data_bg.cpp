// The skin data's answers to background requests from its owner's children.
#include "gdi/alpha_message.h"
#include "gdi/bg_request.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/common_data.h"
#include "gdi/skin_manager.h"

namespace qv::skin {

namespace {

// A bitmap of size 0 counts as no cache; that is what a removed skin or a hidden control leaves
// behind.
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
  // With PaintToDC the pixels are copied at once, read from the cache at the request's offsets.
  if (r.PaintToDC) {
    const RECT rc = RequestRect(r);
    BitBlt(RequestDC(r), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, d.CacheBmp->Canvas()->Handle(),
           r.OffsetX, r.OffsetY, SRCCOPY);
  } else {
    // The request only borrows the bitmap, which CacheBmp still owns. The offsets start at 0
    // because the cache begins at the owner's own corner.
    r.Bmp = d.CacheBmp.get();
    r.OffsetX = 0;
    r.OffsetY = 0;
  }
}

}  // namespace

// Answers what lies behind a child, as a colour or a bitmap with offsets, or paints it if asked.
// The section's transparency picks the source: the owner's own look at 0, the parent's background
// at 100, and the cache in between.
void TsCommonData::FillBgRequest(TacBgRequest& Request, int32_t State, HWND Wnd) {
  const TsGeneralData* s = Section();
  TCustomForm* form = OwnerControl ? nullptr : ProviderForm;
  // Without a skin, or with a custom colour, the plain colour of the control or form is the
  // answer. With neither of them, Color keeps what the caller put there.
  if (!Skinned() || !s || customColor_) {
    Request.Kind = bgkColor;
    if (OwnerControl)
      Request.Color = static_cast<uint32_t>(OwnerControl->Color());
    else if (form)
      Request.Color = static_cast<uint32_t>(form->Color());
    return;
  }
  // A non-zero state in a section with a single state sets all three values below to 0, and so
  // ends in the solid colour branch.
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
    // Set before the cache is asked, since AnswerFromCache replaces it with kHoleColor when there
    // is no cache.
    if (TsSkinManager* m = GetSkinManager()) Request.Color = static_cast<uint32_t>(m->GetGlobalColor());
    AnswerFromCache(*this, Request);
    return;
  }
  if (t >= 100) {
    // The own cache already contains the parent's background, but it serves only while it is up to
    // date. Otherwise the parent is asked directly.
    if ((SkinState & kStatePlainColor) == 0 && HasCache(*this) && !BgDirty) {
      AnswerFromCache(*this, Request);
      return;
    }
    TWinControl* parent = OwnerControl ? OwnerControl->Parent() : form ? form->Parent() : nullptr;
    if (parent) {
      const int dx = OwnerControl ? OwnerControl->Left() : form->Left();
      const int dy = OwnerControl ? OwnerControl->Top() : form->Top();
      QueryParentBackground(Request, parent, Request.PaintToDC);
      if (Request.Kind == bgkBitmap) {
        // Moves the origin from the parent to this control: with a parent offset of 5 and a Left
        // of 10, the child reads from column 15.
        Request.OffsetX += dx;
        Request.OffsetY += dy;
      }
    } else if (Wnd) {
      HWND pw = GetParent(Wnd);
      QueryWindowBackground(Request, pw, false);
      if (Request.Kind == bgkBitmap) {
        RECT wr{};
        GetWindowRect(Wnd, &wr);
        // The window's corner is in screen coordinates and has to be turned into the parent's
        // client coordinates before it can be added.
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
  // Partly transparent sections are answered from the cache even while it is dirty.
  AnswerFromCache(*this, Request);
}

void TsCommonData::GetParentBgSource(TacBgSource& Source) {
  // Only a skinned control with a parent has a background to fetch; otherwise the source becomes a
  // plain colour with Ready false.
  if (Skinned() && OwnerControl && OwnerControl->Parent()) {
    TacBgRequest r{};
    QueryParentBackground(r, OwnerControl->Parent(), false);
    BgRequestToSource(r, Source);
    return;
  }
  Source.X = 0;
  Source.Y = 0;
  Source.FillColor = static_cast<uint32_t>(GetBgColor(0, nullptr));
  Source.Ready = false;
}

}  // namespace qv::skin
