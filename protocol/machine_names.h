// The logged-on user's name and the computer's name, as both programs show and compare them.
#pragma once
#include <functional>
#include <string>

namespace quorvel {

// GetUserNameA into a buffer of 16 characters: a name of 16 or more characters does not
// fit and gives the empty string, as does any failure.
std::string CurrentUserName();
// GetComputerNameA into a buffer of 20 bytes with the size argument 16; the text up to the
// first zero byte, the empty string on failure.
std::string LocalComputerName();

// The two system calls behind the routines, with the system's arguments (a buffer and its
// size in characters, updated by the call) and result (nonzero on success). The defaults are
// GetUserNameA and GetComputerNameA; tests replace them to play any name.
struct TNameCalls {
  std::function<int(char* Buffer, unsigned long* Size)> QueryUserName;
  std::function<int(char* Buffer, unsigned long* Size)> QueryComputerName;
};

TNameCalls& NameCalls();
void ResetNameCalls();  // back to the system's calls

}  // namespace quorvel
