// Tab controls and page controls with their tabs from the skin, and one adapter per page.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/main_wnd.h"

namespace qv::skin {

class TacTabControlWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
};

class TacPageControlWnd : public TacTabControlWnd {
 public:
  using TacTabControlWnd::TacTabControlWnd;
};

class TacPageWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
};

}  // namespace qv::skin
