// The base of grid controls: a window of cells that scrolls with the system's scroll bars.
// Grids of other component sets derive from it; it keeps what they share with every grid:
// which of the two scroll bars the window shows.
#pragma once
#include "gui/controls/controls.h"
#include "gui/edits/edit.h"

namespace qv {

class TCustomGrid : public TCustomControl {
  QV_CLASS(TCustomGrid)
 public:
  explicit TCustomGrid(TComponent* AOwner);

  TScrollStyle ScrollBars() const { return scrollBars_; }
  // Shows or hides the window's system scroll bars at once.
  void SetScrollBars(TScrollStyle v);

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  TScrollStyle scrollBars_ = ssBoth;
};

}  // namespace qv
