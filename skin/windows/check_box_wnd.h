// Check boxes and radio buttons drawn entirely from the skin, with the skin's glyphs.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/main_wnd.h"

namespace qv::skin {

class TacCheckBoxWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
};

}  // namespace qv::skin
