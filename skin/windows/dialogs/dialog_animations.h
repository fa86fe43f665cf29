// The show and hide animations of adopted system dialogs, the twins of the form
// animations for windows whose frame the dialog adapter draws.
#pragma once
#include <windows.h>

#include <cstdint>

#include "forms/animations/form_animations.h"

namespace qv::skin {

class TacDialogWnd;

void AnimShowDialog(TacDialogWnd* DialogWnd, uint16_t Time, uint8_t MaxAlpha, TacAnimType Mode);
void AnimHideDialog(TacDialogWnd* DialogWnd);
// The dialog's look into Bmp (the adapter's frame cache copy): the client area from the
// screen (FromScreen) or printed from the children.
void CopyDialogImage(TacDialogWnd* DialogWnd, TBitmap* Bmp, bool FromScreen);

}  // namespace qv::skin
