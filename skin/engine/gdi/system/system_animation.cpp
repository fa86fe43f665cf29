/*
 * Reads and writes the minimise animation setting through a replaceable pair of functions, which
 * starts out as the two system calls below.
 */
#include "gdi/system/system_animation.h"

namespace qv::skin {

namespace {
bool SystemGetAnimation(bool& On) {
  ANIMATIONINFO ai{};
  // The system call needs the structure's size filled in beforehand.
  ai.cbSize = sizeof ai;
  if (!SystemParametersInfoA(SPI_GETANIMATION, sizeof ai, &ai, 0)) return false;
  On = ai.iMinAnimate != 0;
  return true;
}
void SystemSetAnimation(bool On) {
  ANIMATIONINFO ai{};
  ai.cbSize = sizeof ai;
  ai.iMinAnimate = On ? 1 : 0;
  // The final 0 keeps the change out of the user's profile and sends no change notice to other
  // windows.
  SystemParametersInfoA(SPI_SETANIMATION, sizeof ai, &ai, 0);
}
}  // namespace

TacWindowAnimationStore& WindowAnimationStore() {
  static TacWindowAnimationStore store{&SystemGetAnimation, &SystemSetAnimation};
  return store;
}

void ResetWindowAnimationStore() { WindowAnimationStore() = TacWindowAnimationStore{&SystemGetAnimation, &SystemSetAnimation}; }

bool WindowAnimationOn() {
  bool on = false;
  // A missing reader, a failed read and a switched-off setting all give false;
  // TacSystemAnimationOff then changes nothing.
  return WindowAnimationStore().Get && WindowAnimationStore().Get(on) && on;
}

void SetWindowAnimation(bool On) {
  if (WindowAnimationStore().Set) WindowAnimationStore().Set(On);
}

}  // namespace qv::skin
