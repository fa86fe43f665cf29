// Frames: a windowed control with a stored layout of its own (named after its class, as a
// form's), placed on a form or another control like any child. Each frame made from a
// class reads that class's layout when it is made, also when a form's layout names it; its
// children belong to the frame.
#pragma once
#include <string>

#include "gui/controls/scrolling_win_control.h"

namespace qv {

struct TLayoutObject;

class TCustomFrame : public TScrollingWinControl {
  QV_CLASS(TCustomFrame)
 public:
  explicit TCustomFrame(TComponent* AOwner);
  // Reads the frame's own layout, then is ready to be placed.
  void AfterConstruction() override;

 protected:
  // The frame's own layout text; false when it has none. By default the resource named
  // after the class in upper case.
  virtual bool GetFrameLayout(std::string& Text);
  void CreateParams(TCreateParams& Params) override;
};

class TFrame : public TCustomFrame {
  QV_CLASS(TFrame)
 public:
  using TCustomFrame::TCustomFrame;
};

}  // namespace qv
