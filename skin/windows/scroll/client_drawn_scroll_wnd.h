// The base of the adapters of scrolling windows that draw their own client area (edits,
// memos, list boxes, combo boxes, list views, grids, trees) and of the MDI client's adapter.
#pragma once
#include <windows.h>

#include <string>

#include "windows/scroll/scroll_wnd.h"

namespace qv::skin {

// Repaints the frame after a resize, re-enabling and when its manager refreshes; prepares
// the frame cache; keeps the bars up to date after scrolling.
class TacBaseWnd : public TacScrollWnd {
 public:
  TacBaseWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
             bool Repaint);
  void WndProc(TMessage& Message) override;
};

}  // namespace qv::skin
