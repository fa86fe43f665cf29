/*
 * Waits by running the application's message processing in a loop until the time is up.
 */
#include "gdi/system/pumped_wait.h"

#include "gui/forms/forms.h"

namespace qv::skin {

void WaitProcessing(DWORD Milliseconds) {
  DWORD start = GetTickCount();
  do {
    // The unsigned difference survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (Application) Application->ProcessMessages();
  } while (GetTickCount() - start < Milliseconds);
}

}  // namespace qv::skin
