// A whole file read in one open, for the skin's packed file: opening is the look for the file.
// Under Wine each open and close is a trip to the server, so a look before the open
// (GetFileAttributes) would cost a trip more for nothing.
#pragma once
#include <windows.h>

#include <string>

#include "core/skin_utils.h"

namespace qv::skin {

// The whole of the file (CreateFile, its size, ReadFile, CloseHandle; shared for reading and
// writing, as a C stream opens it): false when it cannot be opened or read, with Error the
// system's reason. A length past 1 GiB, or of 0, is taken as unknown: the file is then read
// to its end.
bool ReadWholeFile(const std::string& Path, TacUnsetBytes& Bytes, DWORD& Error);
// The reasons of a failed open that plainly mean "no such file".
bool IsNoSuchFileError(DWORD Error);

}  // namespace qv::skin
