// The show and hide animations of skinned forms (and the pieces the dialog animations
// share with them: the border window's region off for a show, the border window taken
// away for a hide, and the hide timer).
#include "forms/animations/form_animations.h"

#include <algorithm>

#include "classes/publish.h"
#include "core/pixel_math.h"
#include "forms/animations/anim_pictures.h"
#include "forms/animations/layered_show.h"
#include "forms/border/border_form.h"
#include "rtl/integer_math.h"
#include "gdi/layered/layered_windows.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/common_data/common_data.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gdi/layered/window_region_win.h"

namespace qv::skin {

namespace {

TacHideTimer* g_hideTimer = nullptr;

}  // namespace

// ---------------------------------------------------------------- shared by the animations

TacRegionOff::TacRegionOff(TacBorderForm* B) : border_(B), wnd_(BorderWindowOf(B)) {
  if (wnd_) SetWindowRgn(wnd_, nullptr, FALSE);
}

void TacRegionOff::Restore() {
  if (!wnd_) return;
  HWND w = wnd_;
  wnd_ = nullptr;
  if (IsWindow(w))
    if (HRGN r = border_->BuildRegion(0, 0)) HandWindowRegion(w, r, true);
}

TForm* DetachBorderWindow(TacBorderForm* B) {
  TForm* w = B->TakeWindow();
  if (!w) return nullptr;
  // The window stays top-level: only its owner goes back to the earlier one, so the form
  // can go while the window still fades (a parent would take it off the screen).
  if (w->HandleAllocated())
    SetWindowLongPtrW(w->Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(B->PrevParent));
  return w;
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
      Provider->AnimationState().EndShowPending();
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
    if (!border) Provider->Painting().PaintAll();
    TBitmap* cache = Provider->SkinData()->CacheBmp.get();
    // Without layered windows the form simply appears; under one frame (n = 0) the first,
    // the one stepped and the final frame all show the whole picture at MaxAlpha.
    if (cache && !cache->Empty() && LayeredWindowsAvailable()) {
      picture = PaintFormPicture(Provider, SIZE{cache->Width(), cache->Height()});
      if (!border) SetAllAlpha(picture.get());
      HWND layered = nullptr;
      RECT r{};
      if (border) {
        layered = BorderWindowOf(border);
        Provider->AnimationState().FollowCaptionZoom();
        GetWindowRect(formWnd, &r);
        // Where the border window stands once the form is shown, a zoomed caption counted.
        const POINT place = border->OwnerPlace();
        OffsetRect(&r, -place.x, -place.y);
      } else {
        temp.reset(MakeHelperForm(Application, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW));
        layered = temp->Handle();
        GetWindowRect(formWnd, &r);
      }
      TacShowFrames frames(picture.get(), n, MaxAlpha, Mode);
      RunLayeredShow(frames, layered, formWnd, POINT{r.left, r.top}, TacLayeredPlace::OverWindow);
    }
    Provider->AnimationState().EndShowPending();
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
  ShownAlpha = RoundByte(Alpha);
  if (!Source || !FrameBmp) return;
  HDC dst = FrameBmp->Canvas()->Handle();
  HDC src = Source->Canvas()->Handle();
  if (!Zoom) {
    if (Counter == 0) BitBlt(dst, 0, 0, Size.cx, Size.cy, src, 0, 0, SRCCOPY);
  } else if (ZoomLeft >= 0 && ZoomTop >= 0) {
    ClearPixels(PixelViewOf(FrameBmp.get()));
    const int old = SetStretchBltMode(dst, COLORONCOLOR);
    StretchBlt(dst, RoundHalfEven(ZoomLeft), RoundHalfEven(ZoomTop), RoundHalfEven(ZoomRight - ZoomLeft),
               RoundHalfEven(ZoomBottom - ZoomTop), src, 0, 0, Size.cx, Size.cy, SRCCOPY);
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
  if (!(Provider->AnimationState().StateFlags() & kHiddenByEffect)) Provider->Painting().PaintAll();
  TForm* window = nullptr;
  TacOwned<TBitmap> picture;
  TacBorderForm* border = BorderWithWindow(Provider->BorderForm());
  if (border) {
    window = DetachBorderWindow(border);
    picture = Copy32(Provider->SkinData()->CacheBmp.get());
  } else {
    if (TForm* snapshot = Provider->AnimationState().TakeSnapshotForm()) {
      window = snapshot;
    } else if (HWND w = TWinControl::HandleIfAllocated(Provider->OwnerForm())) {
      window = MakeSnapshotForm(w);
    }
    picture = Copy32(Provider->SkinData()->CacheBmp.get());
    if (picture) SetAllAlpha(picture.get());
  }
  TacFormHide* hide = m->AnimEffects()->FormHide();
  StartHideAnimation(window, picture.release(), hide->Time(), hide->Mode(), 255);
  if (border) Provider->Commands().SyncBorderWindow(false);
}

}  // namespace qv::skin
