// Statics of system dialogs: text, icon and bitmap statics, statics with an edge, links
// and the size grip, painted from the adapter's cache bitmap.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/main_wnd.h"

namespace qv::skin {

class TacStaticWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
};

class TacEdgeWnd : public TacStaticWnd {
 public:
  using TacStaticWnd::TacStaticWnd;
};

class TacIconWnd : public TacStaticWnd {
 public:
  using TacStaticWnd::TacStaticWnd;
};

class TacLinkWnd : public TacStaticWnd {
 public:
  using TacStaticWnd::TacStaticWnd;
};

class TacSizerWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
};

}  // namespace qv::skin
