// Process-wide flags of the skin engine, set and cleared on the GUI thread.
#pragma once

namespace qv::skin {

// Set while a form or dialog animation or a skin change is in progress: paint paths skip
// or defer their painting.
extern bool AnimationInProgress;
// Set by the skin manager while it loads a skin.
extern bool SkinLoading;

}  // namespace qv::skin