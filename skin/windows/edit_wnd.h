// The adapters of windows that draw their own client area: edits and memos, list boxes and
// the base of the combo box, list view, grid and tree adapters. They paint only the frame
// and the skinned scroll bars and give the control the skin's colours.
#pragma once
#include <windows.h>

#include <string>

#include "windows/scroll_wnd.h"

namespace qv::skin {

class TacBaseWnd : public TacScrollWnd {
 public:
  TacBaseWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
             bool Repaint);
  void WndProc(TMessage& Message) override;
};

class TacEditWnd : public TacBaseWnd {
 public:
  TacEditWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
             bool Repaint);
  void WndProc(TMessage& Message) override;
  void SaveStdParams() override;
  void RestoreStdParams() override;
  void SetSkinParams() override;

  // Background of a window without owner control: the section's COLOR, or clWindow in
  // dialog mode or without a valid section.
  COLORREF PlainColor = 0;
  // The owner control's published "FocusColor", when it has one.
  COLORREF SavedFocusColor = 0;
  // Outline of the plain drop-down list frame (black).
  COLORREF PlainFrameColor = 0;
};

}  // namespace qv::skin
