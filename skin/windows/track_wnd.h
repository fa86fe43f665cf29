// Track bars drawn from the skin's channel, slider and tick images.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/main_wnd.h"

namespace qv::skin {

class TacTrackWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
};

}  // namespace qv::skin
