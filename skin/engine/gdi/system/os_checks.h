// Questions about the running system: its version and whether a process runs under 32-bit
// emulation on 64-bit Windows.
#pragma once
#include <windows.h>

#include "rtl/os_version.h"

namespace qv::skin {

bool IsXPOrLater();
// The process runs under 32-bit emulation on 64-bit Windows; False when the function is
// missing or fails.
bool IsWow64();
// The same for another process (a handle with query rights), through the one binding of
// the system function.
bool ProcessIsWow64(HANDLE Process);

// Start-up and shut-down: binds IsWow64Process by name, and lets it go again.
void BindWow64Check();
void ReleaseWow64Check();

}  // namespace qv::skin
