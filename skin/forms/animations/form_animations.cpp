// The show, hide and skin-change animations of skinned forms (and the pieces the dialog
// animations share with them).
#include "forms/animations/form_animations.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "classes/publish.h"
#include "core/alpha_commands.h"
#include "forms/animations/output_window.h"
#include "forms/border/border_form.h"
#include "gdi/layered_windows.h"
#include "forms/provider/skin_provider.h"
#include "gdi/alpha_message.h"
#include "gdi/bg_request.h"
#include "gdi/skin_effects.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/common_data.h"
#include "gdi/control_tree.h"
#include "gdi/engine_flags.h"
#include "gdi/skin_manager.h"
#include "gdi/skinned_forms.h"
#include "rtl/os_version.h"

namespace qv::skin {

namespace {

int32_t Round(double V) { return static_cast<int32_t>(std::lrint(V)); }

TacFormPaintInfo PaintInfoOf(TsSkinProvider* P) {
  TacFormPaintInfo info;
  info.HasBorderForm = BorderWindowOf(P->BorderForm()) != nullptr;
  info.ClientOffsetX = P->ClientOffsetX();
  info.ClientOffsetY = P->ClientOffsetY();
  return info;
}

void SetAllAlpha(TBitmap* Bmp) {
  const PixelView px = PixelViewOf(Bmp);
  if (px.Valid()) SetRectAlpha(px, px.Bounds(), 255, false);
}

void ShowFrameIn(HWND Wnd, TBitmap* Frame, uint8_t Alpha) { ShowLayeredBitmap(Wnd, Frame, Alpha, nullptr); }

TacHideTimer* g_hideTimer = nullptr;

// ---- the skin change's process-wide objects
TacOwned<TBitmap> g_screenCopy;
TOutputWindow* g_outputWindow = nullptr;

void FreeSkinChangeObjects() {
  FreeAndNil(g_outputWindow);
  g_screenCopy.reset();
}

}  // namespace

// ---------------------------------------------------------------- shared by the animations



TacOwned<TBitmap> Copy32(TBitmap* Bmp) {
  if (!Bmp || Bmp->Empty()) return nullptr;
  TacOwned<TBitmap> c(NewBitmap32(Bmp->Width(), Bmp->Height()).release());
  BitBlt(c->Canvas()->Handle(), 0, 0, Bmp->Width(), Bmp->Height(), Bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
  return c;
}

void PlaceLayeredOver(HWND Layered, HWND Wnd, POINT Pos, SIZE Size) {
  const bool topmost = (GetWindowLongPtrA(Wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  HWND above = topmost ? HWND_TOPMOST : GetWindow(Wnd, GW_HWNDPREV);
  if (!above || above == Layered) above = HWND_TOP;
  SetWindowPos(Layered, above, Pos.x, Pos.y, Size.cx, Size.cy, SWP_NOACTIVATE | SWP_NOREDRAW);
  AddExStyle(Layered, WS_EX_LAYERED | WS_EX_NOACTIVATE);
}

TacRegionOff::TacRegionOff(TacBorderForm* B) : border_(B), wnd_(BorderWindowOf(B)) {
  if (wnd_) SetWindowRgn(wnd_, nullptr, FALSE);
}

void TacRegionOff::Restore() {
  if (!wnd_) return;
  HWND w = wnd_;
  wnd_ = nullptr;
  if (IsWindow(w))
    if (HRGN r = border_->BuildRegion(0, 0)) SetWindowRgn(w, r, TRUE);
}

TForm* DetachBorderWindow(TacBorderForm* B) {
  TForm* w = B->BorderWnd;
  if (!w) return nullptr;
  B->BorderWnd = nullptr;
  if (B->SavedWndProc) w->WindowProc = B->SavedWndProc;
  // The window stays top-level: only its owner goes back to the earlier one, so the form
  // can go while the window still fades (a parent would take it off the screen).
  if (w->HandleAllocated())
    SetWindowLongPtrW(w->Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(B->PrevParent));
  return w;
}

TacShowFrames::TacShowFrames(TBitmap* Picture, int32_t N, uint8_t MaxAlpha, TacAnimType Mode, bool ExtraStep)
    : pic_(Picture), n_(N), max_(MaxAlpha), zoom_(Mode == atAero) {
  w_ = pic_->Width();
  h_ = pic_->Height();
  frame_.reset(NewBitmap32(w_, h_).release());
  const PixelView px = PixelViewOf(frame_.get());
  for (int32_t y = 0; y < px.Height; ++y)
    for (int32_t x = 0; x < px.Width; ++x) px.Set(x, y, 0);
  const int32_t steps = ExtraStep ? n_ + 1 : n_;
  step_ = n_ > 0 ? max_ / static_cast<double>(steps) : max_;
  a_ = n_ > 0 ? 0 : max_;
  if (zoom_ && n_ > 0) {
    l_ = w_ / 8.0;
    t_ = h_ / 8.0;
    r_ = w_ - w_ / 8.0;
    b_ = h_ - h_ / 8.0;
    dx_ = w_ / (8.0 * n_);
    dy_ = h_ / (8.0 * n_);
  } else if (zoom_) {
    // No step to grow by: the picture is shown at full size from the first frame.
    l_ = t_ = -1;
  }
}

void TacShowFrames::Compose() {
  HDC dst = frame_->Canvas()->Handle();
  HDC src = pic_->Canvas()->Handle();
  if (!zoom_) {
    if (!copied_) BitBlt(dst, 0, 0, w_, h_, src, 0, 0, SRCCOPY);
    copied_ = true;
  } else if (l_ >= 0 && t_ >= 0) {
    const int old = SetStretchBltMode(dst, COLORONCOLOR);
    StretchBlt(dst, Round(l_), Round(t_), Round(r_ - l_), Round(b_ - t_), src, 0, 0, w_, h_, SRCCOPY);
    SetStretchBltMode(dst, old);
  } else {
    BitBlt(dst, 0, 0, w_, h_, src, 0, 0, SRCCOPY);
  }
}

uint8_t TacShowFrames::Alpha() const { return static_cast<uint8_t>(std::clamp(Round(a_), 0, 255)); }

void TacShowFrames::Run(const std::function<void(uint8_t)>& Show) {
  for (int32_t i = 0; i <= n_; ++i) {
    a_ = std::min<double>(max_, a_ + step_);
    Compose();
    Show(Alpha());
    l_ -= dx_;
    t_ -= dy_;
    r_ += dx_;
    b_ += dy_;
    if (i < n_) AnimWait(kAnimFrameInterval);
  }
}

void TacShowFrames::Final() {
  BitBlt(frame_->Canvas()->Handle(), 0, 0, w_, h_, pic_->Canvas()->Handle(), 0, 0, SRCCOPY);
  a_ = max_;
}

// ---------------------------------------------------------------- show

void AnimShowForm(TsSkinProvider* Provider, uint16_t Time, uint8_t MaxAlpha, TacAnimType Mode) {
  if (!Provider || !Provider->SkinData() || !Provider->OwnerForm()) return;
  TCustomForm* form = Provider->OwnerForm();
  HWND formWnd = TWinControl::HandleIfAllocated(form);
  if (!formWnd) return;
  TacAnimationScope scope;
  // The form was hidden from drawing for its show: a failing frame must not leave it so.
  struct TShowEnd {
    TsSkinProvider* Provider;
    HWND Wnd;
    bool Done = false;
    ~TShowEnd() {
      if (Done) return;
      Provider->ShowPending = false;
      if (!IsWindow(Wnd)) return;
      SendMessageA(Wnd, WM_SETREDRAW, 1, 0);
      RedrawWindow(Wnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    }
  } showEnd{Provider, formWnd};
  TacBorderForm* border = BorderWithWindow(Provider->BorderForm());
  const int32_t n = Time / static_cast<int32_t>(kAnimFrameInterval);
  TacOwned<TacHelperForm> temp;
  TacOwned<TBitmap> picture;
  {
    TacRegionOff regionOff(border);
    if (!border) Provider->PaintAll();
    TBitmap* cache = Provider->SkinData()->CacheBmp.get();
    // Without layered windows the form simply appears; under one frame (n = 0) the first,
    // the one stepped and the final frame all show the whole picture at MaxAlpha.
    if (cache && !cache->Empty() && LayeredWindowsAvailable()) {
      picture.reset(NewBitmap32(cache->Width(), cache->Height()).release());
      const TacFormPaintInfo info = PaintInfoOf(Provider);
      PaintControlToBitmap(picture.get(), form, 0, 0, &info);
      if (!border) SetAllAlpha(picture.get());
      HWND layered = nullptr;
      RECT r{};
      if (border) {
        layered = BorderWindowOf(border);
        Provider->ZoomedSkinCaption = IsZoomed(formWnd) && Provider->CaptionHeight(true) < Provider->CaptionHeight(false) + 4;
        GetWindowRect(formWnd, &r);
        OffsetRect(&r, -border->OwnerLeft(), -border->OwnerTop());
      } else {
        temp.reset(MakeHelperForm(Application, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW));
        layered = temp->Handle();
        GetWindowRect(formWnd, &r);
      }
      PlaceLayeredOver(layered, formWnd, POINT{r.left, r.top}, SIZE{picture->Width(), picture->Height()});
      TacShowFrames frames(picture.get(), n, MaxAlpha, Mode);
      frames.Compose();
      ShowFrameIn(layered, frames.Frame(), frames.Alpha());
      ShowWindow(layered, SW_SHOWNOACTIVATE);
      SetWindowPos(layered, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOSENDCHANGING | SWP_NOOWNERZORDER | SWP_NOCOPYBITS |
                       SWP_NOACTIVATE | SWP_NOREDRAW);
      frames.Run([&](uint8_t a) { ShowFrameIn(layered, frames.Frame(), a); });
      frames.Final();
      const POINT pos{r.left, r.top};
      ShowLayeredBitmap(layered, frames.Frame(), MaxAlpha, &pos);
    }
    Provider->ShowPending = false;
    SendMessageA(formWnd, WM_SETREDRAW, 1, 0);
    showEnd.Done = true;
    scope.Release();
    RedrawWindow(formWnd, nullptr, nullptr,
                 RDW_FRAME | RDW_ERASENOW | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    picture.reset();
    if (IsDwmCompositionEnabled()) AnimWait(kAnimFrameInterval);
    if (HWND layered = temp ? temp->Handle() : BorderWindowOf(border))
      SetWindowPos(layered, formWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  }  // the border window's region comes back here
  temp.reset();
  Provider->OnAfterAnimation(Provider, 0);
}

// ---------------------------------------------------------------- hide

QV_BEGIN_CLASS(TacHideTimer, TacThreadedTimer)
QV_END_CLASS

TacHideTimer::TacHideTimer(TComponent* AOwner) : TacThreadedTimer(AOwner) { SetEnabled(false); }

TacHideTimer::~TacHideTimer() {
  if (g_hideTimer == this) g_hideTimer = nullptr;
}

void TacHideTimer::Release() {
  Window.reset();
  Source.reset();
  FrameBmp.reset();
}

void TacHideTimer::Init() {
  Alpha = MaxAlpha;
  AlphaStep = FrameCount > 0 ? MaxAlpha / static_cast<double>(FrameCount) : MaxAlpha;
  if (Zoom && FrameCount > 0) {
    ZoomDX = -Size.cx / (8.0 * FrameCount);
    ZoomDY = -Size.cy / (8.0 * FrameCount);
    ZoomLeft = ZoomTop = 0;
    ZoomRight = Size.cx;
    ZoomBottom = Size.cy;
  } else {
    ZoomDX = ZoomDY = ZoomLeft = ZoomTop = ZoomRight = ZoomBottom = 0;
  }
}

void TacHideTimer::ComposeFrame() {
  Alpha = std::max(0.0, Alpha - AlphaStep);
  ShownAlpha = static_cast<uint8_t>(std::clamp(Round(Alpha), 0, 255));
  if (!Source || !FrameBmp) return;
  HDC dst = FrameBmp->Canvas()->Handle();
  HDC src = Source->Canvas()->Handle();
  if (!Zoom) {
    if (Counter == 0) BitBlt(dst, 0, 0, Size.cx, Size.cy, src, 0, 0, SRCCOPY);
  } else if (ZoomLeft >= 0 && ZoomTop >= 0) {
    const PixelView px = PixelViewOf(FrameBmp.get());
    for (int32_t y = 0; y < px.Height; ++y)
      for (int32_t x = 0; x < px.Width; ++x) px.Set(x, y, 0);
    const int old = SetStretchBltMode(dst, COLORONCOLOR);
    StretchBlt(dst, Round(ZoomLeft), Round(ZoomTop), Round(ZoomRight - ZoomLeft), Round(ZoomBottom - ZoomTop), src, 0,
               0, Size.cx, Size.cy, SRCCOPY);
    SetStretchBltMode(dst, old);
  } else {
    BitBlt(dst, 0, 0, Size.cx, Size.cy, src, 0, 0, SRCCOPY);
  }
}

void TacHideTimer::AdvanceZoom() {
  if (!Zoom) return;
  ZoomLeft -= ZoomDX;
  ZoomTop -= ZoomDY;
  ZoomRight += ZoomDX;
  ZoomBottom += ZoomDY;
}

void TacHideTimer::Tick(TObject*) {
  if (Counter > FrameCount || !Window) {
    SetInterval(0xFFFF);
    SetOnTimer(TNotifyEvent());
    Release();
    // A form hide's own timer goes with its animation (nothing of it is touched after).
    if (FreeOnEnd && !(Application && Application->Terminated())) Free(this);
    return;
  }
  ComposeFrame();
  if (Window && Window->HandleAllocated()) ShowLayeredBitmap(Window->Handle(), FrameBmp.get(), ShownAlpha, nullptr);
  AdvanceZoom();
  ++Counter;
}

TacHideTimer* HideTimer() { return g_hideTimer; }

void ForgetHideTimer() {
  TacHideTimer* t = g_hideTimer;
  g_hideTimer = nullptr;
  if (!t) return;
  // One that has ended goes now; a running one goes at its end.
  if (t->Finished())
    Free(t);
  else
    t->FreeOnEnd = true;
}

void StartHideAnimation(TForm* Window, TBitmap* Bmp, uint16_t Time, TacAnimType Mode, uint8_t MaxAlpha) {
  TacOwned<TForm> window(Window);
  TacOwned<TBitmap> picture(Bmp);
  if (g_hideTimer && g_hideTimer->Window) {
    g_hideTimer->SetEnabled(false);
    g_hideTimer->Window.reset();
  }
  const int32_t n = Time / static_cast<int32_t>(kAnimFrameInterval);
  // Under one frame (or with nothing to show) there is nothing to animate.
  if (n == 0 || !window || !window->HandleAllocated() || !picture || picture->Empty()) return;
  if (!g_hideTimer) g_hideTimer = Create<TacHideTimer>(Application);
  TacHideTimer* t = g_hideTimer;
  t->SetEnabled(false);
  t->Counter = 0;
  t->MaxAlpha = MaxAlpha;
  t->Zoom = Mode == atAero;
  t->Size = SIZE{picture->Width(), picture->Height()};
  t->FrameCount = n;
  t->Source = std::move(picture);
  t->Window = std::move(window);
  t->SetInterval(kAnimFrameInterval);
  HWND wnd = t->Window->Handle();
  AddExStyle(wnd, WS_EX_LAYERED | WS_EX_NOACTIVATE);
  ShowLayeredBitmap(wnd, t->Source.get(), MaxAlpha, nullptr);
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  RECT r{};
  GetWindowRect(wnd, &r);
  SetWindowPos(wnd, HWND_TOPMOST, r.left, r.top, t->Size.cx, t->Size.cy,
               SWP_NOOWNERZORDER | SWP_NOCOPYBITS | SWP_NOACTIVATE | SWP_NOREDRAW);
  t->FrameBmp.reset(NewBitmap32(t->Size.cx, t->Size.cy).release());
  t->Init();
  if (Application && Application->Terminated()) {
    for (int32_t i = 0; i <= n && t->Window; ++i) {
      t->Tick(t);
      AnimWait(kAnimFrameInterval);
    }
    t->Tick(t);  // frees what remains
    return;
  }
  t->SetOnTimer(TNotifyEvent(t, &TacHideTimer::Tick));
  t->Tick(t);
  t->SetEnabled(true);
}

void AnimHideForm(TsSkinProvider* Provider) {
  HideAllGlowWindows();
  if (!Provider || !Provider->OwnerForm() || Provider->OwnerForm()->FormStyle() == fsMDIChild) return;
  TsSkinManager* m = Provider->SkinManager();
  if (!m || !Provider->SkinData()) return;
  TacAnimationScope scope;
  // Every form hide runs on a timer of its own; an earlier one ends on its own.
  ForgetHideTimer();
  if (!(Provider->StateFlags & kHiddenByEffect)) Provider->PaintAll();
  TForm* window = nullptr;
  TacOwned<TBitmap> picture;
  TacBorderForm* border = BorderWithWindow(Provider->BorderForm());
  if (border) {
    window = DetachBorderWindow(border);
    picture = Copy32(Provider->SkinData()->CacheBmp.get());
  } else {
    if (Provider->SnapshotForm) {
      window = Provider->SnapshotForm;
      Provider->SnapshotForm = nullptr;
    } else if (HWND w = TWinControl::HandleIfAllocated(Provider->OwnerForm())) {
      window = MakeSnapshotForm(w);
    }
    picture = Copy32(Provider->SkinData()->CacheBmp.get());
    if (picture) SetAllAlpha(picture.get());
  }
  TacFormHide* hide = m->AnimEffects()->FormHide();
  StartHideAnimation(window, picture.release(), hide->Time(), hide->Mode(), 255);
  if (border) Provider->SyncBorderWindow(false);
}

// ---------------------------------------------------------------- skin change

void CaptureFormArea(TControl* Form) {
  auto* wc = dynamic_cast<TWinControl*>(Form);
  HWND wnd = TWinControl::HandleIfAllocated(wc);
  if (!wnd) return;
  RECT r{};
  GetWindowRect(wnd, &r);
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  if (!g_screenCopy) g_screenCopy.reset(NewBitmap32(w, h).release());
  else if (g_screenCopy->Width() != w || g_screenCopy->Height() != h) g_screenCopy->SetSize(w, h);
  HDC screen = GetDC(nullptr);
  BitBlt(g_screenCopy->Canvas()->Handle(), 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  if (!g_outputWindow) g_outputWindow = Create<TOutputWindow>(Form);
  if (TWinControl* parent = Form->Parent()) {
    g_outputWindow->SetParent(parent);
    g_outputWindow->SetBounds(Form->Left(), Form->Top(), Form->Width(), Form->Height());
    g_outputWindow->HandleNeeded();
    // Right in front of the control among its siblings, and shown: the cross-fade is seen
    // over the control while it changes below.
    HWND out = g_outputWindow->Handle();
    HWND above = GetWindow(wnd, GW_HWNDPREV);
    if (above != out)
      SetWindowPos(out, above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(out, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else {
    g_outputWindow->HandleNeeded();
    SetWindowPos(g_outputWindow->Handle(), HWND_TOP, r.left, r.top, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
}

void AnimSkinChange(TControl* Form, uint16_t Time, uint8_t MaxAlpha, TacAnimType Mode) {
  auto* wc = dynamic_cast<TWinControl*>(Form);
  HWND wnd = TWinControl::HandleIfAllocated(wc);
  if (!wnd) return;
  TacAnimationScope scope;
  auto* form = dynamic_cast<TCustomForm*>(Form);
  TsSkinProvider* provider = nullptr;
  if (form) provider = dynamic_cast<TsSkinProvider*>(QueryProvider(form));
  const int32_t n = Time / static_cast<int32_t>(kAnimFrameInterval);
  // A form that the skin change still holds would paint nothing now, nor would the controls
  // that wait for its background: it is only invalidated, and the thaw that follows draws it
  // and its controls once.
  const UINT updateNow = provider && provider->AnimPending ? 0 : RDW_UPDATENOW;
  const auto redraw = [&] {
    SendMessageA(wnd, WM_SETREDRAW, 1, 0);
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | updateNow | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  };
  if (LayeredWindowsAvailable() && form && provider && provider->SkinData()) {
    TacBorderForm* border = BorderWithWindow(provider->BorderForm());
    // The old picture: the snapshot taken before the new skin was loaded (taken over), else
    // the cache as it is.
    TacOwned<TBitmap> oldBorder;
    if (border) {
      if (provider->SkinChangeBitmap)
        oldBorder.reset(provider->SkinChangeBitmap.release());
      else
        oldBorder = Copy32(provider->SkinData()->CacheBmp.get());
    }
    provider->PaintAll();
    TBitmap* cache = provider->SkinData()->CacheBmp.get();
    // Under one frame (n = 0) the one frame shows the new picture at MaxAlpha (and the old
    // border window at alpha 0), as a form's show does.
    if (!cache || cache->Empty()) {
      scope.Release();
      redraw();
      return;
    }
    TacOwned<TBitmap> picture(NewBitmap32(cache->Width(), cache->Height()).release());
    const TacFormPaintInfo info = PaintInfoOf(provider);
    PaintControlToBitmap(picture.get(), form, 0, 0, &info);
    TacShowFrames frames(picture.get(), n, MaxAlpha, Mode);
    if (border) {
      TacOwned<TForm> oldWnd(DetachBorderWindow(border));
      TacRegionOff regionOff(nullptr);
      // The border gets a window of its own for the new skin; the old one shows the old
      // picture while the new one fades in.
      border->CreateLayeredForm();
      border->UpdateBorderWindow(true, 0);
      HWND fresh = BorderWindowOf(border);
      // The old window over the form where the border geometry puts it, above the new one.
      if (oldWnd && oldWnd->HandleAllocated()) {
        RECT fr{};
        GetWindowRect(wnd, &fr);
        SetWindowPos(oldWnd->Handle(), HWND_TOP, fr.left - border->OwnerLeft(), fr.top - border->OwnerTop(), 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOOWNERZORDER);
      }
      if (fresh) SetWindowRgn(fresh, nullptr, FALSE);
      frames.Run([&](uint8_t a) {
        if (fresh) ShowFrameIn(fresh, frames.Frame(), a);
        if (oldWnd && oldWnd->HandleAllocated() && oldBorder)
          ShowLayeredBitmap(oldWnd->Handle(), oldBorder.get(),
                            static_cast<uint8_t>(std::min(255, std::max(0, Round((MaxAlpha - frames.RawAlpha()) * 3)))),
                            nullptr);
      });
      scope.Release();
      redraw();
      if (fresh)
        if (HRGN r = border->BuildRegion(0, 0)) SetWindowRgn(fresh, r, TRUE);
      oldWnd.reset();
      border->UpdateBorderWindow(false, 255);
    } else {
      TacOwned<TacHelperForm> temp(MakeHelperForm(nullptr, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW));
      SetAllAlpha(picture.get());
      RECT r{};
      GetWindowRect(wnd, &r);
      const bool topmost = (GetWindowLongPtrA(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
      HWND layered = temp->Handle();
      SetWindowPos(layered, topmost ? HWND_TOPMOST : HWND_TOP, r.left, r.top, picture->Width(), picture->Height(),
                   SWP_NOACTIVATE | SWP_NOREDRAW);
      frames.Compose();
      ShowFrameIn(layered, frames.Frame(), frames.Alpha());
      ShowWindow(layered, SW_SHOWNOACTIVATE);
      frames.Run([&](uint8_t a) { ShowFrameIn(layered, frames.Frame(), a); });
      frames.Final();
      ShowFrameIn(layered, frames.Frame(), MaxAlpha);
      scope.Release();
      redraw();
    }
    return;
  }
  // No layered windows, or not a form: a cross-fade on the output window.
  struct Cleanup {
    ~Cleanup() { FreeSkinChangeObjects(); }
  } cleanup;
  if (!g_outputWindow) CaptureFormArea(Form);
  if (!g_outputWindow || !g_screenCopy || !g_outputWindow->HandleAllocated()) return;
  TacOwned<TBitmap> picture(NewBitmap32(g_screenCopy->Width(), g_screenCopy->Height()).release());
  PaintControlToBitmap(picture.get(), Form, 0, 0, nullptr);
  if (provider && !BorderWindowOf(provider->BorderForm())) {
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(wnd, rgn) != ERROR)
      SetWindowRgn(g_outputWindow->Handle(), rgn, FALSE);
    else
      DeleteObject(rgn);
  }
  TacOwned<TBitmap> work(NewBitmap32(picture->Width(), picture->Height()).release());
  HWND out = g_outputWindow->Handle();
  const PixelView a = PixelViewOf(g_screenCopy.get()), b = PixelViewOf(picture.get()), w = PixelViewOf(work.get());
  const int32_t stepDown = n > 0 ? 255 / n : 255;
  for (int32_t d = 255, i = 0; i < n; ++i, d -= stepDown) {  // the old picture at full weight first
    CrossFadeBitmaps(w, a, b, nullptr, static_cast<uint16_t>(std::max(0, d)));
    if (HDC dc = GetWindowDC(out)) {
      BitBlt(dc, 0, 0, work->Width(), work->Height(), work->Canvas()->Handle(), 0, 0, SRCCOPY);
      ReleaseDC(out, dc);
    }
    if (AnimClock().FrameShown) AnimClock().FrameShown(out, work->Canvas()->Handle(), static_cast<uint8_t>(std::max(0, d)));
    AnimWait(kAnimFrameInterval);
  }
  if (HDC dc = GetWindowDC(out)) {
    BitBlt(dc, 0, 0, picture->Width(), picture->Height(), picture->Canvas()->Handle(), 0, 0, SRCCOPY);
    ReleaseDC(out, dc);
  }
  scope.Release();
  if (IsWindowVisible(wnd)) {
    SendMessageA(wnd, WM_SETREDRAW, 1, 0);
    if (OSVersionSource()().Major > 5)
      RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | updateNow | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    if (!form || !WindowLayered(wnd))
      SetWindowPos(out, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  }
}


}  // namespace qv::skin
