// The keyboard as the controls read it: the shift state of mouse and key messages and of
// the keyboard, and the accelerator letters of captions.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

namespace qv {

using TShiftState = uint32_t;
enum : uint32_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
TShiftState KeysToShiftState(WPARAM keys);
TShiftState KeyboardStateToShiftState();
// The shift state of a key message's key data (Alt from bit 29, Shift and Ctrl from the
// keyboard state).
TShiftState KeyDataToShiftState(LPARAM KeyData);
// Whether the character is the accelerator of the caption: the letter after a single "&"
// ("&&" is a plain ampersand), without regard to case.
bool IsAccel(WPARAM CharCode, const std::string& Caption);

}  // namespace qv
