// The default skin manager's window-creation hook put in place (with the first skin applied)
// and taken away (with the skin removed); the hook itself is gdi/messages/creation_hook.cpp.
#include "gdi/manager/skin_manager.h"

#include "gdi/messages/creation_hook.h"

namespace qv::skin {

void TsSkinManager::HookWindowCreation() {
  if (!IsDefault() || hookInstalled_) return;
  // Only a hook that is really in place counts: a refused one is tried again at the next
  // skin load.
  hookInstalled_ = InstallCreationHook();
}

void TsSkinManager::UnhookWindowCreation() {
  if (!IsDefault() || !hookInstalled_) return;
  RemoveCreationHook();
  hookInstalled_ = false;
}

}  // namespace qv::skin
