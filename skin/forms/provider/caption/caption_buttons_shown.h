// What the skinned title bar shows of the system's caption buttons, read from the form the
// way the skinned system menu answers it: the provider took WS_SYSMENU off the window (the
// form has a system menu), and the border style and border icons allow each button.
#pragma once
#include <cstdint>

#include "forms/frame/sys_menu_rules.h"
#include "forms/frame/title_button_images.h"

namespace qv::skin {

class TsSkinProvider;
struct TacCaptionButtonState;

struct TacCaptionButtonsShown {
  // Which system buttons exist and work.
  TacSysMenuRules Rules;
  // The help button: the form asks for it and the close button exists.
  bool Help = false;
  bool Iconic = false, Zoomed = false;
};
TacCaptionButtonsShown CaptionButtonsOf(const TsSkinProvider& Provider);

// Whether the system button with HitCode works now: the maximise button of a maximised form
// and the minimise button of a minimised one restore it.
bool CaptionButtonEnabled(const TacCaptionButtonsShown& Shown, int32_t HitCode);
// One of the provider's caption buttons as the frame paints it with Image in State, the form
// maximised (Zoomed) or minimised (Iconic).
TacCaptionButtonAsk CaptionButtonAskOf(const TsSkinProvider& Provider, const TacCaptionButtonState& Button,
                                       int32_t Image, int32_t State, bool Enabled, bool Zoomed, bool Iconic);

}  // namespace qv::skin
