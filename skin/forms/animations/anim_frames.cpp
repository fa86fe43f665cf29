/*
 * Shows animation frames in layered windows and paces them. Waits and frame notices go through one
 * process-wide pair of function pointers, so replacing the pair affects every animation that uses
 * these functions. ShowLayeredBitmap ends in ShowLayeredFrame, which, like SetWindowAlpha, sends
 * its notice even when the system's layered call is not bound.
 */
#include "forms/animations/anim_frames.h"

#include "classes/publish.h"
#include "gdi/messages/bg_request.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/layered/layered_windows.h"

namespace qv::skin {

namespace {
void SleepWait(uint32_t Milliseconds) { Sleep(Milliseconds); }
}  // namespace

TacAnimClock& AnimClock() {
  static TacAnimClock clock{&SleepWait, nullptr};
  return clock;
}

void ResetAnimClock() { AnimClock() = TacAnimClock{&SleepWait, nullptr}; }

void AnimWait(uint32_t Milliseconds) {
  if (AnimClock().Wait) AnimClock().Wait(Milliseconds);
}

void ShowLayeredFrame(HWND Wnd, HDC Source, SIZE Size, uint8_t Alpha, const POINT* Pos) {
  if (!Wnd) return;
  if (bound::UpdateLayeredWindow && Source && Size.cx > 0 && Size.cy > 0) {
    // UpdateLayeredWindow fails on a window without this style, so it is set before each frame.
    AddExStyle(Wnd, WS_EX_LAYERED);
    ShowLayeredDC(Wnd, Source, Size, Pos, Alpha);
  }
  if (AnimClock().FrameShown) AnimClock().FrameShown(Wnd, Source, Alpha);
}

void ShowLayeredBitmap(HWND Wnd, TBitmap* Bmp, uint8_t Alpha, const POINT* Pos) {
  if (!Bmp || Bmp->Empty()) {
    // No picture still counts as a frame: the null source skips the drawing but keeps the notice.
    ShowLayeredFrame(Wnd, nullptr, SIZE{}, Alpha, Pos);
    return;
  }
  ShowLayeredFrame(Wnd, Bmp->Canvas()->Handle(), SIZE{Bmp->Width(), Bmp->Height()}, Alpha, Pos);
}

void SetWindowAlpha(HWND Wnd, uint8_t Alpha) {
  if (!Wnd) return;
  AddExStyle(Wnd, WS_EX_LAYERED);
  if (bound::SetLayeredWindowAttributes) bound::SetLayeredWindowAttributes(Wnd, kNoColorKey, Alpha, LWA_ALPHA);
  if (AnimClock().FrameShown) AnimClock().FrameShown(Wnd, nullptr, Alpha);
}

TacAnimationScope::TacAnimationScope() { AnimationInProgress = true; }

TacAnimationScope::~TacAnimationScope() { Release(); }

void TacAnimationScope::Release() {
  // Without this check, the destructor of a scope released early would clear the flag a later
  // scope has set.
  if (!active_) return;
  active_ = false;
  AnimationInProgress = false;
}

QV_SIMPLE_CLASS(TacHelperForm, TForm)

TacHelperForm::TacHelperForm(TComponent* AOwner, DWORD ExStyle) : TForm(AOwner), exStyle_(ExStyle) {
  SetTag(-98);
  SetBorderStyle(bsNone);
  SetVisible(false);
}

void TacHelperForm::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  Params.ExStyle |= exStyle_;
}

TacHelperForm* MakeHelperForm(TComponent* Owner, DWORD ExStyle) {
  TacHelperForm* f = Create<TacHelperForm>(Owner, ExStyle);
  // Forces the window into existence now, so the caller gets a form whose handle is ready.
  f->HandleNeeded();
  return f;
}

}  // namespace qv::skin
