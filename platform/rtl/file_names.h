// File names and paths taken apart and put together by the Windows path rules: "\" and "/"
// separate, "X:" is a drive. Pure text work; nothing asks the file system.
#pragma once
#include <string>

namespace qv {

std::string ExtractFilePath(const std::string& path);   // with the trailing separator
std::string ExtractFileDir(const std::string& path);    // without it
std::string ExtractFileName(const std::string& path);
std::string ExtractFileExt(const std::string& path);    // with the dot
std::string ChangeFileExt(const std::string& path, const std::string& ext);
std::string IncludeTrailingPathDelimiter(const std::string& path);
std::string ExcludeTrailingPathDelimiter(const std::string& path);

}  // namespace qv
