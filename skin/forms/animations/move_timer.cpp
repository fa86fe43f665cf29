#include "forms/animations/move_timer.h"

#include <cmath>

#include "classes/publish.h"
#include "forms/animations/anim_frames.h"
#include "forms/border/border_form.h"
#include "gdi/layered/layered_windows.h"
#include "forms/provider/skin_provider.h"

namespace qv::skin {

QV_SIMPLE_CLASS(TacMoveTimer, TacThreadedTimer)

void TacMoveTimer::Aim(HWND AWnd, TacBorderForm* Border, TsSkinProvider* AProvider, uint8_t Target, uint8_t Step) {
  CurrentAlpha = 255;
  TargetAlpha = Target;
  AlphaStep = Step;
  Provider = AProvider;
  BorderForm = Border;
  Wnd = AWnd;
  SetInterval(kAnimFrameInterval);
}

void TacMoveTimer::TickHandler() {
  if (!Enabled()) return;
  // A provider's border window is looked up at every tick: the provider may have freed it
  // (a skin removed during the move).
  TacBorderForm* border = Provider ? Provider->BorderForm() : BorderForm;
  if (Provider ? border != nullptr : BorderForm != nullptr) {
    if (HWND bw = BorderWindowOf(border)) {
      TBitmap* cache = border->SkinData ? border->SkinData->CacheBmp.get() : nullptr;
      UpdateLayeredFromBitmap(bw, cache, CurrentAlpha, nullptr);
      if (AnimClock().FrameShown) AnimClock().FrameShown(bw, nullptr, CurrentAlpha);
    }
  } else if (Wnd && IsWindow(Wnd)) {
    SetWindowAlpha(Wnd, CurrentAlpha);
  }
  if (CurrentAlpha > TargetAlpha) CurrentAlpha = CurrentAlpha > AlphaStep ? CurrentAlpha - AlphaStep : 0;
}

namespace {

// The way from opaque down to Target spread over Ticks steps.
uint8_t StepOver(uint8_t Target, double Ticks, bool RoundNearest) {
  const int way = 255 - Target;
  if (way <= 0) return 0;
  const double exact = way / Ticks;
  const long step = RoundNearest ? std::lrint(exact) : static_cast<long>(exact);
  // A long blend must still fade (a step of 0 would never reach the target).
  return static_cast<uint8_t>(step < 1 ? 1 : step > way ? way : step);
}

}  // namespace

uint8_t BlendOnMovingStep(uint16_t Time, uint8_t Target) {
  return StepOver(Target, Time < 13 ? 1.0 : Time / 12.0, true);
}

uint8_t DialogBlendOnMovingStep(uint8_t Target) { return StepOver(Target, 30.0, false); }

}  // namespace qv::skin
