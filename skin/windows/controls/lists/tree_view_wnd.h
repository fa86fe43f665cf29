// The adapter of tree views: the edit adapter's frame and bars, the tree's background and
// text in the skin's colours (the hot ones while the control is active), and the
// background erased in the skin's colour.
#pragma once
#include <windows.h>

#include <string>

#include "windows/controls/edits/edit_wnd.h"

namespace qv::skin {

class TacTreeViewWnd : public TacEditWnd {
 public:
  using TacEditWnd::TacEditWnd;
  void WndProc(TMessage& Message) override;
  void SaveStdParams() override;
  void RestoreStdParams() override;
  void SetSkinParams() override;

  // The tree's own colours before the skin (-1: the system's default colour).
  COLORREF SavedBkColor = CLR_INVALID;
  COLORREF SavedTextColor = CLR_INVALID;

 private:
  // The background and text colour the skin gives the tree now.
  bool SkinColors(TColor& Color, TColor& FontColor) const;
  bool OwnerDrawsBackground() const;
};

}  // namespace qv::skin
