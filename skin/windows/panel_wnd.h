// Panels of the class library and of other component sets, panels and transparent child
// dialogs inside system dialogs: a skinned background behind the children.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/main_wnd.h"

namespace qv::skin {

class TacPanelWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
};

class TacDlgPanelWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
};

class TacTransPanelWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
};

}  // namespace qv::skin
