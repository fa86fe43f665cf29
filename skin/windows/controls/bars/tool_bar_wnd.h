// The Windows tool bar of system dialogs: buttons, dividers and drop-down arrows from the
// skin.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "gui/bars/tool_bar.h"
#include "windows/base/adapter_base.h"

namespace qv::skin {

// A dialog's tool bar, painted button by button from the skin.
class TacToolBarWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
  void WndProc(TMessage& Message) override;

  // The whole bar into DC (the window's DC when nil).
  void PaintAll(HDC DC);
  void PrepareCache();
  // Button Index with its rectangle R (in the cache) painted into Target.
  void PaintButton(int Index, const RECT& R, TBitmap* Target);
  // The text of a button (the size asked first); empty without one.
  std::string ButtonText(int Command) const;

  RECT ClientArea{};      // client rectangle at the last cache rebuild
  int32_t BorderSize = 0;  // (window height - client height) div 2
  int32_t Reserved = 0;
};

// A button text cut into two lines. Fits tells whether the words so far fit the button;
// the first line ends one word before the first prefix that does not fit, or before the
// last two words when all fit. With fewer than three words, or when the first word alone is
// too wide, First is empty and Second the whole text (one word-wrapped block).
void SplitToolButtonText(const std::string& Text, const std::function<bool(const std::string&)>& Fits,
                         std::string& First, std::string& Second);

}  // namespace qv::skin
