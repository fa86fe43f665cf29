// The freeze around a skin change: the forms of a manager take their snapshots and stop
// drawing while the new skin is applied, and are thawed (animated when the manager says so)
// and redrawn afterwards.
#pragma once
#include <utility>
#include <vector>

#include "gui/forms/forms.h"

namespace qv::skin {

class TsSkinManager;
class IacFormProvider;

// True when the snapshots were taken: the forms wait for the thaw, or for
// DropSkinChangeSnapshot when no skin is applied after all.
bool SnapshotForSkinChange(TsSkinManager* Manager);
void FreezeForSkinChange(TsSkinManager* Manager);
void ThawAfterSkinChange(TsSkinManager* Manager);
// A skin change that ends without a new skin (no source was found): what the snapshots held
// back is let go and the forms paint again, without an animation.
void DropSkinChangeSnapshot(TsSkinManager* Manager);
// The forms whose provider uses Manager, visible, not minimised, no MDI child, no parent.
std::vector<std::pair<TCustomForm*, IacFormProvider*>> FreezableForms(TsSkinManager* Manager);
// The application is minimised (its hidden window is iconic); tests replace the source.
bool (*&AppMinimizedSource())();

}  // namespace qv::skin
