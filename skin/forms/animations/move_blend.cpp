#include "forms/animations/move_blend.h"

#include "forms/animations/anim_frames.h"
#include "gdi/layered_windows.h"
#include "gui/forms.h"

namespace qv::skin {

TacMoveTimer* NewMoveTimer(TacThreadedTimer* Old, TComponent* Owner, HWND Wnd, TacBorderForm* Border,
                           TsSkinProvider* Provider, uint8_t Target, uint8_t Step) {
  if (Old) Free(Old);
  auto* timer = Create<TacMoveTimer>(Owner);
  timer->Aim(Wnd, Border, Provider, Target, Step);
  return timer;
}

HWND BeginMoveBlend(TacMoveTimer* Timer, HWND Wnd, HWND BorderWnd, UINT RedrawFlags) {
  if (BorderWnd) {
    UpdateLayeredFromBitmap(Wnd, nullptr, 0, nullptr);
    Timer->SetEnabled(true);
    return BorderWnd;
  }
  TacOwned<TForm> snapshot(MakeSnapshotForm(Wnd));
  SetWindowAlpha(Wnd, 255);
  RedrawWindow(Wnd, nullptr, nullptr, RedrawFlags);
  snapshot.reset();
  Timer->SetEnabled(true);
  return Wnd;
}

}  // namespace qv::skin
