// Start-up and shut-down of the window adapters: the optional system functions they call
// and the seams by which lower folders reach them (gdi/messages/adapter_seams.h).
#pragma once

namespace qv::skin {

// Start-up of the adapter units: binds the optional system functions and fills
// ForeignHooks() with the adapters' entries. Shut-down clears them. Counted: only the first
// start-up does the work, and only the shut-down that matches it undoes it; a shut-down
// without a start-up does nothing.
void InitWindowAdapters();
void DoneWindowAdapters();
// Start-ups not yet matched by a shut-down (for diagnostics and tests).
int WindowAdapterStarts();

}  // namespace qv::skin
