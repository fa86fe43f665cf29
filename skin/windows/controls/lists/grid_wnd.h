// The adapters of grid controls of other component sets: the edit adapter's frame and
// bars, and the grid's colours, reached only through its published properties, set from
// the skin and given back afterwards.
#pragma once
#include <windows.h>

#include <array>
#include <string>

#include "windows/controls/edits/edit_wnd.h"

namespace qv::skin {

// The grid colour properties the adapter saves, skins and restores, in this order.
enum TacGridColor {
  gcFixedColor,
  gcTitleFontColor,
  gcFixedFontColor,
  gcGridFixedLineColor,
  gcGridLineColor,
  gcFixedGradientFrom,
  gcFixedGradientTo,
  gcFixedGradientMirrorFrom,
  gcFixedGradientMirrorTo,
  gcSelectionColor,
  gcSelectionTextColor,
  gcFooterColor,
  gcFooterCellColor,
  gcTitleColor,
  gcIndicatorIconColor,
  gcCount
};

class TacGridWnd : public TacEditWnd {
 public:
  using TacEditWnd::TacEditWnd;
  // Grids keep their visual style.
  bool KeepsVisualStyle() const override { return true; }
  void WndProc(TMessage& Message) override;
  void SaveStdParams() override;
  void RestoreStdParams() override;
  void SetSkinParams() override;

  struct TSaved {
    bool Present = false;
    TColor Value = 0;
  };
  // The colours the grid had before the skin, one per property (Present: it has it).
  std::array<TSaved, gcCount> Saved{};
};

}  // namespace qv::skin
