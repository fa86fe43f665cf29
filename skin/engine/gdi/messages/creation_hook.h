// The thread's window-creation hook (installed by the default manager): creation,
// destruction and activation of every window of the thread go to the foreign-window
// skinning, which adopts the windows the programs do not own. The list of adopted windows
// (skinned_forms.h) exists while the hook is installed.
#pragma once
#include <windows.h>

namespace qv::skin {

HHOOK WindowCreationHook();
// Installs the hook once; false when the system refuses it (nothing is then installed).
bool InstallCreationHook();
// The call that installs a thread hook; tests replace it to see a refusal.
HHOOK(WINAPI*& CreationHookInstaller())(int, HOOKPROC, HINSTANCE, DWORD);
// Frees the popup adapters, removes the hook and frees the adopted windows' entries.
void RemoveCreationHook();

}  // namespace qv::skin
