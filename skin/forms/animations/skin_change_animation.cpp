#include "forms/animations/skin_change_animation.h"
#include "forms/animations/output_window.h"

#include <algorithm>

#include "core/pixel_math.h"
#include "forms/animations/anim_pictures.h"
#include "forms/animations/form_animations.h"
#include "forms/animations/layered_show.h"
#include "forms/border/border_form.h"
#include "forms/provider/skin_provider.h"
#include "gdi/paint/pix_rect_win.h"
#include "rtl/integer_math.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/messages/skinned_forms.h"
#include "rtl/os_version.h"
#include "gdi/layered/window_region_win.h"

namespace qv::skin {

namespace {

// ---- the skin change's process-wide objects
TacOwned<TBitmap> g_screenCopy;
TOutputWindow* g_outputWindow = nullptr;

void FreeSkinChangeObjects() {
  FreeAndNil(g_outputWindow);
  g_screenCopy.reset();
}

}  // namespace

void CaptureFormArea(TControl* Form) {
  auto* wc = dynamic_cast<TWinControl*>(Form);
  HWND wnd = TWinControl::HandleIfAllocated(wc);
  if (!wnd) return;
  RECT r{};
  GetWindowRect(wnd, &r);
  const int32_t w = RectWidth(r), h = RectHeight(r);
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
  const UINT updateNow = provider && provider->Painting().FrameWaitsForAnimation() ? 0 : RDW_UPDATENOW;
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
      if (std::unique_ptr<TBitmap> taken = provider->AnimationState().TakeSkinChangeBitmap())
        oldBorder.reset(taken.release());
      else
        oldBorder = Copy32(provider->SkinData()->CacheBmp.get());
    }
    provider->Painting().PaintAll();
    TBitmap* cache = provider->SkinData()->CacheBmp.get();
    // Under one frame (n = 0) the one frame shows the new picture at MaxAlpha (and the old
    // border window at alpha 0), as a form's show does.
    if (!cache || cache->Empty()) {
      scope.Release();
      redraw();
      return;
    }
    TacOwned<TBitmap> picture = PaintFormPicture(provider, SIZE{cache->Width(), cache->Height()});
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
        if (fresh) ShowLayeredBitmap(fresh, frames.Frame(), a, nullptr);
        if (oldWnd && oldWnd->HandleAllocated() && oldBorder)
          ShowLayeredBitmap(oldWnd->Handle(), oldBorder.get(),
                            static_cast<uint8_t>(std::min(255, std::max(0, RoundHalfEven((MaxAlpha - frames.RawAlpha()) * 3)))),
                            nullptr);
      });
      scope.Release();
      redraw();
      if (fresh)
        if (HRGN r = border->BuildRegion(0, 0)) HandWindowRegion(fresh, r, true);
      oldWnd.reset();
      border->UpdateBorderWindow(false, 255);
    } else {
      // The new picture fades in over everything of the form's band.
      TacOwned<TacHelperForm> temp(MakeHelperForm(nullptr, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW));
      SetAllAlpha(picture.get());
      RECT r{};
      GetWindowRect(wnd, &r);
      RunLayeredShow(frames, temp->Handle(), wnd, POINT{r.left, r.top}, TacLayeredPlace::TopOfBand);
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
    if (HRGN rgn = CopyOfWindowRegion(wnd)) HandWindowRegion(g_outputWindow->Handle(), rgn, false);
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
