// The numbers of the window messages a skinned form's provider answers that the system's
// headers do not name, and the skin state bit that holds a menu change back.
#pragma once
#include <windows.h>

#include <cstdint>

namespace qv::skin {

// The system sends it to open the window menu at the cursor (Shift+F10 on a caption, the
// taskbar button's context menu).
inline constexpr UINT WM_POPUPSYSTEMMENU = 0x313;
// Answered 0, like the region query.
inline constexpr UINT kQueryOwnerMsg = 0xB04C;

}  // namespace qv::skin
