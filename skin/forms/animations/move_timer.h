// The blend on moving: while the user drags a skinned form (or dialog) by its caption, the
// window, or its layered border window, fades down to a translucent level, one step per
// 12 ms tick.
#pragma once
#include <windows.h>

#include <cstdint>

#include "gdi/timers/threaded_timer.h"

namespace qv::skin {

class TsSkinProvider;
class TacBorderForm;

class TacMoveTimer : public TacThreadedTimer {
  QV_CLASS(TacMoveTimer)
 public:
  explicit TacMoveTimer(TComponent* AOwner) : TacThreadedTimer(AOwner, true) {}

  uint8_t TargetAlpha = 255;
  uint8_t CurrentAlpha = 255;  // the alpha shown at the next tick
  uint8_t AlphaStep = 0;
  TsSkinProvider* Provider = nullptr;  // nil for a dialog
  TacBorderForm* BorderForm = nullptr;  // a dialog's; a provider's is asked of the provider
  HWND Wnd = nullptr;

  // One step (only while enabled): shows CurrentAlpha, then steps down towards the target.
  void TickHandler() override;
  // Aims a new timer at Wnd (and its border window): from opaque down to Target by Step per
  // frame; Provider is nil for a dialog.
  void Aim(HWND AWnd, TacBorderForm* Border, TsSkinProvider* AProvider, uint8_t Target, uint8_t Step);
};

// The alpha step of a blend on moving from opaque down to Target; never 0 while there is a
// way to go, never more than the way. A form's blend takes Time milliseconds: all at once
// for a time under 13 ms, else spread over Time / 12 ticks, rounded to the nearest. A
// dialog's blend always takes 30 ticks (a thirtieth of the way, rounded down).
uint8_t BlendOnMovingStep(uint16_t Time, uint8_t Target);
uint8_t DialogBlendOnMovingStep(uint8_t Target);

}  // namespace qv::skin
