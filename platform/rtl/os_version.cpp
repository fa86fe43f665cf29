/*
 * Asks Windows for its version through GetVersionExA, and hands out by reference the function
 * pointer that callers go through, so that assigning to it redirects them.
 */
#include "rtl/os_version.h"

#include <windows.h>

namespace qv {

TOSVersion RealOSVersion() {
  OSVERSIONINFOA vi{};
  vi.dwOSVersionInfoSize = sizeof vi;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExA(&vi)) return {};
#pragma GCC diagnostic pop
  return {vi.dwPlatformId, vi.dwMajorVersion, vi.dwMinorVersion};
}

TOSVersion (*&OSVersionSource())() {
  static TOSVersion (*source)() = RealOSVersion;
  return source;
}

}  // namespace qv
