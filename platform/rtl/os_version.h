#pragma once
// The operating system's version, read once per question through a seam that tests replace.

#include <cstdint>

namespace qv {

constexpr uint32_t kPlatformWin32NT = 2;  // VER_PLATFORM_WIN32_NT

struct TOSVersion {
  uint32_t Platform = kPlatformWin32NT;
  uint32_t Major = 0, Minor = 0;
};

// The system's own answer (all zero but Platform when the system does not say).
TOSVersion RealOSVersion();
// Where every part of the programs asks; tests put in another source.
TOSVersion (*&OSVersionSource())();

}  // namespace qv
