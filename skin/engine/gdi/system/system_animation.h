// The system's minimise and restore animation setting: read, written, and switched off for a
// scope.
#pragma once
#include <windows.h>

namespace qv::skin {

bool WindowAnimationOn();
void SetWindowAnimation(bool On);
// The system's minimise and restore animation switched off for a scope (and back on at its
// end, exceptions included, when it was on).
class TacSystemAnimationOff {
 public:
  TacSystemAnimationOff() : restore_(WindowAnimationOn()) {
    if (restore_) SetWindowAnimation(false);
  }
  ~TacSystemAnimationOff() {
    if (restore_) SetWindowAnimation(true);
  }
  TacSystemAnimationOff(const TacSystemAnimationOff&) = delete;
  TacSystemAnimationOff& operator=(const TacSystemAnimationOff&) = delete;

 private:
  bool restore_;
};
// Where the two above read and write the system's minimise animation setting
// (SPI_GETANIMATION, SPI_SETANIMATION); tests put in another store (not every system keeps
// the setting). Get is False when the system does not say.
struct TacWindowAnimationStore {
  bool (*Get)(bool& On) = nullptr;
  void (*Set)(bool On) = nullptr;
};
TacWindowAnimationStore& WindowAnimationStore();
void ResetWindowAnimationStore();

}  // namespace qv::skin
