/*
 * Hands an error text to the class library's dialogs; without an application object the box has no
 * owner.
 */
#include "gdi/system/error_box.h"

#include "gui/app/dialogs.h"
#include "gui/forms/forms.h"

namespace qv::skin {

void ShowErrorMessage(const std::string& Text) {
  HWND owner = Application ? Application->Handle() : nullptr;
  Dialogs().MessageBox(owner, Text, "Fehler", MB_OK | MB_ICONERROR);
}

}  // namespace qv::skin
