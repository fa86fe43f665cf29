/*
 * Holds the engine's shared flags and a save-and-restore pair for the application's hints; a
 * second suspend is ignored, so the saved value stays the original one.
 */
#include "gdi/manager/engine_flags.h"

#include "gui/forms/forms.h"

namespace qv::skin {

bool AnimationInProgress = false;
bool SkinLoading = false;
bool HintsSuspended = false;
bool SavedShowHint = false;

void SuspendHints() {
  if (HintsSuspended || !Application) return;
  SavedShowHint = Application->ShowHint();
  Application->SetShowHint(false);
  HintsSuspended = true;
}

void RestoreSuspendedHints() {
  if (!HintsSuspended) return;
  if (Application) Application->SetShowHint(SavedShowHint);
  HintsSuspended = false;
}

}  // namespace qv::skin
