/*
 * Gives the dialog animation functions empty bodies, so calling them changes nothing.
 */
#include "windows/dialog_animations.h"

#include "windows/dialog_wnd.h"

namespace qv::skin {

void AnimShowDialog(TacDialogWnd*, uint16_t, uint8_t, TacAnimType) {}
void AnimHideDialog(TacDialogWnd*) {}
void CopyDialogImage(TacDialogWnd*, TBitmap*, bool) {}

}  // namespace qv::skin
