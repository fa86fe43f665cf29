// Panels: a bevelled container.
#pragma once
#include "gui/controls/controls.h"

namespace qv {

// Gives a container two nested bevels of one shared width and an aligned caption. The setters just
// store the value and ask for a repaint; painting reads the fields afresh, so nothing else has to
// be kept in step.
enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

class TCustomPanel : public TCustomControl {
  QV_CLASS(TCustomPanel)
 public:
  explicit TCustomPanel(TComponent* AOwner);
  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel v) { bevelInner_ = v; Invalidate(); }
  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel v) { bevelOuter_ = v; Invalidate(); }
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int v) { bevelWidth_ = v; Invalidate(); }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v) { alignment_ = v; Invalidate(); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;

 private:
  TPanelBevel bevelInner_ = bvNone;
  TPanelBevel bevelOuter_ = bvRaised;
  // Pixels for each bevel: with both shown, a width of 3 takes 6 from every side.
  int bevelWidth_ = 1;
  TAlignment alignment_ = taCenter;
};

class TPanel : public TCustomPanel {
  QV_CLASS(TPanel)
 public:
  using TCustomPanel::TCustomPanel;
};

}  // namespace qv
