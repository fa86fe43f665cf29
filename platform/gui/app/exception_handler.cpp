/*
 * Passes an exception to the one installed handler; a null handler sends its text to the debugger
 * output instead.
 */
#include "gui/app/exception_handler.h"

#include <windows.h>

namespace qv {

namespace {
TExceptionHandlerFn handler = nullptr;
}

void SetControlExceptionHandler(TExceptionHandlerFn fn) { handler = fn; }

void HandleControlException(TObject* Sender, const std::exception& E) {
  if (handler) {
    handler(Sender, E);
    return;
  }
  OutputDebugStringA(E.what());
}

}  // namespace qv
