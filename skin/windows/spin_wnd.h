// Up-down (spin) controls: both halves drawn as skinned scroll buttons with their arrows.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/main_wnd.h"

namespace qv::skin {

class TacSpinWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
  // Left edge of the painted halves of a vertical control (2 inside system dialogs).
  int32_t LeftOffset = 0;
};

}  // namespace qv::skin
