// What the skinned title bar shows of the system's caption buttons, read from the form the
// way the skinned system menu answers it: the provider took WS_SYSMENU off the window (the
// form has a system menu), and the border style and border icons allow each button.
#pragma once
namespace qv::skin {

class TsSkinProvider;

struct TacCaptionButtonsShown {
  bool Close = false, Max = false, Min = false, Help = false;
  bool EnabledMax = false, EnabledMin = false, EnabledRestore = false;
  bool Iconic = false, Zoomed = false;
};
TacCaptionButtonsShown CaptionButtonsOf(const TsSkinProvider& Provider);

}  // namespace qv::skin
