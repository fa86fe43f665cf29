// A value of a profile file ("name=value" lines under "[section]" lines) looked up in its
// text as the system's profile functions look it up in the file. Portable (no windows.h):
// the parsing builds natively too, where it is fuzzed.
#pragma once
#include <string>
#include <string_view>

namespace qv {

// The value of Key in section Section of Text, as GetPrivateProfileStringA gives it with a
// buffer of 2048 bytes: lines end at CR or LF; blanks, tabs, CR, LF, VT, FF and Ctrl-Z
// around a line, a name and a value are dropped; a section line is "[" up to its last "]",
// whatever follows; only the first section of that name counts; names compare without
// regard to case (letters a to z); the first line of the key decides (one without "="
// gives Default); a name or value ends at a zero byte; one pair of enclosing quotes is
// removed; at most 2047 characters.
// Every search stays inside its line: the time taken grows with the text's length only.
std::string ProfileTextValue(std::string_view Text, std::string_view Section, std::string_view Key,
                             const std::string& Default);

}  // namespace qv
