// Opening link targets through the shell, by way of the decorative set's system calls
// (gui/dcr_system_calls.h), so that tests launch nothing.
#pragma once
#include <string>

namespace qv::decor {

// Opens a link target (see LinkURL for the prefixes); the result is the shell's success.
bool OpenURL(const std::wstring& Target, bool NoHttp);

}  // namespace qv::decor
