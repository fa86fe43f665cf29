// File names and paths (declared in rtl/file_names.h).
#include "rtl/file_names.h"

namespace qv {

namespace {

bool IsPathDelim(char c) { return c == '\\' || c == '/'; }

// Index of the last path or drive delimiter, npos if none.
size_t LastPathDelim(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsPathDelim(path[i - 1]) || path[i - 1] == ':') return i - 1;
  return std::string::npos;
}

// Index of the extension's dot, npos if the name part has none.
size_t ExtensionDot(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i) {
    char c = path[i - 1];
    if (c == '.') return i - 1;
    if (IsPathDelim(c) || c == ':') break;
  }
  return std::string::npos;
}

}  // namespace

std::string ExtractFilePath(const std::string& path) {
  size_t i = LastPathDelim(path);
  return i == std::string::npos ? std::string() : path.substr(0, i + 1);
}

std::string ExtractFileDir(const std::string& path) {
  size_t i = LastPathDelim(path);
  if (i == std::string::npos) return std::string();
  // Keep the delimiter of a root ("C:\", "\") and after a drive colon.
  if (i > 0 && IsPathDelim(path[i]) && !IsPathDelim(path[i - 1]) && path[i - 1] != ':')
    return path.substr(0, i);
  return path.substr(0, i + 1);
}

std::string ExtractFileName(const std::string& path) {
  size_t i = LastPathDelim(path);
  return i == std::string::npos ? path : path.substr(i + 1);
}

std::string ExtractFileExt(const std::string& path) {
  size_t i = ExtensionDot(path);
  return i == std::string::npos ? std::string() : path.substr(i);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  size_t i = ExtensionDot(path);
  return (i == std::string::npos ? path : path.substr(0, i)) + ext;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
  if (!path.empty() && IsPathDelim(path.back())) return path;
  return path + "\\";
}

std::string ExcludeTrailingPathDelimiter(const std::string& path) {
  if (!path.empty() && IsPathDelim(path.back())) return path.substr(0, path.size() - 1);
  return path;
}

}  // namespace qv
