// Push buttons and bitmap buttons drawn entirely from the skin: every paint rebuilds the
// adapter's cache bitmap and copies it to the window in one block.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/main_wnd.h"

namespace qv::skin {

class TacBtnWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
};

class TacBitBtnWnd : public TacBtnWnd {
 public:
  using TacBtnWnd::TacBtnWnd;
};

}  // namespace qv::skin
