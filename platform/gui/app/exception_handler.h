// Where exceptions escaping a window procedure go: the application object installs its
// HandleException here; before that, they are written to the debugger output.
#pragma once
#include <exception>

namespace qv {

class TObject;
using TExceptionHandlerFn = void (*)(TObject* Sender, const std::exception& E);
void SetControlExceptionHandler(TExceptionHandlerFn fn);
void HandleControlException(TObject* Sender, const std::exception& E);

}  // namespace qv
