// The frame layout a provider measured is kept until any skinned form takes a message, the
// application's loop takes the next message, or what the provider holds of it changes.
#pragma once

namespace qv::skin {

class TsSkinProvider;

// A skinned form takes a message (before and after it is handled): the kept layouts are
// measured again when next asked for.
void FormMessageTurn();
// The provider goes: its kept layout with it.
void DropKeptLayout(const TsSkinProvider* Provider);

}  // namespace qv::skin
