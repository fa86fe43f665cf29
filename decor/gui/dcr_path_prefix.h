// The base directory of a file name the decorative components keep (their ini file, log
// file or list sources): the Windows directory, the system directory, the executable's
// directory, or the name taken as it stands.
#pragma once
#include <string>

namespace qv::decor {

enum TDCRPathPrefix { ppWindows, ppSystem, ppProgram, ppFixed };

// The Windows directory, the system directory or the executable's directory, with or
// without a trailing backslash; ppFixed gives the empty string.
std::string PathOfPrefix(TDCRPathPrefix Kind, bool WithBackslash);

}  // namespace qv::decor
