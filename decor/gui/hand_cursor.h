// The hand cursor both programs register at start-up.
#pragma once
#include <windows.h>

namespace qv::decor {

inline constexpr int crDCRHandPoint = 99;
// Loads the cursor resource "VRCURSORHANDPOINT" of the program and stores it as cursor 99
// of the screen. Nothing happens when the program carries no such resource.
void RegisterHandCursor();
// The same with the resource taken from Module.
void RegisterHandCursor(HMODULE Module);

}  // namespace qv::decor
