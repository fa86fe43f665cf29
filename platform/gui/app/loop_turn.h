// Counts the messages the application's loop has taken (TApplication::ProcessMessage): what
// is kept for the handling of one message, and for what that handling sends on, lasts only
// while the count stays.
#pragma once
#include <cstdint>

namespace qv {

uint32_t LoopTurn();
// The loop took a message.
void NextLoopTurn();

}  // namespace qv
