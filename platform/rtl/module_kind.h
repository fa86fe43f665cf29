#pragma once
// Whether the code runs inside a library (a DLL loaded by another program) or inside the
// program's own executable, asked through a seam that tests replace.

namespace qv {

// The system's own answer: True when the module that holds this code is not the process's
// executable.
bool RealIsLibrary();
// Where every part of the programs asks; tests put in another source.
bool (*&IsLibrarySource())();
inline bool IsLibrary() { return IsLibrarySource()(); }

}  // namespace qv
