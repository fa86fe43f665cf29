// The seam between the control adapter of a skinned form and the handler of windowless speed
// buttons: the handler's interface as the control adapter holds it, and the two routines the
// handler's unit fills in at the window adapters' start-up (the control adapter calls them
// without knowing the handler).
#pragma once
#include <string>

#include "gdi/common_data.h"

namespace qv::skin {

// The handler of a windowless speed button; it gives the control's WindowProc back when
// freed.
class IacSpeedButtonHandler {
 public:
  virtual ~IacSpeedButtonHandler() = default;
  // The button went away under the handler (it must be made again).
  virtual bool Destroyed() const = 0;
};

struct TacSpeedButtonSupport {
  bool (*IsFlat)(TControl* Control) = nullptr;
  // Makes the handler of a speed button; nil when it cannot.
  IacSpeedButtonHandler* (*CreateHandler)(TControl* Control, bool Repaint, const std::string& SkinSection,
                                          TsSkinManager* Manager, TsCommonData* SkinData) = nullptr;
};
inline TacSpeedButtonSupport& SpeedButtonSupport() {
  static TacSpeedButtonSupport support;
  return support;
}

}  // namespace qv::skin
