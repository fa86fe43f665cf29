/*
 * Steps a fading window towards a lower alpha: each tick shows CurrentAlpha, then lowers it for
 * the next one. A border form's window is redrawn from its skin cache bitmap, while a plain Wnd
 * just has its alpha set.
 */
#include "forms/border/move_timer.h"

#include <cmath>

#include "classes/publish.h"
#include "forms/animations/anim_frames.h"
#include "forms/border/border_form.h"
#include "forms/animations/layered_windows.h"

namespace qv::skin {

QV_SIMPLE_CLASS(TacMoveTimer, TacThreadedTimer)

void TacMoveTimer::TickHandler() {
  if (!Enabled()) return;
  if (BorderForm) {
    if (BorderForm->BorderWnd && BorderForm->BorderWnd->HandleAllocated()) {
      TBitmap* cache = BorderForm->SkinData ? BorderForm->SkinData->CacheBmp.get() : nullptr;
      UpdateLayeredFromBitmap(BorderForm->BorderWnd->Handle(), cache, CurrentAlpha, nullptr);
      if (AnimClock().FrameShown) AnimClock().FrameShown(BorderForm->BorderWnd->Handle(), nullptr, CurrentAlpha);
    }
  } else if (Wnd && IsWindow(Wnd)) {
    SetWindowAlpha(Wnd, CurrentAlpha);
  }
  // The comparison keeps the unsigned alpha from wrapping: at 5 with a step of 10 it becomes 0.
  if (CurrentAlpha > TargetAlpha) CurrentAlpha = CurrentAlpha > AlphaStep ? CurrentAlpha - AlphaStep : 0;
}

// Time 120 and Target 155 give way 100 over 10 ticks, so a step of 10.
uint8_t BlendOnMovingStep(uint16_t Time, uint8_t Target) {
  const int way = 255 - Target;
  if (way <= 0) return 0;
  if (Time < 13) return static_cast<uint8_t>(way);
  const long step = std::lrint(way / (Time / 12.0));
  // A long time must still fade (a step of 0 would never reach the target).
  return static_cast<uint8_t>(step < 1 ? 1 : step > way ? way : step);
}

}  // namespace qv::skin
