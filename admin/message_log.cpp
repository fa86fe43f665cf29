/*
 * Logs a line by opening, writing and closing the file within one call, so no handle is held
 * between lines.
 */
#include "message_log.h"

#include <windows.h>

namespace admin {

void AppendMessageLogLine(const std::string& Folder, const std::string& Line) {
  const std::string path = Folder + "\\" + kMessageLogName;
  // Append access without general write access makes the system put the data at the file's end.
  HANDLE f = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  const std::string line = Line + "\r\n";
  DWORD written = 0;
  WriteFile(f, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(f);
}

}  // namespace admin
