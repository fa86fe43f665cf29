// Popup-menu windows: the frame and background around the skinned menu items. The menu
// engine draws the items; the adapter draws the window's 3-pixel frame from the picture the
// engine made for the popup (or from its own cache) and tells the engine whether the frame
// of the visible window is drawn.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "windows/scroll/scroll_wnd.h"

namespace qv::skin {

class TacMnuWnd : public TacScrollWnd {
 public:
  TacMnuWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
            bool Repaint);
  void WndProc(TMessage& Message) override;

  uint32_t Reserved0 = 0;
  // The frame of the visible window has been drawn (set by AC_DROPPEDDOWN, cleared after
  // each background paint and when the window goes).
  uint32_t BorderDrawn = 0;

 private:
  void PrepareCache();
  void AlphaCommand(TMessage& Message);
};

// The popup-menu adapters made by the window-creation hook.
std::vector<TacMnuWnd*>& TacMnuArray();
// Frees every popup-menu adapter in TacMnuArray (the list is empty afterwards).
void FreePopupAdapters();

}  // namespace qv::skin
