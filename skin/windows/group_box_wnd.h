// Group boxes drawn from the skin.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/main_wnd.h"

namespace qv::skin {

class TacGroupBoxWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
};

}  // namespace qv::skin
