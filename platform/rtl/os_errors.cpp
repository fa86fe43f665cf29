// The operating system's errors (declared in rtl/os_errors.h).
#include "rtl/os_errors.h"

#include <windows.h>

#include "rtl/consts.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"

namespace qv {

// The system allocates the text buffer itself and stores its address in buf, hence the cast and
// LocalFree; an unknown code leaves buf null and gives an empty string.
std::string SysErrorMessage(uint32_t code) {
  char* buf = nullptr;
  DWORD len = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                             nullptr, code, 0, reinterpret_cast<char*>(&buf), 0, nullptr);
  std::string r;
  if (buf) {
    r.assign(buf, len);
    LocalFree(buf);
  }
  while (!r.empty() && (static_cast<unsigned char>(r.back()) <= ' ' || r.back() == '.')) r.pop_back();
  return r;
}

void RaiseLastOSError() {
  // Read before anything else, since the calls that build the message may change the thread's last
  // error.
  const DWORD code = GetLastError();
  if (code != 0)
    throw EOSError(Format(SOSError, {static_cast<int64_t>(code), SysErrorMessage(code)}), code);
  throw EOSError(SUnkOSError);
}

}  // namespace qv
