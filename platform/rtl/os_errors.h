// The operating system's error codes as text and as the class library's EOSError.
#pragma once
#include <cstdint>
#include <string>

namespace qv {

std::string SysErrorMessage(uint32_t code);
[[noreturn]] void RaiseLastOSError();

}  // namespace qv
