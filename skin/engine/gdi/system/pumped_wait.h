// A delay that keeps the application's messages flowing.
#pragma once
#include <windows.h>

namespace qv::skin {

// Processes the application's messages until Milliseconds have passed (at least one pass).
void WaitProcessing(DWORD Milliseconds);

}  // namespace qv::skin
