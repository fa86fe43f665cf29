#include "gui/hand_cursor.h"

#include <windows.h>

#include "gui/forms.h"

namespace qv::decor {

void RegisterHandCursor() {
  if (!Screen) return;
  if (HCURSOR c = LoadCursorA(GetModuleHandleA(nullptr), "VRCURSORHANDPOINT")) Screen->SetCursors(crDCRHandPoint, c);
}

}  // namespace qv::decor
