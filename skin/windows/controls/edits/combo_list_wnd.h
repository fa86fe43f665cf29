// The adapter of a combo box's list window: the drop-down list (or the always visible list
// of a simple combo box). It draws a plain outline in the list's colour (the list lies over
// other windows, so it has no skinned frame to blend with), the skinned scroll bars, and
// keeps the combo box's mouse tracking working on them.
#pragma once
#include <windows.h>

#include <string>

#include "windows/controls/edits/edit_wnd.h"

namespace qv::skin {

// Messages a combo box sends its list when it starts and ends tracking the mouse.
inline constexpr UINT kComboStartTrack = 0x1AE, kComboEndTrack = 0x1AF;

class TacComboListWnd : public TacEditWnd {
 public:
  TacComboListWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
                  bool Repaint, bool Simple = false);
  // The adapter of a combo box's list: a list that is not Simple is made one pixel wider
  // at once, so that the system calculates its frame again with the skinned bars.
  static TacComboListWnd* CreateEx(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager,
                                   const std::string& SkinSection, bool Repaint, bool Simple);
  void AfterConstruction() override;
  void BeforeDestruction() override;
  // A list adapted without repainting (the combo box's own drop-down) keeps its visual style.
  bool KeepsVisualStyle() const override { return !Repaint_ || TacEditWnd::KeepsVisualStyle(); }
  void WndProc(TMessage& Message) override;

  // The cache of the list's frame: the edit's cache for a simple list, else the list's
  // colour with the plain outline.
  void PrepareListCache();

  // The combo box is tracking the mouse for the open list.
  bool ComboTracking = false;
  // The list of a simple combo box: always visible.
  bool SimpleList = false;

 private:
  void NcPaint(TMessage& m);
  void ButtonUpInList(TMessage& m);
  void Print(TMessage& m);
  void FillBelowSimpleList(HDC ListDC);
};

}  // namespace qv::skin
