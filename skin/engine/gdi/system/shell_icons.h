// Icons from the shell: a file's own icon, and the running executable's small and large
// icons, read once at start-up.
#pragma once
#include <windows.h>

#include <string>

namespace qv::skin {

// The shell's icon of an existing file; nullptr when the file is missing or has none. The
// caller owns the icon.
HICON FileIcon(const std::string& FileName, UINT Flags);

// The executable's icons (nullptr when the shell has none); they belong to this unit.
HICON AppSmallIcon();
HICON AppLargeIcon();
void LoadAppShellIcons();
void FreeAppShellIcons();

}  // namespace qv::skin
