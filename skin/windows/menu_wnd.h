// Popup-menu windows: the frame and background around the skinned menu items.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "windows/scroll_wnd.h"

namespace qv::skin {

class TacMnuWnd : public TacScrollWnd {
 public:
  using TacScrollWnd::TacScrollWnd;
};

// The popup-menu adapters made by the window-creation hook.
std::vector<TacMnuWnd*>& TacMnuArray();

}  // namespace qv::skin
