// What the other parts switch on a skinned form through its provider: the form animations
// (the border window, the caption buttons' look, the caption drag with fading), the MDI client
// window (the skinned system menu) and the tests. The skin provider implements it
// (skin_provider.h). The border window reaches the provider only through its owner interface
// (IacBorderOwner, provider_border_owner.cpp), which also carries the mouse over the frame.
#pragma once
#include <cstdint>

namespace qv::skin {

class IacProviderCommands {
 public:
  virtual ~IacProviderCommands() = default;
  // Frees the border window unless it is Needed (the border window itself comes later).
  virtual void SyncBorderWindow(bool Needed) = 0;
  // The skinned system menu's items follow the form's state (Rebuild: made again); nothing
  // without it.
  virtual void SyncSystemMenu(bool Rebuild) = 0;
  // A caption button's look (0: none hot), repainted with Repaint.
  virtual void SetHotButton(int32_t Code, bool Repaint) = 0;
  // The caption and title buttons' fades are dropped.
  virtual void StopButtonAnimations() = 0;
  // The caption drag with fading (the system's move loop runs inside; the form-effect hook
  // BlendOnMoving, form_effect_calls.h).
  virtual void StartBlendOnMoving() = 0;
};

}  // namespace qv::skin
