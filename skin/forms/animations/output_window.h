// The invisible window that stands in for a form during a skin-change animation.
#pragma once
#include <windows.h>

#include "gui/controls/controls.h"

namespace qv::skin {

// The invisible window that stands in for a form during a skin-change animation. Tag -98:
// the skin engine never skins it.
class TOutputWindow : public TCustomControl {
  QV_CLASS(TOutputWindow)
 public:
  explicit TOutputWindow(TComponent* AOwner);
  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
};

}  // namespace qv::skin
