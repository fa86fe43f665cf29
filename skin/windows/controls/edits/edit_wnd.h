// The adapters of windows that draw their own client area: edits and memos, list boxes and
// the base of the combo box, list view, grid and tree adapters. They paint only the frame
// and the skinned scroll bars and give the control the skin's colours.
#pragma once
#include <windows.h>

#include <string>

#include "windows/scroll/client_drawn_scroll_wnd.h"

namespace qv::skin {

// The adapter of an edit, memo or list box (and the base of the combo box, list view, grid
// and tree adapters). Set up by AfterConstruction (use qv::Create); a handle of 0 sets up
// nothing at all (no skin data, no subclassing).
class TacEditWnd : public TacBaseWnd {
 public:
  TacEditWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
             bool Repaint);
  void AfterConstruction() override;
  void WndProc(TMessage& Message) override;
  void SaveStdParams() override;
  void RestoreStdParams() override;
  void SetSkinParams() override;

  // Background of a window without owner control (an RGB value): the section's COLOR, or
  // clWindow in dialog mode or without a valid section.
  COLORREF PlainColor = 0;
  // The owner control's published "FocusColor", when it has one.
  COLORREF SavedFocusColor = 0;
  // Outline of the plain drop-down list frame (black).
  COLORREF PlainFrameColor = 0;

 protected:
  // Whether the window keeps its visual style; the edit adapters switch it off except for
  // section "DIALOG". Descendants that draw over themed parts answer True.
  virtual bool KeepsVisualStyle() const;
  // Whether csOpaque is added to the owner control; list views keep theirs.
  virtual bool MakesOwnerOpaque() const { return true; }
  // A list box (of the system or of a control) that holds no item.
  bool IsEmptyListBox() const;
  // The state the colours are taken in: 1 while the control is active and the section has
  // a hot state, else 0.
  int32_t ColourState() const;

 private:
  bool PaintsNothing(HDC DC) const;
  // The start that a paint and a background erase into DC share: false when the window is
  // hidden or changing its style (the message goes on untouched) or when DC paints nothing
  // (Done); otherwise the window is held while its parent prepares, and true.
  bool BeginsPaint(HDC DC, bool& Done);
  // BarsShown: the bars painted at the end of the previous message are still on the screen.
  void HandleMessage(TMessage& m, bool BarsShown);
  void Paint(TMessage& m, bool& Done, bool BarsShown);
  int messageDepth_ = 0;
  void EraseBackground(TMessage& m, bool& Done);
  void NcPaint(TMessage& m);
  void Print(TMessage& m);
  void CopyFrame(HDC DC, int32_t Width);
  void AfterInherited(TMessage& m);
  bool hasFocusColor_ = false;
};

}  // namespace qv::skin
