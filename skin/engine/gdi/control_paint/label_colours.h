// The colours of the class library's plain labels when a skin goes.
#pragma once

#include "gui/controls/controls.h"

namespace qv::skin {

// The plain labels below Parent (at any depth) whose font colour is SkinColour, the colour
// the skin gave them, get the system's window text colour; a colour of the label's own
// stays. Every container whose skin goes and the form's provider keep this one rule.
void ResetPlainLabels(TWinControl* Parent, TColor SkinColour);

}  // namespace qv::skin
