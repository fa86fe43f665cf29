#include "forms/controls/skinned_push_button.h"

#include <windowsx.h>

#include <algorithm>

#include "core/bg_source.h"
#include "core/bitmap32.h"
#include "core/section_paint.h"
#include "core/skin_image_paint.h"
#include "forms/controls/push_button_kind.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/control_paint/glyph_paint.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/border_paint_win.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/layered/window_region_win.h"
#include "gui/forms/actions.h"
#include "gui/forms/forms.h"
#include "rtl/flag_scope.h"

namespace qv::skin {

bool PressedLookForced = false;

namespace {

// What the kind of button the body is made for answers.
template <class Base>
using Kind = TacPushButtonKind<Base>;


}  // namespace

template <class Base>
TacSkinnedPushButton<Base>::TacSkinnedPushButton(TComponent* AOwner, int32_t KindCode) : Base(AOwner) {
  this->SetControlStyle(this->ControlStyle() & ~Kind<Base>::DroppedStyles);
  skinData_ = std::make_unique<TsCtrlSkinData>(this, true);
  skinData_->KindCode = KindCode;
  imageChangeLink_ = std::make_unique<TChangeLink>();
  imageChangeLink_->OnChange = TNotifyEvent(this, &TacSkinnedPushButton::ImageListChange);
}

template <class Base>
TacSkinnedPushButton<Base>::~TacSkinnedPushButton() {
  CancelFadeNow();
  if (images_) images_->UnRegisterChanges(imageChangeLink_.get());
  imageChangeLink_.reset();
  DropPendingRegion();
  ForgetWindowRegion();
  if (this->HandleAllocated()) KillTimer(this->Handle(), kDeferredPaintTimer);
  skinData_.reset();
}

template <class Base>
void TacSkinnedPushButton<Base>::AfterConstruction() {
  Base::AfterConstruction();
  if (Kind<Base>::FontAtConstruction) skinData_->CacheBmp->Canvas()->Font()->Assign(this->Font());
  skinData_->Loaded();
}

template <class Base>
void TacSkinnedPushButton<Base>::Loaded() {
  Base::Loaded();
  skinData_->CacheBmp->Canvas()->Font()->Assign(this->Font());
  skinData_->Loaded();
}

template <class Base>
void TacSkinnedPushButton<Base>::Notification(TComponent* AComponent, TOperation Operation) {
  Base::Notification(AComponent, Operation);
  // A list that goes away is never painted again.
  if (Operation == TOperation::opRemove && AComponent && AComponent == images_) SetImages(nullptr);
}

template <class Base>
void TacSkinnedPushButton<Base>::CreateParams(TCreateParams& Params) {
  Base::CreateParams(Params);
  Params.Style = (Params.Style & ~DWORD(0xF)) | BS_OWNERDRAW;
}

// ---------------------------------------------------------------- properties

template <class Base>
void TacSkinnedPushButton<Base>::SetDisabledKind(TsDisabledKind Value) {
  if (Value == disabledKind_) return;
  disabledKind_ = Value;
  if (!this->Loading()) skinData_->Invalidate();
}

// A change of what the button shows: painted at once or at the next paint, by kind.
template <class Base>
void TacSkinnedPushButton<Base>::ContentChanged() {
  if (this->Loading()) return;
  skinData_->BgDirty = true;
  if (Kind<Base>::ContentPaintedAtOnce)
    this->Repaint();
  else
    skinData_->Invalidate();
}

template <class Base>
void TacSkinnedPushButton<Base>::SetDown(bool Value) {
  if (Value == down_) return;
  down_ = Value;
  ContentChanged();
}

template <class Base>
void TacSkinnedPushButton<Base>::SetShowFocus(bool Value) {
  if (Value == showFocus_) return;
  showFocus_ = Value;
  skinData_->Invalidate();
}

template <class Base>
void TacSkinnedPushButton<Base>::SetReflected(bool Value) {
  if (Value == reflected_) return;
  reflected_ = Value;
  skinData_->Invalidate();
}

template <class Base>
void TacSkinnedPushButton<Base>::SetWordWrap(bool Value) {
  if (Value == wordWrap_) return;
  wordWrap_ = Value;
  ContentChanged();
}

template <class Base>
void TacSkinnedPushButton<Base>::SetImages(TCustomImageList* Value) {
  if (ReplaceImageList(images_, Value, imageChangeLink_.get(), this)) skinData_->Invalidate();
}

template <class Base>
void TacSkinnedPushButton<Base>::SetImageIndex(int32_t Value) {
  if (Value == imageIndex_) return;
  imageIndex_ = Value;
  if (Kind<Base>::ImageIndexWithoutList || images_) skinData_->Invalidate();
}

template <class Base>
void TacSkinnedPushButton<Base>::ImageListChange(TObject*) {
  if (images_) skinData_->Invalidate();
}

template <class Base>
bool TacSkinnedPushButton<Base>::ImageValid(int32_t Index) const {
  return images_ && Index >= 0 && Index < images_->Count();
}

// ---------------------------------------------------------------- state

template <class Base>
int32_t TacSkinnedPushButton<Base>::VisualState() {
  if (paintState_ >= 0) return paintState_;
  TsCommonData& d = *skinData_;
  if (this->HandleAllocated()) {
    const bool pushed =
        (SendMessageA(this->Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0 || PressedLookForced;
    if (pushed && (d.MouseAbove || (this->ControlState() & csLButtonDown) == 0)) return 2;
  } else if (PressedLookForced) {
    return 2;
  }
  if (down_) return 2;
  if (IsDefault || d.ControlIsActive()) return 1;
  if (this->HandleAllocated() && (GetWindowLongA(this->Handle(), GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON) return 1;
  return 0;
}

template <class Base>
int32_t TacSkinnedPushButton<Base>::SkinState() {
  const TsGeneralData* s = skinData_->Section();
  const int32_t states = s ? s->States : 1;
  // A section that declares no states paints its first one.
  return std::clamp(VisualState(), 0, std::max(states - 1, 0));
}

template <class Base>
void TacSkinnedPushButton<Base>::SetButtonStyle(bool ADefault) {
  // Where the platform records it too, the window still keeps its owner-drawn style.
  if constexpr (Kind<Base>::PlatformKeepsDefault) Base::SetButtonStyle(ADefault);
  IsDefault = ADefault;
  skinData_->Invalidate();
}

// ---------------------------------------------------------------- cache

template <class Base>
void TacSkinnedPushButton<Base>::PaintBorder(int32_t State, const TacBgSource& Bg, TAOR* CutOuts) {
  TsCommonData& d = *skinData_;
  TsSkinManager* m = d.GetSkinManager();
  const TsMaskData* border = ControlBorderImage(&d);
  if (!m || !border) return;
  if (!FramePaintedInState(*border, State)) return;
  // Keyed holes and the clear corner pixels of a frame with an alpha channel show what lies
  // behind, and are cut out of the window's region.
  const TacBgSource under = Bg.Moved(this->Left(), this->Top());
  TsMaskData image = *border;
  image.Manager = m;
  PaintSkinImageOnBitmap(d.CacheBmp.get(), CutOuts, true, image, State, &under);
}

template <class Base>
void TacSkinnedPushButton<Base>::PrepareCache() {
  TsCommonData& d = *skinData_;
  TsSkinManager* m = d.GetSkinManager();
  if (!m || !d.Skinned()) return;
  // Whoever built it, the kept picture is no longer the cache's.
  kept_.Drop();
  ++cacheBuilds_;
  TacBgSource bg;
  bg.FillColor = kHoleColor;
  if (this->Parent()) d.GetParentBgSource(bg);
  d.InitCacheBmp();
  TBitmap* cache = d.CacheBmp.get();
  cache->Canvas()->Font()->Assign(this->Font());
  const int32_t w = this->Width(), h = this->Height();
  if (w <= 0 || h <= 0) {
    d.BgDirty = false;
    return;
  }
  const int32_t state = SkinState();
  PaintSkinDataBackground(m->Tables(), ItemSkinOf(d), bg, state, PixRect{0, 0, w, h},
                          PixPoint{this->Left(), this->Top()}, PixelViewOf(cache));
  // The border's cut-outs make the window's new region (made in one call once the border is
  // painted); during an animation or a fade a region still pending loses them too.
  const bool newRegion = !AnimationInProgress && !FadeTimer;
  TAOR cuts;
  TAOR* cutOuts = newRegion || pendingRegion_ ? &cuts : nullptr;
  if (!BorderAfterContent()) PaintBorder(state, bg, cutOuts);
  if (d.HUEOffset() != 0) ApplyHueOffset(PixelViewOf(cache), d.HUEOffset());
  if (d.Saturation() != 0) ApplySaturation(PixelViewOf(cache), d.Saturation());
  PaintContent(state);
  if (BorderAfterContent()) PaintBorder(state, bg, cutOuts);
  if (newRegion) {
    if (pendingRegion_) DeleteObject(pendingRegion_);
    pendingRegion_ = RegionWithoutCutOuts(cuts, w, h);
  } else if (pendingRegion_ && !cuts.empty()) {
    HRGN rest = RegionWithoutCutOuts(cuts, w, h);
    CombineRgn(pendingRegion_, pendingRegion_, rest, RGN_AND);
    DeleteObject(rest);
  }
  if (!this->Enabled() || LinkedActionDisabled(this)) {
    TacBgSource parentBg;
    d.GetParentBgSource(parentBg);
    PaintDisabledLook(cache, disabledKind_, this, parentBg, POINT{this->Left(), this->Top()});
  }
  CachePainted();
  d.BgDirty = false;
}

template <class Base>
void TacSkinnedPushButton<Base>::GatherCacheInputs() {
  TsCommonData& d = *skinData_;
  TacKeptCache& k = kept_;
  k.Begin();
  k.Add(reinterpret_cast<intptr_t>(d.GetSkinManager()));
  for (int64_t v : {int64_t(d.SectionIndex), int64_t(d.BorderMaskIndex), int64_t(d.SkinState), int64_t(d.HUEOffset()),
                    int64_t(d.Saturation()), int64_t(d.CustomFont()), int64_t(d.CustomColor()), int64_t(d.MouseAbove),
                    int64_t(d.Focused)})
    k.Add(v);
  const int32_t w = this->Width(), h = this->Height();
  for (int64_t v : {int64_t(VisualState()), int64_t(SkinState()), int64_t(this->Left()), int64_t(this->Top()),
                    int64_t(w), int64_t(h), int64_t(this->Enabled()), int64_t(LinkedActionDisabled(this)),
                    int64_t(down_), int64_t(IsDefault), int64_t(showFocus_), int64_t(focusMargin_),
                    int64_t(reflected_), int64_t(wordWrap_), int64_t(imageIndex_), int64_t(disabledKind_),
                    int64_t(this->Color()), int64_t(this->BiDiMode())})
    k.Add(v);
  k.Add(reinterpret_cast<intptr_t>(images_));
  k.Add(this->GetText());
  k.AddFont(this->Font());
  // What lies behind the button: the source and its pixels under the button.
  TacBgSource bg;
  bg.FillColor = kHoleColor;
  if (this->Parent()) d.GetParentBgSource(bg);
  k.AddBackground(bg.Moved(this->Left(), this->Top()), PixRect{0, 0, w, h});
  GatherContent(k);
}

template <class Base>
void TacSkinnedPushButton<Base>::PaintFocusFrame(TCanvas* Canvas, RECT R) {
  TsCommonData& d = *skinData_;
  const TsGeneralData* s = d.Section();
  if (!showFocus_ || !s || !s->ShowFocus || !this->Enabled() || this->GetText().empty()) return;
  if (!this->HandleAllocated() || GetFocus() != this->Handle()) return;
  InflateRect(&R, focusMargin_, focusMargin_);
  DrawDottedFrame(Canvas, R, clBtnFace, s->FontColor);
}

// ---------------------------------------------------------------- painting

template <class Base>
void TacSkinnedPushButton<Base>::DeferPaint() {
  if (deferredPaint_ || !this->HandleAllocated()) return;
  deferredPaint_ = true;
  SetTimer(this->Handle(), kDeferredPaintTimer, 20, nullptr);
}

template <class Base>
void TacSkinnedPushButton<Base>::ApplyRegion(HDC DC, bool Redraw) {
  (void)DC;
  if (!pendingRegion_) return;
  HWND wnd = this->Handle();
  // Handing over an equal region again would only make the window move and repaint. The
  // window's region is asked of the system (a trip to the server under Wine) only while no
  // copy of it is kept: the button is the one that sets it.
  const bool same = windowRegion_ ? EqualRgn(windowRegion_, pendingRegion_) != 0
                                  : WindowRegionEquals(wnd, pendingRegion_, this->Width(), this->Height());
  if (same) {
    if (windowRegion_) DeleteObject(windowRegion_);
    windowRegion_ = pendingRegion_;  // kept as the copy of what the window has
  } else {
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, pendingRegion_, nullptr, RGN_COPY);
    ForgetWindowRegion();
    if (HandWindowRegion(wnd, pendingRegion_, Redraw))  // the system owns it now, or it is deleted
      windowRegion_ = copy;
    else
      DeleteObject(copy);
  }
  pendingRegion_ = nullptr;
}

template <class Base>
void TacSkinnedPushButton<Base>::DropPendingRegion() {
  if (pendingRegion_) DeleteObject(pendingRegion_);
  pendingRegion_ = nullptr;
}

template <class Base>
void TacSkinnedPushButton<Base>::ForgetWindowRegion() {
  if (windowRegion_) DeleteObject(windowRegion_);
  windowRegion_ = nullptr;
}

template <class Base>
bool TacSkinnedPushButton<Base>::RegionChanges() const {
  // Without a copy the window's region is unknown here: taken as changing.
  return pendingRegion_ && (!windowRegion_ || !EqualRgn(windowRegion_, pendingRegion_));
}

template <class Base>
void TacSkinnedPushButton<Base>::PaintButton(HDC DC, bool WmPaint) {
  TsCommonData& d = *skinData_;
  if (!this->HandleAllocated()) return;
  HWND wnd = this->Handle();
  if (AnimationInProgress && !(DC && DC == d.PrintingDC)) {
    // Validated now and painted once the animation is over, so that the pending update
    // region does not starve the message queue.
    if (WmPaint) {
      PAINTSTRUCT ps{};
      BeginPaint(wnd, &ps);
      EndPaint(wnd, &ps);
    }
    DeferPaint();
    return;
  }
  PAINTSTRUCT ps{};
  const bool began = WmPaint && BeginPaint(wnd, &ps) != nullptr;
  HDC target = DC;
  // The button always draws all of itself: through the paint's DC when all of it is to be
  // painted, else through a DC of the whole window (one DC fewer a paint under Wine, where
  // each goes to the server).
  if (!target && began && ps.hdc && ps.rcPaint.left <= 0 && ps.rcPaint.top <= 0 &&
      ps.rcPaint.right >= this->Width() && ps.rcPaint.bottom >= this->Height())
    target = ps.hdc;
  const bool ownDC = target == nullptr;
  if (ownDC) target = GetDC(wnd);
  d.HoldWhilePreparing();
  if (!d.HeldBack() && !(FadeTimer && FadeTimer->Enabled()) && target) {
    // Nothing that changes the state reaches the button while it paints: the state is
    // asked once and held until the paint ends (its cache, corners, glyph and caption).
    paintState_ = VisualState();
    ScopeExit release([this] { paintState_ = -1; });
    d.RefreshCovered(this, false);
    const bool redrawRegion = firstRegion_ || SkinLoading;
    firstRegion_ = false;
    // The cache is built anew only when something it is built from changed; otherwise the
    // picture the last build made is copied back (the window keeps its region then).
    const bool keepable = !d.BgDirty && !FadeTimer && !SkinLoading && CacheKeepable();
    GatherCacheInputs();
    d.InitCacheBmp();
    if (keepable && kept_.Restore(d.CacheBmp.get())) {
      d.BgDirty = false;
    } else {
      d.BgDirty = true;
      PrepareCache();
      if (!d.BgDirty && !FadeTimer && CacheKeepable()) kept_.Keep(d.CacheBmp.get());
    }
    TBitmap* cache = d.CacheBmp.get();
    const int32_t w = this->Width(), h = this->Height();
    HDC src = cache->Canvas()->Handle();
    const TsMaskData* border = ControlBorderImage(&d);
    const bool regionApplied = target != d.PrintingDC && (this->ControlState() & csAlignmentNeeded) == 0;
    if (border) {
      // The parent's picture in the border image's transparent corners, then, when the
      // window gets a new region, the corners first, so that the new region does not show
      // old pixels (the whole button follows below).
      CopyParentIntoCacheCorners(&d, SkinState());
      if (regionApplied && RegionChanges()) {
        const auto [wl, wt, wr, wb] = BorderWidthsFor(*border, w, h);
        BitBlt(target, 0, 0, wl, wt, src, 0, 0, SRCCOPY);
        BitBlt(target, 0, h - wb, w, wb, src, 0, h - wb, SRCCOPY);
        BitBlt(target, w - wr, h - wb, wr, wb, src, w - wr, h - wb, SRCCOPY);
        BitBlt(target, w - wr, 0, wr, wt, src, w - wr, 0, SRCCOPY);
      }
    }
    if (regionApplied) {
      ApplyRegion(target, redrawRegion);
      const RECT now = this->BoundsRect();
      TWinControl* parent = this->Parent();
      if (border && parent && parent->HandleAllocated() && LastBounds.right > LastBounds.left &&
          (RectWidth(now) < RectWidth(LastBounds) ||
           RectHeight(now) < RectHeight(LastBounds))) {
        TacBgSource pb;
        d.GetParentBgSource(pb);
        if (!pb.HasPixels()) {
          const RECT& o = LastBounds;
          const auto [wl, wt, wr, wb] = BorderWidthsFor(*border, RectWidth(o), RectHeight(o));
          const RECT corners[3] = {{o.right - wr, o.top, o.right, o.top + wt},
                                   {o.right - wr, o.bottom - wb, o.right, o.bottom},
                                   {o.left, o.bottom - wb, o.left + wl, o.bottom}};
          for (const RECT& r : corners) InvalidateRect(parent->Handle(), &r, TRUE);
        }
      }
      LastBounds = now;
    }
    const int saved = SaveDC(target);
    BitBlt(target, 0, 0, w, h, src, 0, 0, SRCCOPY);
    RestoreDC(target, saved);
  }
  if (ownDC && target) ReleaseDC(wnd, target);
  if (began) EndPaint(wnd, &ps);
}

template <class Base>
void TacSkinnedPushButton<Base>::DrawClassic(const DRAWITEMSTRUCT& Item) {
  TCanvas canvas;
  TCanvasDCLease lease(&canvas, Item.hDC);
  const RECT client{0, 0, this->Width(), this->Height()};
  RECT r = client;
  const bool selected = (Item.itemState & ODS_SELECTED) != 0;
  const bool focused = (Item.itemState & ODS_FOCUS) != 0;
  // The focused button is the form's active button.
  const bool def = IsDefault || focused;
  UINT flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
  if (selected) flags |= DFCS_PUSHED;
  if (!this->Enabled()) flags |= DFCS_INACTIVE;
  if (def) {
    canvas.Pen()->SetColor(clWindowFrame);
    canvas.Pen()->SetWidth(1);
    canvas.Brush()->SetStyle(bsClear);
    canvas.Rectangle(r.left, r.top, r.right, r.bottom);
    InflateRect(&r, -1, -1);
  }
  if (selected) {
    canvas.Pen()->SetColor(clBtnShadow);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(clBtnFace);
    canvas.Rectangle(r.left, r.top, r.right, r.bottom);
    InflateRect(&r, -1, -1);
  } else {
    DrawFrameControl(Item.hDC, &r, DFC_BUTTON, flags);
  }
  // The focus rectangle marks the default button only.
  if (IsDefault && focused) {
    RECT fr = client;
    InflateRect(&fr, -4, -4);
    ::DrawFocusRect(Item.hDC, &fr);
  }
  PaintClassicContent(&canvas, selected);
}

// ---------------------------------------------------------------- mouse

template <class Base>
void TacSkinnedPushButton<Base>::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TsCommonData& d = *skinData_;
  if (d.Skinned(false) && this->Enabled()) {
    d.ReleaseHold();
    if (Button == mbLeft) SuspendHints();
    MousePressed = true;
    if (Button == mbLeft && !down_) {
      d.HoldWhilePreparing();
      d.BgDirty = false;
      RepaintWithFade(FadeTimer, &d, true, IsAnimEventEnabled(aeMouseDown, animatEvents_, nullptr), 1);
    }
    RestoreSuspendedHints();
  }
  Base::MouseDown(Button, Shift, X, Y);
}

template <class Base>
void TacSkinnedPushButton<Base>::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TsCommonData& d = *skinData_;
  if (d.Skinned(false) && this->Enabled()) {
    if (Button == mbLeft) RestoreSuspendedHints();
    if (!MousePressed || this->Destroying()) {
      if (!Kind<Base>::StrayMouseUpPassedOn) return;  // no press of ours began
      CancelFadeNow();
      Base::MouseUp(Button, Shift, X, Y);
      return;
    }
    MousePressed = false;
    if (Button == mbLeft && this->Enabled()) {
      if (FadeTimer && FadeTimer->StepIndex < FadeTimer->StepCount && this->HandleAllocated()) {
        // The press fade is still running: show the whole pressed look for a moment.
        FadeTimer->SetEnabled(false);
        d.BgDirty = true;
        {
          FlagScope forced(PressedLookForced, true);
          RedrawWindow(this->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        Sleep(30);
      }
      d.ReleaseHold();
      if (!this->Destroying()) {
        d.BgDirty = false;
        RepaintWithFade(FadeTimer, &d, true, IsAnimEventEnabled(aeMouseUp, animatEvents_, nullptr), 1);
      }
    }
  }
  Base::MouseUp(Button, Shift, X, Y);
}

template <class Base>
void TacSkinnedPushButton<Base>::HandleHover(bool Enter) {
  TsCommonData& d = *skinData_;
  const bool skinnedReady = ControlIsReady(this) && d.Skinned(true);
  if (!this->Enabled()) {
    if (!Enter) d.MouseAbove = false;
    return;
  }
  if (Enter) {
    if (d.MouseAbove) return;
    OnMouseEnter(this);
    d.MouseAbove = true;
  } else {
    OnMouseLeave(this);
    d.MouseAbove = false;
  }
  if (skinnedReady) {
    d.BgDirty = false;
    RepaintWithFade(FadeTimer, &d, false,
                    IsAnimEventEnabled(Enter ? aeMouseEnter : aeMouseLeave, animatEvents_, nullptr), 1);
  } else if (Kind<Base>::UnskinnedHoverRepaints && this->HandleAllocated()) {
    this->Repaint();
  }
}

template class TacSkinnedPushButton<TButton>;
template class TacSkinnedPushButton<TBitBtn>;

}  // namespace qv::skin
