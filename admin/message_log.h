// The admin's log of sent messages: "Quorvel.LOG" in its start directory, one line at a
// time appended.
#pragma once
#include <string>

namespace admin {

inline constexpr const char* kMessageLogName = "Quorvel.LOG";

// Appends Line and CR LF to the log in Folder (made when missing). Failures are ignored: the
// line is lost, nothing is shown.
void AppendMessageLogLine(const std::string& Folder, const std::string& Line);

}  // namespace admin
