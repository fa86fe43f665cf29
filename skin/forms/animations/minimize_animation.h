// The minimise animation of a skinned form towards the taskbar and its reverse, the restore:
// started and ended here, played by its timer (minimize_animation_timer.h).
#pragma once

namespace qv::skin {

class TsSkinProvider;

// The minimise animation towards the taskbar and its reverse (False: none started).
void StartMinimizeAnimation(TsSkinProvider* Provider);
bool StartRestoreAnimation(TsSkinProvider* Provider);
// Frees the provider's animation timer and a snapshot form it still holds.
void FreeAnimationObjects(TsSkinProvider* Provider);

}  // namespace qv::skin
