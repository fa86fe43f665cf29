/*
 * Turns a path prefix kind into a directory by asking Windows or taking the folder of the running
 * executable, then adds or strips the trailing backslash.
 */
#include "gui/dcr_path_prefix.h"

#include <windows.h>

#include "core/dcr_text.h"
#include "rtl/command_line.h"
#include "rtl/sysutils.h"

namespace qv::decor {

std::string PathOfPrefix(TDCRPathPrefix Kind, bool WithBackslash) {
  std::string dir;
  char buf[MAX_PATH + 1] = {};
  switch (Kind) {
    case ppWindows: {
      const UINT n = GetWindowsDirectoryA(buf, MAX_PATH);
      // The call returns 0 on failure and the needed size when the buffer is too small; both leave
      // dir empty.
      dir.assign(buf, n < MAX_PATH ? n : 0);
      break;
    }
    case ppSystem: {
      const UINT n = GetSystemDirectoryA(buf, MAX_PATH);
      dir.assign(buf, n < MAX_PATH ? n : 0);
      break;
    }
    case ppProgram:
      dir = ExtractFilePath(ParamStr(0));
      break;
    case ppFixed:
    default:
      return std::string();
  }
  return WithBackslash ? IncludeTrailingPathDelimiter(dir) : ExcludeTrailingPathDelimiter(dir);
}

}  // namespace qv::decor
