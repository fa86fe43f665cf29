// The skinned check box's painting: the cache (the parent's background, the section, the
// caption with its focus frame, the box, the disabled look), kept when nothing it is built
// from changed, and the cache copied to the window's DC at WM_PAINT and WM_PRINT.
#include "forms/controls/skinned_check_box.h"

#include <algorithm>

#include "core/skin_image_paint.h"
#include "gdi/control_paint/check_glyph.h"
#include "gdi/control_paint/glyph_paint.h"
#include "gdi/control_paint/skinned_text.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/bg_request.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/pictures/alpha_image_list.h"
#include "gdi/pictures/bitmap32_gdi.h"

namespace qv::skin {

// ---------------------------------------------------------------- painting

bool TsCheckBox::Hot() const { return skinData_->ControlIsActive() && !readOnly_; }

int TsCheckBox::FrameIndex(int Frames) const {
  if (pressed_) return std::min(2, Frames - 1);
  if (Hot()) return std::min(1, Frames - 1);
  return 0;
}

void TsCheckBox::RebuildCache() { BuildCache(false); }

void TsCheckBox::GatherCacheInputs(const TacBgRequest& Request, const TacBgSource& Bg) {
  TsCommonData* d = skinData_.get();
  TacKeptCache& k = kept_;
  k.Begin();
  k.Add(reinterpret_cast<intptr_t>(d->GetSkinManager()));
  for (int64_t v : {int64_t(d->SectionIndex), int64_t(d->BorderMaskIndex), int64_t(d->SkinState),
                    int64_t(d->HUEOffset()), int64_t(d->Saturation()), int64_t(d->CustomFont()),
                    int64_t(d->CustomColor()), int64_t(d->MouseAbove), int64_t(d->Focused)})
    k.Add(v);
  for (int64_t v : {int64_t(Hot()), int64_t(pressed_), int64_t(State()), int64_t(Left()), int64_t(Top()),
                    int64_t(Width()), int64_t(Height()), int64_t(Enabled()), int64_t(disabledKind_),
                    int64_t(showFocus_), int64_t(margin_), int64_t(textIndent_), int64_t(wordWrap_),
                    int64_t(ControlsAlignment()), int64_t(GlyphMode()), int64_t(Color())})
    k.Add(v);
  k.Add(Caption());
  k.AddFont(Font());
  k.AddBitmap(CurrentGlyph());
  // What the parent answered and painted: the answer, the cache's pixels it painted, and
  // the pixels of a picture of its own that the answer names.
  for (int64_t v : {int64_t(Request.Kind), int64_t(Request.OffsetX), int64_t(Request.OffsetY),
                    int64_t(Request.Color)})
    k.Add(v);
  TBitmap* cache = d->CacheBmp.get();
  const PixelView own = PixelViewOf(cache);
  k.AddPixels(own, own.Bounds());
  if (!SameMemory(Bg.Bmp, own)) k.AddBackground(Bg.Moved(Left(), Top()), PixRect{0, 0, Width(), Height()});
}

void TsCheckBox::BuildCache(bool MayKeep) {
  TsCommonData* d = skinData_.get();
  d->InitCacheBmp();
  TBitmap* cache = d->CacheBmp.get();
  if (!cache || cache->Width() == 0 || cache->Height() == 0) return;
  cache->Canvas()->Font()->Assign(Font());
  // The parent paints its background straight into the cache.
  TacBgRequest request{};
  request.Bmp = cache;
  request.DC = cache->Canvas()->Handle();
  request.PaintToDC = true;
  request.OffsetX = Left();
  request.OffsetY = Top();
  SetRequestRect(request, RECT{0, 0, Width(), Height()});
  QueryParentBackground(request, Parent(), true);
  TacBgSource bg;
  if (request.Kind != bgkNone) BgRequestToSource(request, bg);
  // An image list's pictures may change without the box hearing of it: those boxes are
  // always painted.
  const bool keepable = MayKeep && !d->BgDirty && !FadeTimer && !SkinLoading && GlyphMode() != gmImages;
  if (MayKeep) {
    GatherCacheInputs(request, bg);
    if (keepable && kept_.Restore(cache)) {
      d->BgDirty = false;
      return;
    }
  }
  kept_.Drop();
  ++cacheBuilds_;
  std::unique_ptr<TBitmap> parentPicture;
  if (request.Kind == bgkNone) {
    // The parent painted itself into the cache. That picture is kept apart: the disabled
    // look blends toward it after the cache has been painted over.
    parentPicture = CopyBitmap32(cache);
    bg = MakeBgSource(parentPicture.get(), -Left(), -Top());
  }
  PaintSkinDataItem(cache, d, bg, Hot() ? 1 : 0, RECT{0, 0, cache->Width(), Height()}, POINT{Left(), Top()}, true);
  PaintCaption();
  PaintGlyph();
  if (!Enabled()) PaintDisabledLook(cache, disabledKind_, this, bg, POINT{Left(), Top()});
  d->BgDirty = false;
  if (MayKeep && GlyphMode() != gmImages && !FadeTimer) kept_.Keep(cache);
}

void TsCheckBox::PaintCaption() {
  const std::string caption = Caption();
  if (caption.empty()) return;
  TBitmap* cache = skinData_->CacheBmp.get();
  TCanvas* canvas = cache->Canvas();
  const RECT g = GlyphRect();
  const int a = Width() - RectWidth(g) - textIndent_ - 2 * margin_ - 2;
  RECT calc{0, 0, a, 0};
  HDC dc = canvas->Handle();
  HGDIOBJ old = SelectObject(dc, canvas->Font()->Handle());
  DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &calc,
            DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  const int w = RectWidth(calc), h = RectHeight(calc);
  RECT r;
  r.top = std::max((Height() - h) / 2, margin_);
  r.bottom = r.top + h;
  if (ControlsAlignment() == taRightJustify) {
    r.left = Width() - a - margin_ + 2;
    r.right = r.left + w;
  } else {
    r.left = margin_;
    r.right = a + margin_;
  }
  OffsetRect(&r, wordWrap_ ? -1 : 0, -1);
  WriteSkinDataText(canvas, caption.c_str(), true, r, wordWrap_ ? (DT_WORDBREAK | DT_CENTER) : DT_SINGLELINE,
                    skinData_.get(), Hot());
  if (HandleAllocated() && Focused() && showFocus_) {
    if (!wordWrap_) {
      ++r.top;
      --r.bottom;
    }
    InflateRect(&r, 1, 1);
    DrawDottedFrame(canvas, r, clBtnFace, canvas->Font()->Color());
  }
}

void TsCheckBox::DrawGlyphFrame(TBitmap* Source, SIZE Size) {
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!Source || Size.cx <= 0 || Size.cy <= 0 || cache->Width() == 0) return;
  const int frames = std::max<int>(1, Source->Width() / Size.cx);
  const int frame = FrameIndex(frames);
  const RECT src{frame * Size.cx, 0, (frame + 1) * Size.cx, Size.cy};
  // A glyph without any alpha (a plain 24-bit bitmap made 32-bit) is opaque but for its
  // $FF00FF holes; taken as it is, every pixel would be fully transparent.
  const PixelView v = PixelViewOf(Source);
  if (!AnyPixelAlpha(v)) MakeOpaqueButHoles(v);
  DrawAlphaBitmap(GlyphRect(), src, cache, Source, TacBgSource{}, true);
}

void TsCheckBox::PaintGlyph() {
  TBitmap* cache = skinData_->CacheBmp.get();
  switch (GlyphMode()) {
    case gmImages: {
      const int index = Checked() ? imgChecked_ : imgUnchecked_;
      if (index < 0) return;
      const int w = images_->Width(), h = images_->Height();
      const RECT g = GlyphRect();
      if (h <= 0 || w / h < 2 || w % h != 0) {
        images_->Draw(cache->Canvas(), g.left, g.top, index, true);
        return;
      }
      auto tmp = std::make_unique<TBitmap>();
      bool ok;
      if (dynamic_cast<TsAlphaImageList*>(images_)) {
        tmp->SetPixelFormat(pf32bit);
        tmp->SetSize(w, h);
        ok = GetListImage32(images_, index, tmp.get());
      } else {
        ok = images_->GetBitmap(index, tmp.get());
      }
      if (!ok) return;
      tmp->SetPixelFormat(pf32bit);
      DrawGlyphFrame(tmp.get(), GlyphSize());
      return;
    }
    case gmOwn: {
      // A copy: making the source 32-bit must not change the stored glyph.
      auto copy = std::make_unique<TBitmap>();
      copy->Assign(CurrentGlyph());
      copy->SetPixelFormat(pf32bit);
      DrawGlyphFrame(copy.get(), GlyphSize());
      return;
    }
    case gmSkin: {
      const TsMaskData* box = SkinBoxImage(State());
      if (!box) return;  // a skin without box images draws the caption only
      TsSkinManager* m = skinData_->GetSkinManager();
      const RECT g = PlaceGlyph(CheckGlyphFrameSize(*box));
      const int state = pressed_ ? 2 : Hot() ? 1 : 0;
      PaintSkinImageAt(PixelViewOf(cache), PixPoint{g.left, g.top}, state, 1, m->Tables(), *box,
                       MakeBgSource(cache, 0, 0));
      return;
    }
  }
}

void TsCheckBox::PaintToDC(HDC DC) {
  if (skinData_->Preparing() || (FadeTimer && FadeTimer->Enabled())) return;
  BuildCache(true);
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!cache || cache->Width() == 0) return;
  CopyParentIntoCacheCorners(skinData_.get());
  BitBlt(DC, 0, 0, Width(), Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsCheckBox::PaintMessage(TMessage& Message) {
  TsCommonData* d = skinData_.get();
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  PAINTSTRUCT ps{};
  const bool ownDC = !(dc && (d->SkinState & kStatePrinting)) && Message.Msg == WM_PAINT;
  if (ownDC) dc = BeginPaint(Handle(), &ps);
  if (dc) {
    const int saved = SaveDC(dc);
    if (d->Preparing())
      d->Hold(kHoldParent);
    else
      PaintToDC(dc);
    RestoreDC(dc, saved);
  }
  if (ownDC) EndPaint(Handle(), &ps);
}

}  // namespace qv::skin
