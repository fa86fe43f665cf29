/*
 * Loads the hand cursor resource into the screen's cursor table, and does nothing when there is no
 * Screen yet.
 */
#include "gui/hand_cursor.h"

#include <windows.h>

#include "gui/forms/forms.h"

namespace qv::decor {

void RegisterHandCursor() { RegisterHandCursor(GetModuleHandleA(nullptr)); }

void RegisterHandCursor(HMODULE Module) {
  if (!Screen) return;
  if (HCURSOR c = LoadCursorA(Module, "VRCURSORHANDPOINT")) Screen->SetCursors(crDCRHandPoint, c);
}

}  // namespace qv::decor
