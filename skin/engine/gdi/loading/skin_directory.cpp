/*
 * Resolves a skin directory against the folder of the executable, taken from ParamStr(0), through
 * the two-argument overload.
 */
#include "gdi/loading/skin_directory.h"

#include "core/skin_utils.h"
#include "rtl/command_line.h"
#include "rtl/sysutils.h"

namespace qv::skin {

std::string AppDirectory() { return ExtractFilePath(ParamStr(0)); }

std::string ResolveSkinDirectory(const std::string& SkinDirectory) {
  return qv::skin::ResolveSkinDirectory(SkinDirectory, AppDirectory());
}

}  // namespace qv::skin
