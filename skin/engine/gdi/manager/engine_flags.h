// Process-wide flags of the skin engine, set and cleared on the GUI thread.
#pragma once

namespace qv::skin {

// Set while a form or dialog animation or a skin change is in progress: paint paths skip
// or defer their painting.
extern bool AnimationInProgress;
// Set by the skin manager while it loads a skin.
extern bool SkinLoading;

// The application's ShowHint is kept in SavedShowHint while a skinned button's press is
// being started (HintsSuspended set); the release, or the first item of a drop-down menu
// the press opened, gives it back.
extern bool HintsSuspended;
extern bool SavedShowHint;
// Saves the application's ShowHint and switches hints off, unless they are suspended already.
void SuspendHints();
// Gives the application its ShowHint back when hints are suspended.
void RestoreSuspendedHints();

}  // namespace qv::skin