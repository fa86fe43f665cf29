// The hooks by which the engine's application window and the skinned-form list start the
// form animations: the application's minimise and restore commands, the application window
// going while the application terminates, and a skin change.
#pragma once

namespace qv::skin {

// Fills the animation hooks of the skinned-form list (called at start-up).
void InstallFormAnimationHooks();

}  // namespace qv::skin
