// The message header "QUORVEL.INI" as the client reads it: the whole file in one read, so
// that every value of a poll comes from the same version of the file.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "rtl/ini_files.h"

namespace quorvel {

// How much of the header a poll reads.
constexpr size_t kMaxHeaderBytes = 1 << 20;

// The header's text in memory; null when the file cannot be opened or read just now (held
// by another program, a network hiccup, or missing).
std::unique_ptr<qv::TMemIniFile> ReadMessageHeader(const std::string& FileName);

// One value of section "SET" as the system's profile functions give it: section and key
// without regard to case, blanks around the value dropped, one pair of enclosing quotes
// removed, at most 2047 characters; Default when the key is missing.
std::string MessageHeaderValue(qv::TMemIniFile& Header, const std::string& Key, const std::string& Default);

}  // namespace quorvel
