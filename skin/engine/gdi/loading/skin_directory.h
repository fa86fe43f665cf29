// Where the skins are: the program's folder and the manager's skin directory made absolute
// against it. The portable rule is in core/skin_utils.h.
#pragma once
#include <string>

namespace qv::skin {

// Folder of the running executable, with a trailing backslash.
std::string AppDirectory();
// The manager's skin directory made absolute against the executable's folder.
std::string ResolveSkinDirectory(const std::string& SkinDirectory);

}  // namespace qv::skin
