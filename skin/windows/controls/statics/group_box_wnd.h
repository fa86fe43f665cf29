// Group boxes drawn from the skin.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/base/adapter_base.h"

namespace qv::skin {

class TacGroupBoxWnd : public TacMainWnd {
 public:
  // Without a section name the skin data gets "GROUPBOX".
  TacGroupBoxWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
                 bool Repaint);
  void AfterConstruction() override;
  void WndProc(TMessage& Message) override;

  // The caption band: the text's rectangle widened for the frame gap (measured with the
  // cache's font on the current window size).
  RECT CaptionRect();
  // Builds the whole image in the cache; the cache stays dirty when the window's position
  // in its parent is not known.
  void PrepareCache();

 private:
  // Between BeginPaint and EndPaint: into the DC in WParam when LParam is 1, else the
  // window DC.
  void Paint(TMessage& Message);
  void ApplyFont();
};

}  // namespace qv::skin
