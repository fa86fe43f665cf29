// Tool bars: the Windows tool bar of system dialogs and the class library's tool bar,
// buttons, dividers and drop-down arrows from the skin.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/main_wnd.h"

namespace qv::skin {

class TacToolBarWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
};

class TacToolBarVCLWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
};

}  // namespace qv::skin
